// The installed applications: reading 1,000 desktop entries through GIO and making the first
// ring from them, and finding the entry of a program (the icon of an executable item). The
// entries are generated in a temporary data folder that stands in for the system's.
#include "editors/ApplicationPicker.h"
#include "model/ApplicationGroups.h"
#include "platform/apps/ApplicationIndex.h"
#include "platform/icons/IconSource.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include <gio/gio.h>

namespace {

constexpr int kEntries = 1000;

const char* const kCategories[] = {"Network", "Office",    "Graphics", "AudioVideo", "Development",
                                   "Game",    "Education", "System",   "Utility",    "Settings"};
const char* const kIcons[] = {
    "accessories-calculator", "utilities-terminal", "text-editor",     "web-browser",
    "audio-x-generic",        "applications-games", "image-x-generic", "system-run"};

QTemporaryDir* g_data = nullptr;

// kEntries entries, each starting a program of its own from a folder put first on PATH.
bool WriteEntries(const QString& data) {
    const QString apps = data + QStringLiteral("/applications");
    const QString bin = data + QStringLiteral("/bin");
    if (!QDir().mkpath(apps) || !QDir().mkpath(bin))
        return false;
    for (int i = 0; i < kEntries; ++i) {
        const QString program = QStringLiteral("%1/app%2").arg(bin).arg(i);
        QFile p(program);
        if (!p.open(QIODevice::WriteOnly))
            return false;
        p.write("#!/bin/sh\n");
        p.close();
        p.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile f(QStringLiteral("%1/bench-app%2.desktop").arg(apps).arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\n"
                               "Name[ja]=アプリケーション %1\nGenericName=Tool %1\n"
                               "Comment=Does thing number %1\nKeywords=bench;thing%1;\n"
                               "Exec=app%1 %U\nIcon=%2\nCategories=%3;\n")
                    .arg(i)
                    .arg(QLatin1String(kIcons[i % std::size(kIcons)]))
                    .arg(QLatin1String(kCategories[i % std::size(kCategories)]))
                    .toUtf8());
    }
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    return true;
}

// Reading every entry again (GIO keeps the folder listing, parses each file anew) and the
// program index.
void BM_ReadEntries(benchmark::State& state) {
    for (auto _ : state) {
        platform::ApplicationIndex::instance().invalidate();
        benchmark::DoNotOptimize(platform::ApplicationIndex::instance().apps().size());
    }
}
BENCHMARK(BM_ReadEntries)->Unit(benchmark::kMillisecond);

// GIO's own part of that: the entries as app-info objects.
void BM_GioGetAll(benchmark::State& state) {
    for (auto _ : state) {
        GList* all = g_app_info_get_all();
        benchmark::DoNotOptimize(all);
        g_list_free_full(all, g_object_unref);
    }
}
BENCHMARK(BM_GioGetAll)->Unit(benchmark::kMillisecond);

// The first run's work: read the entries, then make the groups with every item's icon loaded
// (no icon cached).
void BM_ReadEntriesAndBuildFirstRing(benchmark::State& state) {
    for (auto _ : state) {
        platform::ClearIconCache();
        platform::ApplicationIndex::instance().invalidate();
        const GroupList groups =
            ApplicationGroups(platform::ApplicationIndex::instance().shownApps(), "ja_JP");
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_ReadEntriesAndBuildFirstRing)->Unit(benchmark::kMillisecond);

// The same with the icons already rendered (a second run in the same process).
void BM_BuildFirstRingIconsCached(benchmark::State& state) {
    for (auto _ : state) {
        platform::ApplicationIndex::instance().invalidate();
        const GroupList groups =
            ApplicationGroups(platform::ApplicationIndex::instance().shownApps(), "ja_JP");
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_BuildFirstRingIconsCached)->Unit(benchmark::kMillisecond);

// The picker's list narrowed on each key press, with the shown list laid out and painted: the
// words typed one character at a time, over and over.
void BM_PickerFilterPerKey(benchmark::State& state) {
    ApplicationPicker picker(ApplicationPicker::Choice::Several);
    picker.show();
    auto* filter = picker.findChild<QLineEdit*>(QStringLiteral("TxtFilter"));
    const QStringList typed{QStringLiteral("a"),      QStringLiteral("ap"),
                            QStringLiteral("app"),    QStringLiteral("appl"),
                            QStringLiteral("appli"),  QStringLiteral("applic"),
                            QStringLiteral("thing5"), QStringLiteral("thing50"),
                            QStringLiteral("アプリ"), QStringLiteral("")};
    QCoreApplication::processEvents();
    qsizetype next = 0;
    for (auto _ : state) {
        filter->setText(typed[next++ % typed.size()]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PickerFilterPerKey)->Unit(benchmark::kMicrosecond);

// The entry of a program, by absolute path, by name, and for a program no entry names.
void BM_LookupProgram(benchmark::State& state) {
    const QString bin = g_data->filePath(QStringLiteral("bin"));
    const QString hit = bin + QStringLiteral("/app500");
    const QString name = QStringLiteral("app700");
    const QString miss = bin + QStringLiteral("/nothing");
    auto& index = platform::ApplicationIndex::instance();
    benchmark::DoNotOptimize(index.apps().size());
    const QString* programs[] = {&hit, &name, &miss};
    const QString& program = *programs[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(index.appForProgram(program));
}
BENCHMARK(BM_LookupProgram)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"hit/name/miss"});

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir data;
    if (!data.isValid() || !WriteEntries(data.path()))
        return 1;
    g_data = &data;
    // The generated entries and the machine's icons and MIME types, nothing of its applications.
    QFile::link(QStringLiteral("/usr/share/icons"), data.filePath(QStringLiteral("icons")));
    QFile::link(QStringLiteral("/usr/share/mime"), data.filePath(QStringLiteral("mime")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.filePath(QStringLiteral("home"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The first read of a process also lists the folders.
    QElapsedTimer cold;
    cold.start();
    const qsizetype read = platform::ApplicationIndex::instance().apps().size();
    std::printf("first read of %lld entries: %.2f ms\n", qlonglong(read),
                cold.nsecsElapsed() / 1e6);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
