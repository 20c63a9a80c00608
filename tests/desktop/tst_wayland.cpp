// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on Qt's Wayland platform under Weston, nested in the X server of
// scripts/with-test-env so that xdotool drives Weston's pointer and
// keyboard. Where the windows lie is read from Weston's scene graph
// (weston-debug), what their title bars show from screenshots:
//   - the main window and, parented to it, the greeting come up; the
//     greeting's OK closes it;
//   - F2 right after the program info's OK closed it opens it again;
//   - "&Spiel" > "&Neu" deals, a move gives "Gültiger Zug.";
//   - a difficulty change during the game asks "Warnung";
//   - the highscore window, parented too, comes up from the menu and its
//     OK closes it;
//   - the main window's close button asks "Programm beenden?";
//   - at the end of a game the name entry comes up with one title bar, the
//     program's own; Weston's keys for maximise and fullscreen leave it as
//     it was (a fixed-size window that obeyed neither would end the program
//     by a protocol error), and the name typed then is in the highscore
//     file;
//   - no title bar shows a button its window must not have: no maximise
//     anywhere, minimise only on the main window, close on the main window
//     and the boxes only, and every caption stays clear of the buttons.
#include "../ui/fixture.h"
#include "dialogs.h"
#include "flatbutton.h"
#include "game_end.h"
#include "infowindow.h"
#include "mainwindow.h"
#include "titlebar.h"
#include "xwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace rdxtest;

namespace {

constexpr QSize kOutput(1200, 960);

QProcess* g_weston = nullptr;

// Weston's scene graph as weston-debug prints it.
QString SceneGraphText()
{
    QProcess p;
    p.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    p.waitForFinished(3000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Top-level windows by title, in Weston's output coordinates.
QHash<QString, QRect> SceneGraph()
{
    const QString out = SceneGraphText();
    QHash<QString, QRect> views;
    static const QRegularExpression re(
        QStringLiteral("top-level window '([^']*)' of [^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                       "\\((-?\\d+), (-?\\d+)\\)"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        const QPoint a(m.captured(2).toInt(), m.captured(3).toInt());
        const QPoint b(m.captured(4).toInt(), m.captured(5).toInt());
        views.insert(m.captured(1), QRect(a, QSize(b.x() - a.x(), b.y() - a.y())));
    }
    return views;
}

// Where Weston's output lies on the X screen.
QPoint OutputOrigin()
{
    const QString ids = xwindow::Run(QStringLiteral("xdotool"), {"search", "--classname", "weston"});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const xwindow::Client c = xwindow::ClientArea(id);
        if (c.viewable && c.rect.size() == kOutput)
            return c.rect.topLeft();
    }
    return QPoint(-1, -1);
}

QImage Screenshot()
{
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// Whether anything is drawn in `r` of the shot: more than a few pixels
// that differ from the colour at its top left corner.
bool Inked(const QImage& shot, const QRect& r)
{
    const QRgb ground = shot.pixel(r.topLeft());
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            ink += (shot.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF);
    }
    return ink > 4;
}

// The window states a window has been in since this was made.
class StatesSeen final : public QObject {
public:
    explicit StatesSeen(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~StatesSeen() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    Qt::WindowStates states;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && window_)
            states |= window_->windowState();
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// What a title bar may show.
struct Allowed {
    bool minimise = false;
    bool close = false;
};

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void greetingOverTheMainWindow();
    void keyRightAfterAModalWindow();
    void newGameAndAMove();
    void difficultyChangeWarns();
    void highscoreWindow();
    void closingAsks();
    void nameEntry();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPoint onScreen(QWidget* widget, QPoint at) const;
    // Moves the pointer over `at` of `widget` (in a window or an open
    // menu) and waits until the program has seen it there.
    bool pointAt(QWidget* widget, QPoint at);
    bool click(QWidget* widget, QPoint at);
    // A point of an open menu on the screen. A menu is a popup of the main
    // window's surface; Qt knows where it lies relative to that window.
    QPoint inPopup(QMenu* menu, QPoint at) const;
    // Sends keys once `ready` holds: to a window once it has the keyboard.
    bool key(const char* keys, const std::function<bool()>& ready);
    bool key(QWidget* window, const char* keys)
    {
        return key(keys, [window = QPointer<QWidget>(window)] { return window && window->isActiveWindow(); });
    }
    // Waits until the screen shows `window` as it is: exposed, and two
    // screenshots in a row alike where it lies. The last one.
    QImage settled(QWidget* window);
    // The modal window of that title, once it is on the screen; null while
    // there is none.
    QPointer<QWidget> waitForModal(const QString& title);
    // Polls for the modal window of that title and runs `check` on it from
    // inside its own event loop, once.
    void whenModal(QTimer& probe, const QString& title, std::function<void(QPointer<QWidget>)> check);
    // The title bar's buttons as the screen shows them: maximise never,
    // minimise and close only where `allowed` says.
    QStringList checkTitleBar(QWidget* window, Allowed allowed);

    rdxtest::ScriptedRandom random_;
    std::unique_ptr<rdxtest::WorkingFolder> folder_;
    std::unique_ptr<rondelix::TForm1> main_;
    QPoint origin_;
    // Where the program last saw the pointer: the window and the point in it.
    QPointer<QWindow> pointerWindow_;
    QPoint pointerAt_;
};

void TestWayland::initTestCase()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QVERIFY2(xwindow::WaitFor([this] { return (origin_ = OutputOrigin()).x() >= 0; }, 10000),
             "Weston's window is not on the X screen");
    // Weston drops the first motion of a pointer; park it first.
    xwindow::Run(QStringLiteral("xdotool"), {"mousemove", "--sync", "0", "0"});
    xwindow::Run(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(origin_.x() + 5),
                                             QString::number(origin_.y() + 100)});
    qApp->installEventFilter(this);
    folder_ = std::make_unique<rdxtest::WorkingFolder>();
    // Symbol 1, the first target, at inner position 1; nothing matched.
    random_.deal({1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, 1});
}

void TestWayland::cleanupTestCase()
{
    main_.reset();
    folder_.reset();
}

QPoint TestWayland::onScreen(QWidget* widget, QPoint at) const
{
    // Without Qt's decorations a surface begins with the window's client area.
    const QRect view = SceneGraph().value(widget->window()->windowTitle());
    return origin_ + view.topLeft() + widget->mapTo(widget->window(), at);
}

bool TestWayland::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
        pointerWindow_ = static_cast<QWindow*>(watched);
        pointerAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    }
    return false;
}

