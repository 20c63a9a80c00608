// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window fonts: the face behind each name, the character heights, and
// widths that match those the windows were laid out for.
//
// Run twice: with the machine's fonts, and (RONDELIX_EXPECT_STAND_IN=1) with
// a fontconfig set of nothing but Liberation, for the stand-in.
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
const QString kBitmapFile = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");

bool StandIn() { return qEnvironmentVariableIntValue("RONDELIX_EXPECT_STAND_IN") == 1; }

// Advance widths of Arial Bold in thousandths of the em, as published in its
// metrics (and shared by every face that claims Arial's metrics).
double ArialBoldWidth(QChar c)
{
    switch (c.unicode()) {
    case 'R': return 722;
    case 'T':
    case 'o':
    case 'n':
    case 'd':
    case 'g':
    case 'u': return 611;
    case 'a':
    case 'e':
    case 'x':
    case '0':
    case '2':
    case '6': return 556;
    case 'l':
    case 'i':
    case ' ': return 278;
    case 'm': return 889;
    case '-': return 333;
    case 0x00A9: return 737;  // ©
    default: return -1;
    }
}

// The ink of the sample line: the sum of its pixels' coverage.
double Ink(const QFont& font, qreal dpr)
{
    const QFontMetrics metrics(font);
    QImage image(QSize(metrics.horizontalAdvance(kSample) + 20, metrics.height() + 10) * dpr,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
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
    void initTestCase();
    void msSansSerif_data();
    void msSansSerif();
    void arialMetrics_data();
    void arialMetrics();
    void captionWidths_data();
    void captionWidths();
    // Last: it registers the bitmap face, which then answers to its name.
    void widthsOfTheBitmapFace();
};

void TestFonts::initTestCase() { QCOMPARE(LoadFonts(), !StandIn()); }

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
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const QFont font = MsSansSerif(pixels, bold);
    const QFontInfo info(font);
    // Never whatever fontconfig offers first for an unknown name.
    QCOMPARE(info.family(),
             StandIn() ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans Condensed"));
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
    // One face for every height and weight of the windows.
    QCOMPARE(font.family(), MsSansSerif(11).family());
    // So does the bare name, for code that asks for it.
    QFont byName(QStringLiteral("MS Sans Serif"));
    byName.setPixelSize(pixels);
    QCOMPARE(QFontInfo(byName).family(), info.family());
    // The character height is the em, not the line: a capital stays within it.
    const QFontMetrics metrics(font);
    const int capital = metrics.tightBoundingRect(QStringLiteral("H")).height();
    QVERIFY2(capital <= pixels && capital >= pixels * 6 / 10, qPrintable(QString::number(capital)));
    // Bold is bold to the eye, at both scales: heavier strokes, not just
    // wider spacing.
    if (bold) {
        for (qreal dpr : {1.0, 2.0}) {
            const double ratio = Ink(font, dpr) / Ink(MsSansSerif(pixels, false), dpr);
            QVERIFY2(ratio > 1.25, qPrintable(QStringLiteral("%1 at %2").arg(ratio).arg(dpr)));
        }
    }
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
    QFont font = Arial(pixels, true);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    QVERIFY(QFontInfo(font).bold());
    // Unhinted, so that the advances are the design widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    double expected = 0;
    for (const QChar c : text) {
        const double w = ArialBoldWidth(c);
        QVERIFY2(w > 0, qPrintable(QString(c)));
        expected += w;
    }
    expected = expected * pixels / 1000.0;
    const double actual = QFontMetricsF(font).horizontalAdvance(text);
    QVERIFY2(qAbs(actual - expected) <= expected * 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(actual).arg(expected)));
}

void TestFonts::captionWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("width");
    // Bold captions that size themselves to their text, with the widths the
    // window definitions give them.
    QTest::newRow("Züge:") << QString::fromUtf8("Züge:") << 11 << 34;
    QTest::newRow("Punkte:") << QStringLiteral("Punkte:") << 11 << 45;
    QTest::newRow("Leben:") << QStringLiteral("Leben:") << 11 << 40;
    QTest::newRow("1.") << QStringLiteral("1.") << 13 << 13;
    QTest::newRow("4.") << QStringLiteral("4.") << 13 << 13;
}

void TestFonts::captionWidths()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(int, width);
    const int actual = QFontMetrics(MsSansSerif(pixels, true)).horizontalAdvance(text);
    // Within two pixels with the preferred face; the stand-in, an Arial,
    // runs narrower by up to a tenth.
    const int tolerance = StandIn() ? qMax(2, width / 9) : 2;
    QVERIFY2(qAbs(actual - width) <= tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(actual).arg(width)));
}

// The regular widths against the one bitmap "MS Sans Serif" there is (its
// only strike: character height 11, regular).
void TestFonts::widthsOfTheBitmapFace()
{
    if (!QFileInfo::exists(kBitmapFile))
        QSKIP("fonts-wine is not installed");
    const double regular = QFontMetricsF(MsSansSerif(11)).horizontalAdvance(kSample);
    QVERIFY(QFontDatabase::addApplicationFont(kBitmapFile) >= 0);
    QFont bitmap(QStringLiteral("MS Sans Serif"));
    bitmap.setPixelSize(13);  // the strike's em is its line of 13; 11 of it are character
    const QFontMetricsF bitmapMetrics(bitmap);
    QCOMPARE(QFontInfo(bitmap).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(bitmapMetrics.ascent(), 11.0);
    const double original = bitmapMetrics.horizontalAdvance(kSample);
    QVERIFY2(qAbs(regular - original) <= original * 0.05,
             qPrintable(QStringLiteral("%1 against %2").arg(regular).arg(original)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
