// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cueplayer.h"

#include "embeddedcues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QtEndian>

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace rondelix {

namespace {

// In the order of Cue.
const std::array<const char*, kCues> kCueNames = {"AUSWAHL", "FEHLER", "SETZEN", "SIEG", "RUNDE", "SPIEL"};

// A stream is closed once the server reports all of it played, but a sink
// may still hold some of it in its own buffer then, and closing the stream
// takes that back. So every cue carries this much silence behind it: that
// is what gets taken back, and the cue itself is heard to its last sample.
constexpr pa_usec_t kTrailingSilenceUs = 500'000;

// How far ahead of playing the sink may render a cue's stream: well inside
// the trailing silence. A stream whose target length is the whole cue lets
// a sink that nothing else hurries render it all ahead, and then closing
// it takes back the cue's end, or all of the cue.
constexpr pa_usec_t kSinkLatencyUs = 100'000;

// How long past its end a cue may take before the player gives up on it
// (a stalled server must not keep a stream open for ever).
constexpr pa_usec_t kOverrunUs = 5'000'000;

// How long a cue may wait for the connection to the sound server. A local
// server answers within a few milliseconds; a cue that would come later
// than this is left out rather than heard late.
constexpr pa_usec_t kCueWaitUs = 150'000;

// How long a connection may take before the attempt is given up: a server
// that takes the connection and never answers must not leave the player
// waiting for ever.
constexpr pa_usec_t kConnectTimeoutUs = 2'000'000;

// After a failed attempt the next one waits this long, twice as long after
// each further failure, up to the most: a cue asked for meanwhile is left
// out without trying.
constexpr pa_usec_t kBackOffFirstUs = 100'000;
constexpr pa_usec_t kBackOffMostUs = 5'000'000;

// A request's kind, beside a cue's index.
constexpr quint64 kStop = 0xff;

// A request waits until the window's thread has done what it had queued
// when it asked (in the game: the repaint of the click that asked for the
// cue); only then does the sound thread cut off the cue that sounds and
// open, write and drain the new one, and the server take it. Run alongside
// the repaint, that work took the processor from it wherever fewer cores
// were free than threads were busy (the window's, the X server's, the sound
// thread and the server's). The window's thread lets the request go from
// an event posted behind all others; a thread that runs no events gets its
// cue after this long all the same.
constexpr pa_usec_t kHoldMostUs = 4'000;

// Behind every other posted event, the repaint's update request
// (Qt::LowEventPriority) among them.
constexpr int kBehindEverything = std::numeric_limits<int>::min();

QEvent::Type ReleaseType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// The event that lets the held request go. At most one is posted at a
// time, in storage of the player's own, so that a click allocates nothing
// for it: deleting it (after delivery, or when the player removes it)
// only ends its life.
class ReleaseEvent final : public QEvent {
public:
    ReleaseEvent() : QEvent(ReleaseType()) {}
    static void operator delete(void*) {}
};

struct CueData {
    QString name;
    pa_sample_spec spec{};
    QByteArrayView samples;  // in the program's own bytes; empty when unusable
    pa_usec_t durationUs = 0;
};

// 0x80 is silence in unsigned 8-bit samples, the one format read; the
// trailing silence is written from this block as often as it takes.
constexpr auto kSilence = [] {
    std::array<char, 4096> block{};
    block.fill(char(0x80));
    return block;
}();

quint16 Le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 Le32(const char* p) { return qFromLittleEndian<quint32>(p); }

// Reads the one format the cues are made in (tools/soundgen): a RIFF WAVE
// of 8-bit unsigned mono PCM. Chunks are walked by their sizes (fact, list
// and anything else is skipped); sizes running past the end of the file are
// refused rather than trusted.
bool ParseWave(QByteArrayView file, pa_sample_spec* spec, QByteArrayView* samples)
{
    const qsizetype size = file.size();
    const char* p = file.constData();
    if (size < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const QByteArrayView id = file.sliced(pos, 4);
        const quint32 length = Le32(p + pos + 4);
        const qsizetype body = pos + 8;
        if (length > quint32(size - body))
            return false;
        if (id == "fmt ") {
            if (length < 16)
                return false;
            const quint16 tag = Le16(p + body);
            const quint16 channels = Le16(p + body + 2);
            const quint32 rate = Le32(p + body + 4);
            const quint16 bits = Le16(p + body + 14);
            if (tag != 1 || channels != 1 || bits != 8 || rate == 0 || rate > 192000)
                return false;
            spec->format = PA_SAMPLE_U8;
            spec->channels = 1;
            spec->rate = rate;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            *samples = file.sliced(body, qsizetype(length));
            return !samples->isEmpty();
        }
        pos = body + qsizetype(length) + (length & 1);
    }
    return false;
}

CueData ReadCue(Cue which)
{
    CueData cue;
    cue.name = QLatin1String(kCueNames[static_cast<std::size_t>(which)]);
    QByteArrayView samples;
    if (!ParseWave(CuePlayer::waveFor(which), &cue.spec, &samples))
        return cue;
    cue.durationUs = pa_bytes_to_usec(quint64(samples.size()), &cue.spec);
    cue.samples = samples;
    return cue;
}

// The samples (and the silence) are the program's own constant bytes: the
// server's copy is made from them without a copy of the client's own.
void KeepSamples(void*) {}

}  // namespace

// The window's thread only hands requests over: the latest one in one
// atomic word (a serial and what it asks for), and a wake-up of the sound
// thread's main loop. The sound thread owns everything of libpulse: the
// connection, its attempts and their back-off, the stream of the cue that
// sounds. It tells the window's thread which request it is done with
// through another atomic word, and posts the started and finished signals.
struct CuePlayer::Impl {
    struct Stream {
        quint64 serial = 0;
        int cue = 0;
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;
        bool written = false;
        pa_usec_t deadline = 0;
    };

    CuePlayer* q;
    std::array<CueData, kCues> cues;
    bool loaded = false;
    std::function<void()> alert;
    quint64 requested = 0;       // the window's thread: the latest request's serial
    bool releasePosted = false;  // the window's thread
    alignas(ReleaseEvent) unsigned char releaseStorage[sizeof(ReleaseEvent)];

    std::atomic<quint64> request{0};   // serial << 8 | cue index or kStop
    std::atomic<quint64> released{0};  // the latest serial the window's thread has let go
    std::atomic<quint64> ended{0};     // the latest serial the sound thread is done with
    std::atomic<bool> quit{false};
    // Connections to started() and finished(): without any (the game has
    // none) the sound thread posts nothing, and the window's thread is never
    // woken by a cue.
    std::atomic<int> listeners{0};
    std::mutex sinkLock;
    QByteArray sinkName;  // under sinkLock; empty: the server's default sink
    pa_mainloop* loop = nullptr;
    std::thread thread;

    // The sound thread only.
    pa_context* context = nullptr;
    bool everConnected = false;
    bool attempting = false;  // connecting, and not yet answered
    pa_usec_t connectStarted = 0;
    int failures = 0;
    pa_usec_t nextAttempt = 0;
    quint64 taken = 0;
    quint64 seen = 0;  // the latest request seen, taken or held
    pa_usec_t seenAt = 0;
    quint64 waiting = 0;  // the serial of a cue waiting for the connection, or 0
    int waitingCue = 0;
    pa_usec_t waitingSince = 0;
    std::unique_ptr<Stream> stream;

    explicit Impl(CuePlayer* owner) : q(owner) {}

    ~Impl()
    {
        if (!loop)
            return;
        quit.store(true);
        pa_mainloop_wakeup(loop);
        thread.join();
        pa_mainloop_free(loop);
    }

    void load()
    {
        if (loaded)
            return;
        loaded = true;
        for (int i = 0; i < kCues; ++i)
            cues[std::size_t(i)] = ReadCue(Cue(i));
        loop = pa_mainloop_new();
        if (!loop)
            return;
        // The sound thread takes no signals: they stay with the program's
        // own threads. Among them SIGXFSZ, which the client raises when it
        // sizes a shared memory pool under a file-size limit and which would
        // end the program; held back, it leaves the client to its private
        // memory.
        sigset_t all, previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        thread = std::thread([this] { run(); });
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    // The window's thread: the latest request replaces any not yet taken.
    void hand(quint64 what)
    {
        const quint64 serial = ++requested;
        if (!loop) {
            ended.store(serial);  // no sound at all: silence, nothing else
            return;
        }
        request.store(serial << 8 | what, std::memory_order_release);
        if (!releasePosted) {
            releasePosted = true;
            QCoreApplication::postEvent(q, ::new (releaseStorage) ReleaseEvent, kBehindEverything);
        }
        pa_mainloop_wakeup(loop);
    }

    // The window's thread, from the release event: every request so far may
    // be taken up now.
    void release()
    {
        releasePosted = false;
        released.store(requested, std::memory_order_release);
        pa_mainloop_wakeup(loop);
    }

    // --- The sound thread -------------------------------------------------

    void run()
    {
        connectToServer();
        while (!quit.load()) {
            if (pa_mainloop_prepare(loop, timeoutUs()) < 0)
                break;
            // A wake-up that came before the preparation may have been
            // cleared by it; what it was for is looked at here instead.
            const quint64 latest = request.load(std::memory_order_acquire) >> 8;
            if ((latest != taken && (latest != seen || mayTake(latest, pa_rtclock_now()))) || quit.load())
                pa_mainloop_wakeup(loop);
            if (pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
            service();
        }
        endStream();
        dropWaiting();
        dropContext();
    }

    bool mayTake(quint64 serial, pa_usec_t now) const
    {
        return released.load(std::memory_order_acquire) >= serial || now >= seenAt + kHoldMostUs;
    }

    // Until the nearest deadline, or for ever.
    int timeoutUs() const
    {
        pa_usec_t next = PA_USEC_INVALID;
        if (seen != taken)
            next = std::min(next, seenAt + kHoldMostUs);
        if (waiting)
            next = std::min(next, waitingSince + kCueWaitUs);
        if (context && pa_context_get_state(context) != PA_CONTEXT_READY)
            next = std::min(next, connectStarted + kConnectTimeoutUs);
        if (stream)
            next = std::min(next, stream->deadline);
        if (next == PA_USEC_INVALID)
            return -1;
        const pa_usec_t now = pa_rtclock_now();
        return next <= now ? 0 : int(std::min<pa_usec_t>(next - now, 1'000'000'000));
    }

    void done(quint64 serial)
    {
        quint64 was = ended.load();
        while (was < serial && !ended.compare_exchange_weak(was, serial)) {
        }
    }

    template <typename F>
    void post(F f)
    {
        QMetaObject::invokeMethod(q, std::move(f), Qt::QueuedConnection);
    }

    void service()
    {
        const quint64 r = request.load(std::memory_order_acquire);
        if ((r >> 8) != taken) {
            const pa_usec_t at = pa_rtclock_now();
            if ((r >> 8) != seen) {
                // The hold counts from the first sight of the latest request.
                if (seen == taken)
                    seenAt = at;
                seen = r >> 8;
            }
            if (mayTake(seen, at))
                take(r >> 8, r & 0xff);
        }
        const pa_usec_t now = pa_rtclock_now();
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                attempting = false;
                failures = 0;
                if (waiting) {
                    const quint64 serial = waiting;
                    waiting = 0;
                    openStream(serial, waitingCue);
                }
            } else if (!PA_CONTEXT_IS_GOOD(state) || now >= connectStarted + kConnectTimeoutUs) {
                // A connection that stood went away: the next cue tries
                // again at once. An attempt that failed backs off.
                const bool stood = !attempting;
                dropContext();
                if (stood)
                    nextAttempt = 0;
                else
                    backOff(now);
                dropWaiting();
            }
        }
        if (waiting && now >= waitingSince + kCueWaitUs)
            dropWaiting();
        if (stream) {
            const pa_stream_state_t state = pa_stream_get_state(stream->stream);
            if (state == PA_STREAM_READY && !stream->written)
                startWriting();
            else if (!PA_STREAM_IS_GOOD(state) || now >= stream->deadline ||
                     (stream->drain && pa_operation_get_state(stream->drain) != PA_OPERATION_RUNNING))
                endStream();
        }
    }

    void take(quint64 serial, quint64 what)
    {
        taken = serial;
        seen = serial;
        endStream();
        dropWaiting();
        if (what == kStop || cues[std::size_t(what)].samples.isEmpty()) {
            done(serial);
            return;
        }
        const int cue = int(what);
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY) {
            openStream(serial, cue);
            return;
        }
        if (!context) {
            if (pa_rtclock_now() < nextAttempt || !connectToServer()) {
                done(serial);
                return;
            }
        }
        waiting = serial;
        waitingCue = cue;
        waitingSince = pa_rtclock_now();
    }

    void dropWaiting()
    {
        if (!waiting)
            return;
        done(waiting);
        waiting = 0;
    }

    void backOff(pa_usec_t now)
    {
        ++failures;
        const pa_usec_t wait = std::min(kBackOffMostUs, kBackOffFirstUs << std::min(failures - 1, 16));
        nextAttempt = now + wait;
    }

    // Only the first attempt may start a server of its own (where the
    // desktop allows it): the later ones come from cues, and a cue must not
    // wait for a server to be spawned.
    bool connectToServer()
    {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Rondelix");
        context = pa_context_new_with_proplist(pa_mainloop_get_api(loop), "Rondelix", props);
        pa_proplist_free(props);
        // What the client raised while it sized its memory pool (see load()).
        sigset_t xfsz;
        sigemptyset(&xfsz);
        sigaddset(&xfsz, SIGXFSZ);
        const timespec now{};
        while (sigtimedwait(&xfsz, nullptr, &now) == SIGXFSZ) {
        }
        if (!context) {
            backOff(pa_rtclock_now());
            return false;
        }
        const pa_context_flags_t flags = everConnected ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
        everConnected = true;
        connectStarted = pa_rtclock_now();
        attempting = true;
        if (pa_context_connect(context, nullptr, flags, nullptr) < 0) {
            dropContext();
            backOff(pa_rtclock_now());
            return false;
        }
        return true;
    }

    void dropContext()
    {
        if (!context)
            return;
        endStream();
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        attempting = false;
    }

    // The stream's buffer takes the whole cue, so it is written in one go
    // once the server has taken the stream, and can never run dry; its
    // target length is short (kSinkLatencyUs).
    void openStream(quint64 serial, int cue)
    {
        const CueData& c = cues[std::size_t(cue)];
        pa_stream* s = pa_stream_new(context, "Rondelix cue", &c.spec, nullptr);
        if (!s) {
            done(serial);
            return;
        }
        pa_buffer_attr attr;
        attr.maxlength = quint32(-1);
        attr.tlength = quint32(pa_usec_to_bytes(kSinkLatencyUs, &c.spec));
        attr.prebuf = quint32(-1);
        attr.minreq = quint32(-1);
        attr.fragsize = quint32(-1);
        QByteArray sink;
        {
            const std::lock_guard<std::mutex> lock(sinkLock);
            sink = sinkName;
        }
        if (pa_stream_connect_playback(s, sink.isEmpty() ? nullptr : sink.constData(), &attr,
                                       PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            pa_stream_unref(s);
            done(serial);
            return;
        }
        stream = std::make_unique<Stream>();
        stream->serial = serial;
        stream->cue = cue;
        stream->stream = s;
        stream->deadline = pa_rtclock_now() + c.durationUs + kTrailingSilenceUs + kOverrunUs;
    }

    void startWriting()
    {
        const CueData& c = cues[std::size_t(stream->cue)];
        stream->written = true;
        bool written = pa_stream_write(stream->stream, c.samples.data(), size_t(c.samples.size()),
                                       &KeepSamples, 0, PA_SEEK_RELATIVE) == 0;
        for (std::size_t left = pa_usec_to_bytes(kTrailingSilenceUs, &c.spec); written && left > 0;) {
            const std::size_t n = std::min(left, kSilence.size());
            written =
                pa_stream_write(stream->stream, kSilence.data(), n, &KeepSamples, 0, PA_SEEK_RELATIVE) == 0;
            left -= n;
        }
        if (!written) {
            endStream();
            return;
        }
        stream->drain = pa_stream_drain(stream->stream, nullptr, nullptr);
        if (listeners.load())
            post([q = q, name = c.name] { emit q->started(name); });
    }

    // Ends the cue that sounds, if any: its stream is closed at once, which
    // takes it off the sink (the server's answer to the drain may still be
    // on its way, so the drain is cancelled first). A cue that had begun is
    // done with once its end has been told, so that a caller who sees the
    // player idle has seen the signal too.
    void endStream()
    {
        if (!stream)
            return;
        const bool told = stream->written && stream->drain && listeners.load();
        if (stream->drain) {
            pa_operation_cancel(stream->drain);
            pa_operation_unref(stream->drain);
        }
        pa_stream_disconnect(stream->stream);
        pa_stream_unref(stream->stream);
        if (told)
            post([this, serial = stream->serial, name = cues[std::size_t(stream->cue)].name] {
                emit q->finished(name);
                done(serial);
            });
        else
            done(stream->serial);
        stream.reset();
    }
};

CuePlayer::CuePlayer(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this))
{
    // The cues are read, and the sound thread started, on the event loop's
    // first turn, after the window that owns this player has been set up
    // and shown.
    QMetaObject::invokeMethod(
        this, [this] { d->load(); }, Qt::QueuedConnection);
}

CuePlayer::~CuePlayer()
{
    // The release event lives in the player's storage.
    QCoreApplication::removePostedEvents(this, ReleaseType());
    d.reset();
    // What the sound thread posted and this thread has not yet run.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void CuePlayer::play(Cue cue)
{
    d->load();
    const auto index = static_cast<std::size_t>(cue);
    if (d->cues[index].samples.isEmpty()) {
        d->hand(kStop);
        if (d->alert)
            d->alert();
        return;
    }
    d->hand(index);
}

QByteArrayView CuePlayer::waveFor(Cue cue)
{
    const QByteArray file = QByteArray(kCueNames[static_cast<std::size_t>(cue)]) + ".wav";
    return EmbeddedCue(QLatin1StringView(file));
}

void CuePlayer::setOutput(const QByteArray& sink)
{
    {
        const std::lock_guard<std::mutex> lock(d->sinkLock);
        d->sinkName = sink;
    }
    d->load();
    d->hand(kStop);
}

namespace {

bool toldOfCues(const QMetaMethod& signal)
{
    return signal == QMetaMethod::fromSignal(&CuePlayer::started) ||
           signal == QMetaMethod::fromSignal(&CuePlayer::finished);
}

}  // namespace

void CuePlayer::connectNotify(const QMetaMethod& signal)
{
    if (toldOfCues(signal))
        ++d->listeners;
}

void CuePlayer::disconnectNotify(const QMetaMethod& signal)
{
    if (d && toldOfCues(signal))
        --d->listeners;
}

bool CuePlayer::event(QEvent* e)
{
    if (e->type() == ReleaseType()) {
        d->release();
        return true;
    }
    return QObject::event(e);
}

void CuePlayer::setAlert(std::function<void()> alert) { d->alert = std::move(alert); }

bool CuePlayer::isLoaded() const { return d->loaded; }

bool CuePlayer::isPlaying() const { return d->ended.load() < d->requested; }

}  // namespace rondelix
