// The failure report of a fuzz target: the check that did not hold, then an
// abort, which libFuzzer records with the input that caused it.
#include "fuzztarget.h"

#include <cstdio>
#include <cstdlib>

[[noreturn]] void zel::fuzz::fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::abort();
}