bool TestWayland::pointAt(QWidget* widget, QPoint at)
{
    auto* menu = qobject_cast<QMenu*>(widget);
    const QPoint p = menu ? inPopup(menu, at) : onScreen(widget, at);
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    // Weston passes motion on to a surface once it is mapped: the motion is
    // made again, a pixel aside and back, until the program has seen it.
    bool aside = false;
    return xwindow::WaitFor([&] {
        if (pointerWindow_ == widget->window()->windowHandle() && pointerAt_ == inWindow)
            return true;
        aside = !aside;
        xwindow::Run(
            QStringLiteral("xdotool"),
            {"mousemove", "--sync", QString::number(p.x() + (aside ? 1 : 0)), QString::number(p.y())});
        return false;
    });
}

bool TestWayland::click(QWidget* widget, QPoint at)
{
    if (!pointAt(widget, at))
        return false;
    xwindow::Run(QStringLiteral("xdotool"), {"click", "1"});
    return true;
}

QPoint TestWayland::inPopup(QMenu* menu, QPoint at) const
{
    const QRect view = SceneGraph().value(main_->windowTitle());
    return origin_ + view.topLeft() + (menu->pos() - main_->mapToGlobal(QPoint(0, 0))) + at;
}

bool TestWayland::key(const char* keys, const std::function<bool()>& ready)
{
    if (!xwindow::WaitFor(ready))
        return false;
    xwindow::Run(QStringLiteral("xdotool"), {"key", QLatin1String(keys)});
    return true;
}

