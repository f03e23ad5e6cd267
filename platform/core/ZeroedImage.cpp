/*
 * Builds a QImage on fresh anonymous memory from mmap, which the kernel hands over zeroed. A heap
 * record of address and length goes with the image, so its cleanup function can unmap the pixels
 * and then delete the record.
 */
#include "platform/core/ZeroedImage.h"

#include <sys/mman.h>

namespace platform {
namespace {

struct Mapping {
    void* address;
    size_t length;
};

void Unmap(void* info) {
    auto* m = static_cast<Mapping*>(info);
    munmap(m->address, m->length);
    delete m;
}

} // namespace

QImage ZeroedImage(QSize size, QImage::Format format) {
    if (size.isEmpty())
        return {};
    // Both formats take 4 bytes a pixel: 100 by 50 gives 400 bytes a line and 20000 in all.
    // Widened before multiplying, so int cannot overflow.
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t length = size_t(bytesPerLine) * size_t(size.height());
    void* address =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return {};
    // The pixels read as 0x00000000; RGB32 ignores the alpha byte, so they are black.
    if (format != QImage::Format_ARGB32_Premultiplied)
        format = QImage::Format_RGB32;
    return QImage(static_cast<uchar*>(address), size.width(), size.height(), bytesPerLine, format,
                  Unmap, new Mapping{address, length});
}

} // namespace platform
