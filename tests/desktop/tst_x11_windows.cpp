// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's windows under a real window manager (openbox on Xvfb, or
// the one RONDELIX_TEST_WM names, as scripts/with-test-env starts them), measured from outside with xwininfo
// and xprop rather than through Qt's own idea of them:
//   - the frame (client area plus _NET_FRAME_EXTENTS) of the main window,
//     the program-info and highscore windows, every message box and the
//     input box is centred within a pixel on the work area (the screen
//     without the panels), and lies in it, by the time it is first painted;
//   - their _MOTIF_WM_HINTS publish decorations without minimise and
//     maximise, and a close box and window menu only where the window has
//     one;
//   - every box and dialog is transient for the main window;
//   - a modal window that the window manager minimises all the same shows
//     itself again at once, and no window stays maximised or fullscreen
//     (where the window manager offers none of these, that is checked);
//   - a name of 242 or 255 characters without a space wraps in the
//     confirmation box, which stays narrower than the screen.
#include "dialogs.h"
#include "mainwindow.h"
#include "xwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

using rdxtest::xwindow::MotifHints;
using rondelix::BoxButtons;
using rondelix::BoxKind;

using namespace rdxtest;

namespace {

enum class Opens { MainWindow, Info, Highscore, Warning, Information, Confirmation, Error, Input };

// What the title bar of a window may offer.
struct TitleBar {
    bool close = false;  // a close box and the window menu
    bool minimise = false;
};

// What a window manager may be asked to do to a window, besides moving and
// closing it.
enum class Asked { Minimise, Maximise, FullScreen };

// Counts the times the window system reported the window in `state`.
class StateCounter final : public QObject {
public:
    StateCounter(QWidget* window, Qt::WindowState state) : window_(window), state_(state)
    {
        window->installEventFilter(this);
    }
    ~StateCounter() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange &&
            (static_cast<QWidget*>(watched)->windowState() & state_))
            ++count;
        return false;
    }

private:
    QPointer<QWidget> window_;
    Qt::WindowState state_;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// What a task bar, a pager or a key binding sends to add a state
// (_NET_WM_STATE, EWMH).
void AskForState(QWidget* window, const char* first, const char* second)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(window->winId());
    m.type = Atom(c, "_NET_WM_STATE");
    m.data.data32[0] = 1;  // add
    m.data.data32[1] = Atom(c, first);
    m.data.data32[2] = second ? Atom(c, second) : 0;
    m.data.data32[3] = 2;  // from a pager: obeyed as the user's own
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

}  // namespace

Q_DECLARE_METATYPE(Opens)
Q_DECLARE_METATYPE(Asked)

class TestX11Windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void centredWithHonestHints_data();
    void centredWithHonestHints();
    void refusedStates_data();
    void refusedStates();
    void longNameWraps_data();
    void longNameWraps();

private:
    void open(Opens what);
    // Runs `check` on the modal window that `what` opens, while it is up,
    // then closes it; the failures it reports are returned.
    QStringList whileOpen(Opens what, const std::function<void(QWidget*, QStringList&)>& check);
    void checkFrame(QWidget* window, TitleBar bar, bool transient, QStringList& failures);
    void checkRefused(QWidget* window, Asked asked, QStringList& failures);

    QTemporaryDir dir_;
    QString previousDir_;
    std::unique_ptr<rondelix::TForm1> main_;
    QString mainId_;
};

