// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on Qt's Wayland platform under a nested mutter of its own (on
// the X server of scripts/with-test-env, on a session bus of its own).
// Where a window lies is read from screenshots of the X screen: the place
// where its own pixels (QWidget::grab) show. mutter tells no client where
// its windows are, nor where its modal windows should go: it places a
// window over the one it belongs to only when it is told it is a modal
// dialog, through GNOME's protocol.
//   - the greeting comes up over the middle of the main window;
//   - Super+H, mutter's minimise, leaves the greeting on the screen with the
//     keyboard, or it comes back (no client learns that its window was
//     minimised, and the program would wait for an invisible window); its
//     OK still closes it;
//   - at the end of a game the name entry comes up over the middle of the
//     main window with one title bar, the program's own, and the name typed
//     reaches the highscore file.
#include "../ui/fixture.h"
#include "flatbutton.h"
#include "game_end.h"
#include "mainwindow.h"
#include "titlebar.h"
#include "xwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

QImage Screenshot()
{
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage Pixels(QWidget* window, const QRect& part = QRect())
{
    return window->grab(part.isNull() ? window->rect() : part)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool Same(QRgb a, QRgb b) { return ((a ^ b) & 0xFFFFFF) == 0; }

// How many pixels of `image` differ from `shot` with `image` at `at`.
int Differences(const QImage& shot, const QImage& image, QPoint at)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(shot.constScanLine(at.y() + y)) + at.x();
        const auto* i = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += !Same(s[x], i[x]);
    }
    return n;
}

// Whether `image` shows at `at` of `shot`, but for at most one pixel in 50
// (the pointer, which mutter draws into its output).
bool ShowsAt(const QImage& shot, const QImage& image, QPoint at)
{
    return QRect(QPoint(0, 0), shot.size()).contains(QRect(at, image.size())) &&
           Differences(shot, image, at) <= image.width() * image.height() / 50;
}

// The one place where `image` shows on `shot`; none where it shows nowhere
// or in more than one place. The places are found by its rows with the most
// changes of colour, one of which the pointer may cover.
std::optional<QPoint> Find(const QImage& shot, const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    if (w > shot.width() || h > shot.height() || w == 0 || h == 0)
        return std::nullopt;
    std::vector<std::pair<int, int>> rows;  // changes, row
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int changes = 0;
        for (int x = 1; x < w; ++x)
            changes += !Same(line[x], line[x - 1]);
        rows.emplace_back(changes, y);
    }
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int k = 0; k < 3 && k < int(rows.size()); ++k) {
        const int row = rows[std::size_t(k)].second;
        const auto* key = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        std::vector<QPoint> found;
        for (int y = row; y + h - row <= shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x + w <= shot.width(); ++x) {
                if (std::equal(key, key + w, line + x, Same) && ShowsAt(shot, image, QPoint(x, y - row)))
                    found.emplace_back(x, y - row);
            }
        }
        if (found.size() == 1)
            return found.front();
        if (found.size() > 1)
            return std::nullopt;
    }
    return std::nullopt;
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

class TestWaylandMutter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void greetingOverTheMainWindow();
    void nameEntry();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The main window and `dialog` on the screen, once both show there as
    // they are: the main window found by its title bar, which a dialog over
    // its middle leaves free. False when they are not found; what is wrong
    // (not found, or the dialog not over the main window) goes to `failures`.
    bool locate(QWidget* dialog, QRect& main, QRect& box, QImage& shot, QStringList& failures);
    // What locate() did not find.
    static QString notFound(QWidget* dialog, const QRect& main, const QRect& box);
    // That the dialog lies over the main window's middle, as mutter places
    // a modal dialog: centred across it, and a little above its centre.
    QStringList checkOverMain(QWidget* dialog, const QRect& main, const QRect& box);
    bool key(QWidget* window, const char* keys);
    void whenModal(QTimer& probe, const QString& title, std::function<void(QPointer<QWidget>)> check);

    rdxtest::ScriptedRandom random_;
    std::unique_ptr<rdxtest::WorkingFolder> folder_;
    std::unique_ptr<rondelix::TForm1> main_;
    QString output_;
    // The key presses each window has had.
    QHash<QWindow*, QList<int>> keys_;
};

