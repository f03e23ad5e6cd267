// The wave reader on arbitrary bytes: it must never read outside the image, and whatever it
// accepts must be whole frames of a layout it claims to support.
#include "formats/WaveFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::WaveResult r =
        platform::ParseWave(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (r.ok()) {
        const platform::WaveFile& w = r.wave;
        if (w.channels < 1 || w.channels > platform::kMaxWaveChannels || w.sampleRate < 1 ||
            w.sampleRate > platform::kMaxWaveRate || w.samples.isEmpty() ||
            w.samples.size() % w.bytesPerFrame() != 0 || w.samples.size() > qsizetype(size))
            std::abort();
    }
    return 0;
}