QImage TestWayland::settled(QWidget* window)
{
    QImage last;
    xwindow::WaitFor([&] {
        const QRect view = SceneGraph().value(window->windowTitle());
        if (!window->windowHandle()->isExposed() || view.isEmpty())
            return false;
        const QImage shot = Screenshot();
        const QRect surface = view.translated(origin_);
        const bool same = !last.isNull() && last.copy(surface) == shot.copy(surface);
        last = shot;
        return same;
    });
    return last;
}

QPointer<QWidget> TestWayland::waitForModal(const QString& title)
{
    QPointer<QWidget> box = QApplication::activeModalWidget();
    if (!box || box->windowTitle() != title)
        return nullptr;
    xwindow::WaitFor([&] { return SceneGraph().contains(title); });
    return box;
}

QStringList TestWayland::checkTitleBar(QWidget* window, Allowed allowed)
{
    QStringList failures;
    const QImage shot = settled(window);
    const QRect view = SceneGraph().value(window->windowTitle());
    if (view.isEmpty() || shot.isNull())
        return {QStringLiteral("%1 is not on the screen").arg(window->windowTitle())};
    // One title bar, the program's own: Qt's decoration would make the
    // surface larger than the window.
    if (view.size() != window->size())
        failures << QStringLiteral("%1: a surface of %2 x %3 for a window of %4 x %5: a second title bar")
                        .arg(window->windowTitle())
                        .arg(view.width())
                        .arg(view.height())
                        .arg(window->width())
                        .arg(window->height());
    const QRect surface = view.translated(origin_);
    // The three button places from the right edge, as both Qt's own Wayland
    // decoration and the program's title bar lay them out.
    const auto place = [&](int fromRight) {
        return QRect(surface.right() + 1 - 8 - 18 * (fromRight + 1) - 5 * fromRight, surface.top() + 6, 18,
                     18);
    };
    const struct {
        const char* name;
        int fromRight;
        bool allowed;
    } buttons[] = {{"close", 0, allowed.close}, {"maximise", 1, false}, {"minimise", 2, allowed.minimise}};
    for (const auto& b : buttons) {
        const bool shown = Inked(shot, place(b.fromRight));
        if (shown != b.allowed)
            failures << QStringLiteral("%1: %2 %3")
                            .arg(window->windowTitle(), QLatin1String(b.name),
                                 shown ? QStringLiteral("shown") : QStringLiteral("missing"));
    }
    // The caption lies whole between the left edge and the buttons.
    const QRect captionBand(surface.left() + 4, surface.top() + 4, place(2).left() - surface.left() - 8, 22);
    if (!Inked(shot, captionBand))
        failures << QStringLiteral("%1: no caption").arg(window->windowTitle());
    if (auto* bar = window->findChild<rondelix::TitleBar*>();
        !bar || bar->minimumSizeHint().width() > window->width())
        failures << QStringLiteral("%1: the caption does not fit").arg(window->windowTitle());
    return failures;
}

void TestWayland::whenModal(QTimer& probe, const QString& title, std::function<void(QPointer<QWidget>)> check)
{
    WhenModal(
        this, probe, [this, title] { return waitForModal(title); }, std::move(check));
}

void TestWayland::greetingOverTheMainWindow()
{
    QStringList failures;
    QTimer probe;
    whenModal(probe, QStringLiteral("Programminfo"), [&](QPointer<QWidget> greeting) {
        if (!SceneGraph().contains(QStringLiteral("Rondelix V1.0")))
            failures << QStringLiteral("the main window is not on the screen");
        if (greeting->windowHandle()->transientParent() != main_->windowHandle())
            failures << QStringLiteral("the greeting is not parented to the main window");
        failures << checkTitleBar(greeting, Allowed{false, false});
        auto* ok = greeting->findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
        if (!click(ok, ok->rect().center()))
            failures << QStringLiteral("the pointer did not reach the greeting's OK");
        if (!xwindow::WaitFor([&] { return !greeting || !greeting->isVisible(); }))
            failures << QStringLiteral("OK did not close the greeting");
    });
    main_ = std::make_unique<rondelix::TForm1>(&random_);
    main_->show();
    QVERIFY2(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 20000),
             "the greeting did not come up, or did not go");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QVERIFY(xwindow::WaitFor([] { return !SceneGraph().contains(QStringLiteral("Programminfo")); }));
    const QStringList main = checkTitleBar(main_.get(), Allowed{true, true});
    QVERIFY2(main.isEmpty(), qPrintable(main.join(QStringLiteral("; "))));
}