void TestWaylandMutter::initTestCase()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QVERIFY2(xwindow::WaitFor([&] { return !(output_ = OutputWindow()).isEmpty(); }, 10000),
             "mutter's window is not on the X screen");
    // Keys reach mutter while its window has the X server's focus; the
    // pointer, which mutter draws, waits in the corner of its output.
    const QRect output = xwindow::ClientArea(output_).rect;
    xwindow::Run(QStringLiteral("xdotool"), {"windowactivate", "--sync", output_});
    xwindow::Run(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(output.right() - 2),
                                             QString::number(output.bottom() - 2)});
    // The text cursor of the name entry shows all the time, on the screen
    // as in its own pixels.
    QApplication::setCursorFlashTime(0);
    qApp->installEventFilter(this);
    folder_ = std::make_unique<rdxtest::WorkingFolder>();
    random_.deal({1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, 1});
}

void TestWaylandMutter::cleanupTestCase()
{
    main_.reset();
    folder_.reset();
}

bool TestWaylandMutter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        keys_[static_cast<QWindow*>(watched)] << static_cast<QKeyEvent*>(event)->key();
    return false;
}

bool TestWaylandMutter::locate(QWidget* dialog, QRect& main, QRect& box, QImage& shot, QStringList& failures)
{
    const bool found = xwindow::WaitFor(
        [&] {
            if (!dialog->isActiveWindow())
                return false;
            shot = Screenshot();
            const auto m =
                Find(shot, Pixels(main_.get(), QRect(0, 0, main_->width(), rondelix::TitleBar::kHeight)));
            const auto b = Find(shot, Pixels(dialog));
            main = m ? QRect(*m, main_->size()) : QRect();
            box = b ? QRect(*b, dialog->size()) : QRect();
            return m && b;
        },
        20000);
    failures << (found ? checkOverMain(dialog, main, box) : QStringList{notFound(dialog, main, box)});
    return found;
}

QString TestWaylandMutter::notFound(QWidget* dialog, const QRect& main, const QRect& box)
{
    if (main.isNull() && !box.isNull())
        return QStringLiteral("%1 lies at %2, and the main window's title bar is not on the screen")
            .arg(dialog->windowTitle(), Describe(box));
    return QStringLiteral("%1 is not on the screen%2")
        .arg(dialog->windowTitle(), main.isNull()
                                        ? QStringLiteral(", nor the main window's title bar")
                                        : QStringLiteral(" (the main window: %1)").arg(Describe(main)));
}

QStringList TestWaylandMutter::checkOverMain(QWidget* dialog, const QRect& main, const QRect& box)
{
    const QString where = QStringLiteral("%1 (%2) over the main window (%3)")
                              .arg(dialog->windowTitle(), Describe(box), Describe(main));
    QStringList failures;
    if (std::abs((box.left() + box.right()) - (main.left() + main.right())) > 1)
        failures << QStringLiteral("%1: not centred across it").arg(where);
    // Within the middle third of its height.
    const int middle = box.center().y();
    if (middle < main.top() + main.height() / 3 || middle > main.bottom() - main.height() / 3)
        failures << QStringLiteral("%1: not over its middle").arg(where);
    return failures;
}

bool TestWaylandMutter::key(QWidget* window, const char* keys)
{
    const QPointer<QWidget> w(window);
    if (!xwindow::WaitFor([&] { return w && w->isActiveWindow(); }))
        return false;
    xwindow::Run(QStringLiteral("xdotool"), {"key", QLatin1String(keys)});
    return true;
}

