// Measures how late the end of a countdown reaches the player, on the real
// path: the installed program with its sound module playing into a PulseAudio
// null sink, its real message box, on an X server with or without a window
// manager.
//
// The clock starts at the Return key that starts the countdown, as the X
// server saw it: the time stamp of its KeyPress event (the X server's clock
// is the monotonic clock in milliseconds; the offset is measured by round
// trips and printed). The deadline is that moment plus the countdown. Then,
// each against the deadline:
//   box     the MapNotify of the program's second top-level window (its end
//           message) on the root, taken when it reaches this client: under a
//           window manager that is the MapNotify of the frame the manager
//           put the box in, the moment the box can be seen. The program's
//           windows are told from others by their _NET_WM_PID, found in the
//           mapped window itself or, for a frame, among its descendants;
//   stream  the "new sink input" event of the audio server (the cue's
//           playback stream opened), taken when it reaches this client;
//   sound   the first sample of the cue at the sink: the first sample above
//           1 % of full scale in a recording of the sink's monitor, dated
//           from the recording stream's latency, less the lead-in of the cue
//           file itself (its samples before the first one above 1 %).
// Before the program starts, the same cue is played once by this program (a
// playback stream that asks for 10 ms of latency, the whole file written as
// soon as the stream is ready): the time from its stream's "new" event to its
// first sample at the sink is the sink's own start-up delay, about the least
// any player of the file gets. (The recording of the monitor asks for 2 ms
// pieces, which keeps the null sink at a low latency while it runs.)
//
// Before the program starts, the window manager's own delay is taken too: a
// plain window of this program's (no Qt, its properties set before it is
// mapped), from its map request to its MapNotify on the root (its frame's,
// under a window manager), as it reaches this client: about the least any
// box gets from that manager. Without a manager it is the X server's round
// trip.
//
// One program run gives one first end (the first since it started) and
// LATER later ends of the same countdown box (the same cue again). The
// countdown is typed into the box T(0) through xdotool; the program is ended
// with its close image and its exit status is printed.
//
//   Usage: endwatch [--seconds N] [--later L] [--sink NAME] CUE.wav PROGRAM
// Prints lines "sink MS", "wm MS", "first BOX STREAM SOUND", "later BOX STREAM SOUND"
// ("-" for an event that did not come), "xclock OFFSET_MS" and "exit STATUS".
#include <pulse/pulseaudio.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr int kThreshold = 328; // 1 % of full scale, in 16-bit samples

double now() { // ms, CLOCK_MONOTONIC
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Starts a command (xdotool, the program) found on the PATH.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Runs a command to its end.
int run(std::vector<std::string> args) {
    const pid_t pid = spawn(std::move(args));
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return status;
}

// A 16-bit PCM WAV file, as the program ships its cues.
struct Wav {
    uint32_t rate = 0;
    uint16_t channels = 1;
    std::vector<int16_t> samples;
    // The file's own lead-in: ms before its first sample above the threshold.
    double leadIn() const {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::abs(int(samples[i])) > kThreshold) return double(i / channels) * 1e3 / rate;
        return 0;
    }
};

