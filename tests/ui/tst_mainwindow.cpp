// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the player meets it: start-up state, layout, menu,
// deals, moves, rounds and games played by clicking the fields, and every
// question answered in each way a player can answer it.
#include "fixture.h"
#include "modal.h"

#include "colours.h"
#include "cp1252.h"
#include "fonts.h"
#include "helpviewer.h"
#include "highscore.h"
#include "image.h"
#include "mainwindow.h"
#include "panel.h"

#include <QAccessible>
#include <QActionGroup>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/resource.h>

using namespace rdxtest;
using rondelix::TForm1;
using rondelix::TImage;

namespace {

// Reads a text through Qt's accessibility layer, as a screen reader would, and not from the
// widget's own properties. An object without an interface yields "<no interface>", so a comparison
// with an expected name fails with a readable value instead of dereferencing null.
QString Accessible(QObject* object, QAccessible::Text t = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(t) : QStringLiteral("<no interface>");
}

// What the menu shows, one entry per item: "-" for a separator, "caption"
// for a command, "caption >" for a submenu, with "[x]"/"[ ]" for a checkable
// item and "(o)"/"( )" for one of a radio group, then the key if any.
QStringList Describe(QMenu* menu)
{
    // The entries stay in menu order, so comparing the list with an expected one checks order,
    // object names, captions, marks and keys at once. A submenu is marked with ">" but not
    // entered; menus() calls Describe again for the menu behind it.
    QStringList lines;
    for (QAction* a : menu->actions()) {
        QString line;
        if (a->isSeparator()) {
            line = QStringLiteral("-");
        } else {
            line = a->text();
            if (a->menu())
                line += QStringLiteral(" >");
            if (a->isCheckable()) {
                // Membership of an exclusive action group is what tells a radio item from a plain
                // check item. Leicht1 sits in such a group and becomes "Leicht1: &Leicht (o)",
                // while Soundeffekte1 has no group and becomes "Soundeffekte1: &Soundeffekte [x]".
                const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
                line += radio ? (a->isChecked() ? QStringLiteral(" (o)") : QStringLiteral(" ( )"))
                              : (a->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
            }
            // toString() without an argument gives the portable form of the key, so the expected
            // "F1" and "F2" do not depend on the language of the system.
            if (!a->shortcut().isEmpty())
                line += QStringLiteral(" ") + a->shortcut().toString();
        }
        line = a->objectName() + QStringLiteral(": ") + line;
        lines << line;
    }
    return lines;
}

// Looks the menu up by the object name of its menu bar action, not by its caption, so a changed
// caption shows up in the comparison of captions and not as a missing menu. An unknown name gives
// null, which the callers here pass straight on to code that dereferences it.
QMenu* TopMenu(TForm1* form, const QString& name)
{
    for (QAction* a : form->menuBar()->actions()) {
        if (a->objectName() == name)
            return a->menu();
    }
    return nullptr;
}

// Clicks through the menu with the mouse: the menu bar entry, then each
// item of the path in the menu that opens.
void ClickMenu(TForm1* form, const QStringList& path)
{
    // The first name in the path belongs to the menu bar and the rest are followed one menu deeper
    // at a time, as in {"Optionen1", "Schwierigkeitsgrad1", "Schwer1"}. A failed check in this
    // helper marks the running test as failed but returns from the helper alone, so the calling
    // test goes on to its next line.
    QMenuBar* bar = form->menuBar();
    QAction* top = nullptr;
    for (QAction* a : bar->actions()) {
        if (a->objectName() == path.first())
            top = a;
    }
    QVERIFY(top);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    // A popup may become visible only after events have been processed, and its item rectangles
    // are needed for the clicks below, so the helper waits for it here.
    QTRY_VERIFY(menu->isVisible());
    for (int i = 1; i < path.size(); ++i) {
        // findChild() finds actions that are owned by this menu or by something below it. An
        // action may sit in a menu and have its owner elsewhere, which is why the menu's own
        // action list is searched by name when this comes back empty.
        QAction* item = menu->findChild<QAction*>(path[i]);
        if (!item) {
            for (QAction* a : menu->actions()) {
                if (a->objectName() == path[i])
                    item = a;
            }
        }
        QVERIFY2(item, qPrintable(path[i]));
        const QPoint at = menu->actionGeometry(item).center();
        // The pointer is moved onto the item before the press, as with a real mouse, so that the
        // menu can make the item its current one.
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        // An item with a submenu opens it, and the next name in the path is looked up there. A
        // plain item ends the descent, so it has to be the last name in the path.
        if (item->menu()) {
            menu = item->menu();
            QTRY_VERIFY(menu->isVisible());
        }
    }
}

QByteArray ReadFile(const QString& path)
{
    // An unreadable file yields the marker "<missing>" and not an empty array, so a file that is
    // absent cannot pass for one that exists and is empty.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

}  // namespace

// Qt Test runs the private slots as test functions in the order of their declaration. A slot named
// like a test plus "_data" supplies its rows, and the test then runs once for each row. Nothing is
// kept in members: the tests build their own window and folder, so they can be run singly and in
// another order.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // These two names are special to Qt Test: initTestCase() runs once before the first test, and
    // cleanup() runs after each test function, for data-driven tests after each row.
    void initTestCase();
    void cleanup();

    void startUpState();
    void controls_data();
    void controls();
    void drawingOrder();
    void labels_data();
    void labels();
    void panelEdges();
    void menus();
    void neuDealsTheLegendsPictures_data();
    void neuDealsTheLegendsPictures();
    void fieldsIgnoreClicksOutsideAGame();
    void clicks_data();
    void clicks();
    void onlyFieldsReactToClicks();
    void wonRound_data();
    void wonRound();
    void wholeGameLostAndEntered();
    void newGameQuestion_data();
    void newGameQuestion();
    void optionWithoutGame_data();
    void optionWithoutGame();
    void optionQuestion_data();
    void optionQuestion();
    void optionThroughTheMenuWithTheMouse();
    void closing_data();
    void closing();
    void greetingOnlyAtFirstActivation();
    void programInfoAndHelpKeys();
    void highscoreWindowRows();
    void handCursor();
    void soundSwitch();
    void accessibleNames();
    void defaultFileFailureStillStarts();
    void existingFileIsLeftAlone();
    void gameEndUnderFileSizeLimit_data();
    void gameEndUnderFileSizeLimit();
};

void TestMainWindow::initTestCase()
{
    // The window is 700 pixels wide and must be centred exactly in startUpState(). A failure in
    // initTestCase() keeps the tests from running, so an unsuitable screen gives this one message
    // instead of many misleading ones.
    QVERIFY2(QGuiApplication::primaryScreen()->size().width() >= 800,
             "the offscreen screen is too small for the main window");
}

void TestMainWindow::cleanup()
{
    // Override cursors form a stack that belongs to the application and outlives a window. A test
    // that fails half-way may leave entries behind, and the next test's checks for "no override"
    // would then fail for a reason of their neighbour's making, so the whole stack is emptied.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestMainWindow::startUpState()
{
    Game g;
    // create() and start() are used separately on purpose of the checks: after create() showinfo
    // is still true, while greetingOnlyAtFirstActivation() finds it false after start(). The state
    // before the greeting therefore has to be read before start() is called below.
    g.create();
    TForm1* f = g.form.get();
    QCOMPARE(f->windowTitle(), QStringLiteral("Rondelix V1.0"));
    // The icon is the application's, set once for every window.
    QVERIFY(!f->testAttribute(Qt::WA_SetWindowIcon));
    QVERIFY(g.form->state().showinfo);
    QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
    QCOMPARE(g.text("lpunkte"), QStringLiteral("0"));
    QCOMPARE(g.text("lleben"), QStringLiteral("5"));
    QCOMPARE(g.text("lstat"), QString());
    QCOMPARE(f->state().maxzuege, 50);
    QVERIFY(!f->state().playing);
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p) {
            QVERIFY(g.image(FieldName(ring, p))->Picture().isEmpty());
            QCOMPARE(f->state().ring1[p], 0);
        }
    }
    QVERIFY(g.image("istage")->Picture().isEmpty());
    for (int s = 1; s <= 8; ++s) {
        QVERIFY(g.image(QStringLiteral("h%1").arg(s))->isHidden());
        const TImage* legend = g.image(QStringLiteral("s%1").arg(s));
        QVERIFY(!legend->Picture().isEmpty());
        // Compared with the resource itself, so a legend image that shows some other symbol's
        // picture fails, not merely an empty one.
        QCOMPARE(legend->Picture().image(), QImage(QStringLiteral(":/symbol%1.png").arg(s)));
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    // The default highscore file: five "leer" records of 0.
    QCOMPARE(ReadFile(g.folder.file("Highscore.rdx")), Record("leer", 0).repeated(5));

    g.start();
    // The client area is the board, exactly, under the menu bar; the
    // window cannot be resized.
    QWidget* client = f->centralWidget();
    // The client area must be exactly 700 by 525, since the positions in controls_data() and the
    // pixels in panelEdges() are measured from its corner. The menu bar's height is added on top
    // of it, so it takes nothing away from the board.
    QCOMPARE(client->size(), QSize(700, 525));
    QCOMPARE(client->mapTo(f, QPoint(0, 0)), QPoint(0, f->menuBar()->height()));
    QCOMPARE(f->size(), QSize(700, 525 + f->menuBar()->height()));
    // Equal minimum and maximum sizes are what makes a Qt window impossible to resize.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of difference is allowed because the centre of a rectangle with an even width or
    // height falls between two pixels and is rounded.
    QVERIFY(qAbs(f->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(f->frameGeometry().center().y() - screen.center().y()) <= 1);
}

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("transparent");

    // Image1 covers the whole client area from (0, 0) and is the one image in this table that is
    // not transparent; the fields and symbols lie over it and let it show through.
    QTest::newRow("Image1") << "Image1"
                            << "ClientArea" << QRect(0, 0, 700, 525) << 0 << false;
    // The tag holds the ring in its tens digit and the position in its units, so 23 is position 3
    // of the outer ring. Position 8 is at the top of its ring and the numbers run clockwise: inner
    // 2 is on the right at x 364, 4 at the bottom at y 368 and 6 on the left at x 128.
    const struct {
        int tag, left, top;
    } fields[] = {
        {11, 334, 162}, {12, 364, 251}, {13, 334, 340}, {14, 245, 368}, {15, 156, 340}, {16, 128, 251},
        {17, 156, 162}, {18, 245, 128}, {21, 394, 102}, {22, 449, 251}, {23, 394, 398}, {24, 245, 456},
        {25, 98, 398},  {26, 43, 251},  {27, 98, 102},  {28, 245, 48},
    };
    for (const auto& f : fields) {
        const QString name = QStringLiteral("f%1").arg(f.tag);
        QTest::newRow(qPrintable(name))
            << name << "ClientArea" << QRect(f.left, f.top, 50, 50) << f.tag << true;
    }
    QTest::newRow("istage") << "istage"
                            << "ClientArea" << QRect(245, 251, 50, 50) << 0 << true;
    for (int s = 1; s <= 8; ++s) {
        const QString name = QStringLiteral("s%1").arg(s);
        // The legend has two columns of four. For s = 6 the column is the right one, x = 87, and
        // the row is (6 - 1) % 4 = 1, so y = 16 + 56 = 72.
        const QRect r(s <= 4 ? 31 : 87, 16 + 56 * ((s - 1) % 4), 50, 50);
        QTest::newRow(qPrintable(name)) << name << "Panel2" << r << 0 << true;
        const QString mark = QStringLiteral("h%1").arg(s);
        // A mark stands outside its symbol, to the left of the left column and to the right of the
        // right one. For s = 6 that is (143, 88), beside the symbol that spans x 87 to 136 and y
        // 72 to 121.
        const QRect m(s <= 4 ? 7 : 143, 32 + 56 * ((s - 1) % 4), 20, 20);
        QTest::newRow(qPrintable(mark)) << mark << "Panel2" << m << 0 << true;
    }
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(int, tag);
    QFETCH(bool, transparent);
    Game g;
    g.create();
    TImage* image = g.image(name);
    QVERIFY(image);
    // Geometry is relative to the parent, so the parent is checked before it: the same rectangle
    // in another parent would be another place in the window.
    QCOMPARE(image->parentWidget()->objectName(), parent);
    QCOMPARE(image->geometry(), geometry);
    QCOMPARE(image->Tag(), tag);
    QCOMPARE(image->Transparent(), transparent);
}

void TestMainWindow::drawingOrder()
{
    Game g;
    g.create();
    // The order of a widget's children is also their stacking order, with later siblings painted
    // over earlier ones. Image1 must therefore come first in ClientArea, or it would cover the
    // fields. Children that are not widgets are skipped because they take no part in the painting.
    auto order = [&](const QString& parent) {
        QStringList names;
        QWidget* w = g.form->findChild<QWidget*>(parent);
        for (QObject* c : w->children()) {
            if (c->isWidgetType())
                names << c->objectName();
        }
        return names.join(' ');
    };
    QCOMPARE(order("ClientArea"),
             QStringLiteral("Image1 f11 f17 f16 f15 f14 f13 f12 f18 f27 f26 f25 f24 f23 f22 f21 f28 "
                            "Label1 istage Panel1"));
    QCOMPARE(order("Panel1"), QStringLiteral("Panel2 Panel3"));
    QCOMPARE(order("Panel2"), QStringLiteral("s8 s7 s6 s4 s5 s3 s2 s1 h1 h2 h3 h4 h5 h6 h7 h8"));
    QCOMPARE(order("Panel3"), QStringLiteral("Label2 lzuege lpunkte Label5 lleben Label7 lstat"));
    // Panel1 leaves one pixel on each side for its own edge. Across, that is 1 + 167 + 1 = 169;
    // down, Panel2 takes 248 pixels from y 1, Panel3 starts at 249 and takes 175, and one pixel of
    // the 425 is left at the bottom.
    QCOMPARE(g.form->findChild<QWidget*>("Panel1")->geometry(), QRect(528, 96, 169, 425));
    QCOMPARE(g.form->findChild<QWidget*>("Panel2")->geometry(), QRect(1, 1, 167, 248));
    QCOMPARE(g.form->findChild<QWidget*>("Panel3")->geometry(), QRect(1, 249, 167, 175));
}

void TestMainWindow::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");  // an empty size: sized to its text
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<int>("alignment");
    const QColor red(255, 0, 0), yellow(255, 255, 0), lime(0, 255, 0), white(255, 255, 255);
    // Qt's alignment flags are passed as plain ints because the column is of type int; labels()
    // casts the label's value the same way before comparing.
    const int right = Qt::AlignRight | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("Label1") << "Label1"
                            << "© 2026 Rondelix-Team" << QRect(0, 504, 162, 16) << 13 << white << false
                            << left;
    QTest::newRow("Label2") << "Label2"
                            << "Züge:" << QRect(8, 8, 0, 0) << 11 << red << true << left;
    QTest::newRow("lzuege") << "lzuege"
                            << "50" << QRect(8, 24, 121, 24) << 19 << yellow << true << right;
    QTest::newRow("lpunkte") << "lpunkte"
                             << "0" << QRect(8, 72, 121, 24) << 19 << yellow << true << right;
    QTest::newRow("Label5") << "Label5"
                            << "Punkte:" << QRect(8, 56, 0, 0) << 11 << red << true << left;
    QTest::newRow("lleben") << "lleben"
                            << "5" << QRect(8, 120, 121, 24) << 19 << yellow << true << right;
    QTest::newRow("Label7") << "Label7"
                            << "Leben:" << QRect(8, 104, 0, 0) << 11 << red << true << left;
    // The status line shows its panel's black rather than a ground of its
    // own, which at fractional scales would cover the panel's edges that it
    // touches (tst_scales).
    QTest::newRow("lstat") << "lstat"
                           << "" << QRect(2, 149, 163, 24) << 16 << lime << false
                           << int(Qt::AlignHCenter | Qt::AlignTop);
}