void TestWayland::keyRightAfterAModalWindow()
{
    QVERIFY(main_);
    // F2 opens the program info; F2 again, as soon as its OK has closed it,
    // opens it once more: the key goes to the main window, which has the
    // keyboard again, however soon it comes.
    QStringList failures;
    QTimer first;
    QTimer second;
    whenModal(first, QStringLiteral("Programminfo"), [&](QPointer<QWidget> info) {
        auto* ok = info->findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
        if (!click(ok, ok->rect().center()) ||
            !xwindow::WaitFor([&] { return !info || !info->isVisible(); })) {
            failures << QStringLiteral("OK did not close the program info");
            return;
        }
        whenModal(second, QStringLiteral("Programminfo"), [&](QPointer<QWidget> again) {
            auto* ok2 = again->findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
            if (!click(ok2, ok2->rect().center()) ||
                !xwindow::WaitFor([&] { return !again || !again->isVisible(); }))
                failures << QStringLiteral("OK did not close the program info");
        });
        // As soon as Weston has taken the window away: a key it reads
        // before the program's request would still go to the window.
        if (!xwindow::WaitFor([] { return !SceneGraph().contains(QStringLiteral("Programminfo")); }))
            failures << QStringLiteral("Weston kept the closed program info");
        xwindow::Run(QStringLiteral("xdotool"), {"key", "F2"});
    });
    QVERIFY(key(main_.get(), "F2"));
    QVERIFY2(xwindow::WaitFor([&] { return !first.isActive(); }, 20000), "F2 did not open the program info");
    QVERIFY2(
        xwindow::WaitFor([&] { return !second.isActive() && !QApplication::activeModalWidget(); }, 20000),
        "F2 right after the program info closed did not open it again");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestWayland::newGameAndAMove()
{
    QVERIFY(main_);
    auto* bar = main_->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    QAction* spiel = main_->findChild<QAction*>(QStringLiteral("Spiel1"));
    QVERIFY(click(bar, bar->actionGeometry(spiel).center()));
    auto* menu = main_->findChild<QMenu*>(QStringLiteral("Spiel1"));
    QVERIFY(key("n", [menu] { return menu->isVisible() && menu->windowHandle()->isExposed(); }));
    QVERIFY2(xwindow::WaitFor([&] { return main_->state().playing; }), "Neu did not deal");
    QCOMPARE(main_->shownSymbol({1, 1}), 1);
    auto* from = rdxtest::Image(main_.get(), QStringLiteral("f11"));
    auto* to = rdxtest::Image(main_.get(), QStringLiteral("f12"));
    QVERIFY(click(from, QPoint(25, 25)));
    QVERIFY(xwindow::WaitFor([&] { return main_->state().selected; }));
    QVERIFY(click(to, QPoint(25, 25)));
    QLabel* status = rdxtest::Label(main_.get(), QStringLiteral("lstat"));
    QVERIFY2(xwindow::WaitFor([&] { return status->text() == QStringLiteral("Gültiger Zug."); }),
             qPrintable(status->text()));
    QCOMPARE(main_->shownSymbol({1, 2}), 1);
}

void TestWayland::difficultyChangeWarns()
{
    QVERIFY(main_ && main_->state().playing);
    QStringList failures;
    QTimer probe;
    whenModal(probe, QStringLiteral("Warnung"), [&](QPointer<QWidget> box) {
        if (box->windowHandle()->transientParent() != main_->windowHandle())
            failures << QStringLiteral("the warning is not parented to the main window");
        failures << checkTitleBar(box, Allowed{false, true});
        key(box, "Escape");
        if (!xwindow::WaitFor([&] { return !box || !box->isVisible(); }))
            failures << QStringLiteral("Escape did not answer the warning");
    });
    auto* bar = main_->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    auto* optionen = main_->findChild<QMenu*>(QStringLiteral("Optionen1"));
    auto* grad = main_->findChild<QMenu*>(QStringLiteral("Schwierigkeitsgrad1"));
    QAction* mittel = main_->findChild<QAction*>(QStringLiteral("Mittel1"));
    QVERIFY(bar && optionen && grad && mittel);
    QVERIFY(click(bar, bar->actionGeometry(optionen->menuAction()).center()));
    QVERIFY2(xwindow::WaitFor([&] { return optionen->isVisible(); }), "the options menu did not open");
    // The submenu opens under the pointer; then its item is clicked.
    QVERIFY(pointAt(optionen, optionen->actionGeometry(grad->menuAction()).center()));
    QVERIFY2(xwindow::WaitFor([&] { return grad->isVisible(); }), "the difficulty menu did not open");
    QVERIFY(click(grad, grad->actionGeometry(mittel).center()));
    QVERIFY2(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 20000),
             "no warning came up, or it did not go");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    // No kept the difficulty and the game.
    QVERIFY(main_->state().playing);
    QVERIFY(!mittel->isChecked());
}

