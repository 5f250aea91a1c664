/*
 * Locates the samples of a RIFF WAVE file held in memory and describes them by offset and size,
 * copying none. readWav walks the chunks: readFormat decodes the fmt chunk, sampleOf maps its tag
 * and bit depth to a sample kind, and frameBytes serves to check the declared block size and trim
 * the data to whole frames. The fmt chunk must precede the data chunk, and the walk ends at the
 * first data chunk. Every refusal is an empty optional, without a reason.
 */
#include "wavfile.h"

#include <cstdint>
#include <cstring>

namespace zel {

namespace {

// Reads through unsigned char, since a plain char of 0x80 or more could be negative and its sign
// bits would spoil the OR. The bytes 44 AC 00 00 give 44100.
std::uint32_t le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

std::uint16_t le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(b[0] | b[1] << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The rest of the sub-format GUID of WAVE_FORMAT_EXTENSIBLE, after its
// first two bytes (the format tag).
constexpr char kGuidTail[14] = {0x00, 0x00, 0x00,       0x00, 0x10, 0x00,       char(0x80),
                                0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

std::optional<Format> readFormat(const char* p, std::uint32_t size) {
    if (size < 16) return std::nullopt;
    Format f;
    f.tag = le16(p);
    f.channels = le16(p + 2);
    f.rate = le32(p + 4);
    f.blockAlign = le16(p + 12);
    f.bits = le16(p + 14);
    if (f.tag == kExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        if (size < 40 || le16(p + 16) < 22) return std::nullopt;
        const char* guid = p + 24;
        if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0) return std::nullopt;
        // The real format replaces the extensible tag, so sampleOf only has to know the two plain
        // ones.
        f.tag = le16(guid);
        const int valid = le16(p + 18);
        // Zero counts as unstated and passes; 24 valid bits in a 32-bit container are refused.
        if (valid != 0 && valid != f.bits)
            return std::nullopt; // samples padded in their containers
    }
    return f;
}

std::optional<WavSample> sampleOf(const Format& f) {
    if (f.tag == kPcm) {
        switch (f.bits) {
        case 8:
            return WavSample::U8;
        case 16:
            return WavSample::S16LE;
        case 24:
            return WavSample::S24LE;
        case 32:
            return WavSample::S32LE;
        default:
            return std::nullopt;
        }
    }
    if (f.tag == kFloat && f.bits == 32) return WavSample::Float32LE;
    return std::nullopt;
}

} // namespace

int WavPcm::frameBytes() const {
    switch (sample) {
    case WavSample::U8:
        return channels;
    case WavSample::S16LE:
        return 2 * channels;
    case WavSample::S24LE:
        return 3 * channels;
    case WavSample::S32LE:
    case WavSample::Float32LE:
        return 4 * channels;
    }
    return 0;
}

std::optional<WavPcm> readWav(QByteArrayView file) {
    const char* bytes = file.data();
    const qsizetype length = file.size();
    if (length < 12 || length > kWavMaxFileBytes) return std::nullopt;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The chunks that follow, whatever the RIFF size says: writers that
    // stream often leave it wrong.
    std::optional<Format> format;
    qsizetype at = 12;
    // at never passes length, so the difference is never negative; fewer than 8 bytes left cannot
    // hold a chunk header.
    while (length - at >= 8) {
        const char* chunk = bytes + at;
        const std::uint32_t size = le32(chunk + 4);
        const qsizetype body = at + 8;
        const qsizetype left = length - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A second fmt chunk is refused, and so is one running past the end, before readFormat
            // touches its bytes.
            if (format || size > left) return std::nullopt;
            format = readFormat(bytes + body, size);
            if (!format) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return std::nullopt;
            const std::optional<WavSample> sample = sampleOf(*format);
            // The bounds keep frameBytes above zero for the remainder below, and let the rate fit
            // an int.
            if (!sample || format->channels < 1 || format->channels > 8 || format->rate < 1 ||
                format->rate > 384000)
                return std::nullopt;
            WavPcm pcm;
            pcm.sample = *sample;
            pcm.channels = format->channels;
            pcm.rate = int(format->rate);
            // 16-bit stereo must declare 4 bytes a frame.
            if (format->blockAlign != pcm.frameBytes()) return std::nullopt;
            pcm.offset = body;
            const qsizetype there = qsizetype(size) < left ? qsizetype(size) : left;
            // With 1000 bytes declared, 10 present and 4-byte frames, 8 are kept.
            pcm.size = there - there % pcm.frameBytes();
            if (pcm.size == 0 || pcm.size > kWavMaxSampleBytes) return std::nullopt;
            return pcm;
        }
        // Any other chunk (LIST, fact, cue …) is stepped over, with its pad byte.
        const qsizetype next = body + qsizetype(size) + (size & 1);
        // A chunk of 5 bytes advances by 6.
        if (next > length) return std::nullopt;
        at = next;
    }
    return std::nullopt;
}

} // namespace zel
