// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libpulse, loaded when the cue player first needs it rather than by the
// dynamic linker at the program's start: it brings a dozen libraries with it
// (libpulsecommon, libsndfile and its codecs), whose loading would hold up
// the first window by more than a millisecond. The functions the player
// calls are defined here under their own names, each passing the call on to
// libpulse's; they stay hidden inside the program, so that libpulse's calls
// among its own functions never reach them. Where libpulse cannot be
// loaded, pa_mainloop_new() returns null and the player stays silent.
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <dlfcn.h>

#include <mutex>

namespace {

// Fills a table of function pointers from one list of names and routes the program's libpulse
// calls through it. The list is expanded twice, once into the table's typed slots and once into
// the lookups that fill them, so the two cannot drift apart. Each wrapper below fetches the table
// through Loaded(), whose first call does the loading. A function newly needed by the player takes
// an entry here and a wrapper below; a wrapper without its entry does not compile.
#define RDX_PULSE_FUNCTIONS(F)                                                                               \
    F(pa_bytes_to_usec)                                                                                      \
    F(pa_context_connect)                                                                                    \
    F(pa_context_disconnect)                                                                                 \
    F(pa_context_get_state)                                                                                  \
    F(pa_context_new_with_proplist)                                                                          \
    F(pa_context_unref)                                                                                      \
    F(pa_mainloop_dispatch)                                                                                  \
    F(pa_mainloop_free)                                                                                      \
    F(pa_mainloop_get_api)                                                                                   \
    F(pa_mainloop_new)                                                                                       \
    F(pa_mainloop_poll)                                                                                      \
    F(pa_mainloop_prepare)                                                                                   \
    F(pa_mainloop_wakeup)                                                                                    \
    F(pa_operation_cancel)                                                                                   \
    F(pa_operation_get_state)                                                                                \
    F(pa_operation_unref)                                                                                    \
    F(pa_proplist_free)                                                                                      \
    F(pa_proplist_new)                                                                                       \
    F(pa_proplist_sets)                                                                                      \
    F(pa_rtclock_now)                                                                                        \
    F(pa_stream_connect_playback)                                                                            \
    F(pa_stream_disconnect)                                                                                  \
    F(pa_stream_drain)                                                                                       \
    F(pa_stream_get_state)                                                                                   \
    F(pa_stream_new)                                                                                         \
    F(pa_stream_unref)                                                                                       \
    F(pa_stream_write)                                                                                       \
    F(pa_usec_to_bytes)

// One pointer per listed function, null until its lookup succeeds. The slots may be partly filled
// while complete is false, so complete, not a single slot, tells whether libpulse can be used.
struct Pulse {
// decltype takes the signature from libpulse's header without referring to the symbol itself, so
// the slot creates no link dependency. The leading :: names the global function, since the member
// being declared has the same name.
#define RDX_PULSE_SLOT(name) decltype(&::name) name = nullptr;
    RDX_PULSE_FUNCTIONS(RDX_PULSE_SLOT)
#undef RDX_PULSE_SLOT
    bool complete = false;
};

// Loaded once, by whichever thread first calls; never unloaded.
const Pulse& Loaded()
{
    static Pulse pulse;
    static std::once_flag once;
    // Threads that arrive during the load wait here until it is over. After that nothing writes to
    // the table, which is why the wrappers read it without a lock. A failed load also counts as
    // done: the lambda returns normally, so there is no second attempt while the program runs.
    std::call_once(once, [] {
        // RTLD_NOW resolves the library's undefined functions at once, so an unresolvable one
        // fails here and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded afterwards.
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        bool complete = true;
// Searching by the library's handle finds libpulse's function, not the wrapper of the same name.
// One missing name spoils the whole set: with 27 of the 28 found, complete ends up false and no
// main loop is handed out.
#define RDX_PULSE_LOOKUP(name)                                                                               \
    pulse.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                 \
    complete = complete && pulse.name;
        RDX_PULSE_FUNCTIONS(RDX_PULSE_LOOKUP)
#undef RDX_PULSE_LOOKUP
        pulse.complete = complete;
    });
    return pulse;
}

}  // namespace

// C linkage makes each definition the very function that the pulse headers declare, so callers
// include those headers as usual and need not know about the table.
#define RDX_HIDDEN extern "C" __attribute__((visibility("hidden")))

// The calls that can come before there is a main loop answer even where
// libpulse is missing or incomplete; every other call needs a main loop,
// which only a complete libpulse gives, and so goes straight through.

