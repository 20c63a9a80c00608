// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board without a mouse: the keyboard cursor's moves, Space and Return
// as clicks, the cursor hidden by a mouse click, keys that belong to menus
// and boxes, and what assistive tools see and can do (focus, names, press
// actions). Keys go to the window as the window system
// delivers them, so the focus decides who gets them.
#include "fixture.h"
#include "modal.h"

#include "boardcursor.h"
#include "helpviewer.h"
#include "image.h"
#include "mainwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

using namespace rdxtest;
using rondelix::BoardCursor;
using rondelix::FieldId;
using rondelix::TForm1;
using rondelix::TImage;

namespace {

// Symbol 1, the first target, at the inner field of position 8.
constexpr Layout kTargetNorth{2, 3, 4, 5, 6, 7, 8, 1};

// The window of one test, which also waits for the keyboard and plays by
// keys.
struct Board : Game {
    // Shows the window, closes the greeting with its OK button and waits
    // until the window has the keyboard.
    void start()
    {
        Game::start();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    BoardCursor* cursor() const { return form->boardCursor(); }
    // A key as the keyboard sends it: to the window, then to its focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    // Moves the cursor to the field by keys alone, the short way round.
    void walkTo(int ring, int position) const
    {
        if (cursor()->isHidden())
            key(Qt::Key_Right);  // shows it
        key(ring == 2 ? Qt::Key_Up : Qt::Key_Down);
        const int ahead = (position - cursor()->field().position + 8) % 8;
        for (int i = 0; i < (ahead <= 4 ? ahead : 8 - ahead); ++i)
            key(ahead <= 4 ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(cursor()->field().tag(), ring * 10 + position);
    }
    QString shownRings() const
    {
        QString shown;
        for (int ring = 1; ring <= 2; ++ring) {
            for (int p = 1; p <= 8; ++p)
                shown += QString::number(form->shownSymbol({ring, p}));
        }
        return shown;
    }
};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString Name(QObject* object)
{
    QAccessibleInterface* iface = Accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The symbol in a field's name: "Innerer Ring, Position 3: Stern, Ziel".
QString ShownSymbol(const QString& name)
{
    return name.section(QStringLiteral(": "), 1).section(QLatin1Char(','), 0, 0);
}

void Press(QObject* object)
{
    QAccessibleInterface* iface = Accessible(object);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void moves_data();
    void moves();
    void firstKeyOnlyShowsTheCursor_data();
    void firstKeyOnlyShowsTheCursor();
    void keysAreClicks_data();
    void keysAreClicks();
    void heldKeyIsOneClick();
    void mouseClickHidesTheCursor();
    void noKeyWhileABoxIsOpen();
    void noKeyWhileAMenuIsOpen();
    void functionAndAccessKeysStillWork();
    void frameAroundTheField_data();
    void frameAroundTheField();
    void accessibleFocusAndNames();
    void namesRolesAndStates_data();
    void namesRolesAndStates();
    void pressAction();
    void okButtonsCanBePressed_data();
    void okButtonsCanBePressed();
    void wholeGameByKeys();
};

void TestKeyboard::cleanup()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestKeyboard::moves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("to");
    // Each kind of field: both ends of the ring's count (1 and 8, where it
    // wraps) and one in between, in both rings.
    const struct {
        int from;
        int right, left, up, down;
    } rows[] = {
        {11, 12, 18, 21, 11}, {15, 16, 14, 25, 15}, {18, 11, 17, 28, 18},
        {21, 22, 28, 21, 11}, {24, 25, 23, 24, 14}, {28, 21, 27, 28, 18},
    };
    for (const auto& r : rows) {
        const QString from = QString::number(r.from);
        QTest::newRow(qPrintable(from + " Right")) << r.from << "Right" << r.right;
        QTest::newRow(qPrintable(from + " Left")) << r.from << "Left" << r.left;
        QTest::newRow(qPrintable(from + " Up")) << r.from << "Up" << r.up;
        QTest::newRow(qPrintable(from + " Down")) << r.from << "Down" << r.down;
    }
    // Keypad arrows are arrows.
    QTest::newRow("keypad Right") << 18 << "KP Right" << 11;
}

void TestKeyboard::moves()
{
    QFETCH(int, from);
    QFETCH(QString, key);
    QFETCH(int, to);
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    b.cursor()->moveTo(FieldId::FromTag(from));
    const Qt::Key k = key.endsWith("Right") ? Qt::Key_Right
                      : key == "Left"       ? Qt::Key_Left
                      : key == "Up"         ? Qt::Key_Up
                                            : Qt::Key_Down;
    b.key(k, key.startsWith("KP") ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.cursor()->field().tag(), to);
    TImage* target = b.image(QStringLiteral("f%1").arg(to));
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(Accessible(target)->state().focused);
    if (from != to)
        QVERIFY(!Accessible(b.image(QStringLiteral("f%1").arg(from)))->state().focused);
    // A move is only a move: no cue, no text, no change to the game.
    QVERIFY(b.cues.isEmpty());
    QCOMPARE(b.text("lstat"), QString());
    QVERIFY(!b.form->state().selected);
}

void TestKeyboard::firstKeyOnlyShowsTheCursor_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("game");
    for (const auto& [name, key] :
         {std::pair{"Right", Qt::Key_Right}, std::pair{"Left", Qt::Key_Left}, std::pair{"Up", Qt::Key_Up},
          std::pair{"Down", Qt::Key_Down}, std::pair{"Space", Qt::Key_Space},
          std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, game").arg(QLatin1String(name)))) << int(key) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, no game").arg(QLatin1String(name))))
            << int(key) << false;
    }
}

