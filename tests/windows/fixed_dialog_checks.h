// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks shared by the two small modal windows: only their OK button closes
// them, and they come up centred on the screen.
#pragma once

#include "flatbutton.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace rdxtest {

// The title bar offers nothing but the caption; the size is fixed.
inline void CheckFrame(QDialog& dialog, const QString& caption, QSize client)
{
    QCOMPARE(dialog.windowTitle(), caption);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    for (Qt::WindowType none :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!(flags & none), qPrintable(QString::number(int(none), 16)));
    QCOMPARE(dialog.size(), client);
    QCOMPARE(dialog.minimumSize(), client);
    QCOMPARE(dialog.maximumSize(), client);
    QVERIFY(dialog.isModal());
}

// Shown, the window is centred on the screen and no key or close request
// ends it; then a click on OK does, with the modal loop returning.
inline void CheckOnlyOkCloses(QDialog& dialog)
{
    auto* ok = dialog.findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
    QVERIFY(ok);
    bool checked = false;
    QString failure;
    // Local timers: they die with this function, whatever happens.
    QTimer probe;
    probe.setSingleShot(true);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, &dialog, [&] {
        const auto fail = [&](const QString& what) {
            if (failure.isEmpty())
                failure = what;
        };
        if (QApplication::activeModalWidget() != &dialog)
            fail(QStringLiteral("not the active modal window"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint offset = dialog.frameGeometry().center() - screen.center();
        if (qAbs(offset.x()) > 1 || qAbs(offset.y()) > 1)
            fail(QStringLiteral("not centred: off by %1, %2").arg(offset.x()).arg(offset.y()));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(&dialog, key);
            if (!dialog.isVisible())
                fail(QStringLiteral("closed by key %1").arg(int(key), 0, 16));
        }
        QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier);
        // What the window manager's close command and the close box do.
        if (dialog.close() || !dialog.isVisible())
            fail(QStringLiteral("closed by a close request"));
        checked = true;
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    // So that a window that will not close fails instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&] {
        if (dialog.isVisible()) {
            failure = QStringLiteral("OK did not close the window");
            dialog.done(QDialog::Rejected);
        }
    });
    probe.start(0);
    watchdog.start(5000);
    dialog.exec();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(checked);
    QVERIFY(!dialog.isVisible());
}

inline QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace rdxtest