void TestX11Windows::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char* tool : {"xwininfo", "xprop", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY(dir_.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    main_ = std::make_unique<rondelix::TForm1>();
    // The greeting is the program-info window, opened below like any other.
    main_->engine().state().showinfo = false;
    main_->show();
    mainId_ = xwindow::Id(main_->winId());
    QVERIFY2(xwindow::WaitFor([this] {
                 return xwindow::ClientArea(mainId_).viewable && xwindow::FrameExtents(mainId_).has_value();
             }),
             "the main window was not mapped and framed: is a window manager running?");
    QVERIFY2(xwindow::FrameExtents(mainId_)->top() > 0, "the window manager drew no title bar");
}

void TestX11Windows::cleanupTestCase()
{
    main_.reset();
    QDir::setCurrent(previousDir_);
}

void TestX11Windows::open(Opens what)
{
    rondelix::TForm1* const w = main_.get();
    switch (what) {
    case Opens::MainWindow: break;
    case Opens::Info: w->Programminfo1Click(); break;
    case Opens::Highscore: w->Highscoreanzeigen1Click(); break;
    case Opens::Warning: w->MessageBox(BoxKind::Warning, "Spiel abbrechen?", BoxButtons::YesNo); break;
    case Opens::Information: w->MessageBox(BoxKind::Information, "Gewonnen!", BoxButtons::Ok); break;
    case Opens::Confirmation:
        w->MessageBox(BoxKind::Confirmation, "Programm beenden?", BoxButtons::YesNo);
        break;
    case Opens::Error: rondelix::ShowErrorBox(w, QStringLiteral("Datei nicht gefunden.")); break;
    case Opens::Input:
        rondelix::ShowInputBox(w, QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"),
                               QString());
        break;
    }
}

QStringList TestX11Windows::whileOpen(Opens what, const std::function<void(QWidget*, QStringList&)>& check)
{
    QStringList failures;
    bool ran = false;
    // A local timer: it dies with this function, whatever happens.
    QTimer probe;
    probe.setSingleShot(true);
    connect(&probe, &QTimer::timeout, this, [&] {
        QPointer<QWidget> box;
        if (!xwindow::WaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; })) {
            failures << QStringLiteral("no modal window came up");
            return;
        }
        ran = true;
        check(box, failures);
        if (box)
            static_cast<QDialog*>(box.data())->done(QDialog::Rejected);
    });
    probe.start(0);
    open(what);
    if (!ran && failures.isEmpty())
        failures << QStringLiteral("the window closed before it was measured");
    return failures;
}

void TestX11Windows::checkFrame(QWidget* window, TitleBar bar, bool transient, QStringList& failures)
{
    const QString id = xwindow::Id(window->winId());
    if (!xwindow::WaitFor([&] { return xwindow::ClientArea(id).viewable && xwindow::FrameExtents(id); })) {
        failures << QStringLiteral("not mapped with a frame");
        return;
    }
    // Placed by the time it is first painted: a window manager that cannot
    // tell its frame in advance (KWin) has it placed once more then, which
    // is a move by a fraction of the frame; anything more is a jump that a
    // player sees.
    if (!xwindow::WaitFor([&] { return window->windowHandle()->isExposed(); })) {
        failures << QStringLiteral("never exposed");
        return;
    }
    const QRect screen = xwindow::WorkArea();
    const QMargins extents = *xwindow::FrameExtents(id);
    const int jump = std::max({extents.left(), extents.top(), extents.right(), extents.bottom(), 2});
    QRect frame;
    int dx = 0, dy = 0, farthest = 0;
    xwindow::WaitFor([&] {
        frame = xwindow::ClientArea(id).rect.marginsAdded(extents);
        dx = 2 * frame.x() + frame.width() - 2 * screen.x() - screen.width();
        dy = 2 * frame.y() + frame.height() - 2 * screen.y() - screen.height();
        farthest = std::max({farthest, qAbs(dx) / 2, qAbs(dy) / 2});
        return qAbs(dx) <= 2 && qAbs(dy) <= 2;
    });
    // Room for the whole caption in the window manager's title bar: the
    // caption in a bold face, the icon and two buttons of about the bar's
    // height, and some margin.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    if (frame.width() < caption + 4 * extents.top())
        failures << QStringLiteral(
                        "%1 px wide, too narrow for the caption \"%2\" (%3 px) in a title bar of %4 px")
                        .arg(frame.width())
                        .arg(window->windowTitle())
                        .arg(caption)
                        .arg(extents.top());
    if (farthest > jump)
        failures << QStringLiteral("first seen %1 px off the centre").arg(farthest);
    if (qAbs(dx) > 2 || qAbs(dy) > 2)
        failures << QStringLiteral("frame %1,%2 %3x%4 is off the centre by %5, %6 px")
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(dx / 2.0)
                        .arg(dy / 2.0);
    if (!screen.contains(frame))
        failures << QStringLiteral("the frame does not fit on the screen");

    const auto hints = xwindow::Motif(id);
    if (!hints) {
        failures << QStringLiteral("no _MOTIF_WM_HINTS");
    } else {
        if (!(hints->flags & MotifHints::DecorationsFlag))
            failures << QStringLiteral("no decorations published");
        else if (hints->decorations & MotifHints::DecorAll)
            failures << QStringLiteral("all decorations published");
        else {
            if (hints->decorations & MotifHints::DecorMaximise)
                failures << QStringLiteral("a maximise button is published");
            if (!bar.minimise && (hints->decorations & MotifHints::DecorMinimise))
                failures << QStringLiteral("a minimise button is published");
            if (!bar.close && (hints->decorations & MotifHints::DecorMenu))
                failures << QStringLiteral("a window menu is published");
            if (!(hints->decorations & MotifHints::DecorTitle))
                failures << QStringLiteral("no title bar is published");
        }
        if (hints->flags & MotifHints::FunctionsFlag) {
            if (hints->functions & (MotifHints::FuncAll | MotifHints::FuncMaximise))
                failures << QStringLiteral("maximising is allowed");
            if (!bar.minimise && (hints->functions & MotifHints::FuncMinimise))
                failures << QStringLiteral("minimising is allowed");
            if (!bar.close && (hints->functions & MotifHints::FuncClose))
                failures << QStringLiteral("closing is allowed");
        } else if (!bar.close || !bar.minimise) {
            failures << QStringLiteral("no functions published");
        }
    }

    const QString owner = xwindow::WindowProperty(id, "WM_TRANSIENT_FOR");
    if (transient && owner != mainId_)
        failures << QStringLiteral("transient for %1, not for the main window %2")
                        .arg(owner.isEmpty() ? QStringLiteral("nothing") : owner, mainId_);
    if (!transient && !owner.isEmpty())
        failures << QStringLiteral("transient for %1").arg(owner);
}

