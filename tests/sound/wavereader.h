// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tests' own reading of a cue file: every field of the RIFF layout as it
// stands in the bytes, independent of the player's reader.
#pragma once

#include "embeddedcues.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <vector>

namespace rdxtest::cue {

struct Chunk {
    QByteArray id;
    quint32 size = 0;
    qsizetype offset = 0;  // of the chunk's body in the file
};

struct WaveLayout {
    QByteArray bytes;
    QByteArray riffId, waveId;
    quint32 riffSize = 0;
    std::vector<Chunk> chunks;  // in file order
    QString error;              // set when the chunk walk ran off the file

    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(bytes.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(bytes.constData() + at); }
    const Chunk* find(const char* id) const
    {
        for (const Chunk& c : chunks)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    // The samples of the data chunk, as signed values in full-scale units.
    std::vector<double> samples() const
    {
        std::vector<double> s;
        if (const Chunk* d = find("data"))
            for (quint32 i = 0; i < d->size; ++i)
                s.push_back((quint8(bytes[d->offset + i]) - 128) / 128.0);
        return s;
    }
};

// The cue file of that name ("SIEG.wav") as the program carries it.
inline WaveLayout ReadWave(const QString& name)
{
    WaveLayout w;
    const QByteArrayView carried = rondelix::EmbeddedCue(QLatin1StringView(name.toLatin1()));
    if (carried.isEmpty()) {
        w.error = "the program carries no " + name;
        return w;
    }
    w.bytes = carried.toByteArray();
    if (w.bytes.size() < 12) {
        w.error = "shorter than a RIFF header";
        return w;
    }
    w.riffId = w.bytes.left(4);
    w.riffSize = w.u32(4);
    w.waveId = w.bytes.mid(8, 4);
    qsizetype pos = 12;
    while (pos < w.bytes.size()) {
        if (pos + 8 > w.bytes.size()) {
            w.error = QString("%1 stray bytes after the last chunk").arg(w.bytes.size() - pos);
            return w;
        }
        Chunk c;
        c.id = w.bytes.mid(pos, 4);
        c.size = w.u32(pos + 4);
        c.offset = pos + 8;
        if (c.offset + qsizetype(c.size) > w.bytes.size()) {
            w.error = "chunk " + QString::fromLatin1(c.id) + " runs past the end of the file";
            return w;
        }
        w.chunks.push_back(c);
        pos = c.offset + qsizetype(c.size) + qsizetype(c.size & 1);
        if (pos > w.bytes.size()) {
            w.error = "pad byte of chunk " + QString::fromLatin1(c.id) + " missing";
            return w;
        }
    }
    return w;
}

}  // namespace rdxtest::cue
