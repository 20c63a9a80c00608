// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "png.h"

#include <QFile>

#include <array>
#include <cstdint>

namespace artgen {

namespace {

// The CRC-32 that PNG prescribes, taken a byte at a time through a table that is built on the
// first call. The cast to an unsigned byte matters where char is signed, as a negative value would
// spoil the upper bits.
uint32_t crc32(const QByteArray& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<uint8_t>(b)) & 0xffu] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// PNG numbers have their highest byte first: 258 is written as 0, 0, 1, 2.
void appendU32(QByteArray& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xffu));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    // The checksum covers the type and the data, while the length counts the data alone, hence the
    // joined copy.
    QByteArray typed(type, 4);
    typed.append(data);
    appendU32(out, static_cast<uint32_t>(data.size()));
    out.append(typed);
    appendU32(out, crc32(typed));
}

}  // namespace

// The chunk order is part of the format: IHDR comes first, PLTE and pHYs must stand before IDAT,
// and IEND closes the file.
QByteArray encodePng(const QImage& indexed)
{
    const auto w = static_cast<uint32_t>(indexed.width());
    const auto h = static_cast<uint32_t>(indexed.height());
    QByteArray out("\x89PNG\r\n\x1a\n", 8);

    QByteArray header;
    appendU32(header, w);
    appendU32(header, h);
    // The length is given because the literal contains zero bytes, at which a plain string append
    // would stop.
    header.append("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter choice, no interlace
    appendChunk(out, "IHDR", header);

    QByteArray palette;
    for (const QRgb c : indexed.colorTable()) {
        palette.append(static_cast<char>(qRed(c)));
        palette.append(static_cast<char>(qGreen(c)));
        palette.append(static_cast<char>(qBlue(c)));
    }
    appendChunk(out, "PLTE", palette);

    if (indexed.dotsPerMeterX() > 0 && indexed.dotsPerMeterY() > 0) {
        QByteArray density;
        appendU32(density, static_cast<uint32_t>(indexed.dotsPerMeterX()));
        appendU32(density, static_cast<uint32_t>(indexed.dotsPerMeterY()));
        density.append('\x01');  // per metre
        appendChunk(out, "pHYs", density);
    }

    QByteArray raw;
    raw.reserve(static_cast<qsizetype>((w + 1) * h));
    // QImage pads its rows to multiples of four bytes, so rows are copied singly and only width()
    // bytes of each: 5 of 8 for a picture 5 wide.
    for (int y = 0; y < indexed.height(); ++y) {
        raw.append('\0');  // filter type none
        raw.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
    }
    // qCompress prefixes the zlib stream with its own 4-byte length.
    appendChunk(out, "IDAT", qCompress(raw, 9).mid(4));
    appendChunk(out, "IEND", QByteArray());
    return out;
}

bool writePng(const QImage& indexed, const QString& path)
{
    if (indexed.format() != QImage::Format_Indexed8)
        return false;
    // An existing file is replaced. The flush is part of the result because a full disk may only
    // show when the buffered bytes are written out.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(encodePng(indexed)) >= 0 &&
           f.flush();
}

}  // namespace artgen