void TestKeyboard::firstKeyOnlyShowsTheCursor()
{
    QFETCH(int, key);
    QFETCH(bool, game);
    Board b;
    b.start();
    // The target's piece lies under the first position of the cursor: a
    // press that did more than show the cursor would pick it up.
    if (game)
        b.newGame(kTargetNorth, kIdentity);
    QVERIFY(b.cursor()->isHidden());
    // The greeting closed, the cursor's field has the focus, without the
    // frame: a screen reader reads it, and the board takes the keys.
    QCOMPARE(QApplication::focusWidget(), b.image("f18"));
    const rondelix::GameState before = b.form->state();
    b.key(Qt::Key(key));
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.cursor()->field().tag(), 18);
    QCOMPARE(QApplication::focusWidget(), b.image("f18"));
    QVERIFY(b.form->state() == before);
    QVERIFY(b.cues.isEmpty());
    QCOMPARE(b.text("lstat"), QString());
    // Other keys neither show it nor act.
    b.cursor()->hide();
    for (Qt::Key other : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Home, Qt::Key_PageUp})
        b.key(other);
    b.key(Qt::Key_Right, Qt::ControlModifier);
    b.key(Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(b.cursor()->isHidden());
    QVERIFY(b.form->state() == before);
}

void TestKeyboard::keysAreClicks_data()
{
    // The same fields, clicked with the mouse in one window and pressed with
    // Space or Return in another with the same deal: every outcome must be
    // the same. Deal: inner 1..8, outer turned by one.
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("game");
    QTest::newRow("no game") << "11 28 12" << false;
    QTest::newRow("valid pick, inner") << "11" << true;
    QTest::newRow("valid pick, outer") << "28" << true;
    QTest::newRow("not the target") << "12" << true;
    QTest::newRow("put back") << "11 11" << true;
    QTest::newRow("other ring") << "11 28" << true;
    QTest::newRow("not a neighbour") << "11 13" << true;
    QTest::newRow("move") << "11 12" << true;
    QTest::newRow("8 and 1 are neighbours") << "28 21" << true;
    QTest::newRow("two moves") << "11 12 22 23" << true;
    QTest::newRow("move that wins") << "22 21" << true;  // with the one-move deal below
}

