/*
 * Finds the icon groups in the bytes of a PE file and hands the images of a chosen group to
 * PickIconImage. ParsePe locates the sections and the resource table; the resource tree is then
 * walked from type to name to language, and PeImage::atRva turns the address in a data entry into
 * file bytes. The data passed along are views into the caller's bytes, which must stay alive
 * during the call. Each public function parses the file afresh, so no state is kept between calls.
 */
#include "formats/PeIconReader.h"

#include "formats/ByteReader.h"
#include "formats/IconImage.h"

#include <QHash>
#include <QList>
#include <optional>

namespace platform {

namespace {

constexpr quint32 kRtIcon = 3;
constexpr quint32 kRtGroupIcon = 14;
constexpr quint32 kHighBit = 0x80000000u;
// These limits bound the work a damaged file can cause; a longer list is cut to its limit, not
// refused.
constexpr int kMaxSections = 1024;
constexpr int kMaxDirectoryEntries = 16384;
constexpr int kMaxLanguages = 64;
constexpr int kMaxGroupEntries = 256;

struct Section {
    quint32 virtualAddress;
    quint32 virtualSize;
    quint32 rawSize;
    quint32 rawPointer;
};

// The parts of a PE file that the icon reader needs.
struct PeImage {
    QByteArrayView file;
    QList<Section> sections;
    // Both fields stay 0 when the file has no usable resource entry, and ResourceBytes then gives
    // an empty view.
    quint32 resourceRva = 0;
    quint32 resourceSize = 0;