Wav readWav(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (id == "fmt " && at + 16 <= bytes.size()) {
            std::memcpy(&wav.channels, bytes.data() + at + 10, 2);
            std::memcpy(&wav.rate, bytes.data() + at + 12, 4);
        } else if (id == "data") {
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            wav.samples.resize(n);
            std::memcpy(wav.samples.data(), bytes.data() + at + 8, n * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

// The audio server's side: "new sink input" events and the sink's monitor.
class Pulse {
public:
    // The loop's thread is stopped before anything it reads goes: it may be
    // in a callback, on this object, up to the moment the program exits.
    ~Pulse() {
        if (!loop_) return;
        pa_threaded_mainloop_stop(loop_);
        for (pa_stream* s : {record_, player_})
            if (s) {
                pa_stream_disconnect(s);
                pa_stream_unref(s);
            }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_free(loop_);
    }

    bool start(const std::string& sink) {
        monitor_ = sink + ".monitor";
        loop_ = pa_threaded_mainloop_new();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "endwatch");
        pa_context_set_state_callback(context_, &Pulse::onContext, this);
        pa_context_set_subscribe_callback(context_, &Pulse::onEvent, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) return false;
        pa_threaded_mainloop_start(loop_);
        for (int i = 0; i < 500 && !recording(); ++i)
            usleep(10000);
        return recording();
    }

    // Forgets what came before: the next stream and sound count from now.
    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = now();
        stream_ = sound_ = kNever;
    }
    double stream() {
        std::lock_guard lock(mutex_);
        return stream_;
    }
    double sound() {
        std::lock_guard lock(mutex_);
        return sound_;
    }
    // Waits until the sink has been silent for a while and the recording
    // keeps up (its latency is large while it starts).
    void waitForSilence(double quietMs, double limitMs) {
        const double until = now() + limitMs;
        while (now() < until) {
            {
                std::lock_guard lock(mutex_);
                if (now() - lastLoud_ > quietMs && std::abs(latency_) < 5) return;
            }
            usleep(20000);
        }
    }

    // Plays the cue as a client that asks for a low latency (10 ms) and hands
    // over its samples as soon as its stream exists.
    void playReference(const Wav& wav, const std::string& sink) {
        reference_ = &wav;
        pa_threaded_mainloop_lock(loop_);
        const pa_sample_spec format{PA_SAMPLE_S16LE, wav.rate, uint8_t(wav.channels)};
        player_ = pa_stream_new(context_, "endwatch reference", &format, nullptr);
        pa_stream_set_state_callback(player_, &Pulse::onPlayer, this);
        pa_buffer_attr attr{};
        attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(10000, &format)); // 10 ms asked
        pa_stream_connect_playback(player_, sink.c_str(), &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr);
        pa_threaded_mainloop_unlock(loop_);
    }
    void stopReference() {
        pa_threaded_mainloop_lock(loop_);
        if (player_) {
            pa_stream_disconnect(player_);
            pa_stream_unref(player_);
            player_ = nullptr;
        }
        pa_threaded_mainloop_unlock(loop_);
    }

private:
    static void onPlayer(pa_stream* s, void* self) {
        auto* p = static_cast<Pulse*>(self);
        if (pa_stream_get_state(s) != PA_STREAM_READY) return;
        pa_stream_write(s, p->reference_->samples.data(), p->reference_->samples.size() * 2,
                        nullptr, 0, PA_SEEK_RELATIVE);
    }

    bool recording() {
        std::lock_guard lock(mutex_);
        return recording_;
    }

    static void onContext(pa_context* c, void* self) {
        auto* p = static_cast<Pulse*>(self);
        if (pa_context_get_state(c) != PA_CONTEXT_READY) return;
        pa_operation_unref(
            pa_context_subscribe(c, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
        const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
        p->rate_ = format.rate;
        p->channels_ = format.channels;
        p->record_ = pa_stream_new(c, "endwatch monitor", &format, nullptr);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = uint32_t(pa_usec_to_bytes(2000, &format)); // 2 ms pieces
        pa_stream_set_read_callback(p->record_, &Pulse::onRead, p);
        pa_stream_connect_record(p->record_, p->monitor_.c_str(), &attr,
                                 pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY |
                                                   PA_STREAM_INTERPOLATE_TIMING |
                                                   PA_STREAM_AUTO_TIMING_UPDATE));
    }

    static void onEvent(pa_context*, pa_subscription_event_type_t type, uint32_t, void* self) {
        const double t = now();
        auto* p = static_cast<Pulse*>(self);
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT ||
            (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_NEW)
            return;
        std::lock_guard lock(p->mutex_);
        if (t >= p->armed_ && p->stream_ == kNever) p->stream_ = t;
    }

    static void onRead(pa_stream* s, size_t, void* self) {
        auto* p = static_cast<Pulse*>(self);
        while (pa_stream_readable_size(s) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
            const double t = now();
            pa_usec_t usec = 0;
            int negative = 0;
            double latency = 0;
            if (pa_stream_get_latency(s, &usec, &negative) == 0)
                latency = (negative ? -1.0 : 1.0) * double(usec) / 1e3;
            std::lock_guard lock(p->mutex_);
            p->recording_ = true;
            p->latency_ = latency;
            if (data) {
                // The first sample read reached the sink about `latency` ago.
                const double first = t - latency;
                const auto* samples = static_cast<const int16_t*>(data);
                const std::size_t n = bytes / 2;
                for (std::size_t i = 0; i < n; ++i) {
                    if (std::abs(int(samples[i])) <= kThreshold) continue;
                    const double at = first + double(i / p->channels_) * 1e3 / p->rate_;
                    p->lastLoud_ = std::max(p->lastLoud_, at);
                    if (at >= p->armed_ && p->sound_ == kNever) p->sound_ = at;
                }
            }
            pa_stream_drop(s);
        }
    }

    std::string monitor_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* record_ = nullptr;
    pa_stream* player_ = nullptr;
    const Wav* reference_ = nullptr;
    unsigned rate_ = 44100, channels_ = 2;
    std::mutex mutex_;
    bool recording_ = false;
    double armed_ = kNever, stream_ = kNever, sound_ = kNever, lastLoud_ = 0, latency_ = kNever;
};

// The X server's side: its clock, the program's windows, its key presses.
class X {
public:
    bool start() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &rootMask);
        own_ = xcb_generate_id(c_);
        const uint32_t ownMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, 0, own_, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &ownMask);
        const char name[] = "ZEL_ENDWATCH";
        auto* atom =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
        atom_ = atom ? atom->atom : xcb_atom_t(XCB_ATOM_WM_NAME);
        free(atom);
        const char pidName[] = "_NET_WM_PID";
        atom =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof pidName - 1, pidName), nullptr);
        pidAtom_ = atom ? atom->atom : 0;
        free(atom);
        returnKey_ = keycodeOf(0xff0d); // XK_Return
        measureClock();
        return true;
    }

    // X time stamp (ms, 32 bits) to CLOCK_MONOTONIC ms, near a local moment.
    double toLocal(uint32_t stamp, double near) const {
        const auto expected = uint32_t(int64_t(std::llround(near + offset_)));
        return near + double(int32_t(stamp - expected));
    }
    double offset() const { return offset_; }

    struct Event {
        uint8_t type = 0;
        xcb_window_t window = 0;
        bool overrideRedirect = false;
        uint32_t time = 0;
        uint8_t detail = 0;
        double received = 0;
    };
    // The next event, waiting at most limitMs.
    bool next(Event& out, double limitMs) {
        const double until = now() + limitMs;
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                out = {};
                out.received = now();
                out.type = e->response_type & 0x7f;
                if (out.type == XCB_MAP_NOTIFY) {
                    auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    out.window = m->window;
                    out.overrideRedirect = m->override_redirect;
                } else if (out.type == XCB_UNMAP_NOTIFY) {
                    out.window = reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window;
                } else if (out.type == XCB_DESTROY_NOTIFY) {
                    out.window = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
                } else if (out.type == XCB_KEY_PRESS) {
                    auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                    out.window = k->event;
                    out.time = k->time;
                    out.detail = k->detail;
                }
                free(e);
                return true;
            }
            const double left = until - now();
            if (left <= 0 || xcb_connection_has_error(c_)) return false;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&fd, 1, int(std::ceil(std::min(left, 20.0))));
        }
    }
    void watchKeys(xcb_window_t w) {
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        sync();
    }
    void sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    // The window's top-left corner on the root.
    bool origin(xcb_window_t w, int& x, int& y) {
        auto* r = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0),
                                                  nullptr);
        if (!r) return false;
        x = r->dst_x;
        y = r->dst_y;
        free(r);
        return true;
    }
    uint8_t returnKey() const { return returnKey_; }

    // Maps a plain top-level window of this client's and waits for its map
    // on the root (its frame's, under a window manager): ms from the map
    // request to that MapNotify reaching us, or infinity.
    double mapDelay() {
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t values[] = {0xffffff, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 100, 100, 300, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const char title[] = "endwatch";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        sync();
        const double start = now();
        xcb_map_window(c_, w);
        xcb_flush(c_);
        double mapped = kNever;
        Event e;
        while (!std::isfinite(mapped) && next(e, 5000)) {
            if (e.type != XCB_MAP_NOTIFY || e.overrideRedirect) continue;
            if (e.window == w || holds(e.window, w)) mapped = e.received;
        }
        xcb_destroy_window(c_, w);
        sync();
        while (next(e, 200)) {
        }
        return mapped - start;
    }

    // The window of the process pid in w itself or below it (a frame of a
    // window manager holds the client a level or two down), or 0.
    xcb_window_t clientOf(xcb_window_t w, uint32_t pid, int depth = 0) {
        auto* prop = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool mine = false;
        if (prop) {
            mine = prop->format == 32 && xcb_get_property_value_length(prop) == 4 &&
                   *static_cast<const uint32_t*>(xcb_get_property_value(prop)) == pid;
            free(prop);
        }
        if (mine) return w;
        if (depth >= 3) return 0;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        if (!tree) return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        xcb_window_t found = 0;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = clientOf(children[i], pid, depth + 1);
        free(tree);
        return found;
    }

private:
    // Whether w is below top (a frame holding it).
    bool holds(xcb_window_t top, xcb_window_t w, int depth = 0) {
        if (depth > 3) return false;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        bool found = false;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = children[i] == w || holds(children[i], w, depth + 1);
        free(tree);
        return found;
    }

    uint8_t keycodeOf(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int first = setup->min_keycode, count = setup->max_keycode - first + 1;
        auto* r = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!r) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        uint8_t found = 0;
        for (int k = 0; k < count && !found; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j)
                if (syms[k * r->keysyms_per_keycode + j] == keysym) found = uint8_t(first + k);
        free(r);
        return found;
    }

    // The X server's time against ours: a property change on our own window
    // comes back with the server's time stamp; the shortest round trip of ten
    // gives the offset.
    void measureClock() {
        double best = kNever;
        for (int i = 0; i < 10; ++i) {
            const double t0 = now();
            xcb_change_property(c_, XCB_PROP_MODE_APPEND, own_, atom_, XCB_ATOM_STRING, 8, 0, "");
            xcb_flush(c_);
            xcb_generic_event_t* e = nullptr;
            while ((e = xcb_wait_for_event(c_))) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) break;
                free(e);
            }
            const double t1 = now();
            if (!e) return;
            const uint32_t stamp = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
            free(e);
            if (t1 - t0 < best) {
                best = t1 - t0;
                const double middle = (t0 + t1) / 2;
                // Server minus local, modulo 2^32 ms (about 0 when the
                // server reads the monotonic clock).
                offset_ = double(int32_t(stamp - uint32_t(int64_t(std::llround(middle)))));
            }
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0, own_ = 0;
    xcb_atom_t atom_ = 0, pidAtom_ = 0;
    uint8_t returnKey_ = 0;
    double offset_ = 0;
};

