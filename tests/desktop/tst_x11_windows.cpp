// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's windows under a real window manager (openbox on Xvfb, as
// scripts/with-test-env starts them), measured from outside with xwininfo
// and xprop rather than through Qt's own idea of them:
//   - the frame (client area plus _NET_FRAME_EXTENTS) of the main window,
//     the program-info and highscore windows, every message box and the
//     input box is centred on the screen within a pixel, and lies on it;
//   - their _MOTIF_WM_HINTS publish decorations without minimise and
//     maximise, and a close box and window menu only where the window has
//     one;
//   - every box and dialog is transient for the main window;
//   - a modal window that the window manager minimises all the same shows
//     itself again at once;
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

QRect ScreenArea() { return xwindow::RootArea(); }

// Counts the times the window system reported the window minimised.
class MinimiseCounter final : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
            ++count;
        return false;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Opens)

class TestX11Windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void centredWithHonestHints_data();
    void centredWithHonestHints();
    void minimisedModalComesBack_data();
    void minimisedModalComesBack();
    void longNameWraps_data();
    void longNameWraps();

private:
    void open(Opens what);
    // Runs `check` on the modal window that `what` opens, while it is up,
    // then closes it; the failures it reports are returned.
    QStringList whileOpen(Opens what, const std::function<void(QWidget*, QStringList&)>& check);
    void checkFrame(QWidget* window, TitleBar bar, bool transient, QStringList& failures);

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
    QVERIFY(!main_->startupAborted());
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
    // The window manager may still be placing it; give it a moment to settle.
    QTest::qWait(100);
    const QRect screen = ScreenArea();
    const QRect frame = xwindow::ClientArea(id).rect.marginsAdded(*xwindow::FrameExtents(id));
    const int dx = 2 * frame.x() + frame.width() - 2 * screen.x() - screen.width();
    const int dy = 2 * frame.y() + frame.height() - 2 * screen.y() - screen.height();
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

void TestX11Windows::minimisedModalComesBack_data()
{
    QTest::addColumn<Opens>("what");
    QTest::newRow("program info") << Opens::Info;
    QTest::newRow("highscore") << Opens::Highscore;
    QTest::newRow("confirmation") << Opens::Confirmation;
    QTest::newRow("input box") << Opens::Input;
}

void TestX11Windows::minimisedModalComesBack()
{
    QFETCH(Opens, what);
    const QStringList failures = whileOpen(what, [&](QWidget* box, QStringList& f) {
        const QString id = xwindow::Id(box->winId());
        if (!xwindow::WaitFor(
                [&] { return xwindow::ClientArea(id).viewable && xwindow::FrameExtents(id); })) {
            f << QStringLiteral("not mapped with a frame");
            return;
        }
        // Managed, not only mapped: the window manager acts on it only then.
        QTest::qWait(200);
        MinimiseCounter counter;
        box->installEventFilter(&counter);
        // What a minimise button, a task bar or a key binding asks for.
        xwindow::Run(QStringLiteral("xdotool"), {"windowminimize", id});
        const bool minimised = xwindow::WaitFor([&] { return counter.count > 0; }, 3000);
        const bool back = xwindow::WaitFor(
            [&] {
                return box && QApplication::activeModalWidget() == box && xwindow::ClientArea(id).viewable &&
                       xwindow::ClientArea(mainId_).viewable;
            },
            3000);
        if (box)
            box->removeEventFilter(&counter);
        if (!minimised)
            f << QStringLiteral("the window manager did not minimise the window");
        if (!back)
            f << QStringLiteral("the minimised window did not come back");
    });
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
