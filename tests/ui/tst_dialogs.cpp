// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The message boxes, the input box and the error box, answered the way a
// player answers them.
#include "dialogs.h"
#include "modal.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using rdxtest::ModalAnswerer;
using rondelix::BoxButtons;
using rondelix::BoxKind;

// Both enums are columns of messageBox_data, and QTest stores column values as meta types.
Q_DECLARE_METATYPE(rondelix::BoxKind)
Q_DECLARE_METATYPE(rondelix::BoxButtons)

namespace {

// The ways to answer a message box. messageBox_data prints the numeric values in some row names,
// so a new order renames those rows.
enum class Answer { Yes, No, Ok, Escape, Enter, Close, AltJ, KeyN };

// Queues exactly one answer and has to run before the box opens, because the call that shows the
// box blocks until it is answered.
void Queue(ModalAnswerer& m, Answer a)
{
    switch (a) {
    case Answer::Yes: m.yes(); break;
    case Answer::No: m.no(); break;
    case Answer::Ok: m.ok(); break;
    case Answer::Escape: m.escape(); break;
    case Answer::Enter: m.enter(); break;
    case Answer::Close: m.closeBox(); break;
    // Alt+J is the access key of "&Ja". This case and the next send the key to the box itself.
    case Answer::AltJ: m.then([](QWidget* w) { QTest::keyClick(w, Qt::Key_J, Qt::AltModifier); }); break;
    case Answer::KeyN: m.then([](QWidget* w) { QTest::keyClick(w, Qt::Key_N); }); break;
    }
}

// The middle of the whole screen, panels included. QRect::center() rounds to whole pixels (a
// screen 1920 wide gives 959), which is why the comparisons allow one pixel of difference.
QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

}  // namespace

Q_DECLARE_METATYPE(Answer)

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // QTest calls a _data slot first and then runs the slot of the same name once for each row it
    // added.
    void messageBox_data();
    void messageBox();
    void messageBoxTextIsPlainAndWraps();
    void errorBoxCarriesTheApplicationTitle();
    void applicationTitle_data();
    void applicationTitle();
    void inputBox_data();
    void inputBox();
    void inputBoxFieldLimit_data();
    void inputBoxFieldLimit();
    void fileWorkKeepsWindowsAlive();
    void windows1252_data();
    void windows1252();
    void highscoreDialogsSpeakUtf8();
};

void TestDialogs::messageBox_data()
{
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<BoxButtons>("buttons");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("result");

    const struct {
        BoxKind kind;
        const char* title;
        const char* icon;
    } kinds[] = {
        {BoxKind::Warning, "Warnung", "Warning"},
        {BoxKind::Error, "Fehler", "Critical"},
        {BoxKind::Information, "Information", "Information"},
        {BoxKind::Confirmation, "Bestätigung", "Question"},
    };
    // What counts as Yes: the button, Enter (it is the default) and Alt+J. The close box and
    // Escape count as No, and so does N pressed without Alt.
    const struct {
        Answer answer;
        const char* name;
        bool result;
    } yesNo[] = {
        {Answer::Yes, "Ja", true},   {Answer::Enter, "Enter", true},    {Answer::AltJ, "Alt+J", true},
        {Answer::No, "Nein", false}, {Answer::Escape, "Escape", false}, {Answer::Close, "close box", false},
        {Answer::KeyN, "N", false},
    };
    // Four kinds with seven answers make 28 rows; the five single-button rows below bring the
    // total to 33.
    for (const auto& k : kinds) {
        for (const auto& a : yesNo) {
            // The title goes through fromUtf8 because "Bestätigung" is not ASCII; the icon names
            // are.
            QTest::addRow("%s, yes/no, %s", k.title, a.name)
                << k.kind << BoxButtons::YesNo << a.answer << QString::fromUtf8(k.title)
                << QString::fromLatin1(k.icon) << a.result;
        }
    }
    // A box with the single button OK never says Yes, however it is closed.
    for (Answer a : {Answer::Ok, Answer::Enter, Answer::Escape, Answer::Close}) {
        // The number is the position in Answer: OK is 2, Enter 4, Escape 3 and the close box 5.
        QTest::addRow("information, OK, answer %d", int(a))
            << BoxKind::Information << BoxButtons::Ok << a << QStringLiteral("Information")
            << QStringLiteral("Information") << false;
    }
    QTest::newRow("error, OK") << BoxKind::Error << BoxButtons::Ok << Answer::Ok << QStringLiteral("Fehler")
                               << QStringLiteral("Critical") << false;
}

