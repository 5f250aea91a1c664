// The failure report of a fuzz target: the check that did not hold, then an
// abort, which libFuzzer records with the input that caused it. And the
// start of every target.
#include "fuzztarget.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

[[noreturn]] void zel::fuzz::fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::abort();
}

// The C library's locale from the environment, as the application object
// sets it: scripts/fuzz.sh runs the targets in a locale with a decimal comma.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "");
    return 0;
}