void TestKeyboard::keysAreClicks()
{
    QFETCH(QString, fields);
    QFETCH(bool, game);
    const bool wins = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("move that wins");
    Board mouse, keys;
    mouse.start();
    keys.start();
    for (Board* b : {&mouse, &keys}) {
        if (game)
            b->newGame(kIdentity, wins ? kOneMoveLeft : kShifted);
    }
    bool useReturn = false;
    for (const QString& f : fields.split(' ')) {
        const int tag = f.toInt();
        ClickField(mouse.form.get(), tag / 10, tag % 10);
        QVERIFY(QTest::qWaitForWindowActive(keys.form.get()));
        keys.walkTo(tag / 10, tag % 10);
        keys.key(useReturn ? Qt::Key_Return : Qt::Key_Space);
        useReturn = !useReturn;
        // After each step, not only at the end: a pick that the keys missed
        // would show in the hand cursor in between.
        QCOMPARE(keys.cues, mouse.cues);
        QCOMPARE(keys.text("lstat"), mouse.text("lstat"));
        QVERIFY(keys.form->state() == mouse.form->state());
    }
    QCOMPARE(keys.shownRings(), mouse.shownRings());
    for (const char* label : {"lzuege", "lpunkte", "lleben"})
        QCOMPARE(keys.text(label), mouse.text(label));
    if (wins)
        QCOMPARE(keys.text("lstat"), QStringLiteral("Runde gewonnen!"));
    QCOMPARE(keys.cues.isEmpty(), !game);
}

void TestKeyboard::heldKeyIsOneClick()
{
    Board b;
    b.start();
    b.newGame(kTargetNorth, kIdentity);
    b.key(Qt::Key_Space);  // shows the cursor on f18, which holds the target
    QTest::sendKeyEvent(QTest::Press, b.form->windowHandle(), Qt::Key_Space, QStringLiteral(" "),
                        Qt::NoModifier);
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(b.form->windowHandle(), true, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                             true);
    QTest::sendKeyEvent(QTest::Release, b.form->windowHandle(), Qt::Key_Space, QStringLiteral(" "),
                        Qt::NoModifier);
    QCOMPARE(b.cues, QStringList{"Auswahl"});
    QVERIFY(b.form->state().selected);
    // Arrows repeat.
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(b.form->windowHandle(), true, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCOMPARE(b.cursor()->field().position, 3);
}

void TestKeyboard::mouseClickHidesTheCursor()
{
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    b.walkTo(1, 3);
    ClickField(b.form.get(), 1, 1);  // the click itself is handled as always
    QCOMPARE(b.text("lstat"), QStringLiteral("Gültige Auswahl"));
    QVERIFY(b.cursor()->isHidden());
    QVERIFY(!QApplication::focusWidget() || !b.cursor()->fieldOf(QApplication::focusWidget()).valid());
    // A press that ends outside the field is no click: nothing changes.
    b.key(Qt::Key_Down);
    QVERIFY(b.cursor()->isVisible());
    QTest::mousePress(b.image("f15"), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QTest::mouseRelease(b.image("f15"), Qt::LeftButton, Qt::NoModifier, QPoint(80, 25));
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.text("lstat"), QStringLiteral("Gültige Auswahl"));
    // The next key shows it again where it was, and does nothing else.
    ClickField(b.form.get(), 1, 1);
    QCOMPARE(b.text("lstat"), QStringLiteral("Rücknahme."));
    QVERIFY(b.cursor()->isHidden());
    b.key(Qt::Key_Space);
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.cursor()->field().tag(), 13);
    QCOMPARE(QApplication::focusWidget(), b.image("f13"));
    QCOMPARE(b.text("lstat"), QStringLiteral("Rücknahme."));
    QCOMPARE(b.cues, (QStringList{"Auswahl", "Auswahl"}));
    // A click elsewhere on the board leaves it.
    QTest::mouseClick(b.image("istage"), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    QVERIFY(b.cursor()->isVisible());
}

void TestKeyboard::noKeyWhileABoxIsOpen()
{
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    b.walkTo(1, 1);
    const rondelix::GameState before = b.form->state();
    ModalAnswerer m;
    m.then([&](QWidget* box) {
        // Whichever way a key reaches the main window while the box is
        // open: from the window system, straight to the window, or to the
        // field under the cursor.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Space, Qt::Key_Return}) {
            b.key(key);
            QTest::keyClick(b.form.get(), key);
            QTest::keyClick(b.image("f11"), key);
        }
        // And the field's press action.
        Press(b.image("f11"));
        QTest::qWait(20);
        QAbstractButton* no = FindButton(box, QStringLiteral("&Nein"));
        QVERIFY(no);
        QTest::mouseClick(no, Qt::LeftButton);
    });
    Item(b.form.get(), "Neu1")->trigger();  // asks whether to end the game
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.unexpected(), 0);
    QTest::qWait(20);
    QCOMPARE(b.cursor()->field().tag(), 11);
    QVERIFY(b.form->state() == before);
    QVERIFY(b.cues.isEmpty());
    QCOMPARE(b.text("lstat"), QString());
    // Afterwards the keys are the board's again, on the same field.
    QTRY_COMPARE(QApplication::focusWidget(), b.image("f11"));
    b.key(Qt::Key_Space);
    QCOMPARE(b.text("lstat"), QStringLiteral("Gültige Auswahl"));
}

