// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The highscore window: its controls as laid out, the rows it fills from
// the file, the error box of a failed read, and that only OK closes it.
#include "fixed_dialog_checks.h"
#include "flatbutton.h"
#include "fonts.h"
#include "highscorewindow.h"
#include "image.h"
#include "records.h"
#include "scripted_dialogs.h"
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace rondelix;
using rdxtest::TextColour;

namespace {

// One record of the file.
struct Record {
    QByteArray name;  // Windows-1252 bytes
    // Signed 32-bit: rows() runs it from 2147483647 down to -2147483648.
    qint32 score = 0;
};

// Joins the records end to end, with no header, count or separator between them. The failed-read
// cases build on the resulting size: five records make 1300 bytes, 260 each, whatever the length
// of the names.
QByteArray FileBytes(const std::vector<Record>& records)
{
    QByteArray bytes;
    for (const Record& r : records)
        bytes += rdxtest::Record(r.name, r.score);
    return bytes;
}

// These values equal the window's design texts, so the labels alone cannot tell a good read of
// this file from a failed one; rows() therefore also checks that no error was reported.
std::vector<Record> DefaultFile() { return std::vector<Record>(5, Record{"leer", 0}); }

// The dialogs of the highscore operations, as the window may use them: only
// the error box. They note whether the window was already on screen.
struct FakeDialogs : rdxtest::ScriptedDialogs {
    FakeDialogs()
    {
        // The hook captures this object's address, so a FakeDialogs must stay where it was made: a
        // copy's hook would still set the flag of the original.
        onError = [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TForm5*>(w) && w->isVisible())
                    windowShownAtError = true;
        };
    }
    // Once set it stays set, so it covers every error of the object's lifetime.
    bool windowShownAtError = false;
};