void TestMainWindow::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(int, pixels);
    QFETCH(QColor, colour);
    QFETCH(bool, opaque);
    QFETCH(int, alignment);
    Game g;
    g.create();
    QLabel* l = Label(g.form.get(), name);
    QVERIFY(l);
    QCOMPARE(l->text(), text);
    QCOMPARE(l->pos(), geometry.topLeft());
    // A row with a width and height of 0 stands for a label that takes its size from its text. Its
    // size depends on the font in use, so no fixed number is expected, only a width from the
    // measured text up to two pixels more.
    if (!geometry.size().isEmpty()) {
        QCOMPARE(l->size(), geometry.size());
    } else {
        // Sized to its text: as wide as the text, not a pixel clipped.
        QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(text));
        QVERIFY(l->width() <= l->fontMetrics().horizontalAdvance(text) + 2);
    }
    QCOMPARE(l->font().pixelSize(), pixels);
    QVERIFY(l->font().bold());
    QCOMPARE(l->palette().color(QPalette::WindowText), colour);
    QCOMPARE(l->autoFillBackground(), opaque);
    // The background colour matters only when the label fills it. lstat does not, so its palette
    // entry is left unchecked.
    if (opaque)
        QCOMPARE(l->palette().color(QPalette::Window), QColor(0, 0, 0));
    QCOMPARE(int(l->alignment()), alignment);
    // With plain text a label shows characters such as "<" as they are; the default setting would
    // guess whether the text is markup.
    QCOMPARE(l->textFormat(), Qt::PlainText);
    // Every label's font is bold; Label1 alone is Arial.
    const QFont font = name == "Label1" ? rondelix::Arial(pixels, true) : rondelix::MsSansSerif(pixels, true);
    // The family is compared on its own before the whole font, so a wrong typeface is reported by
    // name.
    QCOMPARE(l->font().family(), font.family());
    QCOMPARE(l->font(), font);
}

