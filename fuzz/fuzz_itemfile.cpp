// Item-file reader on arbitrary bytes: never crashes, hangs or runs away, and whatever the save
// check accepts loads back as the same number of groups.
#include "app/Settings.h"
#include "model/ItemFile.h"
#include "model/ItemFileEncoding.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_itemfile";
    static char* argv[] = {name, nullptr};
    // Icons come from the icon theme, which wants a GUI application.
    static QGuiApplication app(argc, argv);
    Settings::AutoR = true;
    Settings::IconItv = 25;
    Settings::MinR = 50;
    Settings::MaxR = 200;
    Settings::CenterX = 640;
    Settings::CenterY = 400;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    GroupList groups;
    LoadResult why;
    const bool ok = LoadItemsFromText(itemfile::DecodeItemFile(bytes), groups, &why);
    if (ok == (why.error != LoadError::None) || (ok && groups.isEmpty()))
        std::abort();
    if (ok && CheckItemsForSave(groups).ok()) {
        GroupList again;
        if (!LoadItemsFromText(ItemFileText(groups), again) || again.size() != groups.size())
            std::abort();
    }
    return 0;
}