void TestWayland::highscoreWindow()
{
    QVERIFY(main_);
    QStringList failures;
    QTimer probe;
    whenModal(probe, QStringLiteral("Highscore"), [&](QPointer<QWidget> window) {
        if (window->windowHandle()->transientParent() != main_->windowHandle())
            failures << QStringLiteral("the highscore window is not parented to the main window");
        failures << checkTitleBar(window, Allowed{false, false});
        auto* ok = window->findChild<rondelix::FlatSpeedButton*>(QStringLiteral("SpeedButton1"));
        if (!click(ok, ok->rect().center()))
            failures << QStringLiteral("the pointer did not reach the highscore window's OK");
        if (!xwindow::WaitFor([&] { return !window || !window->isVisible(); }))
            failures << QStringLiteral("OK did not close the highscore window");
    });
    auto* bar = main_->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    auto* spiel = main_->findChild<QMenu*>(QStringLiteral("Spiel1"));
    QAction* show = main_->findChild<QAction*>(QStringLiteral("Highscoreanzeigen1"));
    QVERIFY(bar && spiel && show);
    QVERIFY(click(bar, bar->actionGeometry(spiel->menuAction()).center()));
    QVERIFY2(xwindow::WaitFor([&] { return spiel->isVisible(); }), "the game menu did not open");
    QVERIFY(click(spiel, spiel->actionGeometry(show).center()));
    QVERIFY2(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 20000),
             "the highscore window did not come up, or did not go");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestWayland::closingAsks()
{
    QVERIFY(main_);
    QStringList failures;
    QTimer probe;
    whenModal(probe, QString::fromUtf8("Bestätigung"), [&](QPointer<QWidget> box) {
        if (auto* m = qobject_cast<QMessageBox*>(box.data());
            !m || m->text() != QStringLiteral("Programm beenden?"))
            failures << QStringLiteral("the question is not \"Programm beenden?\"");
        failures << checkTitleBar(box, Allowed{false, true});
        key(box, "Escape");
        if (!xwindow::WaitFor([&] { return !box || !box->isVisible(); }))
            failures << QStringLiteral("Escape did not answer the question");
    });
    auto* title = main_->findChild<rondelix::TitleBar*>();
    QVERIFY2(title, "the main window has no title bar of the program's own");
    QVERIFY(click(title, title->buttonRect(rondelix::TitleBar::Close).center()));
    QVERIFY(xwindow::WaitFor([&] { return !probe.isActive() && !QApplication::activeModalWidget(); }, 20000));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QVERIFY2(main_->isVisible(), "No closed the main window");
}