void TestMainWindow::panelEdges()
{
    Game g;
    g.start();
    // What the player sees: the side panel's frame in its edge colours.
    const QImage shot = g.form->centralWidget()->grab().toImage();
    const QColor light = rondelix::kBevelHighlight;
    const QColor dark = rondelix::kBevelShadow;
    // The sums are a panel's corner plus an offset. Panel1 starts at (528, 96), which puts Panel2
    // at (529, 97) and Panel3 at (529, 96 + 249 = 345). The last pixel is the size less one:
    // Panel1 is 169 wide, so its right edge is 528 + 168. A raised panel is light at the top and
    // left and dark at the right and bottom; a sunken one is the reverse.
    const struct {
        int x, y;
        QColor colour;
        const char* what;
    } pixels[] = {
        {528 + 100, 96, light, "Panel1 raised: top edge light"},
        {528, 96 + 100, light, "Panel1 raised: left edge light"},
        {528 + 168, 96 + 100, dark, "Panel1 raised: right edge dark"},
        {528 + 100, 96 + 424, dark, "Panel1 raised: bottom edge dark"},
        {529 + 100, 97, dark, "Panel2 sunken: top edge dark"},
        {529 + 100, 98, dark, "Panel2 sunken: second pixel dark"},
        {529 + 100, 99, QColor(0, 0, 0), "Panel2 inside black"},
        {529 + 166, 97 + 100, light, "Panel2 sunken: right edge light"},
        {529 + 100, 97 + 247, light, "Panel2 sunken: bottom edge light"},
        {529 + 1, 345 + 100, dark, "Panel3 sunken: left edge dark"},
        {529 + 100, 345 + 174, light, "Panel3 sunken: bottom edge light"},
    };
    // QVERIFY2 is used instead of QCOMPARE so that the message can name the edge and the colour
    // found there, as the coordinates alone would say little.
    for (const auto& p : pixels)
        QVERIFY2(shot.pixelColor(p.x, p.y) == p.colour,
                 qPrintable(QStringLiteral("%1: %2").arg(p.what, shot.pixelColor(p.x, p.y).name())));
}

void TestMainWindow::menus()
{
    Game g;
    g.create();
    TForm1* f = g.form.get();
    QStringList bar;
    for (QAction* a : f->menuBar()->actions())
        bar << a->text();
    // The extra parentheses round the list are needed: the preprocessor does not treat braces as
    // grouping, so the commas inside would otherwise split it into several macro arguments.
    QCOMPARE(bar, (QStringList{"&Spiel", "&Optionen", "&Hilfe"}));
    QCOMPARE(Describe(TopMenu(f, "Spiel1")),
             (QStringList{"Neu1: &Neu", "Highscoreanzeigen1: &Highscore anzeigen", "N1: -",
                          "Beenden1: &Beenden"}));
    QCOMPARE(Describe(TopMenu(f, "Optionen1")),
             (QStringList{"Schwierigkeitsgrad1: Schwierigkeits&grad >", "Spielmodus1: Spiel&modus >", "N3: -",
                          "Soundeffekte1: &Soundeffekte [x]"}));
    QMenu* optionen = TopMenu(f, "Optionen1");
    // The two submenus are reached by their place in the menu, which the comparison just above has
    // fixed: 0 is the difficulty and 1 the mode.
    QCOMPARE(Describe(optionen->actions()[0]->menu()),
             (QStringList{"Leicht1: &Leicht (o)", "Mittel1: &Mittel ( )", "Schwer1: &Schwer ( )"}));
    QCOMPARE(Describe(optionen->actions()[1]->menu()),
             (QStringList{"Normal1: &Normal (o)", "Verschrft1: &Verschärft ( )"}));
    QCOMPARE(Describe(TopMenu(f, "Hilfe1")),
             (QStringList{"Hilfe2: &Hilfe F1", "N4: -", "Programminfo1: &Programminfo F2"}));
    // The difficulties carry their budgets; the two groups are separate.
    QCOMPARE(rondelix::DifficultyOf(rondelix::MenuItem::Leicht1)->budget, 50);
    QCOMPARE(rondelix::DifficultyOf(rondelix::MenuItem::Mittel1)->budget, 35);
    QCOMPARE(rondelix::DifficultyOf(rondelix::MenuItem::Schwer1)->budget, 20);
    // Separate groups let one difficulty and one mode be checked at the same time. In a shared
    // exclusive group, choosing Verschärft would clear the mark on Leicht.
    QVERIFY(Item(f, "Leicht1")->actionGroup() != Item(f, "Normal1")->actionGroup());
    QCOMPARE(Item(f, "Leicht1")->actionGroup(), Item(f, "Schwer1")->actionGroup());
    QVERIFY(!Item(f, "Soundeffekte1")->actionGroup());
    QCOMPARE(f->menuBar()->objectName(), QStringLiteral("MainMenu1"));
}

void TestMainWindow::neuDealsTheLegendsPictures_data()
{
    QTest::addColumn<QList<int>>("first");   // inner then outer ring of the first deal
    QTest::addColumn<QList<int>>("second");  // the deal that replaces it, if any
    QTest::addColumn<QList<int>>("matched");
    // Joins the two rings into one list of 16 symbols, inner ring at index 0 to 7 and outer at 8
    // to 15; the test's own layout() takes them apart again.
    auto list = [](const Layout& a, const Layout& b) {
        QList<int> l(a.begin(), a.end());
        l.append(QList<int>(b.begin(), b.end()));
        return l;
    };
    QTest::newRow("nothing matched") << list(kIdentity, kShifted) << QList<int>{} << QList<int>{};
    // A symbol is matched when both rings hold it at the same position. Here that is so at
    // positions 1, 4, 7 and 8, which hold 3, 8, 6 and 7; the expected list names the symbols, not
    // the positions.
    QTest::newRow("four matched") << list({3, 1, 4, 8, 5, 2, 6, 7}, {3, 4, 1, 8, 2, 5, 6, 7}) << QList<int>{}
                                  << QList<int>{3, 8, 6, 7};
    QTest::newRow("six matched") << list(kIdentity, kOneMoveLeft) << QList<int>{}
                                 << QList<int>{3, 4, 5, 6, 7, 8};
    // Two identical rings would be a round that is won before the first move, so this deal must be
    // thrown away and the second one shown. In the second deal no position holds the same symbol
    // in both rings, hence no marks.
    QTest::newRow("all matched is dealt again")
        << list(kIdentity, kIdentity) << list({8, 7, 6, 5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1, 8})
        << QList<int>{};
}

void TestMainWindow::neuDealsTheLegendsPictures()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QList<int>, matched);
    Game g;
    g.start();
    auto layout = [](const QList<int>& l, int from) {
        Layout r{};
        for (int i = 0; i < 8; ++i)
            r[std::size_t(i)] = l[from + i];
        return r;
    };
    g.random.deal(layout(first, 0), layout(first, 8));
    if (!second.isEmpty())
        g.random.deal(layout(second, 0), layout(second, 8));
    // No answer is queued, because Neu1 outside a running game must not ask. The answerer still
    // records what opens, so an empty list afterwards shows that there was no box.
    ModalAnswerer m;
    Item(g.form.get(), "Neu1")->trigger();
    QCOMPARE(m.seen().size(), 0);
    // Nothing may be left in the script. In the last row this proves that the second deal was
    // fetched; in the others a redeal would not fit the single deal that was queued.
    QCOMPARE(g.random.remaining(), 0);
    const QList<int>& shown = second.isEmpty() ? first : second;
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p) {
            // Index into the 16 symbols: ring 2, position 1 gives 1 * 8 + 1 - 1 = 8, the first
            // symbol of the outer ring.
            const int symbol = shown[(ring - 1) * 8 + p - 1];
            // Two separate things are compared: the symbol number that the window reports for the
            // field, and the picture in the field, which must equal that of the legend. A right
            // number with a wrong picture would fail.
            QCOMPARE(g.shown(ring, p), symbol);
            QCOMPARE(g.image(FieldName(ring, p))->Picture(),
                     g.image(QStringLiteral("s%1").arg(symbol))->Picture());
        }
    }
    QCOMPARE(g.image("istage")->Picture(), g.image("s1")->Picture());
    for (int s = 1; s <= 8; ++s)
        QCOMPARE(g.image(QStringLiteral("h%1").arg(s))->isVisible(), matched.contains(s));
    QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
    QCOMPARE(g.text("lstat"), QString());
    QVERIFY(g.cues.isEmpty());
    // The legend keeps its own pictures.
    for (int s = 1; s <= 8; ++s)
        QCOMPARE(g.image(QStringLiteral("s%1").arg(s))->Picture().image(),
                 QImage(QStringLiteral(":/symbol%1.png").arg(s)));
}