void TestDialogs::messageBox()
{
    QFETCH(BoxKind, kind);
    QFETCH(BoxButtons, buttons);
    QFETCH(Answer, answer);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QFETCH(bool, result);

    ModalAnswerer m;
    Queue(m, answer);
    const bool got = rondelix::ShowMessageBox(nullptr, kind, QStringLiteral("Frage?"), buttons);

    QCOMPARE(m.unexpected(), 0);
    // The queued answer was used up, so the result below comes from it.
    QCOMPARE(m.pending(), std::size_t(0));
    // Also guards first(), which must not be called on an empty list.
    QCOMPARE(m.seen().size(), 1);
    const rdxtest::SeenBox& box = m.seen().first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.text, QStringLiteral("Frage?"));
    if (buttons == BoxButtons::YesNo) {
        // The order and the access keys are part of the check. The outer parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        QCOMPARE(box.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        QCOMPARE(box.defaultButton, QStringLiteral("&Ja"));
    } else {
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    }
    QCOMPARE(got, result);
    // Centred on the screen.
    QVERIFY2(qAbs(box.geometry.center().x() - ScreenCentre().x()) <= 1 &&
                 qAbs(box.geometry.center().y() - ScreenCentre().y()) <= 1,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                            .arg(box.geometry.x())
                            .arg(box.geometry.y())
                            .arg(box.geometry.width())
                            .arg(box.geometry.height())));
}

void TestDialogs::messageBoxTextIsPlainAndWraps()
{
    // Markup is shown as it is, the line feed starts a new line, and a long
    // text wraps instead of stretching the box across the screen.
    const QString markup = QStringLiteral("<b>fett</b> &amp; <i>schräg</i>\nzweite Zeile ");
    // The markup is followed by 120 times "Wort ", five characters each, which makes the 600
    // characters counted on below.
    const QString text = markup + QString(QStringLiteral("Wort ")).repeated(120);
    QString shown;
    int labelWidth = 0;
    int labelHeight = 0;
    int lineHeight = 0;
    ModalAnswerer m;
    // The label is measured while the box is open; the results live outside because the label does
    // not outlast the call.
    m.then([&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->text() == text) {
                shown = l->text();
                QCOMPARE(l->textFormat(), Qt::PlainText);
                labelWidth = l->width();
                labelHeight = l->height();
                // Taking the line height from the label's own font keeps the height check
                // independent of the installed fonts.
                lineHeight = l->fontMetrics().height();
            }
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    rondelix::ShowMessageBox(nullptr, BoxKind::Warning, text, BoxButtons::YesNo);
    QCOMPARE(m.unexpected(), 0);
    // Comes before the size checks: if no label carried the text, the width would still be 0 and
    // pass the next one.
    QCOMPARE(shown, text);
    QVERIFY2(labelWidth < QGuiApplication::primaryScreen()->geometry().width() / 2,
             qPrintable(QString::number(labelWidth)));
    // 600 characters of words at that width need well over two lines.
    QVERIFY2(labelHeight > 4 * lineHeight, qPrintable(QString::number(labelHeight)));
}

void TestDialogs::errorBoxCarriesTheApplicationTitle()
{
    ModalAnswerer m;
    m.ok();
    // No title is passed, so the box takes it from the program's name: tst_ui_dialogs gains a
    // capital first letter. Renaming the test program breaks this check and the one in
    // highscoreDialogsSpeakUtf8.
    rondelix::ShowErrorBox(nullptr, QStringLiteral("Dateizugriff verweigert."));
    QCOMPARE(m.seen().size(), 1);
    // This test program is tst_ui_dialogs.
    QCOMPARE(m.seen().first().title, QStringLiteral("Tst_ui_dialogs"));
    QCOMPARE(m.seen().first().text, QStringLiteral("Dateizugriff verweigert."));
    QCOMPARE(m.seen().first().icon, QStringLiteral("Critical"));
    QCOMPARE(m.seen().first().buttons, QStringList{QStringLiteral("OK")});
}

// The rows spell out the rule: drop the folders, drop the last extension, then one capital and the
// rest in lower case. "/opt/spiele/RONDELIX.EXE" becomes "RONDELIX", then "Rondelix".
void TestDialogs::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/rondelix"
                               << "Rondelix";
    QTest::newRow("upper case with extension") << "/opt/spiele/RONDELIX.EXE"
                                               << "Rondelix";
    QTest::newRow("mixed case") << "build/RonDeLix"
                                << "Rondelix";
    QTest::newRow("only the last extension goes") << "/x/rondelix.v1.bin"
                                                  << "Rondelix.v1";
    // The dot belongs to a folder; cutting at the last dot of the whole path would leave
    // "/home/a".
    QTest::newRow("folder with a dot") << "/home/a.b/rondelix"
                                       << "Rondelix";
    // The change of case has to work beyond ASCII: Ü stays a capital while the letters after it
    // become small.
    QTest::newRow("umlaut") << "/x/ÜBERSPIEL"
                            << "Überspiel";
    QTest::newRow("one letter") << "/x/r"
                                << "R";
}