void TestWayland::nameEntry()
{
    QVERIFY(main_ && main_->state().playing);
    // The game ends: "Information" tells the points, the name entry asks
    // for a name, and the name is confirmed.
    const auto checkEntry = [&](const QPointer<QWidget>& box, QStringList& failures) {
        if (box->windowHandle()->transientParent() != main_->windowHandle())
            failures << QStringLiteral("the name entry is not parented to the main window");
        failures << checkTitleBar(box, Allowed{false, true});
        const QSize size = SceneGraph().value(box->windowTitle()).size();
        // Weston's own keys (its modifier is the Super key): the window must
        // come back as it was, and the program live on.
        const struct {
            const char* keys;
            Qt::WindowState state;
        } asks[] = {{"super+shift+m", Qt::WindowMaximized}, {"super+shift+f", Qt::WindowFullScreen}};
        for (const auto& ask : asks) {
            StatesSeen seen(box);
            if (!key(box, ask.keys)) {
                failures << QStringLiteral("the name entry lost the keyboard");
                break;
            }
            if (!xwindow::WaitFor([&] { return seen.states & ask.state; }))
                failures << QStringLiteral("%1 did not reach the name entry").arg(QLatin1String(ask.keys));
            if (!xwindow::WaitFor([&] {
                    return box && box->windowState() == Qt::WindowNoState &&
                           SceneGraph().value(box->windowTitle()).size() == size;
                }))
                failures << QStringLiteral("after %1 the name entry is %2 x %3, not %4 x %5")
                                .arg(QLatin1String(ask.keys))
                                .arg(SceneGraph().value(box->windowTitle()).width())
                                .arg(SceneGraph().value(box->windowTitle()).height())
                                .arg(size.width())
                                .arg(size.height());
        }
        if (!xwindow::WaitFor([&] { return box && box->isActiveWindow(); }))
            failures << QStringLiteral("the name entry lost the keyboard");
    };
    const QStringList failures = PlayTheGameEnd(
        main_.get(), QStringLiteral("Wayland"), folder_->file(QStringLiteral("Highscore.rdx")),
        std::bind_front(&TestWayland::whenModal, this),
        std::bind_front(qOverload<QWidget*, const char*>(&TestWayland::key), this), checkEntry);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

// Starts a Weston of its own inside the X server, runs the suite on it and
// stops it again. Runs only on an X server: ctest reports the suite as
// skipped elsewhere.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "no X server: DISPLAY is not set (run inside scripts/with-test-env)\n");
        return 77;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        fprintf(stderr, "weston and XDG_RUNTIME_DIR are needed\n");
        return 1;
    }
    const QString socket = QStringLiteral("rondelix-weston-%1").arg(QCoreApplication::applicationPid());
    // Weston hands the keyboard on from a closed window only once it has
    // faded out, about a second later, and a key pressed meanwhile reaches
    // no program; this Weston closes windows at once, so that a key right
    // after a modal window closed tests the program's side alone.
    QFile config(QDir(runtime).filePath(socket + QStringLiteral(".ini")));
    if (!config.open(QIODevice::WriteOnly) || config.write("[shell]\nclose-animation=none\n") < 0) {
        fprintf(stderr, "cannot write %s\n", qPrintable(config.fileName()));
        return 1;
    }
    config.close();
    QProcess weston;
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.setStandardOutputFile(QDir(runtime).filePath(socket + QStringLiteral(".log")));
    weston.start(QStringLiteral("weston"), {"--config=" + config.fileName(), "--backend=x11-backend.so",
                                            "--use-pixman", "--idle-time=0", "--debug", "--socket=" + socket,
                                            QStringLiteral("--width=%1").arg(kOutput.width()),
                                            QStringLiteral("--height=%1").arg(kOutput.height())});
    if (!weston.waitForStarted()) {
        fprintf(stderr, "weston did not start\n");
        return 1;
    }
    g_weston = &weston;
    const QString path = QDir(runtime).filePath(socket);
    for (int i = 0; i < 200 && !QFile::exists(path); ++i)
        QThread::msleep(50);
    int status = 1;
    qputenv("WAYLAND_DISPLAY", socket.toUtf8());
    // The windows need more than the socket: the shell, which places them,
    // is up once its panel is.
    for (int i = 0;
         i < 200 && QFile::exists(path) && !SceneGraphText().contains(QLatin1String("panel for output")); ++i)
        QThread::msleep(50);
    if (QFile::exists(path)) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        QApplication app(argc, argv);
        TestWayland test;
        status = QTest::qExec(&test, argc, argv);
    } else {
        fprintf(stderr, "weston opened no socket\n");
    }
    weston.terminate();
    if (!weston.waitForFinished(5000))
        weston.kill();
    return status;
}

#include "tst_wayland.moc"