void TestKeyboard::noKeyWhileAMenuIsOpen()
{
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    b.walkTo(1, 2);
    // The menu opened by its access key takes the arrows (Right goes on to
    // the next menu) until Escape closes it.
    b.key(Qt::Key_S, Qt::AltModifier);
    QMenu* spiel = b.form->menuBar()->actions().first()->menu();
    QTRY_VERIFY(spiel->isVisible());
    b.key(Qt::Key_Right);
    QTRY_VERIFY(!spiel->isVisible());
    QVERIFY(QApplication::activePopupWidget());
    b.key(Qt::Key_Down);
    b.key(Qt::Key_Left);
    b.key(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(b.cursor()->field().tag(), 12);
    // The menu bar still shows a highlighted entry (its keyboard mode):
    // the arrows are its own until Escape.
    QMenuBar* bar = b.form->menuBar();
    QCOMPARE(bar->activeAction(), bar->actions().first());
    b.key(Qt::Key_Right);
    QCOMPARE(bar->activeAction(), bar->actions().at(1));
    QCOMPARE(b.cursor()->field().tag(), 12);
    b.key(Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction());
    QVERIFY(b.cues.isEmpty());
    QCOMPARE(b.text("lstat"), QString());
    // Closed, the keys are the board's again.
    b.key(Qt::Key_Right);
    QCOMPARE(b.cursor()->field().tag(), 13);
    QCOMPARE(QApplication::focusWidget(), b.image("f13"));
}

void TestKeyboard::functionAndAccessKeysStillWork()
{
    Board b;
    b.start();
    b.walkTo(2, 5);
    QTRY_COMPARE(QApplication::focusWidget(), b.image("f25"));

    // Tab and Shift+Tab do not take the keyboard from the board.
    b.key(Qt::Key_Tab);
    b.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), b.image("f25"));

    // F2: the program info, closed with its button; the cursor stays.
    ModalAnswerer m;
    m.click(QStringLiteral("SpeedButton1"));
    b.key(Qt::Key_F2);
    QTRY_COMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Programminfo"));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(QTest::qWaitForWindowActive(b.form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), b.image("f25"));

    // F1: the help.
    b.key(Qt::Key_F1);
    QTRY_VERIFY(b.form->helpViewer()->window() && b.form->helpViewer()->window()->isVisible());
    b.form->helpViewer()->window()->hide();
    b.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.form.get()));

    // Alt+O, G, S: "&Optionen" > "Schwierigkeits&grad" > "&Schwer", then
    // Alt+S, N: "&Spiel" > "&Neu", with the field still under the cursor.
    b.key(Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    b.key(Qt::Key_G);
    QTRY_VERIFY(b.form->findChild<QMenu*>("Schwierigkeitsgrad1")->isVisible());
    b.key(Qt::Key_S);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(Item(b.form.get(), "Schwer1")->isChecked());
    b.random.deal(kIdentity, kShifted);
    b.key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    b.key(Qt::Key_N);
    QTRY_VERIFY(b.form->state().playing);
    QCOMPARE(b.text("lzuege"), QStringLiteral("20"));
    QCOMPARE(m.unexpected(), 0);
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.cursor()->field().tag(), 25);
    b.key(Qt::Key_Right);
    QCOMPARE(b.cursor()->field().tag(), 26);
}

