// The window fonts: the face behind each name, the character heights, and
// metrics that match the faces the windows were laid out for.
#include "fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace rondelix;

namespace {

const QString kSample = QString::fromUtf8("Programminfo Highscore Züge: Punkte: Leben: 12345 OK");

// Advance widths of Arial Bold in thousandths of the em, as published in its
// metrics (and shared by every face that claims Arial's metrics).
double ArialBoldWidth(QChar c)
{
    switch (c.unicode()) {
    case 'R': return 722;
    case 'o': case 'n': case 'd': case 'g': case 'u': return 611;
    case 'e': case 'x': case '2': case '0': case '6': return 556;
    case 'l': case 'i': case ' ': return 278;
    case 0x00A9: return 737;  // ©
    case 'T': return 611;
    case 'm': return 889;
    case 'a': return 556;
    default: return -1;
    }
}

// The ink of a sample line: the sum of its pixels' coverage.
double Ink(const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(kSample) + 20, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(5, 5 + metrics.ascent(), kSample);
    painter.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) / 255.0;
    return ink;
}

}  // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    // In this order: the stand-in first, while nothing is loaded; the bitmap
    // face last, as it takes the name "MS Sans Serif" once registered.
    void standInWithoutTheFiles();
    void msSansSerif_data();
    void msSansSerif();
    void arialMetrics_data();
    void arialMetrics();
    void captionWidths_data();
    void captionWidths();
    void widthsOfTheBitmapFace();
};

void TestFonts::standInWithoutTheFiles()
{
    QVERIFY(!LoadFonts(QStringLiteral("/nonexistent")));
    const QFontInfo info(MsSansSerif(13));
    // A sans face of Arial's metrics, not whatever fontconfig offers first
    // for an unknown name.
    const QStringList acceptable{"Liberation Sans", "Arimo"};
    QVERIFY2(acceptable.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 13);
    QVERIFY(!info.bold());
    // So does the name itself, for code that asks for it.
    QVERIFY(acceptable.contains(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family()));
}

void TestFonts::msSansSerif_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("default 11") << 11 << false;
    QTest::newRow("caption 11 bold") << 11 << true;
    QTest::newRow("name 13 bold") << 13 << true;
    QTest::newRow("status 16 bold") << 16 << true;
    QTest::newRow("counter 19 bold") << 19 << true;
    QTest::newRow("button 24 bold") << 24 << true;
}

void TestFonts::msSansSerif()
{
    if (!QFileInfo::exists(QString::fromLatin1(kWineFontDir) + "/tahoma.ttf"))
        QSKIP("fonts-wine is not installed");
    QVERIFY(LoadFonts());
    QVERIFY(LoadFonts());  // a second call changes nothing
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    if (bold && !QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed")))
        QSKIP("fonts-dejavu-extra is not installed");
    const QFont font = MsSansSerif(pixels, bold);
    const QFontInfo info(font);
    QCOMPARE(info.family(), bold ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("Tahoma"));
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
    // Bold is bold to the eye: heavier strokes, not just wider spacing.
    if (bold) {
        const double ratio = Ink(font) / Ink(MsSansSerif(pixels, false));
        QVERIFY2(ratio > 1.3, qPrintable(QString::number(ratio)));
    }
    // The character height is the em, not the line: a capital stays within it.
    const QFontMetrics metrics(font);
    const int capital = metrics.tightBoundingRect(QStringLiteral("H")).height();
    QVERIFY2(capital <= pixels && capital >= pixels * 6 / 10, qPrintable(QString::number(capital)));
}

void TestFonts::arialMetrics_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("text");
    QTest::newRow("13, the label's height") << 13 << QString::fromUtf8("© 2026 Rondelix-Team");
    QTest::newRow("40, large") << 40 << QStringLiteral("Rondelix");
}

void TestFonts::arialMetrics()
{
    QFETCH(int, pixels);
    QFETCH(QString, text);
    LoadFonts();
    QFont font = Arial(pixels, true);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    QVERIFY(QFontInfo(font).bold());
    // Unhinted, so that the advances are the design widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    double expected = 0;
    for (const QChar c : text) {
        if (c == '-') {
            expected += 333;
            continue;
        }
        const double w = ArialBoldWidth(c);
        QVERIFY2(w > 0, qPrintable(QString(c)));
        expected += w;
    }
    expected = expected * pixels / 1000.0;
    const double actual = metrics.horizontalAdvance(text);
    QVERIFY2(qAbs(actual - expected) <= expected * 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(actual).arg(expected)));
}

void TestFonts::captionWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("width");
    // Bold captions that size themselves to their text, with the widths the
    // window definitions give them; within two pixels is close enough.
    QTest::newRow("Züge:") << QString::fromUtf8("Züge:") << 11 << 34;
    QTest::newRow("Punkte:") << QStringLiteral("Punkte:") << 11 << 45;
    QTest::newRow("Leben:") << QStringLiteral("Leben:") << 11 << 40;
    QTest::newRow("1.") << QStringLiteral("1.") << 13 << 13;
    QTest::newRow("4.") << QStringLiteral("4.") << 13 << 13;
}

void TestFonts::captionWidths()
{
    LoadFonts();
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed")))
        QSKIP("fonts-dejavu-extra is not installed");
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(int, width);
    const int actual = QFontMetrics(MsSansSerif(pixels, true)).horizontalAdvance(text);
    QVERIFY2(qAbs(actual - width) <= 2, qPrintable(QStringLiteral("%1 against %2").arg(actual).arg(width)));
}

// The regular widths against the one bitmap "MS Sans Serif" there is (its
// only strike: character height 11, regular).
void TestFonts::widthsOfTheBitmapFace()
{
    const QString bitmapFile = QString::fromLatin1(kWineFontDir) + "/ms_sans_serif.ttf";
    if (!QFileInfo::exists(bitmapFile) || !LoadFonts())
        QSKIP("fonts-wine is not installed");
    const double regular = QFontMetricsF(MsSansSerif(11)).horizontalAdvance(kSample);

    QVERIFY(QFontDatabase::addApplicationFont(bitmapFile) >= 0);
    QFont bitmap(QStringLiteral("MS Sans Serif"));
    bitmap.setPixelSize(13);  // the strike's em is its line of 13; 11 of it are character
    const QFontMetricsF bitmapMetrics(bitmap);
    QCOMPARE(QFontInfo(bitmap).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(bitmapMetrics.ascent(), 11.0);
    const double original = bitmapMetrics.horizontalAdvance(kSample);
    QVERIFY2(qAbs(regular - original) <= original * 0.03,
             qPrintable(QStringLiteral("%1 against %2").arg(regular).arg(original)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
