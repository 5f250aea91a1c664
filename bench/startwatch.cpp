// Starts a program and measures, against the X server it runs on:
//   - the time from exec to the mapping of its first top-level window;
//   - its resident memory (VmRSS, VmHWM) a given time after the exec.
// Prints "map_ms rss_kb hwm_kb" and stops the program.
//   Usage: startwatch SECONDS PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Monotonic, so a change of the system date during the run can't distort the differences taken
// between two calls.
double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Field must be a whole name: with "VmRSS", the line "VmRSS:   5120 kB" gives 5120, as strtol
// skips the blanks and stops at the unit. Returns -1 when the process is gone or has no such line.
long statusField(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startwatch SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double after = std::atof(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startwatch: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // Waiting for a reply flushes the buffered requests and proves the server has handled the
    // earlier one, so no mapping after the fork is missed.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // the mask is in place

    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        // No PATH search is done. If the exec fails, the child leaves with 127 and the waiting
        // loop reports it as ended.
        execv(argv[2], argv + 2);
        _exit(127);
    }

    double mapped = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapped < 0 && now() - start < 20) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            // The top bit only marks events sent by another client.
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect) mapped = now();
            }
            free(e);
        }
        // Sleeps only once xcb's own queue is drained, since events already read no longer wake
        // the descriptor; 50 ms bounds the delay before the child is checked.
        if (mapped < 0) poll(&fd, 1, 50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startwatch: %s ended before mapping a window\n", argv[2]);
            return 1;
        }
    }
    if (mapped < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "startwatch: no window mapped\n");
        return 1;
    }
    // Counted from the exec, not the mapping: with 2 seconds asked and a window at 3, memory is
    // read at once.
    while (now() - start < after)
        usleep(10000);
    const long rss = statusField(pid, "VmRSS"), hwm = statusField(pid, "VmHWM");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld %ld\n", (mapped - start) * 1000.0, rss, hwm);
    xcb_disconnect(x);
    return 0;
}