void TestKeyboard::frameAroundTheField_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("held");
    QTest::newRow("1x") << 1.0 << false;
    QTest::newRow("2x") << 2.0 << false;
    QTest::newRow("1x, the piece held") << 1.0 << true;
    QTest::newRow("2x, the piece held") << 2.0 << true;
}

// The frame as it is drawn, at 1x and at 2x: around the field's box and
// nowhere else, each band one colour with no blended pixel. A held piece
// has a second frame just outside, with a yellow line.
void TestKeyboard::frameAroundTheField()
{
    QFETCH(qreal, scale);
    QFETCH(bool, held);
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    QWidget* client = b.form->centralWidget();
    auto grab = [&] {
        QImage image(client->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        client->render(&image);
        return image;
    };
    const QImage without = grab();
    // Outer 8 shows the target, symbol 1.
    b.walkTo(2, held ? 8 : 3);
    if (held) {
        b.key(Qt::Key_Space);
        QVERIFY(b.form->state().selected);
    }
    const QImage with = grab();
    const QRect box = b.image(held ? "f28" : "f23")->geometry();
    const int w = BoardCursor::kWidth;
    const QRect cursorFrame = box.adjusted(-w, -w, w, w);
    const QRect outer = held ? box.adjusted(-2 * w, -2 * w, 2 * w, 2 * w) : cursorFrame;
    int changedOutside = 0, wrongInside = 0, bandPixels = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QPoint logical(int(x / scale), int(y / scale));
            const bool inFrame = outer.contains(logical) && !box.contains(logical);
            if (!inFrame) {
                // The side panel tells of the pick-up in its status line.
                const bool sidePanel =
                    held && b.form->findChild<QWidget*>("Panel1")->geometry().contains(logical);
                changedOutside += !sidePanel && with.pixel(x, y) != without.pixel(x, y);
                continue;
            }
            ++bandPixels;
            // Distance from the outside edge of the frame it lies in, in
            // logical pixels.
            const QRect frame = cursorFrame.contains(logical) ? cursorFrame : outer;
            const int d = qMin(qMin(logical.x() - frame.left(), frame.right() - logical.x()),
                               qMin(logical.y() - frame.top(), frame.bottom() - logical.y()));
            const QColor line = frame == cursorFrame ? BoardCursor::lightColor() : BoardCursor::heldColor();
            const QColor expected = d < BoardCursor::kDarkEdge ? BoardCursor::darkColor()
                                    : d < BoardCursor::kDarkEdge + BoardCursor::kLightLine
                                        ? line
                                        : BoardCursor::darkColor();
            wrongInside += QColor(with.pixel(x, y)) != expected;
        }
    }
    QCOMPARE(changedOutside, 0);
    QCOMPARE(wrongInside, 0);
    const int side = 50 + 2 * (held ? 2 * w : w);
    QCOMPARE(bandPixels, int((side * side - 50 * 50) * scale * scale));
    // Hidden again by a click (on a field of the other ring: the piece stays
    // held): the board around the field as it was.
    ClickField(b.form.get(), 1, 5);
    QCOMPARE(bool(b.form->state().selected), held);
    const QRect device(outer.topLeft() * scale, outer.size() * scale);
    QCOMPARE(grab().copy(device), without.copy(device));
}