std::string ms(double late) {
    if (!std::isfinite(late)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", late);
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    int seconds = 4, later = 2;
    std::string sink = "zelnull";
    int a = 1;
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; a += 2) {
        if (a + 1 >= argc) break;
        if (!std::strcmp(argv[a], "--seconds")) seconds = std::atoi(argv[a + 1]);
        if (!std::strcmp(argv[a], "--later")) later = std::atoi(argv[a + 1]);
        if (!std::strcmp(argv[a], "--sink")) sink = argv[a + 1];
    }
    if (argc - a < 2) {
        std::fprintf(stderr,
                     "usage: endwatch [--seconds N] [--later L] [--sink NAME] CUE.wav PROGRAM\n");
        return 2;
    }
    const char* cue = argv[a];
    const Wav wav = readWav(cue);
    const double lead = wav.leadIn();

    Pulse pulse;
    X x;
    if (!pulse.start(sink)) {
        std::fprintf(stderr, "endwatch: no audio server or no sink %s\n", sink.c_str());
        return 2;
    }
    if (!x.start()) {
        std::fprintf(stderr, "endwatch: no X server\n");
        return 2;
    }
    std::printf("xclock %.2f\n", x.offset());

    // The sink's own start-up delay: the cue played by a plain client.
    pulse.waitForSilence(1000, 5000);
    pulse.arm();
    pulse.playReference(wav, sink);
    const double until = now() + 5000;
    while (now() < until && !(std::isfinite(pulse.stream()) && std::isfinite(pulse.sound())))
        usleep(5000);
    std::printf("sink %s\n", ms(pulse.sound() - lead - pulse.stream()).c_str());
    std::printf("wm %s\n", ms(x.mapDelay()).c_str());
    usleep(200 * 1000);
    pulse.stopReference();

    // The program, until its window is mapped (in its frame, under a window
    // manager). A frame may be mapped a moment before the client is put in
    // it: windows not yet told apart are looked at again with each event.
    const pid_t program = spawn({argv[a + 1]});
    X::Event e;
    xcb_window_t window = 0, frame = 0;
    std::vector<xcb_window_t> unknown;
    auto programsWindow = [&](xcb_window_t w) { return x.clientOf(w, uint32_t(program)); };
    while (!window && x.next(e, 15000)) {
        if (e.type == XCB_MAP_NOTIFY && !e.overrideRedirect) unknown.push_back(e.window);
        for (xcb_window_t w : unknown)
            if (!window && (window = programsWindow(w))) frame = w;
    }
    int left = 0, top = 0;
    if (!window || !x.origin(window, left, top)) {
        std::fprintf(stderr, "endwatch: no window mapped\n");
        kill(program, SIGKILL);
        return 1;
    }
    x.watchKeys(window);
    usleep(1000 * 1000); // a player takes a second at least to type
    const std::string box0x = std::to_string(left + 36 + 28), box0y = std::to_string(top + 20 + 8);
    char typed[16];
    std::snprintf(typed, sizeof typed, "0:%02d:%02d", seconds / 60, seconds % 60);

    for (int end = 0; end <= later; ++end) {
        pulse.waitForSilence(1000, 10000);
        run({"xdotool", "mousemove", box0x, box0y, "click", "1"});
        run({"xdotool", "type", "--delay", "20", typed});
        x.sync();
        while (x.next(e, 50)) {
        }
        pulse.arm();
        run({"xdotool", "key", "Return"});
        double deadline = kNever, box = kNever;
        xcb_window_t boxWindow = 0, boxFrame = 0;
        // Top-level windows mapped since the Return, with the moment each
        // map reached us, until one of them turns out to be the program's.
        std::vector<std::pair<xcb_window_t, double>> mapped;
        const double limit = now() + 1000.0 * seconds + 5000;
        while (now() < limit && (!std::isfinite(box) || !std::isfinite(pulse.stream()) ||
                                 !std::isfinite(pulse.sound()))) {
            const bool got = x.next(e, 10);
            if (got && e.type == XCB_KEY_PRESS && e.window == window && e.detail == x.returnKey() &&
                !std::isfinite(deadline))
                deadline = x.toLocal(e.time, e.received) + 1000.0 * seconds;
            if (got && e.type == XCB_MAP_NOTIFY && !e.overrideRedirect && e.window != frame)
                mapped.emplace_back(e.window, e.received);
            for (const auto& [w, at] : mapped) {
                if (boxWindow) break;
                if ((boxWindow = programsWindow(w))) {
                    boxFrame = w;
                    box = at;
                }
            }
        }
        std::printf("%s %s %s %s\n", end == 0 ? "first" : "later", ms(box - deadline).c_str(),
                    ms(pulse.stream() - deadline).c_str(),
                    ms(pulse.sound() - lead - deadline).c_str());
        std::fflush(stdout);
        if (!boxWindow) continue;
        // Closes the box with its keyboard, then waits for it to go.
        run({"xdotool", "windowfocus", "--sync", std::to_string(boxWindow)});
        run({"xdotool", "key", "Return"});
        const double gone = now() + 5000;
        while (now() < gone && x.next(e, 50))
            if ((e.type == XCB_UNMAP_NOTIFY || e.type == XCB_DESTROY_NOTIFY) &&
                (e.window == boxWindow || e.window == boxFrame))
                break;
    }

    // Ended with its close image, as a player does.
    pulse.waitForSilence(1000, 10000);
    run({"xdotool", "mousemove", std::to_string(left + 164), std::to_string(top + 9), "click",
         "1"});
    int status = 0;
    const double stop = now() + 10000;
    while (waitpid(program, &status, WNOHANG) == 0) {
        if (now() > stop) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            std::printf("exit hung\n");
            return 1;
        }
        usleep(20000);
    }
    if (WIFSIGNALED(status))
        std::printf("exit signal %d\n", WTERMSIG(status));
    else
        std::printf("exit %d\n", WEXITSTATUS(status));
    return 0;
}
