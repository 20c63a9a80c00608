// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cueplayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTimer>
#include <QtEndian>

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <memory>

#include <pthread.h>
#include <signal.h>

namespace rondelix {

namespace {

const char* const kCueNames[] = {"AUSWAHL", "FEHLER", "SETZEN", "SIEG", "RUNDE", "SPIEL"};

// A stream is closed once the server reports all of it played, but a sink
// may still hold some of it in its own buffer then, and closing the stream
// takes that back. So every cue carries this much silence behind it: that
// is what gets taken back, and the cue itself is heard to its last sample.
constexpr qint64 kTrailingSilenceUs = 500'000;

// How long past its end a cue may take before the player gives up on it
// (a stalled server must not keep a stream open for ever).
constexpr int kOverrunMs = 5000;

// How long a cue may wait for the connection to the sound server (made
// afresh after the server went away). A local server answers within a few
// milliseconds; one that has not answered by then counts as away, and the
// cue is left out rather than heard late.
constexpr int kConnectWaitMs = 150;

struct Cue {
    QString name;
    QAudioFormat format;
    QByteArray data;  // the samples, then the trailing silence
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

}  // namespace

// The player talks to PulseAudio itself, through a threaded main loop of its
// own: a cue's samples go to the server in one write the moment its stream
// is ready, from the loop's thread, so nothing waits on a timer of this
// thread; and when the server goes away, the next cue connects afresh.
// Everything in libpulse is touched under the loop's lock; the loop's
// callbacks only hand events over to this thread.
struct CuePlayer::Impl {
    // What one stream plays; the callbacks of its stream point here, and it
    // lives until the stream is closed.
    struct Stream {
        Impl* d = nullptr;
        quint64 serial = 0;
        QByteArray data;
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;
    };

    CuePlayer* q;
    QList<Cue> cues;  // in the order of kCueNames; empty data when unusable
    bool loaded = false;
    QByteArray sinkName;  // empty: the server's default sink
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    bool everConnected = false;  // a connection has been tried before
    std::unique_ptr<Stream> stream;
    quint64 streamSerial = 0;
    int current = -1;      // the cue sounding, or -1
    bool closing = false;  // the player is being destroyed
    QTimer overrun;
    std::function<void()> alert;

    explicit Impl(CuePlayer* owner) : q(owner)
    {
        overrun.setSingleShot(true);
        QObject::connect(&overrun, &QTimer::timeout, q, [this] { stop(); });
    }

    ~Impl()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_lock(loop);
        closeStream();
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        // Joins the loop's thread: no callback runs after this.
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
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
        // The connection is made now, in the background, so that the first
        // cue finds it ready.
        loop = pa_threaded_mainloop_new();
        if (loop && pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
        }
        if (loop) {
            pa_threaded_mainloop_lock(loop);
            connectToServer();
            pa_threaded_mainloop_unlock(loop);
        }
    }

    // Hands f over to this thread, where it runs unless the player is gone.
    template <typename F>
    void post(F f)
    {
        QMetaObject::invokeMethod(q, std::move(f), Qt::QueuedConnection);
    }

    // Under the lock. Starts connecting unless a connection stands or is
    // being made. Only the first attempt may start a server of its own
    // (where the desktop allows it): the later ones come from cues, and a
    // cue must not wait for a server to be spawned.
    void connectToServer()
    {
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (PA_CONTEXT_IS_GOOD(state))
                return;
            dropContext();
        }
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Rondelix");
        // The client sizes a shared memory pool for the server; under a
        // file-size limit that raises SIGXFSZ, which would end the program.
        // Held back here, it leaves the client to its private memory.
        sigset_t xfsz, previous;
        sigemptyset(&xfsz);
        sigaddset(&xfsz, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &xfsz, &previous);
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Rondelix", props);
        const timespec now{};
        while (sigtimedwait(&xfsz, nullptr, &now) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        pa_proplist_free(props);
        if (!context)
            return;
        pa_context_set_state_callback(context, &Impl::contextChanged, this);
        const pa_context_flags_t flags = everConnected ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
        everConnected = true;
        if (pa_context_connect(context, nullptr, flags, nullptr) < 0)
            dropContext();
    }

    // Under the lock.
    void dropContext()
    {
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // The loop's thread, under the lock: wakes a cue waiting for the
    // connection.
    static void contextChanged(pa_context*, void* userdata)
    {
        pa_threaded_mainloop_signal(static_cast<Impl*>(userdata)->loop, 0);
    }

    static void waitOver(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
    {
        pa_threaded_mainloop_signal(static_cast<Impl*>(userdata)->loop, 0);
    }

    // Under the lock: true once the connection stands, made afresh when
    // the server went away since, waiting at most kConnectWaitMs for it.
    bool connected()
    {
        connectToServer();
        if (!context)
            return false;
        QElapsedTimer waited;
        waited.start();
        pa_time_event* wake = nullptr;
        pa_context_state_t state;
        while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) &&
               waited.elapsed() < kConnectWaitMs) {
            if (!wake)
                wake = pa_context_rttime_new(context, pa_rtclock_now() + kConnectWaitMs * PA_USEC_PER_MSEC,
                                             &Impl::waitOver, this);
            pa_threaded_mainloop_wait(loop);
        }
        if (wake)
            pa_threaded_mainloop_get_api(loop)->time_free(wake);
        return state == PA_CONTEXT_READY;
    }

