// Icon files and single icon images (DIB or PNG) from untrusted bytes.
#include "formats/IcoReader.h"
#include "formats/IconImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage icon = platform::IcoFileIcon(bytes, 32);
    if (!icon.isNull() && icon.size() != QSize(32, 32))
        __builtin_trap();
    for (QByteArrayView image : platform::IcoFileImages(bytes))
        platform::PeekIconImage(image);
    // The same bytes as one stored image, as a PE icon resource would hold it.
    platform::DecodeIconImage(bytes);
    return 0;
}