// A private working folder for one case; the file name is resolved
// against it, as the program does.
struct TempCwd : rdxtest::WorkingFolder {
    // A failed QVERIFY here records the failure but returns from this constructor only; the test
    // function that declares the object carries on.
    TempCwd() { QVERIFY(ok()); }
    void Write(const QByteArray& bytes) const
    {
        // The file object closes when Write returns, so the bytes are on disk before a window made
        // afterwards reads them.
        QFile f(file(QString::fromLatin1(kHighscoreFileName)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
};

// Searches all descendants of the form, not just its direct children. An unknown name gives null,
// and the warning puts that name in the log.
QLabel* Label(QWidget& form, const QString& name)
{
    auto* label = form.findChild<QLabel*>(name);
    if (!label)
        qWarning("no label %s", qPrintable(name));
    return label;
}

const QString kLongName = QString(255, QChar('W'));

}  // namespace

// Test columns of these types need them known to Qt's meta-type system. The macros must stand at
// global scope, outside the unnamed namespace, and ahead of the first addColumn or QFETCH that
// uses them.
Q_DECLARE_METATYPE(std::vector<Record>)
Q_DECLARE_METATYPE(std::optional<HighscoreTable>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestHighscoreWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first case, so the fonts are there before any label or
    // button font is compared.
    void initTestCase() { LoadFonts(); }
    void frame();
    void layout_data();
    void layout();
    void drawingOrder();
    void rows_data();
    void rows();
    void failedRead_data();
    void failedRead();
    void longNameIsCutOff();
    void picture();
    void onlyOkCloses();
};

void TestHighscoreWindow::frame()
{
    // The folder has to come first and be filled before the form is made, since the form reads the
    // file in its constructor. Table and dialogs are declared before the form, so they also
    // outlive it: locals are destroyed in reverse order.
    TempCwd cwd;
    cwd.Write(FileBytes(DefaultFile()));
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    rdxtest::CheckFrame(form, QStringLiteral("Highscore"), QSize(450, 337));
    QCOMPARE(form.objectName(), QStringLiteral("Form5"));
}

void TestHighscoreWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");    // an invalid size: sized to the text, 16 high
    QTest::addColumn<QString>("text");  // before any read: the design texts
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("alignment");

    // The row tops are listed because their spacing is uneven: 27, 26, 27 and 26 pixels.
    const int rows[] = {206, 233, 259, 286, 312};
    for (int i = 0; i < 5; ++i) {
        const QString rank = QString::number(i + 1);
        QTest::addRow("Label%d", i + 1)
            << "Label" + rank << QPoint(120, rows[i]) << QSize() << rank + "." << 13 << int(Qt::AlignLeft);
        // The name box covers x 136 to 240 and the score box starts at 248. The seven free columns
        // between them are what longNameIsCutOff() checks for stray pixels.
        QTest::addRow("n%d", i + 1) << "n" + rank << QPoint(136, rows[i]) << QSize(105, 16) << "leer" << 13
                                    << int(Qt::AlignLeft);
        QTest::addRow("p%d", i + 1) << "p" + rank << QPoint(248, rows[i]) << QSize(80, 16) << "0" << 11
                                    << int(Qt::AlignRight);
    }
}

void TestHighscoreWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, pixels);
    QFETCH(int, alignment);
    TempCwd cwd;  // no file: the read fails and the design texts stay
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    QLabel* label = Label(form, name);
    QVERIFY(label);
    // pos() is relative to the parent, so the expected positions are window coordinates only if
    // the form itself is the parent.
    QCOMPARE(label->parentWidget(), &form);
    QTEST(label->pos(), "pos");
    QTEST(label->text(), "text");
    if (size.isValid())
        QCOMPARE(label->size(), size);
    else
        QCOMPARE(label->size(), QSize(QFontMetrics(label->font()).horizontalAdvance(label->text()), 16));
    QCOMPARE(label->font(), MsSansSerif(pixels, true));
    // font() gives back the font as requested, while QFontInfo describes the one actually matched,
    // so a substitute of another size is caught here.
    QCOMPARE(QFontInfo(label->font()).pixelSize(), pixels);
    QCOMPARE(TextColour(label), QColor(255, 255, 255));
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->wordWrap());
    // Plain text keeps a name with markup literal; the "<b>fett</b>" record in rows_data() depends
    // on it.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Only the horizontal part is compared; vertical alignment flags are masked out.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void TestHighscoreWindow::drawingOrder()
{
    TempCwd cwd;
    cwd.Write(FileBytes(DefaultFile()));
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    // children() lists siblings in stacking order, the last one drawn on top. Objects that are not
    // widgets are left out, as they take no part in drawing.
    QStringList order;
    for (QObject* child : form.children())
        if (child->isWidgetType())
            order << child->objectName();
    // Bottom first; p5 comes before the other name and score labels.
    QCOMPARE(order, (QStringList{"Image1", "SpeedButton1", "Label1", "Label2", "Label3", "Label4", "Label5",
                                 "p5", "n1", "n2", "n3", "n4", "n5", "p1", "p2", "p3", "p4"}));

    auto* image = form.findChild<TImage*>("Image1");
    QVERIFY(image);
    QCOMPARE(image->geometry(), QRect(0, 0, 450, 337));
    QVERIFY(image->AutoSize());
    QVERIFY(!image->Transparent());

    auto* button = form.findChild<FlatSpeedButton*>("SpeedButton1");
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(396, 300, 49, 33));
    QCOMPARE(button->text(), QStringLiteral("OK"));
    QCOMPARE(button->font(), MsSansSerif(24, true));
    QCOMPARE(button->textColor(), QColor(255, 255, 255));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestHighscoreWindow::rows_data()
{
    QTest::addColumn<std::vector<Record>>("file");
    QTest::addColumn<std::optional<HighscoreTable>>("before");  // the table as the program holds it
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("scores");

    // An empty optional stands for a default-made table; rows() puts one in with value_or.
    const std::optional<HighscoreTable> fresh;
    QTest::newRow("default file") << DefaultFile() << fresh << QStringList(5, "leer") << QStringList(5, "0");
    QTest::newRow("names and scores")
        << std::vector<Record>{{"Anna", 20450}, {"Bert", 9000}, {"Carla", 2000}, {"Dieter", 50}, {"", 0}}
        << fresh << QStringList{"Anna", "Bert", "Carla", "Dieter", ""}
        << QStringList{"20450", "9000", "2000", "50", "0"};
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two decodings apart. The literal after \xDF is split because a hex escape takes in every
    // hex digit that follows, and the "e" would become part of it.
    QTest::newRow("Windows-1252 names")
        << std::vector<Record>{{"M\xFCller", 3},
                               {"\xC4rger \x80", 2},
                               {"Stra\xDF"
                                "e",
                                1},
                               {"<b>fett</b>", 1},
                               {"Tom & Jerry", 0}}
        << fresh
        << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Ärger €"), QString::fromUtf8("Straße"),
                       "<b>fett</b>", "Tom & Jerry"}
        << QStringList{"3", "2", "1", "1", "0"};
    QTest::newRow("255 characters")
        << std::vector<Record>{{QByteArray(255, 'W'), 7}, {"x", 6}, {"y", 5}, {"z", 4}, {"q", 3}} << fresh
        << QStringList{kLongName, "x", "y", "z", "q"} << QStringList{"7", "6", "5", "4", "3"};
    // The smallest score is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    QTest::newRow("negative and extreme scores")
        << std::vector<Record>{{"max", 2147483647},
                               {"zehn", 10},
                               {"minus", -123},
                               {"tief", -1000000},
                               {"min", -2147483647 - 1}}
        << fresh << QStringList{"max", "zehn", "minus", "tief", "min"}
        << QStringList{"2147483647", "10", "-123", "-1000000", "-2147483648"};

    // Three records: the other two rows show what the table held before.
    const std::vector<Record> three{{"Eins", 300}, {"Zwei", 200}, {"Drei", 100}};
    // Ranks 4 and 5 show the empty name and 0 of the fresh table, not the design text "leer":
    // after a good read all five rows are filled from the table.
    QTest::newRow("three records, fresh table")
        << three << fresh << QStringList{"Eins", "Zwei", "Drei", "", ""}
        << QStringList{"300", "200", "100", "0", "0"};
    HighscoreTable earlier;
    // The table counts from rank 1. The scores come out as 9, 8, 7, 6, 5, so the two rows the file
    // does not reach keep "alt4" with 6 and "alt5" with 5.
    for (int rank = 1; rank <= 5; ++rank)
        earlier[rank] = THighscoreEntry{"alt" + std::to_string(rank), 10 - rank};
    QTest::newRow("three records, earlier table")
        << three << std::optional<HighscoreTable>(earlier)
        << QStringList{"Eins", "Zwei", "Drei", "alt4", "alt5"} << QStringList{"300", "200", "100", "6", "5"};
}

