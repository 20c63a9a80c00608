// The window fonts: the face behind each name, the character heights, and
// metrics that match the faces the windows were laid out for.
#include "fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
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
    void widthsOfTheBitmapFace();
};

void TestFonts::standInWithoutTheFiles()
{
    QVERIFY(!LoadFonts(QStringLiteral("/nonexistent")));
    const QFontInfo info(MsSansSerif(13, true));
    // A sans face of Arial's metrics, not whatever fontconfig offers first
    // for an unknown name.
    const QStringList acceptable{"Liberation Sans", "Arimo"};
    QVERIFY2(acceptable.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 13);
    QVERIFY(info.bold());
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
    const QFont font = MsSansSerif(pixels, bold);
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("Tahoma"));
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
    // The bold texts use the real bold face, not an emboldened regular one.
    QCOMPARE(info.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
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

// The widths of the one bitmap "MS Sans Serif" there is (character height
// 11, regular) against the face that serves the name. GDI makes the bold of
// a bitmap face by drawing it twice, one pixel apart, each character one
// pixel wider.
void TestFonts::widthsOfTheBitmapFace()
{
    const QString bitmapFile = QString::fromLatin1(kWineFontDir) + "/ms_sans_serif.ttf";
    if (!QFileInfo::exists(bitmapFile) || !LoadFonts())
        QSKIP("fonts-wine is not installed");
    const double regular = QFontMetricsF(MsSansSerif(11)).horizontalAdvance(kSample);
    const double bold = QFontMetricsF(MsSansSerif(11, true)).horizontalAdvance(kSample);

    QVERIFY(QFontDatabase::addApplicationFont(bitmapFile) >= 0);
    QFont bitmap(QStringLiteral("MS Sans Serif"));
    bitmap.setPixelSize(13);  // the strike's em is its line of 13; 11 of it are character
    const QFontMetricsF bitmapMetrics(bitmap);
    QCOMPARE(QFontInfo(bitmap).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(bitmapMetrics.ascent(), 11.0);
    const double original = bitmapMetrics.horizontalAdvance(kSample);
    const double originalBold = original + kSample.size();

    QVERIFY2(qAbs(regular - original) <= original * 0.03,
             qPrintable(QStringLiteral("%1 against %2").arg(regular).arg(original)));
    QVERIFY2(qAbs(bold - originalBold) <= originalBold * 0.03,
             qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(originalBold)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