void TestKeyboard::accessibleFocusAndNames()
{
    Board b;
    b.start();
    b.newGame(kIdentity, kShifted);
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p) {
            QAccessibleInterface* field = Accessible(b.image(FieldName(ring, p)));
            QCOMPARE(field->role(), QAccessible::ListItem);
            QVERIFY(field->state().focusable);
            // After the greeting only the cursor's field (inner 8) has it.
            QCOMPARE(bool(field->state().focused), ring == 1 && p == 8);
        }
    }
    b.walkTo(1, 1);
    QVERIFY(Accessible(b.image("f11"))->state().focused);
    QCOMPARE(Name(b.image("f11")), QStringLiteral("Innerer Ring, Position 1: Strahlenkranz, Ziel"));
    // The focus follows each step of the cursor.
    b.key(Qt::Key_Up);
    QVERIFY(Accessible(b.image("f21"))->state().focused);
    QVERIFY(!Accessible(b.image("f11"))->state().focused);
    b.key(Qt::Key_Left);
    QVERIFY(Accessible(b.image("f28"))->state().focused);
    QCOMPARE(Name(b.image("f28")), QStringLiteral("Äußerer Ring, Position 8: Strahlenkranz, Ziel"));
    // Picked up and moved on by keys: the name of the focused field
    // follows its symbol.
    b.key(Qt::Key_Space);
    b.key(Qt::Key_Right);
    b.key(Qt::Key_Return);
    QCOMPARE(b.text("lstat"), QStringLiteral("Gültiger Zug."));
    QVERIFY(Accessible(b.image("f21"))->state().focused);
    QCOMPARE(Name(b.image("f21")), QStringLiteral("Äußerer Ring, Position 1: Strahlenkranz, passt"));
    QCOMPARE(Name(b.image("f28")), QStringLiteral("Äußerer Ring, Position 8: Windrad, Ziel"));
    // The tool's own focus action moves the cursor.
    QAccessibleInterface* f16 = Accessible(b.image("f16"));
    QVERIFY(f16->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    f16->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(b.cursor()->isVisible());
    QCOMPARE(b.cursor()->field().tag(), 16);
    QVERIFY(f16->state().focused);
    // Hidden by a click, no field is focused.
    ClickField(b.form.get(), 1, 4);
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p)
            QVERIFY(!Accessible(b.image(FieldName(ring, p)))->state().focused);
    }
}

