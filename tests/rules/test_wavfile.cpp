// The reader of the cue files: what it takes from a PCM WAV file, and every
// kind of file it refuses (a cue that would otherwise send the audio server
// noise, or the reader past the end of its bytes).
#include "wavfile.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace zel;

namespace {

// Writes the low bytes of v, least significant first, as WAV headers store their numbers:
// le(0x1234, 2) gives 34 12 in hex. With more than 4 bytes the shift would reach the width of v,
// which is undefined. Higher bytes that do not fit are dropped silently.
QByteArray le(std::uint32_t v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// Builds one RIFF chunk: a 4-byte id, the size, then the body. A given size is written as it
// stands while the body stays as passed, which is how the tests make headers that lie about their
// length.
QByteArray chunk(const char* id, const QByteArray& body, std::optional<std::uint32_t> size = {}) {
    QByteArray out = QByteArray(id, 4) + le(size.value_or(std::uint32_t(body.size())), 4) + body;
    // The pad byte keeps chunks on even offsets and is not counted in the size: "INFOabc" is
    // announced as 7 bytes and takes 8. With a forced size no pad is added, so the file holds
    // exactly the bytes given.
    if (!size && body.size() % 2) out += '\0';
    return out;
}

// The 16-byte body of a plain fmt chunk. A negative align means the natural frame size, 4 bytes
// for 16-bit stereo; cases whose bits don't fill whole bytes pass their own, since 12-bit mono
// would come out as 1.
QByteArray fmt(int tag, int channels, std::uint32_t rate, int bits, int align = -1) {
    if (align < 0) align = channels * bits / 8;
    // rate * align is unsigned arithmetic, so the 4 GHz case wraps around instead of overflowing.
    return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) +
           le(bits, 2);
}

// WAVE_FORMAT_EXTENSIBLE around a sub-format tag.
QByteArray extensible(int subTag, int channels, std::uint32_t rate, int bits, int valid) {
    // The last 14 bytes of the 16-byte sub-format field, whose first two are the tag. The casts
    // are needed where char is signed: values above 0x7F would be a narrowing error in the braces.
    static const char tail[14] = {0x00, 0x00, 0x00,       0x00, 0x10, 0x00,       char(0x80),
                                  0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
    // 22 counts what follows it: 2 + 4 + 2 + 14 bytes. The body is thus 40 bytes instead of 16,
    // which moves the samples from offset 44 to 68.
    return fmt(0xFFFE, channels, rate, bits) + le(22, 2) + le(valid, 2) + le(0x4, 4) +
           le(subTag, 2) + QByteArray(tail, 14);
}

// The RIFF size leaves out its own 8-byte header but counts the form, hence the + 4. The form must
// have at least 4 characters, as "AVI " does with its space.
QByteArray riff(const QByteArray& chunks, const char* form = "WAVE") {
    return "RIFF" + le(std::uint32_t(chunks.size() + 4), 4) + QByteArray(form, 4) + chunks;
}

// Eight bytes divide evenly into 8-bit, 16-bit and 32-bit frames, but make only two 24-bit mono
// frames with 2 bytes over, so that case expects 6.
const QByteArray kFrames = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

struct Case {
    const char* what;
    QByteArray file;
    // Empty when the file must be refused.
    std::optional<WavPcm> read;
};

// The offset counts from the start of the file; the size is in bytes and covers whole frames only.
WavPcm pcm(WavSample sample, int channels, int rate, qsizetype offset, qsizetype size) {
    return {sample, channels, rate, offset, size};
}

TEST(WavFile, ReadsPcmAndRefusesAnythingElse) {
    const QByteArray mono16 = chunk("fmt ", fmt(1, 1, 44100, 16));
    // Samples start at 44 in a plain file: 12 bytes of RIFF header, 24 of fmt chunk, 8 of data
    // header. The odd LIST chunk adds 8 + 7 + 1, giving 60.
    const Case cases[] = {
        {"16-bit mono, as shipped", riff(mono16 + chunk("data", kFrames)),
         pcm(WavSample::S16LE, 1, 44100, 44, 8)},
        {"8-bit stereo", riff(chunk("fmt ", fmt(1, 2, 8000, 8)) + chunk("data", kFrames)),
         pcm(WavSample::U8, 2, 8000, 44, 8)},
        {"24-bit mono, a partial last frame dropped",
         riff(chunk("fmt ", fmt(1, 1, 48000, 24)) + chunk("data", kFrames)),
         pcm(WavSample::S24LE, 1, 48000, 44, 6)},
        {"32-bit floats", riff(chunk("fmt ", fmt(3, 1, 48000, 32)) + chunk("data", kFrames)),
         pcm(WavSample::Float32LE, 1, 48000, 44, 8)},
        {"extensible PCM",
         riff(chunk("fmt ", extensible(1, 2, 44100, 16, 16)) + chunk("data", kFrames)),
         pcm(WavSample::S16LE, 2, 44100, 68, 8)},
        {"a LIST chunk of odd size before fmt, stepped over with its pad byte",
         riff(chunk("LIST", "INFOabc") + mono16 + chunk("data", kFrames)),
         pcm(WavSample::S16LE, 1, 44100, 60, 8)},
        {"a chunk after the data", riff(mono16 + chunk("data", kFrames) + chunk("LIST", "xy")),
         pcm(WavSample::S16LE, 1, 44100, 44, 8)},
        {"a wrong RIFF size", "RIFF" + le(7, 4) + "WAVE" + mono16 + chunk("data", kFrames),
         pcm(WavSample::S16LE, 1, 44100, 44, 8)},
        {"data cut short: the whole frames left",
         riff(mono16 + chunk("data", kFrames, 4000)).left(44 + 7),
         pcm(WavSample::S16LE, 1, 44100, 44, 6)},
        {"a data size of 4 GiB, streamed", riff(mono16 + chunk("data", kFrames, 0xFFFFFFFF)),
         pcm(WavSample::S16LE, 1, 44100, 44, 8)},

        {"empty", QByteArray(), std::nullopt},
        {"a text", "This is a text, not a sound of any kind.\n", std::nullopt},
        {"not RIFF", "RIFX" + riff(mono16 + chunk("data", kFrames)).mid(4), std::nullopt},
        {"RIFF, not WAVE", riff(mono16 + chunk("data", kFrames), "AVI "), std::nullopt},
        {"cut in the RIFF header", riff(mono16 + chunk("data", kFrames)).left(10), std::nullopt},
        {"cut in the fmt chunk", riff(mono16 + chunk("data", kFrames)).left(30), std::nullopt},
        {"cut before the data", riff(mono16), std::nullopt},
        {"data without a sample", riff(mono16 + chunk("data", QByteArray())), std::nullopt},
        {"data with one byte of a 2-byte frame", riff(mono16 + chunk("data", "\x01")),
         std::nullopt},
        {"data before fmt", riff(chunk("data", kFrames) + mono16), std::nullopt},
        {"two fmt chunks", riff(mono16 + mono16 + chunk("data", kFrames)), std::nullopt},
        {"an fmt chunk too short",
         riff(chunk("fmt ", fmt(1, 1, 44100, 16).left(14)) + chunk("data", kFrames)), std::nullopt},
        {"an fmt size past the end", riff(chunk("fmt ", fmt(1, 1, 44100, 16), 0xFFFFFFF0)),
         std::nullopt},
        {"a chunk size past the end",
         riff(mono16 + chunk("LIST", "ab", 0xFFFFFFFF) + chunk("data", kFrames)), std::nullopt},
        {"compressed (IMA ADPCM)",
         riff(chunk("fmt ", fmt(0x11, 1, 22050, 4, 256)) + chunk("data", kFrames)), std::nullopt},
        {"MPEG", riff(chunk("fmt ", fmt(0x55, 1, 44100, 0, 1)) + chunk("data", kFrames)),
         std::nullopt},
        {"12-bit PCM", riff(chunk("fmt ", fmt(1, 1, 44100, 12, 2)) + chunk("data", kFrames)),
         std::nullopt},
        {"64-bit floats", riff(chunk("fmt ", fmt(3, 1, 44100, 64)) + chunk("data", kFrames)),
         std::nullopt},
        {"a block size that is not a frame",
         riff(chunk("fmt ", fmt(1, 2, 44100, 16, 3)) + chunk("data", kFrames)), std::nullopt},
        {"no channel", riff(chunk("fmt ", fmt(1, 0, 44100, 16)) + chunk("data", kFrames)),
         std::nullopt},
        {"65535 channels",
         riff(chunk("fmt ", fmt(1, 65535, 44100, 8, 65535)) + chunk("data", kFrames)),
         std::nullopt},
        {"a rate of 0", riff(chunk("fmt ", fmt(1, 1, 0, 16)) + chunk("data", kFrames)),
         std::nullopt},
        {"a rate of 4 GHz", riff(chunk("fmt ", fmt(1, 1, 0xFFFFFFFF, 16)) + chunk("data", kFrames)),
         std::nullopt},
        {"extensible but not PCM",
         riff(chunk("fmt ", extensible(0x55, 2, 44100, 16, 16)) + chunk("data", kFrames)),
         std::nullopt},
        {"extensible, 20 bits in 24",
         riff(chunk("fmt ", extensible(1, 1, 44100, 24, 20)) + chunk("data", kFrames)),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WavPcm> read = readWav(c.file);
        EXPECT_EQ(read.has_value(), c.read.has_value()) << c.what;
        // Guards the dereferences: a mismatch above is only recorded, and the loop goes on to the
        // remaining cases.
        if (read && c.read) {
            EXPECT_TRUE(*read == *c.read) << c.what;
        }
    }
}

// A file too large for a cue is refused whole, whatever its header says.
TEST(WavFile, RefusesMoreSamplesThanACueHolds) {
    // The data header is added outside riff(), so the RIFF size does not count it; the reader
    // accepts a wrong one, as the table above shows. Its size field is the last 4 bytes of head,
    // which lets each file below patch it in place.
    const QByteArray head = riff(chunk("fmt ", fmt(1, 2, 48000, 16))) + "data" + le(0, 4);
    QByteArray largest = head;
    largest.append(kWavMaxSampleBytes, '\0');
    largest.replace(head.size() - 4, 4, le(std::uint32_t(kWavMaxSampleBytes), 4));
    // The limit itself is still accepted. This must stop the test on failure, as the next line
    // dereferences the result.
    ASSERT_TRUE(readWav(largest).has_value());
    EXPECT_EQ(readWav(largest)->size, kWavMaxSampleBytes);

    QByteArray over = largest;
    // Four bytes are one whole 16-bit stereo frame, so the excess can't pass for a partial frame
    // to be dropped. The size field is raised with it, or the extra bytes would merely lie after
    // the data.
    over.append(4, '\0');
    over.replace(head.size() - 4, 4, le(std::uint32_t(kWavMaxSampleBytes + 4), 4));
    EXPECT_FALSE(readWav(over).has_value());

    // The data size still states the accepted maximum here, so only the length of the file can
    // cause the refusal.
    QByteArray file = largest;
    file.append(kWavMaxFileBytes, '\0'); // past the data: still too large a file to read
    EXPECT_FALSE(readWav(file).has_value());
}

} // namespace
