/*
 * Walks the directory of an icon or cursor file and returns views of the images it lists, leaving
 * the choice and decoding to PickIconImage(). The views point into the caller's bytes, which must
 * outlive them.
 */
#include "formats/IcoReader.h"

#include "formats/ByteReader.h"
#include "formats/IconImage.h"

namespace platform {

namespace {
constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;
constexpr int kMaxEntries = 256; // more images than any real icon has
} // namespace

bool IsIcoFile(QByteArrayView file) {
    ByteReader r(file);
    const quint16 reserved = r.u16(0), type = r.u16(2), count = r.u16(4);
    return r.ok() && reserved == 0 && (type == 1 || type == 2) && count > 0 &&
           r.has(kDirectoryHeader, kDirectoryEntry);
}

QList<QByteArrayView> IcoFileImages(QByteArrayView file) {
    QList<QByteArrayView> images;
    if (!IsIcoFile(file))
        return images;
    ByteReader r(file);
    const int count = std::min<int>(r.u16(4), kMaxEntries);
    for (int i = 0; i < count; ++i) {
        // The second entry, for example, starts at 6 + 16 = 22.
        const qint64 entry = kDirectoryHeader + qint64(i) * kDirectoryEntry;
        if (!r.has(entry, kDirectoryEntry))
            break; // the count claims more entries than the file holds
        const qint64 bytes = r.u32(entry + 8);
        const qint64 offset = r.u32(entry + 12);
        // A bad entry is skipped rather than ending the walk, since later ones may still be
        // usable.
        if (bytes == 0 || offset >= r.size())
            continue;
        // An image of 500 bytes at offset 100 in a file of 300 is cut to 200.
        images.append(r.bytes(offset, std::min(bytes, r.size() - offset)));
    }
    return images;
}

QImage IcoFileIcon(QByteArrayView file, int size) {
    return PickIconImage(IcoFileImages(file), size);
}

} // namespace platform
