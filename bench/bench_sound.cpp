// What a sound costs the caller (the UI thread, mid-frame) and what reading one costs the worker.
#include "formats/WaveFile.h"
#include "platform/sound/Sound.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The hand-over alone: the file does not exist, so the worker drops each request.
void BM_PlaySoundCall(benchmark::State& state) {
    const QString file = QStringLiteral("/nonexistent/kurolo-bench.wav");
    platform::PlaySound(file); // starts the worker outside the timing
    for (auto _ : state)
        platform::PlaySound(file);
}
BENCHMARK(BM_PlaySoundCall);

// Parsing a 150 ms 16-bit stereo clip, as the worker does before playing it.
void BM_ParseWave(benchmark::State& state) {
    const int frames = 44100 * 15 / 100;
    QByteArray fmt("fmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0", 24);
    QByteArray data("data", 4);
    const quint32 size = quint32(frames * 4);
    data.append(reinterpret_cast<const char*>(&size), 4);
    data.append(QByteArray(frames * 4, '\x11'));
    QByteArray file("RIFF", 4);
    const quint32 riff = quint32(4 + fmt.size() + data.size());
    file.append(reinterpret_cast<const char*>(&riff), 4);
    file += "WAVE" + fmt + data;
    for (auto _ : state) {
        platform::WaveResult r = platform::ParseWave(file);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseWave);

} // namespace

BENCHMARK_MAIN();
