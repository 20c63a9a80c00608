// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows-1252 codec and the code-point helpers of the name entry.
#include "cp1252.h"

#include <QTest>

using namespace rondelix;

namespace {
QByteArray B(const std::string& s) { return QByteArray::fromStdString(s); }
}  // namespace

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    // Every byte of the upper control range, which is where the code page
    // differs from Latin-1, plus the edges of the ranges around it. The
    // expected characters are written as UTF-8 literals, not as numbers.
    void decode_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        const char* upper[32] = {"€",      "\u0081", "‚", "ƒ", "„", "…",      "†", "‡",
                                 "ˆ",      "‰",      "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
                                 "\u0090", "‘",      "’", "“", "”", "•",      "–", "—",
                                 "˜",      "™",      "š", "›", "œ", "\u009D", "ž", "Ÿ"};
        for (int k = 0; k < 32; ++k) {
            QTest::addRow("0x%02X", 0x80 + k) << 0x80 + k << QString::fromUtf8(upper[k]);
        }
        QTest::newRow("NUL") << 0x00 << QString(QChar(0));
        QTest::newRow("A") << 0x41 << QStringLiteral("A");
        QTest::newRow("DEL") << 0x7F << QString(QChar(0x7F));
        QTest::newRow("no-break space") << 0xA0 << QString(QChar(0xA0));
        QTest::newRow("a umlaut") << 0xE4 << QStringLiteral("ä");
        QTest::newRow("sharp s") << 0xDF << QStringLiteral("ß");
        QTest::newRow("y diaeresis") << 0xFF << QStringLiteral("ÿ");
    }
    void decode()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        const std::string in(1, static_cast<char>(byte));
        QCOMPARE(QString::fromUtf8(B(Cp1252ToUtf8(in))), text);
        QCOMPARE(Cp1252ToCodePoint(static_cast<unsigned char>(byte)),
                 static_cast<char32_t>(text.toUcs4().at(0)));
    }

    // All 256 bytes decode to one well-formed character each and come back
    // as the same byte, so a stored name survives display and re-entry.
    void everyByteRoundTrips()
    {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        const std::string utf8 = Cp1252ToUtf8(all);
        QCOMPARE(Utf8CodePointCount(utf8), std::size_t{256});
        const QString viaQt = QString::fromUtf8(B(utf8));
        QCOMPARE(viaQt.toUtf8(), B(utf8));  // Qt finds nothing ill-formed in it
        QCOMPARE(viaQt.toUcs4().size(), 256);
        QCOMPARE(B(Utf8ToCp1252(utf8)), B(all));
    }

    void encode_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("cp1252");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ascii") << QByteArray("Anna 42") << QByteArray("Anna 42");
        QTest::newRow("umlauts") << QString("Jörg Müßig").toUtf8() << QByteArray("J\xF6rg M\xFC\xDFig");
        QTest::newRow("euro and quotes") << QString("€„‚“”").toUtf8() << QByteArray("\x80\x84\x82\x93\x94");
        QTest::newRow("upper range letters")
            << QString("ŠšŽžŒœŸƒ").toUtf8() << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
        QTest::newRow("dashes, bullet, trade mark")
            << QString("–—•™…").toUtf8() << QByteArray("\x96\x97\x95\x99\x85");
        QTest::newRow("unassigned bytes' controls")
            << QString("\u0081\u008D\u008F\u0090\u009D").toUtf8() << QByteArray("\x81\x8D\x8F\x90\x9D");
        QTest::newRow("other C1 controls") << QString("\u0080\u0085\u009F").toUtf8() << QByteArray("???");
        QTest::newRow("Greek and CJK") << QString("Ωμ日本").toUtf8() << QByteArray("????");
        QTest::newRow("outside the BMP, one ? each") << QString("a😀b𝄞").toUtf8() << QByteArray("a?b?");
        QTest::newRow("combining mark stays a character") << QString("e\u0301").toUtf8() << QByteArray("e?");
        QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
        // Ill-formed input: one '?' per maximal ill-formed subsequence.
        QTest::newRow("stray continuation") << QByteArray("a\x80z") << QByteArray("a?z");
        QTest::newRow("truncated euro") << QByteArray("\xE2\x82") << QByteArray("?");
        QTest::newRow("truncated then ascii") << QByteArray("\xE2\x82x") << QByteArray("?x");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("??");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QByteArray("???");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????");
        QTest::newRow("F5 lead") << QByteArray("\xF5\x80") << QByteArray("??");
        QTest::newRow("truncated four bytes") << QByteArray("\xF0\x9F\x98") << QByteArray("?");
        QTest::newRow("FF byte") << QByteArray("\xFF") << QByteArray("?");
    }
    void encode()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, cp1252);
        QCOMPARE(B(Utf8ToCp1252(utf8.toStdString())), cp1252);
        // One byte per character, also where the text is ill-formed.
        QCOMPARE(Utf8CodePointCount(utf8.toStdString()), static_cast<std::size_t>(cp1252.size()));
    }

    void prefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("ascii cut") << QStringLiteral("abcdef") << 3;
        QTest::newRow("umlauts cut") << QStringLiteral("äöüß") << 2;
        QTest::newRow("emoji not split") << QStringLiteral("a😀😀b") << 2;
        QTest::newRow("zero") << QStringLiteral("abc") << 0;
        QTest::newRow("longer than text") << QStringLiteral("ab€") << 10;
        QTest::newRow("exact length") << QStringLiteral("ab€") << 3;
        QTest::newRow("empty") << QString() << 5;
    }
    void prefix()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const std::string utf8 = text.toStdString();
        const QList<uint> ucs4 = text.toUcs4();
        const QList<uint> head = ucs4.mid(0, count);
        const QString expected =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(head.constData()), head.size());
        QCOMPARE(QString::fromStdString(std::string(Utf8Prefix(utf8, static_cast<std::size_t>(count)))),
                 expected);
        QCOMPARE(Utf8CodePointCount(utf8), static_cast<std::size_t>(ucs4.size()));
    }

    // Ill-formed sequences are one character each for the prefix, too: a
    // cut never leaves a lead byte without what followed it.
    void prefixOfIllFormed()
    {
        const std::string text = "\xE2\x82x\xC3";  // truncated euro, 'x', lone lead
        QCOMPARE(Utf8Prefix(text, 1), std::string_view("\xE2\x82"));
        QCOMPARE(Utf8Prefix(text, 2), std::string_view("\xE2\x82x"));
        QCOMPARE(Utf8CodePointCount(text), std::size_t{3});
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