    // The file bytes of [rva, rva + length), cut at the end of their section's data and of the
    // file; empty when rva lies in no section's data.
    QByteArrayView atRva(quint32 rva, quint32 length) const {
        for (const Section& s : sections) {
            const quint32 span = std::max(s.virtualSize, s.rawSize);
            // The subtraction runs only after the lower bound has passed, so it cannot wrap, and
            // no section end that might exceed 32 bits is computed.
            if (rva < s.virtualAddress || rva - s.virtualAddress >= span)
                continue;
            const qint64 inSection = rva - s.virtualAddress;
            // A section may be larger in memory than in the file; the part past its raw data has
            // no file bytes to return.
            if (inSection >= s.rawSize)
                return {};
            // With virtualAddress 0x1000 and rawPointer 0x400, rva 0x1010 becomes file offset
            // 0x410.
            const qint64 offset = qint64(s.rawPointer) + inSection;
            if (offset >= file.size())
                return {};
            const qint64 available = std::min<qint64>(s.rawSize - inSection, file.size() - offset);
            return file.sliced(offset, std::min<qint64>(length, available));
        }
        return {};
    }
};

std::optional<PeImage> ParsePe(QByteArrayView file) {
    ByteReader r(file);
    if (r.u16(0) != 0x5A4D) // "MZ"
        return std::nullopt;
    // Held in 64 bits so that the additions below do not wrap for an offset near 4 GB.
    const qint64 pe = r.u32(0x3C);
    if (!r.ok() || r.u32(pe) != 0x00004550) // "PE\0\0"
        return std::nullopt;
    const qint64 coff = pe + 4;
    const int sectionCount = std::min<int>(r.u16(coff + 2), kMaxSections);
    const qint64 optionalSize = r.u16(coff + 16);
    const qint64 optional = coff + 20;
    const quint16 magic = r.u16(optional);
    if (!r.ok())
        return std::nullopt;
    qint64 directories = 0, directoryCount = 0;
    // PE32 and PE32+ headers differ in length before the data directories, so the directory count
    // lies at 92 or 108, with the table 4 bytes after it.
    if (magic == 0x10B) {
        directoryCount = r.u32(optional + 92);
        directories = optional + 96;
    } else if (magic == 0x20B) {
        directoryCount = r.u32(optional + 108);
        directories = optional + 112;
    } else {
        return std::nullopt;
    }
    PeImage image;
    image.file = file;
    // The resource table is data directory 2; it must lie inside the optional header.
    if (directoryCount > 2 && directories + 3 * 8 <= optional + optionalSize) {
        // Entries are 8 bytes, so entry 2 starts at 16. In PE32 it ends at 96 + 24 = 120, and an
        // optional header shorter than that leaves both fields 0.
        image.resourceRva = r.u32(directories + 16);
        image.resourceSize = r.u32(directories + 20);
    }
    // The section table starts where the optional header ends by its stated size, whatever its
    // magic number. A table cut short keeps the sections read so far.
    const qint64 table = optional + optionalSize;
    for (int i = 0; i < sectionCount; ++i) {
        const qint64 s = table + qint64(i) * 40;
        if (!r.has(s, 40))
            break;
        // The file stores the virtual size (8) before the virtual address (12), the reverse of the
        // order in Section.
        image.sections.append({r.u32(s + 12), r.u32(s + 8), r.u32(s + 16), r.u32(s + 20)});
    }
    if (!r.ok())
        return std::nullopt;
    return image;
}

struct DirectoryEntry {
    quint32 name;   // an ID, or a name string offset with the high bit set
    quint32 target; // a data entry offset, or a subdirectory offset with the high bit set
};

QList<DirectoryEntry> ReadDirectory(ByteReader& resources, quint32 offset) {
    QList<DirectoryEntry> entries;
    if (!resources.has(offset, 16))
        return entries;
    // A directory has a 16-byte header whose last two fields count the named and the ID entries;
    // the 8-byte entries follow in that order, so one loop reads both kinds.
    const int count =
        std::min(resources.u16(offset + 12) + resources.u16(offset + 14), kMaxDirectoryEntries);
    for (int i = 0; i < count; ++i) {
        const qint64 e = qint64(offset) + 16 + qint64(i) * 8;
        if (!resources.has(e, 8))
            break;
        entries.append({resources.u32(e), resources.u32(e + 4)});
    }
    return entries;
}

// The subdirectory of the top-level entry for a resource type.
std::optional<quint32> TypeDirectory(ByteReader& resources, quint32 type) {
    // The types asked for lack the high bit, so a named entry can never match; the first match
    // wins.
    for (const DirectoryEntry& e : ReadDirectory(resources, 0)) {
        if (e.name == type && (e.target & kHighBit))
            return e.target & ~kHighBit;
    }
    return std::nullopt;
}

// A resource's bytes: its language directory's first data entry.
std::optional<QByteArrayView> ResourceData(const PeImage& pe, ByteReader& resources,
                                           quint32 languages) {
    QList<DirectoryEntry> entries = ReadDirectory(resources, languages);
    if (entries.size() > kMaxLanguages)
        entries.resize(kMaxLanguages);
    for (const DirectoryEntry& e : entries) {
        if (e.target & kHighBit)
            continue; // a directory where data belongs: not followed
        if (!resources.has(e.target, 16))
            continue;
        // The entry itself is found by its offset in the resource table, but the address it holds
        // is relative to the loaded image, hence atRva. A size running past the section is cut
        // there.
        const quint32 rva = resources.u32(e.target);
        const quint32 size = resources.u32(e.target + 4);
        const QByteArrayView data = pe.atRva(rva, size);
        if (data.isEmpty())
            continue;
        return data;
    }
    return std::nullopt;
}

struct IconGroup {
    quint32 name;
    QByteArrayView data;
};

// Icon groups in resource order (named ones, then IDs, as the directory stores them).
QList<IconGroup> IconGroups(const PeImage& pe, ByteReader& resources) {
    QList<IconGroup> groups;
    const std::optional<quint32> dir = TypeDirectory(resources, kRtGroupIcon);
    if (!dir)
        return groups;
    for (const DirectoryEntry& e : ReadDirectory(resources, *dir)) {
        if (!(e.target & kHighBit))
            continue;
        // A group without readable data is left out and takes no index. The count and the lookup
        // by index both use this list, so they agree.
        if (const std::optional<QByteArrayView> data =
                ResourceData(pe, resources, e.target & ~kHighBit))
            groups.append({e.name, *data});
    }
    return groups;
}

QByteArrayView ResourceBytes(const PeImage& pe) {
    if (pe.resourceRva == 0 || pe.resourceSize == 0)
        return {};
    return pe.atRva(pe.resourceRva, pe.resourceSize);
}

} // namespace

bool IsPeFile(QByteArrayView file) {
    return ParsePe(file).has_value();
}

int PeIconGroupCount(QByteArrayView file) {
    const std::optional<PeImage> pe = ParsePe(file);
    if (!pe)
        return 0;
    ByteReader resources(ResourceBytes(*pe));
    return int(IconGroups(*pe, resources).size());
}

QImage PeIconGroupIcon(QByteArrayView file, int index, int size) {
    const std::optional<PeImage> pe = ParsePe(file);
    if (!pe)
        return {};
    ByteReader resources(ResourceBytes(*pe));
    const QList<IconGroup> groups = IconGroups(*pe, resources);
    const IconGroup* group = nullptr;
    if (index >= 0) {
        if (index < groups.size())
            group = &groups[index];
    } else {
        // Widened before negating, because -index would overflow for the smallest int. Index -5
        // selects the group with ID 5.
        const qint64 id = -qint64(index);
        for (const IconGroup& g : groups) {
            if (!(g.name & kHighBit) && g.name == id) {
                group = &g;
                break;
            }
        }
    }
    if (!group)
        return {};

    // The images by ID.
    QHash<quint32, QByteArrayView> icons;
    if (const std::optional<quint32> dir = TypeDirectory(resources, kRtIcon)) {
        for (const DirectoryEntry& e : ReadDirectory(resources, *dir)) {
            // The first entry with readable data wins for an ID; one without data does not block a
            // later duplicate.
            if ((e.name & kHighBit) || !(e.target & kHighBit) || icons.contains(e.name))
                continue;
            if (const std::optional<QByteArrayView> data =
                    ResourceData(*pe, resources, e.target & ~kHighBit))
                icons.insert(e.name, *data);
        }
    }

    // GRPICONDIR: reserved, type 1, count; then 14-byte entries ending in the image's ID.
    ByteReader dir(group->data);
    if (dir.u16(0) != 0 || dir.u16(2) != 1 || !dir.ok())
        return {};
    const int count = std::min<int>(dir.u16(4), kMaxGroupEntries);
    QList<QByteArrayView> images;
    for (int i = 0; i < count; ++i) {
        const qint64 e = 6 + qint64(i) * 14;
        if (!dir.has(e, 14))
            break;
        // An ID without an image gives an empty view, which is skipped so that the group's other
        // images can still be used.
        const QByteArrayView image = icons.value(dir.u16(e + 12));
        if (!image.isEmpty())
            images.append(image);
    }
    return PickIconImage(images, size);
}

} // namespace platform