void TestMainWindow::fieldsIgnoreClicksOutsideAGame()
{
    Game g;
    // The greeting has been answered but no game begun, so the 16 clicks reach fields without a
    // running game. They must leave no status text, no sound cue, no used move and no hand cursor.
    g.start();
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p)
            g.click(ring, p);
    }
    QCOMPARE(g.text("lstat"), QString());
    QVERIFY(g.cues.isEmpty());
    QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestMainWindow::clicks_data()
{
    // Deal: inner ring 1..8, outer ring turned by one (symbol 1 at outer 8).
    QTest::addColumn<QString>("clicks");  // fields by tag
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("cues");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("rings");  // inner then outer, after the clicks
    QTest::addColumn<QString>("marks");  // matched symbols
    QTest::addColumn<int>("stage");

    // Inner ring, then outer ring, position 1 first. Symbol 1 is the target after this deal, and
    // it lies at inner position 1 and at outer position 8, which is why "11" and "28" are both
    // valid picks.
    const QString dealt = "12345678 23456781";
    QTest::newRow("valid pick, inner ring")
        << "11"
        << "Gültige Auswahl" << QStringList{"Auswahl"} << true << "50" << dealt << "" << 1;
    QTest::newRow("valid pick, outer ring")
        << "28"
        << "Gültige Auswahl" << QStringList{"Auswahl"} << true << "50" << dealt << "" << 1;
    // Inner position 2 holds symbol 2, which is not the target. The click is rejected without
    // picking anything up, and the rejection costs no move.
    QTest::newRow("not the target") << "12"
                                    << "Ungültige Auswahl" << QStringList{"Fehler"} << false << "50" << dealt
                                    << "" << 1;
    QTest::newRow("put back") << "11 11"
                              << "Rücknahme." << QStringList{"Auswahl", "Auswahl"} << false << "50" << dealt
                              << "" << 1;
    // A move stays within one ring. Outer 8 does hold the target, but with inner 1 picked up the
    // click counts as an attempt to move there and is rejected; the first piece stays picked up.
    QTest::newRow("other ring, even the target")
        << "11 28"
        << "Fehler" << QStringList{"Auswahl", "Fehler"} << true << "50" << dealt << "" << 1;
    QTest::newRow("not a neighbour") << "11 13"
                                     << "Fehler" << QStringList{"Auswahl", "Fehler"} << true << "50" << dealt
                                     << "" << 1;
    QTest::newRow("rejected, then put back")
        << "11 15 11"
        << "Rücknahme." << QStringList{"Auswahl", "Fehler", "Auswahl"} << false << "50" << dealt << "" << 1;
    // The two neighbours change places, so the inner ring becomes 21345678. Position 1 now holds
    // symbol 2 in both rings, so 2 is marked, and the target goes from 1 past the matched 2 to 3.
    QTest::newRow("move to a neighbour")
        << "11 12"
        << "Gültiger Zug." << QStringList{"Auswahl", "Setzen"} << false << "49"
        << "21345678 23456781"
        << "2" << 3;
    // The ring is closed, so position 8 borders on position 1. Swapping them turns the outer ring
    // 23456781 into 13456782; symbol 1 now faces the inner 1 and is marked, and the target becomes
    // 2.
    QTest::newRow("8 and 1 are neighbours")
        << "28 21"
        << "Gültiger Zug." << QStringList{"Auswahl", "Setzen"} << false << "49"
        << "12345678 13456782"
        << "1" << 2;
    // After the first move the target is 3, which the outer ring holds at position 2. Moving it to
    // position 3 gives 24356781 against 21345678, so 3 is matched beside 2 and the target becomes
    // 4.
    QTest::newRow("two moves") << "11 12 22 23"
                               << "Gültiger Zug." << QStringList{"Auswahl", "Setzen", "Auswahl", "Setzen"}
                               << false << "48"
                               << "21345678 24356781"
                               << "23" << 4;
}

void TestMainWindow::clicks()
{
    QFETCH(QString, clicks);
    QFETCH(QString, status);
    QFETCH(QStringList, cues);
    QFETCH(bool, selected);
    QFETCH(QString, moves);
    QFETCH(QString, rings);
    QFETCH(QString, marks);
    QFETCH(int, stage);
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    // Splits a tag into ring and position: "28" clicks ring 2, position 8.
    for (const QString& tag : clicks.split(' '))
        g.click(tag[0].digitValue(), tag[1].digitValue());
    QCOMPARE(g.text("lstat"), status);
    QCOMPARE(g.cues, cues);
    QCOMPARE(g.form->state().selected, selected);
    QCOMPARE(g.text("lzuege"), moves);
    QString shown;
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p)
            shown += QString::number(g.shown(ring, p));
        // The space after the inner ring gives the text the same form as the rings column,
        // "12345678 23456781".
        shown += ring == 1 ? " " : "";
    }
    QCOMPARE(shown, rings);
    QString visible;
    // Counting upwards puts the digits in ascending order, so the marks column must be written
    // that way too: "23", not "32".
    for (int s = 1; s <= 8; ++s) {
        if (g.image(QStringLiteral("h%1").arg(s))->isVisible())
            visible += QString::number(s);
    }
    QCOMPARE(visible, marks);
    QCOMPARE(g.image("istage")->Picture(), g.image(QStringLiteral("s%1").arg(stage))->Picture());
    // The hand while a piece is picked up, the arrow otherwise.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    QCOMPARE(cursor ? cursor->shape() : Qt::ArrowCursor, selected ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestMainWindow::onlyFieldsReactToClicks()
{
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    // A piece is picked up first because that is the state in which a stray click shows most
    // clearly: if one of the controls below passed its click on to the game, the status, the cues
    // or the selection would change.
    g.click(1, 1);
    QCOMPARE(g.text("lstat"), QStringLiteral("Gültige Auswahl"));
    const QStringList before = g.cues;
    for (const char* name : {"istage", "Image1", "s1", "s2"}) {
        QWidget* w = g.form->findChild<QWidget*>(name);
        // QTest delivers the click to the widget given and does not look for a child or sibling
        // lying over that point, so each control is tested itself even where another one covers
        // it.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
    QTest::mouseClick(Label(g.form.get(), "lstat"), Qt::LeftButton);
    QTest::mouseClick(g.form->centralWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 20));
    QCOMPARE(g.cues, before);
    QCOMPARE(g.text("lstat"), QStringLiteral("Gültige Auswahl"));
    QVERIFY(g.form->state().selected);
}

void TestMainWindow::wonRound_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("wrongClicksFirst");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("budget");
    // Bonus + moves left x (100 - budget) + 3000 in the stricter mode; the
    // winning move is the first of the round, so 49, 34 or 19 are left.
    QTest::newRow("Leicht, Normal") << "Leicht1"
                                    << "Normal1" << 0 << "3850"
                                    << "50";
    QTest::newRow("Mittel, Normal") << "Mittel1"
                                    << "Normal1" << 0 << "6010"
                                    << "35";
    QTest::newRow("Schwer, Normal") << "Schwer1"
                                    << "Normal1" << 0 << "8120"
                                    << "20";
    QTest::newRow("Leicht, Verschärft") << "Leicht1"
                                        << "Verschrft1" << 0 << "6850"
                                        << "50";
    QTest::newRow("Schwer, Verschärft") << "Schwer1"
                                        << "Verschrft1" << 0 << "11120"
                                        << "20";
    // Three rejected clicks come before the winning move, yet the points equal those of the plain
    // Mittel row. Had they cost a move, 65 points would be missing for each.
    QTest::newRow("rejected clicks cost no move") << "Mittel1"
                                                  << "Normal1" << 3 << "6010"
                                                  << "35";
}