void TestKeyboard::namesRolesAndStates_data()
{
    QTest::addColumn<QList<int>>("presses");  // fields pressed, by tag
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");  // -1: not judged
    QTest::addColumn<QString>("name");
    using R = QAccessible::Role;
    const auto row = [](const char* what, QList<int> presses, const char* object, int role,
                        const char* name) {
        QTest::newRow(what) << presses << QString::fromLatin1(object) << role << QString::fromUtf8(name);
    };
    // The first deal: inner 1..8, outer 2..8, 1 (no symbol matched); the
    // second deal, after the round is won: the same.
    row("dealt: the target's field", {}, "f11", R::ListItem, "Innerer Ring, Position 1: Strahlenkranz, Ziel");
    row("dealt: another field", {}, "f12", R::ListItem, "Innerer Ring, Position 2: Windrad");
    row("dealt: the centre", {}, "istage", -1, "Zielsymbol: Strahlenkranz");
    row("picked up", {28}, "f28", R::ListItem, "Äußerer Ring, Position 8: Strahlenkranz, gehalten");
    row("picked up: the other piece is the target still", {28}, "f11", R::ListItem,
        "Innerer Ring, Position 1: Strahlenkranz, Ziel");
    row("picked up: told", {28}, "Announcer", R::Notification, "Gültige Auswahl. Strahlenkranz gehalten.");
    row("put back", {28, 28}, "f28", R::ListItem, "Äußerer Ring, Position 8: Strahlenkranz, Ziel");
    row("put back: told", {28, 28}, "Announcer", R::Notification, "Rücknahme.");
    row("rejected pick: told", {12}, "Announcer", R::Notification, "Ungültige Auswahl.");
    row("rejected while held: told", {28, 11}, "Announcer", R::Notification, "Fehler.");
    row("rejected while held: still held", {28, 11}, "f28", R::ListItem,
        "Äußerer Ring, Position 8: Strahlenkranz, gehalten");
    row("moved: the piece matches", {28, 21}, "f21", R::ListItem,
        "Äußerer Ring, Position 1: Strahlenkranz, passt");
    row("moved: its partner too", {28, 21}, "f11", R::ListItem,
        "Innerer Ring, Position 1: Strahlenkranz, passt");
    row("moved: the displaced piece is the new target", {28, 21}, "f28", R::ListItem,
        "Äußerer Ring, Position 8: Windrad, Ziel");
    row("moved: told", {28, 21}, "Announcer", R::Notification,
        "Gültiger Zug. Strahlenkranz passt. Ziel: Windrad. Züge: 49.");
    row("moved: the legend row of the matched symbol", {28, 21}, "s1", -1, "Strahlenkranz: passt");
    row("moved: the legend row of another", {28, 21}, "s2", -1, "Windrad");
    row("moved: the counter holds its caption", {28, 21}, "lzuege", R::StaticText, "Züge: 49");
    row("a caption is not read on its own", {}, "Label2", R::NoRole, "");
    row("the counters' panel is the status bar", {}, "Panel3", R::StatusBar, "");
    row("a round won: told with the next round", {22, 21}, "Announcer", R::Notification,
        "Runde gewonnen! Punkte: 3850. Neue Runde. Ziel: Strahlenkranz. Züge: 50.");
    row("a round won: the next round's fields", {22, 21}, "f21", R::ListItem,
        "Äußerer Ring, Position 1: Windrad");
}

// What an assistive tool reads of the board after a few presses: names
// with the fields' states, the legend, the counters, the announcement.
void TestKeyboard::namesRolesAndStates()
{
    QFETCH(QList<int>, presses);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    Board b;
    b.start();
    // The round of "a round won" is won by its first move (outer 1 and 2
    // swapped); every other row plays the identity and shifted deal.
    const bool wins = presses == QList<int>{22, 21};
    b.random.deal(kIdentity, wins ? kOneMoveLeft : kShifted);
    b.random.deal(kIdentity, kShifted);
    Item(b.form.get(), QStringLiteral("Neu1"))->trigger();
    for (int tag : presses)
        b.form->f18Click(FieldId::FromTag(tag));
    QObject* target = b.form->findChild<QObject*>(object);
    QVERIFY2(target, qPrintable(object));
    QAccessibleInterface* iface = Accessible(target);
    QVERIFY(iface);
    if (role >= 0)
        QCOMPARE(int(iface->role()), role);
    if (role != QAccessible::NoRole && role != QAccessible::StatusBar)
        QCOMPARE(iface->text(QAccessible::Name), name);
    if (role == QAccessible::ListItem) {
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

void TestKeyboard::pressAction()
{
    Board b;
    b.start();
    // Without a game the press does what a click does: nothing.
    Press(b.image("f11"));
    QTest::qWait(20);
    QVERIFY(b.cues.isEmpty());
    b.newGame(kIdentity, kShifted);
    // The target's field: picked up, as by a click; the cursor is not
    // involved and stays hidden.
    Press(b.image("f28"));
    QTRY_COMPARE(b.text("lstat"), QStringLiteral("Gültige Auswahl"));
    QVERIFY(b.form->state().selected);
    QCOMPARE(b.form->state().selring * 10 + b.form->state().selpos, 28);
    QVERIFY(b.cursor()->isHidden());
    // Its neighbour: the move.
    Press(b.image("f21"));
    QTRY_COMPARE(b.text("lstat"), QStringLiteral("Gültiger Zug."));
    QCOMPARE(b.cues, (QStringList{"Auswahl", "Setzen"}));
    QCOMPARE(b.text("lzuege"), QStringLiteral("49"));
    // Nothing else on the board is a button to press.
    for (const char* other : {"istage", "Image1", "s1", "h1"}) {
        QAccessibleInterface* iface = Accessible(b.image(QString::fromLatin1(other)));
        const QStringList actions =
            iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        QVERIFY2(!actions.contains(QAccessibleActionInterface::pressAction()), other);
    }
}

void TestKeyboard::okButtonsCanBePressed_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("Programminfo") << "Programminfo1"
                                  << "Programminfo";
    QTest::newRow("Highscore") << "Highscoreanzeigen1"
                               << "Highscore";
}

// The OK button of the two windows takes no keyboard focus and ignores
// Enter and Escape, but an assistive tool can press it.
void TestKeyboard::okButtonsCanBePressed()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    Board b;
    b.start();
    ModalAnswerer m;
    bool stillOpenAfterKeys = false;
    m.then([&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::qWait(20);
        stillOpenAfterKeys = w->isVisible();
        QAbstractButton* ok = FindButton(w, QStringLiteral("SpeedButton1"));
        QVERIFY(ok);
        QCOMPARE(ok->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface* iface = Accessible(ok);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("OK"));
        Press(ok);
    });
    Item(b.form.get(), item)->trigger();  // returns once the window has closed
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, title);
    QVERIFY(stillOpenAfterKeys);
}