RDX_HIDDEN pa_mainloop* pa_mainloop_new(void)
{
    // This may be the call that loads the library, in which case the calling thread bears the
    // delay. A null result must end the caller's use of libpulse, because the unchecked wrappers
    // would call through null slots.
    return Loaded().complete ? Loaded().pa_mainloop_new() : nullptr;
}
RDX_HIDDEN pa_usec_t pa_bytes_to_usec(uint64_t length, const pa_sample_spec* spec)
{
    // For 44100 Hz, 16-bit stereo, 176400 bytes give 1000000 microseconds; without libpulse the
    // same call gives 0, so the result must not serve as a divisor unchecked.
    return Loaded().complete ? Loaded().pa_bytes_to_usec(length, spec) : 0;
}
RDX_HIDDEN size_t pa_usec_to_bytes(pa_usec_t t, const pa_sample_spec* spec)
{
    return Loaded().complete ? Loaded().pa_usec_to_bytes(t, spec) : 0;
}
// Without libpulse the clock stands at 0: two readings differ by nothing, and a wait measured with
// it would not run out.
RDX_HIDDEN pa_usec_t pa_rtclock_now(void) { return Loaded().complete ? Loaded().pa_rtclock_now() : 0; }
RDX_HIDDEN int pa_context_connect(pa_context* c, const char* server, pa_context_flags_t flags,
                                  const pa_spawn_api* api)
{
    return Loaded().pa_context_connect(c, server, flags, api);
}
RDX_HIDDEN void pa_context_disconnect(pa_context* c) { Loaded().pa_context_disconnect(c); }
RDX_HIDDEN pa_context_state_t pa_context_get_state(const pa_context* c)
{
    return Loaded().pa_context_get_state(c);
}
RDX_HIDDEN pa_context* pa_context_new_with_proplist(pa_mainloop_api* mainloop, const char* name,
                                                    const pa_proplist* proplist)
{
    return Loaded().pa_context_new_with_proplist(mainloop, name, proplist);
}
RDX_HIDDEN void pa_context_unref(pa_context* c) { Loaded().pa_context_unref(c); }
RDX_HIDDEN int pa_mainloop_dispatch(pa_mainloop* m) { return Loaded().pa_mainloop_dispatch(m); }
// Contexts and streams built on this loop use its API table, so they have to be released before
// the loop is freed.
RDX_HIDDEN void pa_mainloop_free(pa_mainloop* m) { Loaded().pa_mainloop_free(m); }
RDX_HIDDEN pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* m) { return Loaded().pa_mainloop_get_api(m); }
RDX_HIDDEN int pa_mainloop_poll(pa_mainloop* m) { return Loaded().pa_mainloop_poll(m); }
RDX_HIDDEN int pa_mainloop_prepare(pa_mainloop* m, int timeout)
{
    // First step of a loop turn, followed by poll and then dispatch; libpulse expects them in this
    // order.
    return Loaded().pa_mainloop_prepare(m, timeout);
}
// Meant for a thread other than the one that sits in poll, so the table may be read here by two
// threads at once.
RDX_HIDDEN void pa_mainloop_wakeup(pa_mainloop* m) { Loaded().pa_mainloop_wakeup(m); }
RDX_HIDDEN void pa_operation_cancel(pa_operation* o) { Loaded().pa_operation_cancel(o); }
RDX_HIDDEN pa_operation_state_t pa_operation_get_state(const pa_operation* o)
{
    return Loaded().pa_operation_get_state(o);
}
RDX_HIDDEN void pa_operation_unref(pa_operation* o) { Loaded().pa_operation_unref(o); }
RDX_HIDDEN void pa_proplist_free(pa_proplist* p) { Loaded().pa_proplist_free(p); }
RDX_HIDDEN pa_proplist* pa_proplist_new(void) { return Loaded().pa_proplist_new(); }
RDX_HIDDEN int pa_proplist_sets(pa_proplist* p, const char* key, const char* value)
{
    return Loaded().pa_proplist_sets(p, key, value);
}
RDX_HIDDEN int pa_stream_connect_playback(pa_stream* s, const char* dev, const pa_buffer_attr* attr,
                                          pa_stream_flags_t flags, const pa_cvolume* volume,
                                          pa_stream* sync_stream)
{
    return Loaded().pa_stream_connect_playback(s, dev, attr, flags, volume, sync_stream);
}
RDX_HIDDEN int pa_stream_disconnect(pa_stream* s) { return Loaded().pa_stream_disconnect(s); }
RDX_HIDDEN pa_operation* pa_stream_drain(pa_stream* s, pa_stream_success_cb_t cb, void* userdata)
{
    // The callback goes to libpulse unwrapped and runs while the loop dispatches, so userdata must
    // stay valid until then or until the operation is cancelled. The caller owns the returned
    // operation and releases it with pa_operation_unref().
    return Loaded().pa_stream_drain(s, cb, userdata);
}
RDX_HIDDEN pa_stream_state_t pa_stream_get_state(const pa_stream* p)
{
    return Loaded().pa_stream_get_state(p);
}
RDX_HIDDEN pa_stream* pa_stream_new(pa_context* c, const char* name, const pa_sample_spec* ss,
                                    const pa_channel_map* map)
{
    return Loaded().pa_stream_new(c, name, ss, map);
}
RDX_HIDDEN void pa_stream_unref(pa_stream* s) { Loaded().pa_stream_unref(s); }
RDX_HIDDEN int pa_stream_write(pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb,
                               int64_t offset, pa_seek_mode_t seek)
{
    // With a null free_cb libpulse copies the data before returning; otherwise the buffer must
    // outlive the call until free_cb releases it.
    return Loaded().pa_stream_write(p, data, nbytes, free_cb, offset, seek);
}