    void start(int index)
    {
        if (!loop)
            return;  // no sound at all: silence, nothing else
        pa_threaded_mainloop_lock(loop);
        const bool opened = connected() && openStream(cues[index]);
        pa_threaded_mainloop_unlock(loop);
        if (!opened)
            return;  // the server refused the stream: the game goes on without the cue
        current = index;
        const Cue& cue = cues[index];
        overrun.start(int(cue.durationMs + kTrailingSilenceUs / 1000) + kOverrunMs);
        emit q->started(cue.name);
    }

    // Under the lock, with the context ready. The buffer holds the whole
    // cue, so it is written in one go and can never run dry.
    bool openStream(const Cue& cue)
    {
        pa_sample_spec spec;
        spec.format = cue.format.sampleFormat() == QAudioFormat::UInt8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        spec.rate = quint32(cue.format.sampleRate());
        spec.channels = quint8(cue.format.channelCount());
        auto s = std::make_unique<Stream>();
        s->d = this;
        s->serial = ++streamSerial;
        s->data = cue.data;
        s->stream = pa_stream_new(context, "Rondelix cue", &spec, nullptr);
        if (!s->stream)
            return false;
        pa_buffer_attr attr;
        attr.maxlength = quint32(-1);
        attr.tlength = quint32(s->data.size());
        attr.prebuf = quint32(-1);
        attr.minreq = quint32(-1);
        attr.fragsize = quint32(-1);
        pa_stream_set_state_callback(s->stream, &Impl::streamChanged, s.get());
        if (pa_stream_connect_playback(s->stream, sinkName.isEmpty() ? nullptr : sinkName.constData(), &attr,
                                       PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            pa_stream_set_state_callback(s->stream, nullptr, nullptr);
            pa_stream_unref(s->stream);
            return false;
        }
        stream = std::move(s);
        return true;
    }

    // The loop's thread, under the lock: the samples go out the moment the
    // server has taken the stream.
    static void streamChanged(pa_stream* ps, void* userdata)
    {
        auto* s = static_cast<Stream*>(userdata);
        Impl* d = s->d;
        const quint64 serial = s->serial;
        switch (pa_stream_get_state(ps)) {
        case PA_STREAM_READY:
            if (pa_stream_write(ps, s->data.constData(), size_t(s->data.size()), nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                d->post([d, serial] { d->streamEnded(serial); });
                break;
            }
            s->drain = pa_stream_drain(ps, &Impl::streamDrained, s);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: d->post([d, serial] { d->streamEnded(serial); }); break;
        default: break;
        }
    }

    // The loop's thread, under the lock: all of the cue has been played.
    static void streamDrained(pa_stream*, int, void* userdata)
    {
        auto* s = static_cast<Stream*>(userdata);
        Impl* d = s->d;
        const quint64 serial = s->serial;
        d->post([d, serial] { d->streamEnded(serial); });
    }

    void streamEnded(quint64 serial)
    {
        if (stream && stream->serial == serial)
            stop();
    }

    // Under the lock. Closing a stream takes it off the sink at once;
    // none of its callbacks runs afterwards (the server's answer to the
    // drain may still be on its way, so the drain is cancelled first).
    void closeStream()
    {
        if (!stream)
            return;
        if (stream->drain) {
            pa_operation_cancel(stream->drain);
            pa_operation_unref(stream->drain);
        }
        pa_stream_set_state_callback(stream->stream, nullptr, nullptr);
        pa_stream_disconnect(stream->stream);
        pa_stream_unref(stream->stream);
        stream.reset();
    }

    // Ends the cue that sounds, if any: its stream is closed at once.
    void stop()
    {
        if (current < 0)
            return;
        const QString name = cues[current].name;
        current = -1;
        overrun.stop();
        if (!loop)
            return;
        pa_threaded_mainloop_lock(loop);
        closeStream();
        pa_threaded_mainloop_unlock(loop);
        if (!closing)
            emit q->finished(name);
    }
};

CuePlayer::CuePlayer(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this))
{
    d->alert = [] { QApplication::beep(); };
    // The cues are read, and the sound server is called, on the event
    // loop's first turn, after the window that owns this player has been
    // set up and shown.
    QTimer::singleShot(0, this, [this] { d->load(); });
}

CuePlayer::~CuePlayer()
{
    d->closing = true;
    d->stop();
    d.reset();
    // What the loop's thread handed over and this thread has not yet run.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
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
    // Qt Multimedia's PulseAudio devices are named by their sink.
    d->sinkName = device.isNull() ? QByteArray() : device.id();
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

}  // namespace rondelix