void TestDialogs::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(rondelix::ApplicationTitleFor(path), title);
}

void TestDialogs::inputBox_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("typed");
    // "enter", "escape" and "close" are gestures; any other value is the text of the button to
    // click.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::newRow("OK returns the field") << ""
                                          << "Jörg"
                                          << "OK"
                                          << "Jörg";
    QTest::newRow("Enter is OK") << ""
                                 << "Anna"
                                 << "enter"
                                 << "Anna";
    QTest::newRow("typing replaces the selected default") << "leer"
                                                          << "Bea"
                                                          << "OK"
                                                          << "Bea";
    QTest::newRow("OK keeps an untouched default") << "leer"
                                                   << ""
                                                   << "OK"
                                                   << "leer";
    QTest::newRow("OK on an emptied field") << ""
                                            << ""
                                            << "OK"
                                            << "";
    QTest::newRow("Abbrechen returns the default") << "Vorgabe"
                                                   << "Carl"
                                                   << "Abbrechen"
                                                   << "Vorgabe";
    QTest::newRow("Escape returns the default") << "Vorgabe"
                                                << "Carl"
                                                << "escape"
                                                << "Vorgabe";
    // With an empty default, a cancelled box returns the same as OK on an empty field, so a caller
    // cannot tell the two apart.
    QTest::newRow("close box returns the default") << ""
                                                   << "Carl"
                                                   << "close"
                                                   << "";
}

