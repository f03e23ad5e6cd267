// PE files and their icon resources from untrusted bytes.
#include "formats/PeIconReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int count = platform::PeIconGroupCount(bytes);
    if (count < 0)
        __builtin_trap();
    // With a count of 0 the list still holds 0 and -1 twice, so an image without icon groups is
    // asked for icons too; a count of 3 gives 0, 1, 2, -1, -5, -7.
    for (int index : {0, 1, count - 1, -1, -5, -7}) {
        const QImage icon = platform::PeIconGroupIcon(bytes, index, 32);
        if (!icon.isNull() && icon.size() != QSize(32, 32))
            __builtin_trap();
    }
    return 0;
}
