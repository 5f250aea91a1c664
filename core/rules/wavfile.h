// The reader of a sound cue's file: a RIFF WAVE file of uncompressed PCM
// samples, as ZeL ships them (16-bit) or as a player may put in their place
// (8, 16, 24 or 32-bit integers, or 32-bit floats; mono to 8 channels). Any
// other file is refused: another container, a compressed or unknown sample
// format, a header cut short, sizes that do not add up, or more samples than
// a cue may hold. A data chunk cut short keeps the whole frames it still has,
// as players play what there is.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zel {

enum class WavSample { U8, S16LE, S24LE, S32LE, Float32LE };

struct WavPcm {
    WavSample sample = WavSample::S16LE;
    int channels = 0;
    int rate = 0;         // frames a second
    qsizetype offset = 0; // of the first sample in the file
    qsizetype size = 0;   // bytes of samples: whole frames, at least one
    int frameBytes() const;
    friend bool operator==(const WavPcm&, const WavPcm&) = default;
};

// The most sample bytes a cue holds (16 MiB: over a minute and a half of
// 48 kHz stereo 16-bit, and what the audio server keeps of one sound), and the
// largest file read for one.
inline constexpr qsizetype kWavMaxSampleBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kWavMaxFileBytes = kWavMaxSampleBytes + 64 * 1024;

std::optional<WavPcm> readWav(QByteArrayView file);

} // namespace zel