void TestHighscoreWindow::rows()
{
    QFETCH(std::vector<Record>, file);
    QFETCH(std::optional<HighscoreTable>, before);
    QFETCH(QStringList, names);
    QFETCH(QStringList, scores);
    TempCwd cwd;
    cwd.Write(FileBytes(file));
    HighscoreTable table = before.value_or(HighscoreTable());
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    QCOMPARE(dialogs.errors().size(), 0);
    QCOMPARE(dialogs.asked(), 0);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Label(form, QStringLiteral("n%1").arg(i + 1))->text(), names[i]);
        QCOMPARE(Label(form, QStringLiteral("p%1").arg(i + 1))->text(), scores[i]);
        QCOMPARE(Label(form, QStringLiteral("Label%1").arg(i + 1))->text(), QStringLiteral("%1.").arg(i + 1));
    }
    // The window reads into the program's table, and writes nothing.
    for (int i = 0; i < int(file.size()); ++i) {
        // The table holds the name as its raw Windows-1252 bytes; only the label text is decoded.
        // Index i of the file matches rank i + 1 of the table.
        QCOMPARE(QByteArray::fromStdString(table[i + 1].name), file[std::size_t(i)].name);
        QCOMPARE(table[i + 1].score, file[std::size_t(i)].score);
    }
    QFile written(QString::fromLatin1(kHighscoreFileName));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // With three records this also shows that the file is not filled up to five.
    QCOMPARE(written.readAll(), FileBytes(file));
}

void TestHighscoreWindow::failedRead_data()
{
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<QString>("message");

    const QByteArray good =
        FileBytes({{"Anna", 900}, {"Bert", 800}, {"Carla", 700}, {"Dieter", 600}, {"Eva", 500}});
    // No value means that no file is written at all, unlike the next case, where a file exists but
    // holds zero bytes. The two give different messages.
    QTest::newRow("missing") << std::optional<QByteArray>() << QString::fromUtf8("Datei nicht gefunden.");
    QTest::newRow("empty") << std::optional<QByteArray>(QByteArray())
                           << QString::fromUtf8("Versuch hinter dem Dateiende zu lesen.");
    // 1299 of 1300 bytes: four whole records and a fifth that lacks its last byte.
    QTest::newRow("one byte short") << std::optional<QByteArray>(good.left(1299))
                                    << QString::fromUtf8("Versuch hinter dem Dateiende zu lesen.");
    // 300 bytes are one whole record of 260 and 40 bytes of the next. A file that ends cleanly
    // after its third record is accepted, as rows() shows.
    QTest::newRow("partial second record") << std::optional<QByteArray>(good.left(300))
                                           << QString::fromUtf8("Versuch hinter dem Dateiende zu lesen.");
}