void TestX11Windows::centredWithHonestHints_data()
{
    QTest::addColumn<Opens>("what");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("main window") << Opens::MainWindow << true;
    QTest::newRow("program info") << Opens::Info << false;
    QTest::newRow("highscore") << Opens::Highscore << false;
    QTest::newRow("warning") << Opens::Warning << true;
    QTest::newRow("information") << Opens::Information << true;
    QTest::newRow("confirmation") << Opens::Confirmation << true;
    QTest::newRow("error box") << Opens::Error << true;
    QTest::newRow("input box") << Opens::Input << true;
}

void TestX11Windows::centredWithHonestHints()
{
    QFETCH(Opens, what);
    QFETCH(bool, closeBox);
    QStringList failures;
    if (what == Opens::MainWindow) {
        checkFrame(main_.get(), TitleBar{closeBox, true}, false, failures);
    } else {
        failures = whileOpen(what, [&](QWidget* box, QStringList& f) {
            checkFrame(box, TitleBar{closeBox, false}, true, f);
        });
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestX11Windows::checkRefused(QWidget* window, Asked asked, QStringList& failures)
{
    const QString id = xwindow::Id(window->winId());
    // Shown and given the focus: openbox ignores a request before, and
    // what it offers may still change.
    if (!xwindow::WaitFor([&] { return window->windowHandle()->isExposed() && window->isActiveWindow(); })) {
        failures << QStringLiteral("never shown and active");
        return;
    }
    // Managed, not only mapped: the window manager acts on it only then,
    // and says what it offers.
    std::optional<QStringList> offered;
    if (!xwindow::WaitFor(
            [&] { return (offered = xwindow::Atoms(id, "_NET_WM_ALLOWED_ACTIONS")).has_value(); })) {
        failures << QStringLiteral("the window manager published no allowed actions");
        return;
    }
    const struct {
        const char* action;
        Qt::WindowState state;
        const char* name;
    } how[] = {{"_NET_WM_ACTION_MINIMIZE", Qt::WindowMinimized, "minimised"},
               {"_NET_WM_ACTION_MAXIMIZE_VERT", Qt::WindowMaximized, "maximised"},
               {"_NET_WM_ACTION_FULLSCREEN", Qt::WindowFullScreen, "fullscreen"}};
    const auto& a = how[int(asked)];
    if (!offered->contains(QLatin1String(a.action))) {
        // Nothing the window manager offers can do it.
        qInfo("the window manager offers no %s", a.action);
        return;
    }
    const QSize size = window->size();
    QPointer<QWidget> guard(window);
    StateCounter counter(window, a.state);
    // Asked again now and then: on a busy machine a window manager may
    // drop a request for a window it has only just shown.
    const auto ask = [&] {
        switch (asked) {
        case Asked::Minimise: xwindow::Run(QStringLiteral("xdotool"), {"windowminimize", id}); break;
        case Asked::Maximise:
            AskForState(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
            break;
        case Asked::FullScreen: AskForState(window, "_NET_WM_STATE_FULLSCREEN", nullptr); break;
        }
    };
    bool done = false;
    for (int attempt = 0; attempt < 5 && !done && guard; ++attempt) {
        ask();
        done = xwindow::WaitFor([&] { return counter.count > 0; }, 1000);
    }
    if (!done) {
        failures << QStringLiteral("the window manager offers to make it %1, but did not")
                        .arg(QLatin1String(a.name));
        return;
    }
    const bool back = xwindow::WaitFor([&] {
        if (!guard || guard->windowState() != Qt::WindowNoState || !xwindow::ClientArea(id).viewable ||
            xwindow::ClientArea(id).rect.size() != size)
            return false;
        const auto states = xwindow::Atoms(id, "_NET_WM_STATE");
        return !states || (!states->contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")) &&
                           !states->contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                           !states->contains(QLatin1String("_NET_WM_STATE_HIDDEN")));
    });
    if (!back)
        failures << QStringLiteral("it stayed %1").arg(QLatin1String(a.name));
    else if (asked == Asked::Minimise &&
             (QApplication::activeModalWidget() != guard || !xwindow::ClientArea(mainId_).viewable))
        failures << QStringLiteral("it came back, but not over the main window");
}

void TestX11Windows::refusedStates_data()
{
    QTest::addColumn<Opens>("what");
    QTest::addColumn<Asked>("asked");
    const struct {
        const char* name;
        Opens what;
    } windows[] = {{"main window", Opens::MainWindow},
                   {"program info", Opens::Info},
                   {"highscore", Opens::Highscore},
                   {"confirmation", Opens::Confirmation},
                   {"input box", Opens::Input}};
    for (const auto& w : windows) {
        // The main window may be minimised: the task bar brings it back.
        if (w.what != Opens::MainWindow)
            QTest::addRow("%s minimised", w.name) << w.what << Asked::Minimise;
        QTest::addRow("%s maximised", w.name) << w.what << Asked::Maximise;
        QTest::addRow("%s fullscreen", w.name) << w.what << Asked::FullScreen;
    }
}

void TestX11Windows::refusedStates()
{
    QFETCH(Opens, what);
    QFETCH(Asked, asked);
    QStringList failures;
    if (what == Opens::MainWindow)
        checkRefused(main_.get(), asked, failures);
    else
        failures = whileOpen(what, [&](QWidget* box, QStringList& f) { checkRefused(box, asked, f); });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestX11Windows::longNameWraps_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("242 characters") << 242;
    QTest::newRow("255 characters") << 255;
}

void TestX11Windows::longNameWraps()
{
    QFETCH(int, length);
    // As the highscore entry asks it, the whole question cut to 255.
    const QString question =
        (QStringLiteral("\"") + QString(length, QLatin1Char('W')) + QStringLiteral("\" übernehmen?"))
            .left(255);
    QStringList failures;
    QTimer probe;
    probe.setSingleShot(true);
    connect(&probe, &QTimer::timeout, this, [&] {
        QPointer<QWidget> box;
        if (!xwindow::WaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; })) {
            failures << QStringLiteral("no box came up");
            return;
        }
        // Centred and on the screen, frame and all.
        checkFrame(box, TitleBar{true, false}, true, failures);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) {
            failures << QStringLiteral("no text label");
        } else {
            if (label->text() != question)
                failures << QStringLiteral("the box does not show the question as it is");
            if (!box->rect().contains(label->geometry()))
                failures << QStringLiteral("the text reaches beyond the box");
            if (label->heightForWidth(label->width()) > label->height())
                failures << QStringLiteral("the text needs %1 px of height and has %2")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height());
            if (label->fontMetrics().horizontalAdvance(question) <= label->width())
                failures << QStringLiteral("the text did not wrap");
        }
        static_cast<QDialog*>(box.data())->done(QDialog::Rejected);
    });
    probe.start(0);
    rondelix::ShowMessageBox(main_.get(), BoxKind::Confirmation, question, BoxButtons::YesNo);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

// Runs only on an X server: ctest reports the suite as skipped elsewhere.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "no X server: DISPLAY is not set (run inside scripts/with-test-env)\n");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestX11Windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11_windows.moc"