void TestWaylandMutter::whenModal(QTimer& probe, const QString& title,
                                  std::function<void(QPointer<QWidget>)> check)
{
    const auto find = [title]() -> QPointer<QWidget> {
        QWidget* box = QApplication::activeModalWidget();
        return box && box->windowTitle() == title ? box : nullptr;
    };
    WhenModal(this, probe, find, std::move(check));
}

void TestWaylandMutter::greetingOverTheMainWindow()
{
    QStringList failures;
    QTimer probe;
    whenModal(probe, QStringLiteral("Programminfo"), [&](QPointer<QWidget> greeting) {
        QRect main, box;
        QImage shot;
        if (!locate(greeting, main, box, shot, failures))
            return;
        // Super+H is mutter's minimise. A Shift after it reaches the window
        // with the keyboard only once mutter has acted on the Super+H: it
        // is pressed until the greeting has it.
        QWindow* handle = greeting->windowHandle();
        keys_.remove(handle);
        key(greeting, "super+h");
        if (!xwindow::WaitFor(
                [&] {
                    xwindow::Run(QStringLiteral("xdotool"), {"key", "shift"});
                    return xwindow::WaitFor(
                        [&] {
                            return greeting && greeting->isActiveWindow() &&
                                   keys_.value(handle).contains(Qt::Key_Shift);
                        },
                        500);
                },
                10000) ||
            !xwindow::WaitFor(
                [&] { return greeting && ShowsAt(Screenshot(), Pixels(greeting), box.topLeft()); }))
            failures << QStringLiteral(
                "after Super+H the greeting is not back where it was, with the keyboard");
        // Its OK still ends its modal loop. The first click after the
        // pointer enters a surface may go before mutter has passed the
        // entry on: it is made again until the greeting goes.
        auto* ok = greeting->findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
        const QPoint at = box.topLeft() + ok->mapTo(greeting, ok->rect().center());
        if (!xwindow::WaitFor(
                [&] {
                    xwindow::Run(QStringLiteral("xdotool"),
                                 {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                  "sleep", "0.2", "click", "1"});
                    return xwindow::WaitFor([&] { return !greeting || !greeting->isVisible(); }, 500);
                },
                10000))
            failures << QStringLiteral("OK did not close the greeting");
        // Back to the corner, out of the pictures of the next windows.
        xwindow::Run(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(main.right() + 100),
                                                 QString::number(main.bottom() + 100)});
    });
    main_ = std::make_unique<rondelix::TForm1>(&random_);
    main_->show();
    QVERIFY2(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 60000),
             "the greeting did not come up, or did not go");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestWaylandMutter::nameEntry()
{
    QVERIFY(main_);
    // The game ends: "Information" tells the points, the name entry asks
    // for a name, and the name is confirmed.
    const auto checkEntry = [&](const QPointer<QWidget>& box, QStringList& failures) {
        QRect main, where;
        QImage shot;
        if (locate(box, main, where, shot, failures)) {
            // One title bar, the program's own, which its pixels hold: the
            // main window shows right above it, where Qt's would be.
            const QRect above = QRect(where.left(), where.top() - rondelix::TitleBar::kHeight, where.width(),
                                      rondelix::TitleBar::kHeight) &
                                main;
            if (above.height() < rondelix::TitleBar::kHeight ||
                !ShowsAt(shot, Pixels(main_.get(), above.translated(-main.topLeft())), above.topLeft()))
                failures << QStringLiteral("a second title bar over the name entry, or none of its own");
        }
    };
    // A game in progress, whose last life is then lost.
    main_->engine().Neu1Click();
    const QStringList failures =
        PlayTheGameEnd(main_.get(), QStringLiteral("Mutter"), folder_->file(QStringLiteral("Highscore.rdx")),
                       std::bind_front(&TestWaylandMutter::whenModal, this),
                       std::bind_front(&TestWaylandMutter::key, this), checkEntry);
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
