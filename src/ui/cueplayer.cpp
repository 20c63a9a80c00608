// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cueplayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QList>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

namespace rondelix {

namespace {

const char* const kCueNames[] = {"AUSWAHL", "FEHLER", "SETZEN", "SIEG", "RUNDE", "SPIEL"};

// Qt's PulseAudio sink reports Idle once it has handed the last byte to the
// server, not once that byte has been heard, and stopping it then throws
// away what the server still holds. So every cue carries this much silence
// behind it: that is what gets thrown away, and the cue itself is heard to
// its last sample. It also covers the server's own latency.
constexpr qint64 kTrailingSilenceUs = 500'000;

// What the sink is asked to keep queued (the server may grant less). The
// sink is fed from this thread, so this is how long the window may be busy
// before a cue stutters; it costs no latency, as a new cue closes the old
// stream, queue and all. Less than the trailing silence, which covers it.
constexpr qint64 kSinkBufferUs = 250'000;

// How long past its end a cue may take before the player gives up on it
// (a stalled server must not keep a stream open for ever).
constexpr int kOverrunMs = 5000;

struct Cue {
    QString name;
    QAudioFormat format;
    QByteArray data; // the samples, then the trailing silence
    qint64 durationMs = 0;
};

quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

// Reads the one format the cues are made in (tools/soundgen): a RIFF WAVE
// of 8-bit unsigned mono PCM. Chunks are walked by their sizes (fact, list
// and anything else is skipped); sizes running past the end of the file are
// refused rather than trusted.
bool parseWave(const QByteArray& file, QAudioFormat* format, QByteArray* samples)
{
    const qsizetype size = file.size();
    const char* p = file.constData();
    if (size < 12 || file.left(4) != "RIFF" || file.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const QByteArray id = file.mid(pos, 4);
        const quint32 length = le32(p + pos + 4);
        const qsizetype body = pos + 8;
        if (length > quint32(size - body))
            return false;
        if (id == "fmt ") {
            if (length < 16)
                return false;
            const quint16 tag = le16(p + body);
            const quint16 channels = le16(p + body + 2);
            const quint32 rate = le32(p + body + 4);
            const quint16 bits = le16(p + body + 14);
            if (tag != 1 || channels != 1 || bits != 8 || rate == 0 || rate > 192000)
                return false;
            format->setSampleFormat(QAudioFormat::UInt8);
            format->setChannelCount(1);
            format->setSampleRate(int(rate));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            *samples = file.mid(body, qsizetype(length));
            return !samples->isEmpty();
        }
        pos = body + qsizetype(length) + (length & 1);
    }
    return false;
}

int indexOf(const QString& name)
{
    for (int i = 0; i < int(std::size(kCueNames)); ++i)
        if (name.compare(QLatin1String(kCueNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

struct CuePlayer::Impl {
    CuePlayer* q;
    QList<Cue> cues;              // in the order of kCueNames; empty data when unusable
    bool loaded = false;
    QAudioDevice output;          // null: the default output
    QAudioSink* sink = nullptr;   // only while a cue sounds
    QBuffer buffer;
    int current = -1;             // the cue sounding, or -1
    bool closing = false;         // the player is being destroyed
    QTimer overrun;
    std::function<void()> alert;

    explicit Impl(CuePlayer* owner) : q(owner)
    {
        overrun.setSingleShot(true);
        QObject::connect(&overrun, &QTimer::timeout, q, [this] { stop(); });
    }

    void load()
    {
        if (loaded)
            return;
        loaded = true;
        for (const char* name : kCueNames) {
            Cue cue;
            cue.name = QLatin1String(name);
            QFile file(QStringLiteral(":/%1.wav").arg(cue.name));
            QByteArray samples;
            if (file.open(QIODevice::ReadOnly) && parseWave(file.readAll(), &cue.format, &samples)) {
                cue.durationMs = cue.format.durationForBytes(qint32(samples.size())) / 1000;
                const char silence = cue.format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : 0;
                cue.data = samples;
                cue.data.append(QByteArray(cue.format.bytesForDuration(kTrailingSilenceUs), silence));
            }
            cues.append(cue);
        }
    }

    // A fresh sink for each cue, on the chosen or the default output as it
    // is now; false when there is nothing to play on.
    bool makeSink(const QAudioFormat& format)
    {
        const QAudioDevice device = output.isNull() ? QMediaDevices::defaultAudioOutput() : output;
        if (device.isNull())
            return false;
        sink = new QAudioSink(device, format, q);
        sink->setBufferSize(format.bytesForDuration(kSinkBufferUs));
        // Queued: the PulseAudio sink may report from the server's thread.
        QObject::connect(sink, &QAudioSink::stateChanged, q, [this] { checkSink(); },
                         Qt::QueuedConnection);
        return true;
    }

    // Closes the sink's stream and lets the sink go. A sink is not kept
    // for the next cue: a stopped sink in Qt 6.4 is not reliably quiet,
    // while a deleted one has certainly closed its stream and its timer.
    void dropSink()
    {
        if (!sink)
            return;
        QObject::disconnect(sink, nullptr, q, nullptr);
        sink->stop();
        // Not deleted here: Qt's PulseAudio sink runs the event loop while it
        // is destroyed, and play() must not be re-entered from inside.
        sink->deleteLater();
        sink = nullptr;
    }

    void start(int index)
    {
        const Cue& cue = cues[index];
        if (!makeSink(cue.format))
            return; // no audio device: silence, nothing else
        buffer.close();
        buffer.setData(cue.data);
        buffer.open(QIODevice::ReadOnly);
        current = index;
        sink->start(&buffer);
        if (sink->state() == QAudio::StoppedState) {
            // The server refused the stream (gone, or never there); the
            // game goes on without the cue.
            current = -1;
            buffer.close();
            dropSink();
            return;
        }
        overrun.start(int(cue.durationMs + kTrailingSilenceUs / 1000) + kOverrunMs);
        emit q->started(cue.name);
    }

    // Ends the cue that sounds, if any: its stream is closed at once.
    void stop()
    {
        if (current < 0)
            return;
        const QString name = cues[current].name;
        current = -1;
        overrun.stop();
        dropSink();
        buffer.close();
        emit q->finished(name);
    }

    // Reads the sink's state afresh (a queued report may be stale): the
    // cue is over when all of it, silence included, has been handed over,
    // or when the sink has given up.
    void checkSink()
    {
        if (current < 0 || !sink)
            return;
        const QAudio::State state = sink->state();
        if ((state == QAudio::IdleState && buffer.atEnd()) || state == QAudio::StoppedState)
            stop();
    }
};

CuePlayer::CuePlayer(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this))
{
    d->alert = [] { QApplication::beep(); };
    // The cues are read on the event loop's first turn, after the window
    // that owns this player has been set up and shown.
    QTimer::singleShot(0, this, [this] { d->load(); });
}

CuePlayer::~CuePlayer()
{
    // Deleting a sink runs the event loop; nothing may start a cue now.
    d->closing = true;
    d->current = -1;
    d->overrun.stop();
    d->sink = nullptr;
    // Every sink, also those waiting to be deleted, goes before the buffer
    // they read from, and is stopped first: Qt 6.4's PulseAudio sink closes
    // its stream in its destructor but stays "active", then runs the event
    // loop, and a feed call still queued for it would write to the closed
    // stream (libpulse aborts the program).
    const auto sinks = findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly);
    for (QAudioSink* sink : sinks) {
        QObject::disconnect(sink, nullptr, this, nullptr);
        sink->stop();
        delete sink;
    }
}

void CuePlayer::play(const QString& name)
{
    if (d->closing)
        return;
    d->load();
    const int index = indexOf(name);
    d->stop();
    if (index < 0 || d->cues[index].data.isEmpty()) {
        d->alert();
        return;
    }
    d->start(index);
}

QString CuePlayer::resourceFor(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return {};
    const QString path = QStringLiteral(":/%1.wav").arg(QLatin1String(kCueNames[index]));
    return QFile::exists(path) ? path : QString();
}

void CuePlayer::setOutput(const QAudioDevice& device)
{
    d->stop();
    d->output = device;
}

void CuePlayer::setAlert(std::function<void()> alert)
{
    if (alert)
        d->alert = std::move(alert);
    else
        d->alert = [] { QApplication::beep(); };
}

bool CuePlayer::isLoaded() const { return d->loaded; }

bool CuePlayer::isPlaying() const { return d->current >= 0; }

} // namespace rondelix
