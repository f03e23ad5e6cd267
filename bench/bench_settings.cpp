// Start-up cost of the settings reader: every read parses krl.ini anew, so the size cap of the
// profile layer bounds how long a hostile file can hold start-up.
#include "platform/core/ProgramFolder.h"
#include "platform/files/PrivateProfile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void LoadFrom(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    platform::SetProgramFolderForTesting(dir.path());
    if (bytes.isEmpty()) {
        WriteDefaultSettings();
    } else {
        QFile f(SettingsPath());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            state.SkipWithError("cannot write the settings file");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSettings(QSize(1920, 1080)));
    }
    platform::SetProgramFolderForTesting(QString());
}

void BM_LoadDefaults(benchmark::State& state) {
    LoadFrom(state, QByteArray());
}

// A file at the cap made of the shortest key lines: the most lines a read has to look at.
void BM_LoadHostileAtCap(benchmark::State& state) {
    QByteArray bytes("[GENERAL]\r\n");
    while (bytes.size() + 4 <= platform::kProfileMaxBytes)
        bytes += "a=b\n";
    LoadFrom(state, bytes);
}

void BM_WriteDefaults(benchmark::State& state) {
    QTemporaryDir dir;
    platform::SetProgramFolderForTesting(dir.path());
    for (auto _ : state) {
        QFile::remove(SettingsPath());
        WriteDefaultSettings();
    }
    platform::SetProgramFolderForTesting(QString());
}

} // namespace

BENCHMARK(BM_LoadDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostileAtCap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
