// The reader of a cue's file, from any bytes (a file cut short, another
// format under a .wav name, sizes that do not add up). What it accepts lies
// wholly within the file and is whole frames of a sample format the audio
// server knows, no more than a cue holds.
#include "wavfile.h"
#include "fuzztarget.h"

ZEL_FUZZ_TARGET(wavfile) {
    using namespace zel;
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<WavPcm> pcm = readWav(file);
    if (!pcm) return;
    FUZZ_CHECK(pcm->channels >= 1 && pcm->channels <= 8);
    FUZZ_CHECK(pcm->rate >= 1 && pcm->rate <= 384000);
    FUZZ_CHECK(pcm->offset >= 12 && pcm->size > 0 && pcm->size <= kWavMaxSampleBytes);
    FUZZ_CHECK(pcm->offset + pcm->size <= file.size());
    FUZZ_CHECK(pcm->size % pcm->frameBytes() == 0);
    // The samples begin right after a data chunk's header.
    FUZZ_CHECK(file.mid(pcm->offset - 8, 4) == "data");
}
