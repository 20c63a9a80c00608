// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What one click on a field costs in heap allocations, through the real main
// window on the offscreen platform: the mouse press and release as the
// window system delivers them, the engine's handling and every change the
// window makes (pictures, labels, accessible names, cursor, cue), then the
// repaint that follows. A measurement, run by `make bench`; the engine's own
// share is held at zero by tst_engine_noalloc.
#include "allocations.h"
#include "fixture.h"
#include "modal.h"

#include <QTest>

using namespace rdxtest;
using rondelix::TForm1;

class ClickAllocations : public QObject {
    Q_OBJECT

private slots:
    void oneClick_data();
    void oneClick();
};

void ClickAllocations::oneClick_data()
{
    QTest::addColumn<bool>("sound");
    QTest::newRow("sound on") << true;
    QTest::newRow("sound off") << false;
}

void ClickAllocations::oneClick()
{
    QFETCH(bool, sound);
    WorkingFolder folder;
    ScriptedRandom random;
    TForm1 form(&random);
    {
        ModalAnswerer greeting;
        greeting.click(QStringLiteral("SpeedButton1"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(greeting.seen().size(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    if (!sound)
        Item(&form, QStringLiteral("Soundeffekte1"))->trigger();
    QCOMPARE(form.IsMenuItemChecked(rondelix::MenuItem::Soundeffekte1), sound);
    // Symbol 1, the target, lies at inner 1. A pick-up put back first, so
    // that what the window makes once (caches, the cursor) is made before the
    // count: then the pick-up and the move to inner 2 are measured.
    random.deal(kIdentity, kShifted);
    Item(&form, QStringLiteral("Neu1"))->trigger();
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    ClickField(&form, 1, 1);
    ClickField(&form, 1, 1);  // put back
    settle();

    const long pick = CountAllocations([&] { ClickField(&form, 1, 1); });
    QVERIFY(form.state().selected);
    const long pickPaint = CountAllocations(settle);
    const long move = CountAllocations([&] { ClickField(&form, 1, 2); });
    QVERIFY(!form.state().selected);
    QCOMPARE(form.state().zuege, 49);
    const long movePaint = CountAllocations(settle);
    qInfo("allocations: pick-up click %ld, its repaint %ld; move click %ld, its repaint %ld", pick, pickPaint,
          move, movePaint);
}

QTEST_MAIN(ClickAllocations)
#include "click_allocations.moc"