void TestDialogs::inputBox()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, result);

    ModalAnswerer m;
    // Capturing by reference is fine here: the lambda runs inside ShowInputBox, while these locals
    // still exist.
    m.then([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        QVERIFY(edit);
        // hasFocus() also needs the window to be active. focusWidget() names the child that would
        // get the keys, so the check holds even when the box was not activated.
        QVERIFY(edit->hasFocus() || w->focusWidget() == edit);
        rdxtest::TypeText(edit, typed);
        if (how == QLatin1String("enter"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(edit, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            w->close();
        else
            QTest::mouseClick(rdxtest::FindButton(w, how), Qt::LeftButton);
    });
    const QString got = rondelix::ShowInputBox(nullptr, QStringLiteral("Highscoreeintrag"),
                                               QStringLiteral("Bitte Name angeben"), defaultText);
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().size(), 1);
    const rdxtest::SeenBox& box = m.seen().first();
    QCOMPARE(box.title, QStringLiteral("Highscoreeintrag"));
    QCOMPARE(box.text, QStringLiteral("Bitte Name angeben"));
    QCOMPARE(box.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
    QCOMPARE(box.defaultButton, QStringLiteral("OK"));
    // The record shows the field as it was before the answer typed anything: in the row "leer"
    // with "Bea" it still holds "leer".
    QCOMPARE(box.fieldText, defaultText);
    // A default is selected so that typing replaces it; an empty field has nothing to select.
    QCOMPARE(box.fieldSelected, !defaultText.isEmpty());
    QVERIFY(qAbs(box.geometry.center().x() - ScreenCentre().x()) <= 1);
    QVERIFY(qAbs(box.geometry.center().y() - ScreenCentre().y()) <= 1);
    QCOMPARE(got, result);
}

void TestDialogs::inputBoxFieldLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    const QString a254(254, QLatin1Char('a'));
    QTest::newRow("254 characters") << a254 << a254;
    QTest::newRow("255 characters") << a254 + "b" << a254 + "b";
    // 254 + 9 + 37 = 300 characters are typed; the "b" is the 255th and the last one kept.
    QTest::newRow("300 characters stop at 255") << a254 + "bcdefghij" + QString(37, 'x') << a254 + "b";
    // The limit counts characters, not bytes: in UTF-8 these 255 umlauts would take 510.
    QTest::newRow("255 with umlauts") << QString(255, QChar(0xE4)) << QString(255, QChar(0xE4));
    // Ł is dropped while the typing goes on around it; € and ë are in the code page and stay.
    QTest::newRow("a character the file cannot hold is refused")
        << QStringLiteral("Łukasz €5 Zoë") << QStringLiteral("ukasz €5 Zoë");
    // The pictograph is two code units in a QString, and both halves have to be refused.
    QTest::newRow("pictographs are refused") << QStringLiteral("A\U0001F600B") << QStringLiteral("AB");
}

void TestDialogs::inputBoxFieldLimit()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    ModalAnswerer m;
    m.type(typed);
    const QString got = rondelix::ShowInputBox(nullptr, QStringLiteral("Highscoreeintrag"),
                                               QStringLiteral("Bitte Name angeben"), QString());
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().first().maxLength, 255);
    QCOMPARE(got, result);

    // Pasting goes through the same limit.
    ModalAnswerer p;
    p.then([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        // The text arrives in one piece instead of key by key.
        edit->insert(typed);
        QTest::mouseClick(rdxtest::FindButton(w, QStringLiteral("OK")), Qt::LeftButton);
    });
    const QString pasted = rondelix::ShowInputBox(nullptr, QStringLiteral("Highscoreeintrag"),
                                                  QStringLiteral("Bitte Name angeben"), QString());
    // Just the two limits are checked, not `result`; how much of a refused insertion remains in
    // the field is left open.
    QVERIFY(pasted.size() <= 255);
    for (QChar c : pasted)
        QVERIFY(rondelix::IsWindows1252(c));
}

void TestDialogs::windows1252_data()
{
    // The value is a Unicode code unit, not a byte of the code page: the euro sign is 0x20AC here,
    // although Windows-1252 stores it as 0x80.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("inCodePage");
    QTest::newRow("A") << 0x41 << true;
    QTest::newRow("tilde") << 0x7E << true;
    QTest::newRow("no-break space") << 0xA0 << true;
    QTest::newRow("ä") << 0xE4 << true;
    QTest::newRow("ß") << 0xDF << true;
    QTest::newRow("ÿ") << 0xFF << true;
    QTest::newRow("euro") << 0x20AC << true;
    QTest::newRow("low quote") << 0x201E << true;
    QTest::newRow("trade mark") << 0x2122 << true;
    QTest::newRow("Ÿ") << 0x0178 << true;
    QTest::newRow("ž") << 0x017E << true;
    // The code page uses the bytes 0x80 and 0x9F for € and Ÿ, so the control characters with these
    // Unicode numbers are not in it.
    QTest::newRow("C1 control 0x80") << 0x80 << false;
    QTest::newRow("C1 control 0x9F") << 0x9F << false;
    QTest::newRow("Ł") << 0x0141 << false;
    QTest::newRow("ő") << 0x0151 << false;
    QTest::newRow("Greek alpha") << 0x03B1 << false;
    QTest::newRow("CJK") << 0x4E2D << false;
    // The first half of U+1F600, the pictograph typed in inputBoxFieldLimit_data.
    QTest::newRow("surrogate") << 0xD83D << false;
}

void TestDialogs::windows1252()
{
    QFETCH(int, code);
    QFETCH(bool, inCodePage);
    QCOMPARE(rondelix::IsWindows1252(QChar(char16_t(code))), inCodePage);
}