void TestMainWindow::wonRound()
{
    QFETCH(QString, difficulty);
    QFETCH(QString, mode);
    QFETCH(int, wrongClicksFirst);
    QFETCH(QString, points);
    QFETCH(QString, budget);
    Game g;
    g.start();
    // Chosen before the game: no question.
    ModalAnswerer none;
    Item(g.form.get(), difficulty)->trigger();
    Item(g.form.get(), mode)->trigger();
    QCOMPARE(none.seen().size(), 0);
    // The outer ring is 1 to 8 with the first two symbols exchanged, so symbols 3 to 8 are matched
    // and a single swap of positions 1 and 2 completes the round.
    g.newGame(kIdentity, kOneMoveLeft);
    QCOMPARE(g.text("lzuege"), budget);
    for (int i = 0; i < wrongClicksFirst; ++i)
        g.click(1, 5);  // symbol 5 is not the target
    g.click(2, 2);      // symbol 1, outer ring
    g.click(2, 1);      // its neighbour: both rings now read 1..8
    QCOMPARE(g.text("lstat"), QStringLiteral("Runde gewonnen!"));
    // Only the last three cues are compared, as the rejected clicks have put their own cues in
    // front of them.
    QCOMPARE(g.cues.mid(g.cues.size() - 3), (QStringList{"Auswahl", "Setzen", "Sieg"}));
    QCOMPARE(g.text("lpunkte"), points);
    QCOMPARE(g.text("lleben"), QStringLiteral("5"));
    // The next round is dealt at once with the full budget.
    QCOMPARE(g.text("lzuege"), budget);
    QVERIFY(g.form->state().playing);
    QVERIFY(!g.form->state().selected);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(g.image("istage")->Picture(), g.image("s1")->Picture());
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p)
            QCOMPARE(g.image(FieldName(ring, p))->Picture(),
                     g.image(QStringLiteral("s%1").arg(g.shown(ring, p)))->Picture());
    }
}

// A whole game played with the mouse to its end: every move picks up the
// target piece and moves it clockwise, until the fifth life is lost; then
// the points enter the highscore table under the name typed.
void TestMainWindow::wholeGameLostAndEntered()
{
    Game g;
    g.start();
    Item(g.form.get(), "Schwer1")->trigger();  // 20 moves a round keeps it short
    // The first round is won by the first move (8120 points), so the game
    // ends with points that enter the table.
    g.newGame(kIdentity, kOneMoveLeft);

    // The five answers are queued before play starts, because the boxes open from inside the click
    // that loses the last life. They are used in order: the result, the cancelled name, the
    // refusal, the second name and the consent.
    ModalAnswerer end;
    QString finalPoints;
    end.then([&](QWidget* w) {
        // The points are read while the result box is open and kept outside the lambda, since the
        // rounds are random and the text of the box and the record in the file must show this same
        // number.
        finalPoints = Label(g.form.get(), "lpunkte")->text();
        // The status line and the counters are final while the box is open,
        // and the game still counts as running.
        QCOMPARE(Label(g.form.get(), "lstat")->text(), QStringLiteral("Spiel verloren"));
        QCOMPARE(Label(g.form.get(), "lleben")->text(), QStringLiteral("0"));
        QVERIFY(g.form->state().playing);
        QTest::mouseClick(FindButton(w, "OK"), Qt::LeftButton);
    });
    end.type(QStringLiteral("Zoë"), QStringLiteral("Abbrechen"));  // cancelled: asked with an empty name
    end.no();                                                      // not taken, asked again
    end.type(QStringLiteral("Zoë"));
    end.yes();

    int livesSeen = 5;
    int rounds = 0;
    // The limit of 2000 moves makes a game that fails to end stop the loop; the check for playing
    // after it then fails instead of the test hanging. Five lives at 20 moves a round stay far
    // below it unless rounds keep being won.
    for (int move = 0; move < 2000 && g.form->state().playing; ++move) {
        const rondelix::GameState& s = g.form->state();
        // The search looks at the inner ring alone. A ring holds the eight symbols once each, so
        // the target must be found there, and a pos of 0 after the loop means a broken state.
        int ring = 1, pos = 0;
        for (int p = 1; p <= 8; ++p) {
            if (s.ring1[p] == s.stage)
                pos = p;
        }
        QVERIFY(pos > 0);
        // The number of lives is copied before the clicks, so that the comparison after them works
        // with the old value even if s follows the live state.
        const int lives = s.leben;
        g.click(ring, pos);
        // The next position clockwise, wrapping at the end: 3 gives 4, and 8 gives 8 % 8 + 1 = 1.
        g.click(ring, pos % 8 + 1);
        // A round is over when a life has gone or the status says it was won. The next pick
        // overwrites the status, so a won round is not counted twice.
        if (g.form->state().leben != lives || g.text("lstat") == QStringLiteral("Runde gewonnen!"))
            ++rounds;
        QCOMPARE(g.text("lleben"), QString::number(g.form->state().leben));
        QCOMPARE(g.text("lpunkte"), QString::number(g.form->state().punkte));
        QVERIFY(g.form->state().leben <= livesSeen);
        livesSeen = g.form->state().leben;
    }
    QVERIFY(!g.form->state().playing);
    // Five lives mean at least five lost rounds, whatever the random deals bring; the round won at
    // the start comes on top.
    QVERIFY(rounds >= 5);
    QCOMPARE(end.unexpected(), 0);
    QCOMPARE(end.pending(), std::size_t(0));
    const QList<SeenBox>& seen = end.seen();
    // Result, name, confirmation, name again, confirmation again. The refusal leads back to the
    // name and not out of the dialogue, and the second name box starts empty.
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0].title, QStringLiteral("Information"));
    QCOMPARE(seen[0].text, QStringLiteral("Leider haben Sie dieses Spiel verloren. Sie haben insgesamt %1 "
                                          "Punkte erspielt.")
                               .arg(finalPoints));
    QCOMPARE(seen[1].title, QStringLiteral("Highscoreeintrag"));
    QCOMPARE(seen[1].text, QStringLiteral("Bitte Name angeben"));
    // The length limit fits the file format: highscoreWindowRows() stores and shows a name of 255
    // characters.
    QCOMPARE(seen[1].maxLength, 255);
    QCOMPARE(seen[2].text, QStringLiteral("\"\" übernehmen?"));
    QCOMPARE(seen[3].fieldText, QString());
    QCOMPARE(seen[4].title, QStringLiteral("Bestätigung"));
    QCOMPARE(seen[4].text, QStringLiteral("\"Zoë\" übernehmen?"));
    QCOMPARE(g.cues.last(), QStringLiteral("Spiel"));

    // The board keeps the final position and ignores clicks.
    QCOMPARE(g.text("lzuege"), QStringLiteral("0"));
    QCOMPARE(g.text("lleben"), QStringLiteral("0"));
    const QStringList cues = g.cues;
    g.click(1, 1);
    QCOMPARE(g.cues, cues);
    QCOMPARE(g.text("lstat"), QStringLiteral("Spiel verloren"));

    // Rank 1 of the file, in the file's code page.
    const QByteArray file = ReadFile(g.folder.file("Highscore.rdx"));
    // Five records of 260 bytes make 1300. The new entry is the first record and the four behind
    // it are still the default ones, so the table has kept its length.
    QCOMPARE(file.size(), 1300);
    // In code page 1252 the "ë" is the single byte EB, where UTF-8 would take two.
    QCOMPARE(file.left(260), Record("Zo\xEB", finalPoints.toInt()));
    QCOMPARE(file.mid(260), Record("leer", 0).repeated(4));
}

void TestMainWindow::newGameQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("Ja") << "yes" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Nein") << "no" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("close box") << "close" << false;
}

void TestMainWindow::newGameQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, restarts);
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    g.click(1, 1);
    g.click(1, 2);  // a move: 49 left, target 3
    g.click(1, 3);  // picked up
    QCOMPARE(g.text("lstat"), QStringLiteral("Gültige Auswahl"));
    const rondelix::GameState before = g.form->state();
    // The deal is queued for every answer but used only if the game restarts. The two boards
    // differ at inner position 2: the running game has symbol 1 there and the new deal has 3.
    // Position 1 holds 2 in both, so it could not tell them apart.
    g.random.deal(kShifted, kIdentity);

    // The answer has to be queued before the trigger, because trigger() returns only once the
    // question has been answered and closed.
    ModalAnswerer m;
    if (answer == "yes")
        m.yes();
    else if (answer == "enter")
        m.enter();
    else if (answer == "no")
        m.no();
    else if (answer == "escape")
        m.escape();
    else
        m.closeBox();
    Item(g.form.get(), "Neu1")->trigger();
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Bestätigung"));
    QCOMPARE(m.seen()[0].icon, QStringLiteral("Question"));
    QCOMPARE(m.seen()[0].text, QStringLiteral("Möchten Sie wirklich das aktuelle Spiel abbrechen?"));
    if (restarts) {
        QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
        QCOMPARE(g.shown(1, 1), 2);  // the new deal
        QCOMPARE(g.shown(1, 2), 3);
        QVERIFY(!g.form->state().selected);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The status line is not cleared by a new game.
        QCOMPARE(g.text("lstat"), QStringLiteral("Gültige Auswahl"));
    } else {
        // The whole state is compared with the copy taken before the question, so the points, the
        // lives, the target and the picked-up piece are covered without being named.
        QVERIFY(g.form->state() == before);
        QCOMPARE(g.text("lzuege"), QStringLiteral("49"));
        QCOMPARE(g.shown(1, 1), 2);
        QCOMPARE(g.shown(1, 2), 1);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        // The pending pick is still the player's: the next click moves it.
        g.click(1, 4);
        QCOMPARE(g.text("lstat"), QStringLiteral("Gültiger Zug."));
    }
}

