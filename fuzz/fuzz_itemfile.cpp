// Item-file reader on arbitrary bytes: never crashes, hangs or runs away, and whatever the save
// check accepts loads back as the same number of groups.
#include "model/ItemFile.h"
#include "model/ItemFileEncoding.h"
#include "settings/Settings.h"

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
    return 0;
}

namespace {
// The ring of a default start on a 1280 x 800 screen.
RingSettings Ring() {
    RingSettings ring;
    ring.AutoR = true;
    ring.IconItv = 25;
    ring.MinR = 50;
    ring.MaxR = 200;
    ring.CenterX = 640;
    ring.CenterY = 400;
    return ring;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    GroupList groups;
    LoadResult why;
    const bool ok = LoadItemsFromText(itemfile::DecodeItemFile(bytes), groups, Ring(), &why);
    if (ok == (why.error != LoadError::None) || (ok && groups.isEmpty()))
        std::abort();
    if (ok && CheckItemsForSave(groups).ok()) {
        GroupList again;
        if (!LoadItemsFromText(ItemFileText(groups), again, Ring()) ||
            again.size() != groups.size())
            std::abort();
    }
    return 0;
}
