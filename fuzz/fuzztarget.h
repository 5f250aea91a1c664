// One reader of outside text under a fuzzer. Each target file defines its
// entry with ZEL_FUZZ_TARGET(name) and states what must hold with
// FUZZ_CHECK. Built for libFuzzer (ZEL_FUZZ) the entry is
// LLVMFuzzerTestOneInput and a failed check aborts with its place; built into
// the test suite (ZEL_FUZZ_REPLAY) every target registers under its name, a
// failed check throws, and the corpus replay test runs each file of
// fuzz/corpus/<name>/ through it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zel::fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

// Reports a check that did not hold; does not return.
[[noreturn]] void fail(const char* check, const char* file, int line);

// The input as bytes and as text (UTF-8; a bad sequence reads as U+FFFD).
inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The distance from |v| to the next double up: a unit in the last place.
inline double ulp(double v) {
    const double a = std::fabs(v);
    return std::nextafter(a, HUGE_VAL) - a;
}

// Takes the next n bytes off the front of the input (fewer when it is short).
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // Any double, NaN, infinities and subnormals included.
    double number() {
        std::uint8_t raw[sizeof(double)] = {};
        for (auto& b : raw)
            b = byte();
        double v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    QString rest() {
        QString t = text(data, size);
        data += size;
        size = 0;
        return t;
    }
};

#ifdef ZEL_FUZZ_REPLAY
bool registerTarget(const char* name, Entry entry);
#define ZEL_FUZZ_TARGET(name)                                                                      \
    static void zelFuzz_##name(const std::uint8_t*, std::size_t);                                  \
    [[maybe_unused]] static const bool zelFuzzRegistered_##name =                                  \
        ::zel::fuzz::registerTarget(#name, &zelFuzz_##name);                                       \
    static void zelFuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define ZEL_FUZZ_TARGET(name)                                                                      \
    static void zelFuzz_##name(const std::uint8_t*, std::size_t);                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {            \
        zelFuzz_##name(data, size);                                                                \
        return 0;                                                                                  \
    }                                                                                              \
    static void zelFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif

} // namespace zel::fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) ::zel::fuzz::fail(#condition, __FILE__, __LINE__);                       \
    } while (false)