void TestMainWindow::optionWithoutGame_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("budget");
    QTest::newRow("Mittel") << "Mittel1" << 35;
    QTest::newRow("Schwer") << "Schwer1" << 20;
    QTest::newRow("Leicht again") << "Leicht1" << 50;
    // The mode does not touch the budget, so with Leicht still checked it stays at 50.
    QTest::newRow("Verschärft") << "Verschrft1" << 50;
    QTest::newRow("Normal again") << "Normal1" << 50;
}

void TestMainWindow::optionWithoutGame()
{
    QFETCH(QString, item);
    QFETCH(int, budget);
    Game g;
    g.start();
    ModalAnswerer none;
    Item(g.form.get(), item)->trigger();
    QCOMPARE(none.seen().size(), 0);
    // Leicht1 and Normal1 are checked from the start. Choosing one of them again must leave it
    // checked and not switch it off.
    QVERIFY(Item(g.form.get(), item)->isChecked());
    QVERIFY(!g.form->state().playing);
    // The label keeps its number until the next game starts.
    QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
    // The new budget is held in the state at once, while the label still shows 50. It reaches the
    // label when newGame() deals, so for Schwer1 the label goes from 50 to 20 there.
    QCOMPARE(g.form->state().maxzuege, budget);
    g.newGame(kIdentity, kShifted);
    QCOMPARE(g.text("lzuege"), QString::number(budget));
    QCOMPARE(g.form->IsMenuItemChecked(rondelix::MenuItem::Verschrft1), item == "Verschrft1");
    // The engine plays by the option the menu shows.
    QCOMPARE(g.form->engine().stricter(), item == "Verschrft1");
}

void TestMainWindow::optionQuestion_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changes");
    const char* difficulty =
        "Wenn Sie den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und "
        "ein neues begonnen.\nFortfahren?";
    const char* mode = "Wenn Sie den Spielmodus ändern, wird das aktuelle Spiel abgebrochen und ein neues "
                       "begonnen.\nFortfahren?";
    // Rows are filled column by column in the order in which the columns were added, so this one
    // must be added before the first row and its value must come last in it.
    QTest::addColumn<QString>("text");
    for (const char* item : {"Mittel1", "Schwer1", "Leicht1", "Verschrft1", "Normal1"}) {
        const bool isMode = QByteArray(item).startsWith("Normal") || QByteArray(item).startsWith("Verschrft");
        // Five items with four answers give 20 rows. Leicht1 and Normal1 are included although
        // they are already checked: choosing them during a game asks the same question, and "yes"
        // starts a new game.
        for (const char* answer : {"yes", "no", "escape", "close"}) {
            QTest::addRow("%s, %s", item, answer) << item << answer << (QByteArray(answer) == "yes")
                                                  << QString::fromUtf8(isMode ? mode : difficulty);
        }
    }
}

void TestMainWindow::optionQuestion()
{
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(bool, changes);
    QFETCH(QString, text);
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    g.click(1, 1);
    g.click(1, 2);
    // The marks and the state are copied after a move has been made, so a game that was quietly
    // restarted differs from the copy in its 49 moves left.
    const QMap<QString, bool> before = Marks(g.form.get());
    const rondelix::GameState state = g.form->state();
    g.random.deal(kShifted, kIdentity);

    ModalAnswerer m;
    // The marks are read inside the open question because a checkable QAction normally changes its
    // mark before it reports that it was triggered. Read afterwards, a mark that had jumped and
    // gone back would go unnoticed.
    m.then([&](QWidget* w) {
        // While the question is open the marks have not moved.
        QCOMPARE(Marks(g.form.get()), before);
        if (answer == "yes")
            QTest::mouseClick(FindButton(w, "&Ja"), Qt::LeftButton);
        else if (answer == "no")
            QTest::mouseClick(FindButton(w, "&Nein"), Qt::LeftButton);
        else if (answer == "escape")
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
    });
    Item(g.form.get(), item)->trigger();
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Warnung"));
    QCOMPARE(m.seen()[0].icon, QStringLiteral("Warning"));
    QCOMPARE(m.seen()[0].text, text);

    // Starts from the old marks and changes just the group of the chosen item. For Schwer1 the
    // three difficulties become off, off and on, while the mode and the sound switch must be as
    // before.
    QMap<QString, bool> expected = before;
    if (changes) {
        const bool isMode = item == "Normal1" || item == "Verschrft1";
        const QStringList group =
            isMode ? QStringList{"Normal1", "Verschrft1"} : QStringList{"Leicht1", "Mittel1", "Schwer1"};
        for (const QString& other : group)
            expected[other] = other == item;
    }
    QCOMPARE(Marks(g.form.get()), expected);
    if (changes) {
        // One box only, then a new game: 0 points, 5 lives, a fresh deal.
        const int budget = item == "Mittel1" ? 35 : item == "Schwer1" ? 20 : 50;
        QCOMPARE(g.text("lzuege"), QString::number(budget));
        QCOMPARE(g.text("lpunkte"), QStringLiteral("0"));
        QCOMPARE(g.shown(1, 1), 2);
        // The telling field: it held symbol 1 after the move and holds 3 in the new deal.
        QCOMPARE(g.shown(1, 2), 3);
        QVERIFY(g.form->state().playing);
    } else {
        QVERIFY(g.form->state() == state);
        QCOMPARE(g.text("lzuege"), QStringLiteral("49"));
    }
}

void TestMainWindow::optionThroughTheMenuWithTheMouse()
{
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    const QMap<QString, bool> before = Marks(g.form.get());
    {
        // Each block has its own answerer, which is gone before the next one starts, so the number
        // of boxes is counted from 0 again.
        ModalAnswerer m;
        m.no();
        ClickMenu(g.form.get(), {"Optionen1", "Schwierigkeitsgrad1", "Schwer1"});
        // The box is opened by a mouse click in a menu and may still be on its way when
        // ClickMenu() returns, hence the waiting checks here. The next menu is opened only after
        // the box has gone, since a modal box would block the clicks.
        QTRY_COMPARE(m.seen().size(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Marks(g.form.get()), before);
        QCOMPARE(g.form->state().maxzuege, 50);
    }
    {
        ModalAnswerer m;
        m.escape();
        ClickMenu(g.form.get(), {"Optionen1", "Spielmodus1", "Verschrft1"});
        QTRY_COMPARE(m.seen().size(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Marks(g.form.get()), before);
    }
    {
        ModalAnswerer m;
        m.yes();
        ClickMenu(g.form.get(), {"Optionen1", "Spielmodus1", "Verschrft1"});
        QTRY_COMPARE(m.seen().size(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(Item(g.form.get(), "Verschrft1")->isChecked());
        QVERIFY(!Item(g.form.get(), "Normal1")->isChecked());
        // The mode has changed and the difficulty must keep its own mark.
        QVERIFY(Item(g.form.get(), "Leicht1")->isChecked());
    }
    {
        // The check item through the menu: off, then on again.
        ModalAnswerer none;
        ClickMenu(g.form.get(), {"Optionen1", "Soundeffekte1"});
        QTRY_VERIFY(!Item(g.form.get(), "Soundeffekte1")->isChecked());
        ClickMenu(g.form.get(), {"Optionen1", "Soundeffekte1"});
        QTRY_VERIFY(Item(g.form.get(), "Soundeffekte1")->isChecked());
        QCOMPARE(none.seen().size(), 0);
    }
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    // Both ways out of the program are paired with the same four answers. They must ask the same
    // question and obey it equally, which makes eight rows.
    for (const char* how : {"Beenden", "close box"}) {
        QTest::addRow("%s, Ja", how) << how << "yes" << true;
        QTest::addRow("%s, Nein", how) << how << "no" << false;
        QTest::addRow("%s, Escape", how) << how << "escape" << false;
        QTest::addRow("%s, box closed", how) << how << "close" << false;
    }
}

void TestMainWindow::closing()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    // A piece is picked up so that the comparison of states afterwards also covers a pending
    // selection.
    g.click(1, 1);
    const rondelix::GameState before = g.form->state();
    const QByteArray file = ReadFile(g.folder.file("Highscore.rdx"));
    // The spy must exist before the window is asked to close, as it records only signals sent
    // after its creation.
    QSignalSpy confirmed(g.form.get(), &TForm1::closingConfirmed);

    ModalAnswerer m;
    if (answer == "yes")
        m.yes();
    else if (answer == "no")
        m.no();
    else if (answer == "escape")
        m.escape();
    else
        m.closeBox();
    if (how == "Beenden")
        Item(g.form.get(), "Beenden1")->trigger();
    else
        g.form->close();
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Bestätigung"));
    QCOMPARE(m.seen()[0].text, QStringLiteral("Programm beenden?"));
    QCOMPARE(g.form->isVisible(), !closes);
    // The signal is expected once when the player agrees and not at all otherwise, so a listener
    // may take it as the final decision.
    QCOMPARE(confirmed.size(), closes ? 1 : 0);
    QVERIFY(g.form->state() == before);
    QCOMPARE(ReadFile(g.folder.file("Highscore.rdx")), file);  // nothing is saved
}

void TestMainWindow::greetingOnlyAtFirstActivation()
{
    Game g;
    g.start();  // the greeting, answered
    QVERIFY(!g.form->state().showinfo);
    ModalAnswerer m;
    // One answer is queued, for the highscore window. A second greeting would find none and be
    // counted as unexpected at the end.
    m.click("SpeedButton1");
    Item(g.form.get(), "Highscoreanzeigen1")->trigger();
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].className, QStringLiteral("rondelix::TForm5"));
    // Activated again after the modal window: no second greeting.
    g.form->activateWindow();
    QApplication::setActiveWindow(g.form.get());
    QVERIFY(QTest::qWaitForWindowActive(g.form.get()));
    // A greeting would be queued by the activation: run what is queued.
    QCoreApplication::sendPostedEvents();
    // Without running the queue the check below could pass simply because a greeting was still
    // waiting in it.
    QCoreApplication::processEvents();
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.unexpected(), 0);
}