// A whole game without the mouse, from "&Spiel" > "&Neu" to the name in the
// highscore table, read the way a screen reader reads it: the target from
// the centre's accessible name, the pieces from the fields' names.
void TestKeyboard::wholeGameByKeys()
{
    Board b;
    b.start();
    // "&Optionen" > "Schwierigkeits&grad" > "&Schwer": 20 moves a round.
    b.key(Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    b.key(Qt::Key_G);
    b.key(Qt::Key_S);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The first round is won by one move, so the points enter the table.
    b.random.deal(kIdentity, kOneMoveLeft);
    b.key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    b.key(Qt::Key_N);
    QTRY_VERIFY(b.form->state().playing);
    QCOMPARE(b.text("lzuege"), QStringLiteral("20"));

    // The end: OK by Return, the name typed and Return, "&Ja" by Return.
    ModalAnswerer end;
    end.enter();
    end.then([](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        QVERIFY(edit);
        TypeText(edit, QStringLiteral("Tastatur"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    end.enter();

    const QString prefix = QStringLiteral("Zielsymbol: ");
    int moves = 0;
    for (; moves < 500 && b.form->state().playing; ++moves) {
        const QString target = Name(b.image("istage"));
        QVERIFY(target.startsWith(prefix));
        const QString symbol = target.mid(prefix.size());
        int where = 0;
        for (int p = 1; p <= 8 && !where; ++p) {
            if (ShownSymbol(Name(b.image(FieldName(1, p)))) == symbol)
                where = p;
        }
        QVERIFY2(where, qPrintable(symbol));
        b.walkTo(1, where);
        b.key(Qt::Key_Space);
        QCOMPARE(b.text("lstat"), QStringLiteral("Gültige Auswahl"));
        b.key(Qt::Key_Right);
        b.key(Qt::Key_Return);  // the last move of the game opens the boxes
    }
    QVERIFY(!b.form->state().playing);
    QVERIFY(moves > 5 * 19);
    QCOMPARE(end.unexpected(), 0);
    QCOMPARE(end.pending(), std::size_t(0));
    QCOMPARE(end.seen().size(), 3);
    QCOMPARE(end.seen()[1].title, QStringLiteral("Highscoreeintrag"));
    QCOMPARE(end.seen()[2].text, QStringLiteral("\"Tastatur\" übernehmen?"));
    QCOMPARE(b.text("lstat"), QStringLiteral("Spiel verloren"));
    QCOMPARE(b.text("lleben"), QStringLiteral("0"));
    QFile file(b.folder.file("Highscore.rdx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.read(260);
    QCOMPARE(first.mid(1, first.at(0)), QByteArray("Tastatur"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