void TestHighscoreWindow::failedRead()
{
    QFETCH(std::optional<QByteArray>, file);
    TempCwd cwd;
    if (file)
        cwd.Write(*file);
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    // The error box came once, while the window was being made.
    QCOMPARE(dialogs.errors().size(), 1);
    QTEST(dialogs.errors().front(), "message");
    QVERIFY(!dialogs.windowShownAtError);
    // The rows keep their design texts, even where a record was read whole.
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(Label(form, QStringLiteral("n%1").arg(i))->text(), QStringLiteral("leer"));
        QCOMPARE(Label(form, QStringLiteral("p%1").arg(i))->text(), QStringLiteral("0"));
    }
    // And the window opens and closes as usual.
    rdxtest::CheckOnlyOkCloses(form);
    // Still one: showing and closing the window brings up no further error box.
    QCOMPARE(dialogs.errors().size(), 1);
    // A damaged file is left as it was.
    if (file) {
        QFile kept(QString::fromLatin1(kHighscoreFileName));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), *file);
    }
}

void TestHighscoreWindow::longNameIsCutOff()
{
    TempCwd cwd;
    cwd.Write(FileBytes({{QByteArray(255, 'W'), 7}, {"x", 6}, {"y", 5}, {"z", 4}, {"q", 3}}));
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    QLabel* n1 = Label(form, "n1");
    // The whole name, no dots in place of its end, one line of the fixed box.
    QCOMPARE(n1->text(), kLongName);
    QCOMPARE(n1->size(), QSize(105, 16));
    // Makes sure the name really is wider than its box; otherwise the pixel checks below would
    // prove nothing about clipping.
    QVERIFY(QFontMetrics(n1->font()).horizontalAdvance(n1->text()) > 105);

    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // White letters count as bright, so the picture behind them must stay at a grey value of 128
    // or less in the areas tested. Coordinates are used directly as image pixels, which fits a
    // device pixel ratio of 1.
    const auto bright = [&](int x, int y) { return qGray(shot.pixel(x, y)) > 128; };
    // The letters run up to the right edge of the label...
    bool nearEdge = false;
    // Looks at the last nine columns of the label, 232 to 240, over its 16 lines. One bright pixel
    // is enough, as the gaps between letters may fall anywhere.
    for (int y = 206; y < 222; ++y)
        for (int x = 232; x <= 240; ++x)
            nearEdge = nearEdge || bright(x, y);
    QVERIFY(nearEdge);
    // ...and stop there: nothing between it and the score, nothing below.
    for (int y = 206; y < 222; ++y)
        for (int x = 241; x < 248; ++x)
            QVERIFY2(!bright(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    for (int x = 136; x < 241; ++x)
        for (int y = 222; y < 233; ++y)
            QVERIFY2(!bright(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestHighscoreWindow::picture()
{
    QVERIFY2(QFile::exists(":/highscore.png"), "the highscore picture is not among the resources");
    TempCwd cwd;
    cwd.Write(FileBytes(DefaultFile()));
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    auto* image = form.findChild<TImage*>("Image1");
    const QImage expected(":/highscore.png");
    QCOMPARE(image->Picture().size(), QSize(450, 337));
    QCOMPARE(image->size(), QSize(450, 337));
    // Compared with what the resources hold, so the case passes with or without a double-size
    // picture as long as the control agrees.
    QCOMPARE(image->Picture().has2x(), QFile::exists(":/highscore@2x.png"));
    // Two of the points probed below are opposite corners of the button's area, just inside at
    // (397, 301) and on its last pixel at (444, 332); a frame or fill drawn there would change
    // them.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture shows as it is where no text lies on it, also through the
    // flat button beside its caption.
    for (const QPoint p : {QPoint(0, 0), QPoint(225, 100), QPoint(449, 0), QPoint(75, 300), QPoint(397, 301),
                           QPoint(444, 332)})
        QCOMPARE(shot.pixelColor(p), expected.pixelColor(p));
}

void TestHighscoreWindow::onlyOkCloses()
{
    TempCwd cwd;
    cwd.Write(FileBytes(DefaultFile()));
    HighscoreTable table;
    FakeDialogs dialogs;
    TForm5 form(table, dialogs);
    rdxtest::CheckOnlyOkCloses(form);
    // Closing with OK must not put a question to the user either.
    QCOMPARE(dialogs.asked(), 0);
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestHighscoreWindow)
#include "tst_highscorewindow.moc"