void TestMainWindow::programInfoAndHelpKeys()
{
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    g.click(1, 1);
    const rondelix::GameState before = g.form->state();
    // A QPointer becomes null when its widget is destroyed, which is how the test can ask about
    // the window after it has gone.
    QPointer<QWidget> first;
    ModalAnswerer m;
    m.then([&](QWidget* w) {
        first = w;
        QCOMPARE(w->windowTitle(), QStringLiteral("Programminfo"));
        QTest::mouseClick(FindButton(w, "SpeedButton1"), Qt::LeftButton);
    });
    // The second answer is for the same window opened through the menu item further down; both are
    // queued here and used one after the other.
    m.click("SpeedButton1");
    // The keys act wherever the main window has the focus.
    QVERIFY(QTest::qWaitForWindowActive(g.form.get()));
    QTest::keyClick(g.form.get(), Qt::Key_F2);
    QTRY_COMPARE(m.seen().size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The destruction may need the event loop to run once more after the window has closed, so it
    // is waited for.
    QTRY_VERIFY(first.isNull());  // destroyed after it closed
    Item(g.form.get(), "Programminfo1")->trigger();
    QCOMPARE(m.seen().size(), 2);
    QCOMPARE(m.seen()[1].className, QStringLiteral("rondelix::TForm2"));

    // F1: the help viewer, on its contents.
    QVERIFY(QTest::qWaitForWindowActive(g.form.get()));
    QTest::keyClick(g.form.get(), Qt::Key_F1);
    QPointer<QWidget> help;
    // The assignment inside the condition is repeated with each try, so the viewer's window may
    // come into being while the test waits. The viewer is not modal: it needs no answer and is
    // missing from the count of boxes below.
    QTRY_VERIFY((help = g.form->helpViewer()->window()) && help->isVisible());
    QCOMPARE(help->windowTitle(), rondelix::HelpViewer::Title());
    QVERIFY(g.form->state() == before);

    // The help viewer closes with the program.
    m.yes();
    g.form->close();
    QCOMPARE(m.seen().size(), 3);
    QCOMPARE(m.seen()[2].text, QStringLiteral("Programm beenden?"));
    // Either outcome is accepted, as the viewer may be destroyed with the main window's closing or
    // merely hidden.
    QTRY_VERIFY(help.isNull() || !help->isVisible());
    QCOMPARE(m.unexpected(), 0);
}

void TestMainWindow::highscoreWindowRows()
{
    Game g;
    {
        // The file is written before start(), so that the window finds it in place and does not
        // create its default one.
        QFile f(g.folder.file("Highscore.rdx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The records cover the edges of what can be stored: an umlaut as one byte of code page
        // 1252, an empty name, a name of the full 255 characters and negative points. The escape
        // \xF6 ends before the "r", which is no hexadecimal digit.
        f.write(Record("Anna", 12000) + Record("B\xF6rge", 8000) + Record("", 4500) +
                Record(QByteArray(255, 'W'), 10) + Record("Eve", -3));
    }
    g.start();
    QStringList rows;
    QList<QPointer<QWidget>> windows;
    ModalAnswerer m;
    auto read = [&](QWidget* w) {
        windows << w;
        for (int r = 1; r <= 5; ++r) {
            rows << QStringLiteral("%1|%2|%3")
                        .arg(w->findChild<QLabel*>(QStringLiteral("Label%1").arg(r))->text(),
                             w->findChild<QLabel*>(QStringLiteral("n%1").arg(r))->text(),
                             w->findChild<QLabel*>(QStringLiteral("p%1").arg(r))->text());
        }
        QTest::mouseClick(FindButton(w, "SpeedButton1"), Qt::LeftButton);
    };
    // The same function answers both openings and adds to the same list, so rows ends up with ten
    // entries and is compared with the expected five twice over. The second opening must show what
    // the first did.
    m.then(read).then(read);
    Item(g.form.get(), "Highscoreanzeigen1")->trigger();
    QVERIFY(windows.value(0).isNull());  // destroyed once closed
    Item(g.form.get(), "Highscoreanzeigen1")->trigger();
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.seen().size(), 2);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Highscore"));
    const QStringList expected{"1.|Anna|12000", "2.|Börge|8000", "3.||4500",
                               "4.|" + QString(255, 'W') + "|10", "5.|Eve|-3"};
    QCOMPARE(rows, expected + expected);
}

void TestMainWindow::handCursor()
{
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    // Qt offers no way to ask for the size of the cursor stack, so it is taken down and built up
    // again. The shapes are collected from the top, so they are put back in reverse: with a hand
    // over a wait cursor, the wait cursor goes first and the hand on top of it.
    auto depth = [] {
        // How many overrides are stacked: restore them all, counting.
        int n = 0;
        QList<Qt::CursorShape> shapes;
        while (QGuiApplication::overrideCursor()) {
            shapes << QGuiApplication::overrideCursor()->shape();
            QGuiApplication::restoreOverrideCursor();
            ++n;
        }
        for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
            QGuiApplication::setOverrideCursor(*it);
        return n;
    };
    QCOMPARE(depth(), 0);
    g.click(1, 1);
    QCOMPARE(depth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    g.click(1, 5);  // rejected: still picked up, still one hand
    QCOMPARE(depth(), 1);
    g.click(1, 1);  // put back
    QCOMPARE(depth(), 0);
    g.click(1, 1);
    // Together with the click before it and the one after it this is pick up, put back, pick up.
    // One hand must be left; a window that added one without removing it would leave two.
    g.click(1, 1);
    g.click(1, 1);
    QCOMPARE(depth(), 1);
    g.click(1, 2);  // moved
    QCOMPARE(depth(), 0);
    // A new game while a piece is picked up puts the arrow back.
    g.click(1, 3);
    QCOMPARE(depth(), 1);
    ModalAnswerer m;
    m.yes();
    g.random.deal(kIdentity, kShifted);
    Item(g.form.get(), "Neu1")->trigger();
    QCOMPARE(depth(), 0);
    // Asked twice for the hand, once for the arrow: the arrow is back, and
    // an override that is not the window's own is left alone.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The window has no hand set at this point, so asking for the arrow must take nothing off the
    // stack. A plain restoreOverrideCursor() would remove the wait cursor.
    g.form->SetCursor(rondelix::Cursor::crDefault);
    QCOMPARE(depth(), 1);
    g.form->SetCursor(rondelix::Cursor::crHandPoint);
    g.form->SetCursor(rondelix::Cursor::crHandPoint);
    // One wait cursor and one hand: the second request for the hand has added nothing, so a single
    // request for the arrow is enough to undo both.
    QCOMPARE(depth(), 2);
    g.form->SetCursor(rondelix::Cursor::crDefault);
    QCOMPARE(depth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    // A window closed while a piece is picked up leaves no hand behind.
    g.click(1, 1);
    QCOMPARE(depth(), 1);
    // Destroying the window takes the hand off the stack. The cursor belongs to the application,
    // so it would otherwise stay after the window is gone.
    g.form.reset();
    QCOMPARE(depth(), 0);
}

void TestMainWindow::soundSwitch()
{
    Game g;
    g.start();
    g.newGame(kIdentity, kShifted);
    QAction* sound = Item(g.form.get(), "Soundeffekte1");
    // Symbol 2 is not the target, so this is a click that must give the "Fehler" cue while the
    // sound is on.
    g.click(1, 2);
    QCOMPARE(g.cues, QStringList{"Fehler"});
    sound->trigger();
    QVERIFY(!sound->isChecked());
    QVERIFY(!g.form->IsMenuItemChecked(rondelix::MenuItem::Soundeffekte1));
    g.click(1, 2);
    g.click(1, 1);
    // A rejected click and a valid pick have been made with the sound off, and the list has not
    // grown. The valid pick did take effect, as the status shows.
    QCOMPARE(g.cues, QStringList{"Fehler"});
    QCOMPARE(g.text("lstat"), QStringLiteral("Gültige Auswahl"));  // everything else goes on
    sound->trigger();
    QVERIFY(sound->isChecked());
    // Puts the picked-up piece back, which gives the cue "Auswahl" as well; the cues swallowed
    // while the sound was off are not made up for.
    g.click(1, 1);
    QCOMPARE(g.cues, (QStringList{"Fehler", "Auswahl"}));
}

void TestMainWindow::accessibleNames()
{
    Game g;
    g.start();
    QCOMPARE(Accessible(g.image("f13")), QStringLiteral("Innerer Ring, Position 3: leer"));
    QCOMPARE(Accessible(g.image("f28")), QStringLiteral("Äußerer Ring, Position 8: leer"));
    QCOMPARE(Accessible(Label(g.form.get(), "lzuege")), QStringLiteral("Züge: 50"));
    QCOMPARE(Accessible(Label(g.form.get(), "lpunkte")), QStringLiteral("Punkte: 0"));
    QCOMPARE(Accessible(Label(g.form.get(), "lleben")), QStringLiteral("Leben: 5"));
    g.newGame(kIdentity, kShifted);
    // Indexed by symbol number less one: names[0] belongs to symbol 1.
    const char* names[] = {"Strahlenkranz", "Windrad", "Vierpass", "Stern",
                           "Rosette",       "Blüte",   "Kreuz",    "Apfel"};
    // Symbol 1 is the target: its two fields say so.
    const auto target = [](bool is) { return is ? QStringLiteral(", Ziel") : QString(); };
    for (int p = 1; p <= 8; ++p) {
        QCOMPARE(Accessible(g.image(FieldName(1, p))),
                 QStringLiteral("Innerer Ring, Position %1: %2")
                     .arg(p)
                     .arg(QString::fromUtf8(names[p - 1]) + target(p == 1)));
        QCOMPARE(Accessible(g.image(FieldName(2, p))),
                 QStringLiteral("Äußerer Ring, Position %1: %2")
                     .arg(p)
                     .arg(QString::fromUtf8(names[p % 8]) + target(p == 8)));
    }
    QCOMPARE(Accessible(g.image("istage")), QStringLiteral("Zielsymbol: Strahlenkranz"));
    g.click(1, 1);
    g.click(1, 2);
    // The move has left the inner ring at 2, 1, 3 to 8. Symbol 2 faces its twin at position 1 and
    // is called a match, symbol 1 has lost its note as the target, and 3 has gained it.
    QCOMPARE(Accessible(g.image("f11")), QStringLiteral("Innerer Ring, Position 1: Windrad, passt"));
    QCOMPARE(Accessible(g.image("f12")), QStringLiteral("Innerer Ring, Position 2: Strahlenkranz"));
    QCOMPARE(Accessible(g.image("f13")), QStringLiteral("Innerer Ring, Position 3: Vierpass, Ziel"));
    QCOMPARE(Accessible(g.image("s2")), QStringLiteral("Windrad: passt"));
    QCOMPARE(Accessible(g.image("s3")), QStringLiteral("Vierpass"));
    QCOMPARE(Accessible(g.image("istage")), QStringLiteral("Zielsymbol: Vierpass"));
    QCOMPARE(Accessible(Label(g.form.get(), "lzuege")), QStringLiteral("Züge: 49"));
    QCOMPARE(Accessible(Label(g.form.get(), "lstat")), QStringLiteral("Gültiger Zug."));
    QAccessibleInterface* mark = QAccessible::queryAccessibleInterface(g.image("h2"));
    // A screen reader must be told of a mark only when the player can see it: h2 is shown after
    // this move and h3 is not.
    QVERIFY(!mark->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(g.image("h3"))->state().invisible);
    QVERIFY(mark->text(QAccessible::Name).contains(QStringLiteral("Windrad")));
}

void TestMainWindow::defaultFileFailureStillStarts()
{
    // The working folder vanishes before start-up: the default file cannot
    // be created. The error box says so, and a game can be played all the
    // same.
    WorkingFolder outer;
    QDir().mkdir("gone");
    QDir::setCurrent(outer.file("gone"));
    // POSIX systems allow the current directory to be removed. The process then stands in a folder
    // that no longer exists, and creating a file by a relative name fails.
    QVERIFY(QDir(outer.path()).rmdir("gone"));
    ScriptedRandom random;
    ModalAnswerer m;
    // Queued before the form is built, because the error box opens inside the constructor and
    // would otherwise wait for an answer.
    m.ok();
    TForm1 form(&random);
    QCOMPARE(m.seen().size(), 1);
    QCOMPARE(m.seen()[0].title, QStringLiteral("Tst_ui_mainwindow"));
    QCOMPARE(m.seen()[0].icon, QStringLiteral("Critical"));
    QCOMPARE(m.seen()[0].text, QStringLiteral("Ungültiger Dateiname."));
    QCOMPARE(Label(&form, "lzuege")->text(), QStringLiteral("50"));
    QCOMPARE(Label(&form, "lleben")->text(), QStringLiteral("5"));
    random.deal(kIdentity, kShifted);
    Item(&form, "Neu1")->trigger();
    QVERIFY(form.state().playing);
    QCOMPARE(Label(&form, "lzuege")->text(), QStringLiteral("50"));
    // Outer position 8 shows symbol 1, as dealt, so the game really runs on the scripted board.
    QCOMPARE(form.shownSymbol({2, 8}), 1);
    // Returns to a folder that exists before the fixtures are destroyed and the next test starts.
    QDir::setCurrent(outer.path());
}

void TestMainWindow::existingFileIsLeftAlone()
{
    Game g;
    // One whole record of 260 bytes followed by 12 bytes that are none. A start that repaired,
    // filled up or replaced the file would change these 272 bytes.
    const QByteArray odd = Record("X", 7) + QByteArray("not a record");
    {
        QFile f(g.folder.file("Highscore.rdx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(odd);
    }
    ModalAnswerer none;
    g.create();
    QCOMPARE(none.seen().size(), 0);
    QCOMPARE(ReadFile(g.folder.file("Highscore.rdx")), odd);
}

void TestMainWindow::gameEndUnderFileSizeLimit_data()
{
    QTest::addColumn<int>("limit");  // RLIMIT_FSIZE in bytes
    // The whole file needs 1300 bytes, so each of these limits is too small for it. 260, 520, 780
    // and 1040 stop exactly between two records, 400 and 1200 stop inside one, and 0 lets nothing
    // be written at all.
    for (const int limit : {0, 260, 400, 520, 780, 1040, 1200})
        QTest::addRow("%d bytes", limit) << limit;
}

// The result of a game cannot be written under a file-size limit: the
// player is told, the file stays as it was, and the next game starts.
void TestMainWindow::gameEndUnderFileSizeLimit()
{
    QFETCH(int, limit);
    Game g;
    g.start();
    const QByteArray before = ReadFile(g.folder.file("Highscore.rdx"));
    ModalAnswerer m;
    // In the order of the boxes: the name, the consent to it, and then the error message about the
    // failed writing.
    m.type(QStringLiteral("Anna")).yes().ok();
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Only the soft limit is lowered. The hard limit keeps its value, because a process without
    // special rights could not raise it again.
    const rlimit lowered{rlim_t(limit), saved.rlim_max};
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &lowered) == 0);
    g.form->Checkscore(8120);  // the final points, as the engine hands them over
    // The limit applies to each file the process writes, the test's own log included, so it is
    // lifted straight after the call and before the results are checked.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &saved) == 0);
    QCOMPARE(m.unexpected(), 0);
    QCOMPARE(m.titles(), (QStringList{"Highscoreeintrag", "Bestätigung", "Tst_ui_mainwindow"}));
    QCOMPARE(m.seen()[2].icon, QStringLiteral("Critical"));
    QCOMPARE(m.seen()[2].text, QStringLiteral("Zu wenig Speicherplatz."));
    // Byte for byte the old table: a write that broke off must not leave a shortened or mixed file
    // behind.
    QCOMPARE(ReadFile(g.folder.file("Highscore.rdx")), before);
    // Hidden entries are listed too, so a temporary file left by the failed attempt would be
    // found.
    QCOMPARE(QDir(g.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Highscore.rdx")});
    g.newGame(kIdentity, kShifted);
    QVERIFY(g.form->state().playing);
    QCOMPARE(g.text("lzuege"), QStringLiteral("50"));
}

// Supplies main() with an application object and runs the class's test slots. The class is
// declared in a .cpp file, so the output of moc has to be included here, after the class.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