void TestDialogs::highscoreDialogsSpeakUtf8()
{
    rondelix::WidgetHighscoreDialogs dialogs;
    ModalAnswerer m;
    // Four answers for the four boxes below, used in this order: the name, Yes to the first
    // question, No to the second, OK for the error.
    m.type(QStringLiteral("Jörg")).yes().no().ok();
    QCOMPARE(dialogs.InputBox("Highscoreeintrag", "Bitte Name angeben", ""), std::string("J\xc3\xb6rg"));
    // The literal is split because a hex escape takes in all hex digits that follow: the "be" of
    // "bernehmen" would otherwise become part of \xbc.
    QCOMPARE(dialogs.Confirm("\"J\xc3\xb6rg\" \xc3\xbc"
                             "bernehmen?"),
             true);
    QCOMPARE(dialogs.Confirm("\"J\xc3\xb6rg\" \xc3\xbc"
                             "bernehmen?"),
             false);
    dialogs.ErrorBox("E/A-Fehler 5.");
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().size(), 4);
    // Index 1 is the first question and index 3 the error box, in the order of the calls above.
    QCOMPARE(m.seen()[1].title, QStringLiteral("Bestätigung"));
    QCOMPARE(m.seen()[1].text, QStringLiteral("\"Jörg\" übernehmen?"));
    QCOMPARE(m.seen()[1].icon, QStringLiteral("Question"));
    QCOMPARE(m.seen()[3].title, QStringLiteral("Tst_ui_dialogs"));
    QCOMPARE(m.seen()[3].text, QStringLiteral("E/A-Fehler 5."));
}

namespace {

// A window that counts what reaches it.
class Probe final : public QWidget {
public:
    int paints = 0;
    int clicks = 0;
    int closeRequests = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::black);
    }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        // An ignored close event keeps the window open and makes close() return false, so the
        // window survives for the later checks even if a request does get through.
        event->ignore();
    }
};

}  // namespace

// The file work of a highscore operation (here one that waits, as for a
// lock or a hung disk) runs on a thread of its own: meanwhile the window
// paints, while a click and a request to close go nowhere, as under a modal
// box; afterwards it takes input again. (The waiting work asks the window's
// thread to look, as no timer runs meanwhile.)
void TestDialogs::fileWorkKeepsWindowsAlive()
{
    Probe window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    rondelix::WidgetHighscoreDialogs dialogs(&window);

    // Both flags are shared by the worker and the window's thread, hence atomic. `release` ends
    // the work; `looking` is true while a look is queued.
    std::atomic<bool> release{false};
    std::atomic<bool> looking{false};
    std::thread::id worker;
    // Taken after the window is exposed, so its first painting does not count as painted during
    // the work.
    const int paintsBefore = window.paints;
    bool paintedMeanwhile = false;
    // Starts as true so that the test fails if `look` never gets as far as the close request.
    bool closedMeanwhile = true;
    const auto look = [&] {
        // Cleared first, so that the worker can ask for another look when this one returns early.
        looking = false;
        // update() merely schedules a paint, which needs the event loop. A look without a new
        // paint therefore asks for one and leaves; a later look finds the count raised and goes
        // on.
        if (window.paints == paintsBefore) {
            window.update();
            return;
        }
        paintedMeanwhile = true;
        QTest::mouseClick(&window, Qt::LeftButton);
        closedMeanwhile = window.close();
        // Set last, so that the click and the close request both happen while the work is still
        // running.
        release = true;
    };
    dialogs.RunFileWork([&] {
        worker = std::this_thread::get_id();
        // If the window's thread handled no events, `release` would never be set; after 20 seconds
        // the work ends anyway and the test fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!release && std::chrono::steady_clock::now() < deadline) {
            // exchange() returns the old value, so a look is posted only when none is waiting.
            // Otherwise a new one would pile up every 5 ms. The queued call runs on the thread of
            // `window`.
            if (!looking.exchange(true))
                QMetaObject::invokeMethod(&window, look, Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QVERIFY(paintedMeanwhile);
    QVERIFY(worker != std::this_thread::get_id());
    QCOMPARE(window.clicks, 0);
    // Zero means the request was stopped before closeEvent(), not merely turned down by it.
    QCOMPARE(window.closeRequests, 0);
    QVERIFY(!closedMeanwhile);
    QVERIFY(window.isVisible());

    QTest::mouseClick(&window, Qt::LeftButton);
    // Exactly one: had the earlier click been kept back and delivered late, the count would be 2.
    QCOMPARE(window.clicks, 1);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
