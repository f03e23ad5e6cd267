// Time from FileOpen to the started program's exec. The direct start returns once the child
// has exec'd (posix_spawn waits for it); a document returns once the desktop's spawn has
// exec'd the associated program. Reaping happens between iterations, outside the timing.
// Run: bench_launch --benchmark_repetitions=5
#include "launch/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

QTemporaryDir* g_root = nullptr;

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Associations of our own, before GIO reads any: text documents open with /bin/true.
void privateDesktop() {
    g_root = new QTemporaryDir;
    const QString r = g_root->path();
    QDir().mkpath(r + "/home");
    QDir().mkpath(r + "/configdirs");
    QFile::link("/usr/share/mime", r + "/data/mime");
    write(r + "/config/mimeapps.list", "[Default Applications]\n");
    write(
        r + "/data/applications/bench-viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Bench\nExec=/bin/true %f\nMimeType=text/plain;\n");
    write(r + "/data/applications/mimeinfo.cache",
          "[MIME Cache]\ntext/plain=bench-viewer.desktop;\n");
    write(r + "/doc.txt", "text\n");
    qputenv("XDG_DATA_HOME", (r + "/home").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (r + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (r + "/config").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (r + "/configdirs").toLocal8Bit());
}

void run(benchmark::State& state, const QString& path, const QString& params) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int r = launch::FileOpen(path, params, g_root->path(), platform::ShowCommand::Normal);
        const auto t1 = std::chrono::steady_clock::now();
        if (r <= 32) {
            state.SkipWithError("start failed");
            break;
        }
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        QCoreApplication::processEvents(); // reap the ended children
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
}

void BM_DirectExecutable(benchmark::State& state) {
    run(state, "/bin/true", "\"a b\" c");
}
void BM_DocumentByAssociation(benchmark::State& state) {
    run(state, g_root->path() + "/doc.txt", QString());
}

} // namespace

BENCHMARK(BM_DirectExecutable)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentByAssociation)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    privateDesktop();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_root;
    return 0;
}
