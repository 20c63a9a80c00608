// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on Qt's Wayland platform under a nested mutter of its own (on
// the X server of scripts/with-test-env, on a session bus of its own), where
// a modal window can be minimised (Super+H) and no client learns of it: the
// greeting, minimised, must come back when mutter hands the focus to the
// main window it blocks, and its OK must still close it. Where the greeting
// lies is read from the screen: its OK is the only pure green there.
#include "../ui/fixture.h"
#include "mainwindow.h"
#include "xwindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>

using namespace rdxtest;

namespace {

constexpr QSize kOutput(1200, 960);

// The X window mutter draws its output into. It has no WM_NAME, which
// xdotool's search reads, only _NET_WM_NAME.
QString OutputWindow()
{
    const QString tree = xwindow::Run(QStringLiteral("xwininfo"), {"-root", "-tree"});
    const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"mutter\""));
    for (auto m = line.globalMatch(tree); m.hasNext();) {
        const QString id = m.next().captured(1);
        const xwindow::Client c = xwindow::ClientArea(id);
        if (c.viewable && c.rect.size() == kOutput)
            return id;
    }
    return {};
}

// Where the pure green of the greeting's OK lies on the X screen; empty
// while the greeting is not on it.
QRect GreenOnScreen()
{
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(20000);
    const QImage shot =
        QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    QRect green;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0x00FF00)
                green |= QRect(x, y, 1, 1);
        }
    }
    return green;
}

}  // namespace

class TestWaylandMutter : public QObject {
    Q_OBJECT

private slots:
    void minimisedGreetingComesBack();
};

void TestWaylandMutter::minimisedGreetingComesBack()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QString output;
    QVERIFY2(xwindow::WaitFor([&] { return !(output = OutputWindow()).isEmpty(); }, 10000),
             "mutter's window is not on the X screen");
    WorkingFolder folder;
    ScriptedRandom random;
    random.deal({1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, 1});

    QStringList failures;
    QTimer probe;
    probe.setInterval(50);
    connect(&probe, &QTimer::timeout, this, [&] {
        const QPointer<QWidget> greeting = QApplication::activeModalWidget();
        if (!greeting || greeting->windowTitle() != QLatin1String("Programminfo"))
            return;
        probe.stop();
        const auto focused = [&] {
            return greeting && QGuiApplication::focusWindow() == greeting->windowHandle();
        };
        if (!xwindow::WaitFor([&] { return focused() && !GreenOnScreen().isEmpty(); }, 20000)) {
            failures << QStringLiteral("the greeting did not come up");
        } else {
            // Super+H is mutter's minimise; mutter hands the focus on to the
            // main window.
            bool leftGreeting = false;
            const QMetaObject::Connection watch =
                connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* focus) {
                    leftGreeting |= greeting && focus != greeting->windowHandle();
                });
            xwindow::Run(QStringLiteral("xdotool"), {"windowactivate", "--sync", output});
            xwindow::Run(QStringLiteral("xdotool"), {"key", "super+h"});
            if (!xwindow::WaitFor([&] { return leftGreeting; }, 10000))
                failures << QStringLiteral("mutter did not minimise the greeting");
            else if (!xwindow::WaitFor([&] { return focused() && !GreenOnScreen().isEmpty(); }, 10000))
                failures << QStringLiteral("the minimised greeting did not come back");
            disconnect(watch);
        }
        // Its OK still ends its modal loop. The first click after the
        // pointer enters a surface may go before mutter has passed the
        // entry on: it is made again until the greeting goes.
        const QRect ok = GreenOnScreen();
        if (failures.isEmpty() &&
            !xwindow::WaitFor(
                [&] {
                    xwindow::Run(QStringLiteral("xdotool"),
                                 {"mousemove", "--sync", QString::number(ok.center().x()),
                                  QString::number(ok.center().y()), "sleep", "0.2", "click", "1"});
                    return xwindow::WaitFor([&] { return !greeting || !greeting->isVisible(); }, 500);
                },
                10000))
            failures << QStringLiteral("OK did not close the greeting");
        // A greeting left open fails the test instead of hanging it.
        if (greeting && greeting->isVisible())
            static_cast<QDialog*>(greeting.data())->done(QDialog::Rejected);
    });
    probe.start();
    auto main = std::make_unique<rondelix::TForm1>(&random);
    main->show();
    QVERIFY2(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 60000),
             "the greeting did not come up, or did not go");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

// Starts a nested mutter of its own, with a session bus of its own, inside
// the X server, runs the suite on it and stops it again. Runs only on an X
// server: ctest reports the suite as skipped elsewhere.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "no X server: DISPLAY is not set (run inside scripts/with-test-env)\n");
        return 77;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("mutter")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
        fprintf(stderr, "mutter, dbus-run-session and XDG_RUNTIME_DIR are needed\n");
        return 1;
    }
    const QString socket = QStringLiteral("rondelix-mutter-%1").arg(QCoreApplication::applicationPid());
    QProcess mutter;
    mutter.setProcessChannelMode(QProcess::MergedChannels);
    mutter.setStandardOutputFile(QDir(runtime).filePath(socket + QStringLiteral(".log")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
               QStringLiteral("%1x%2").arg(kOutput.width()).arg(kOutput.height()));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    mutter.setProcessEnvironment(env);
    // mutter is the bus's only client: it is ended by its own id, and
    // dbus-run-session then ends the bus.
    const QString pidFile = QDir(runtime).filePath(socket + QStringLiteral(".pid"));
    mutter.start(
        QStringLiteral("dbus-run-session"),
        {"--", "sh", "-c",
         "echo $$ > '" + pidFile + "'; exec mutter --wayland --nested --no-x11 --wayland-display=" + socket});
    if (!mutter.waitForStarted()) {
        fprintf(stderr, "mutter did not start\n");
        return 1;
    }
    const QString path = QDir(runtime).filePath(socket);
    for (int i = 0; i < 200 && !QFile::exists(path); ++i)
        QThread::msleep(50);
    int status = 1;
    if (QFile::exists(path)) {
        qputenv("WAYLAND_DISPLAY", socket.toUtf8());
        qputenv("QT_QPA_PLATFORM", "wayland");
        QApplication app(argc, argv);
        TestWaylandMutter test;
        status = QTest::qExec(&test, argc, argv);
    } else {
        fprintf(stderr, "mutter opened no socket\n");
    }
    QFile pid(pidFile);
    const qint64 id = pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    if (id > 0)
        ::kill(pid_t(id), SIGTERM);
    if (!mutter.waitForFinished(10000)) {
        if (id > 0)
            ::kill(pid_t(id), SIGKILL);
        mutter.kill();
        mutter.waitForFinished(5000);
    }
    QFile::remove(pidFile);
    return status;
}

#include "tst_wayland_mutter.moc"
