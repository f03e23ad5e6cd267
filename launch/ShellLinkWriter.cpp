/*
 * Builds a .lnk file in memory and writes it in one go. The setters only store values; ToBytes
 * lays them out as a fixed header, an optional LinkInfo block with the target, the strings that
 * have text, and a closing zero. The flags in the header announce which optional parts follow, so
 * they are worked out before the first byte is written. Save passes the finished bytes to
 * SaveWholeFile and turns either kind of failure into a message.
 */
#include "launch/ShellLinkWriter.h"

#include "formats/CodePage.h"
#include "platform/files/WholeFileSave.h"

#include <QDateTime>
#include <QFileInfo>

namespace launch {
namespace {

// Bits of the header's flags field. A reader finds the parts after the header by these bits alone,
// so a bit set without its part, or a part without its bit, shifts everything behind it.
enum LinkFlags : quint32 {
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};
enum : quint32 {
    kFileAttributeDirectory = 0x10,
    kFileAttributeArchive = 0x20,
    kDriveFixed = 3,
    kShowNormal = 1,
    kShowMaximized = 3,
    kShowMinNoActive = 7,
};
constexpr int kHeaderSize = 0x4C;
// Each string is stored behind a 16-bit count, which can go no higher than this.
constexpr int kMaxStringUnits = 0xFFFF;
// 00021401-0000-0000-C000-000000000046 in its stored byte order.
const char kLinkClsid[16] = {0x01,       0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                             char(0xC0), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void put64(QByteArray& b, quint64 v) {
    put32(b, quint32(v));
    put32(b, quint32(v >> 32));
}
void putUtf16(QByteArray& b, const QString& s) {
    for (QChar c : s)
        put16(b, c.unicode());
}

// Seconds since 1970 to 100-ns intervals since 1601; 0 when unknown.
quint64 fileTime(const QDateTime& t) {
    if (!t.isValid())
        return 0;
    // Milliseconds are moved from the 1970 epoch to 1601 and then multiplied to 100-ns steps: the
    // start of 1970 becomes 116444736000000000.
    return quint64(t.toMSecsSinceEpoch() + 11644473600000LL) * 10000ULL;
}

// LinkInfo with a volume of its own and the target as the local base path.
QByteArray linkInfo(const QString& target) {
    QByteArray volume;
    put32(volume, 0x11); // VolumeIDSize: four fields and an empty label
    put32(volume, kDriveFixed);
    put32(volume, 0);    // serial number
    put32(volume, 0x10); // label offset
    volume.append('\0');

    const QByteArray ansiPath = platform::EncodeText(target) + '\0';
    const QByteArray ansiSuffix(1, '\0');
    QByteArray unicodePath;
    putUtf16(unicodePath, target);
    put16(unicodePath, 0);
    QByteArray unicodeSuffix;
    put16(unicodeSuffix, 0);

    constexpr quint32 headerSize = 0x24; // with the Unicode offsets
    // Offsets count bytes from the start of LinkInfo, and each part begins where the one before it
    // ends. For the target C:\a.exe (8 characters) the volume lies at 36, the ANSI path at 53, its
    // suffix at 62, the Unicode path at 63 and its suffix at 81, for a size of 83.
    const quint32 volumeOffset = headerSize;
    const quint32 pathOffset = volumeOffset + quint32(volume.size());
    const quint32 suffixOffset = pathOffset + quint32(ansiPath.size());
    const quint32 unicodePathOffset = suffixOffset + quint32(ansiSuffix.size());
    const quint32 unicodeSuffixOffset = unicodePathOffset + quint32(unicodePath.size());
    const quint32 size = unicodeSuffixOffset + quint32(unicodeSuffix.size());

    QByteArray b;
    put32(b, size);
    put32(b, headerSize);
    put32(b, 1); // VolumeIDAndLocalBasePath
    put32(b, volumeOffset);
    put32(b, pathOffset);
    put32(b, 0); // no network location
    put32(b, suffixOffset);
    put32(b, unicodePathOffset);
    put32(b, unicodeSuffixOffset);
    // Must join the parts in the order in which the offsets above were added up.
    b += volume + ansiPath + ansiSuffix + unicodePath + unicodeSuffix;
    return b;
}

} // namespace

void ShellLinkWriter::SetIconLocation(const QString& iconPath, int iconIndex) {
    m_iconPath = iconPath;
    m_iconIndex = iconIndex;
}

void ShellLinkWriter::SetShowCmd(platform::ShowCommand show) {
    using platform::ShowCommand;
    switch (show) {
    case ShowCommand::Maximized:
        m_showCmd = kShowMaximized;
        break;
    case ShowCommand::ShowMinimized:
    case ShowCommand::Minimized:
    case ShowCommand::MinimizedInactive:
        m_showCmd = kShowMinNoActive;
        break;
    default:
        m_showCmd = kShowNormal;
        break;
    }
}

void ShellLinkWriter::SetPath(const QString& path) {
    m_path = path;
    // Takes off one pair of quotes. A lone quote both starts and ends the text, so the length test
    // is what keeps it from being treated as a pair.
    if (m_path.size() >= 2 && m_path.startsWith(QLatin1Char('"')) &&
        m_path.endsWith(QLatin1Char('"')))
        m_path = m_path.mid(1, m_path.size() - 2);
}

QByteArray ShellLinkWriter::ToBytes() const {
    // The strings in their stored order, each present only when it has text.
    const struct {
        quint32 flag;
        const QString& text;
    } strings[] = {{HasName, m_description},
                   {HasWorkingDir, m_workingDirectory},
                   {HasArguments, m_arguments},
                   {HasIconLocation, m_iconPath}};
    // The format fixes the string order, and no string carries a tag of its own: swapping two
    // entries above would make a reader take one text for the other.
    quint32 flags = IsUnicode;
    if (!m_path.isEmpty())
        flags |= HasLinkInfo;
    for (const auto& s : strings) {
        // 65535 units still pass; one more gives up with empty bytes, before anything is built.
        if (s.text.size() > kMaxStringUnits || m_path.size() > kMaxStringUnits)
            return {};
        if (!s.text.isEmpty())
            flags |= s.flag;
    }

    // What the link object records of a target it can see.
    quint32 attributes = 0;
    quint64 created = 0, accessed = 0, written = 0;
    quint32 fileSize = 0;
    const QFileInfo target(m_path);
    // A relative path would be looked up in this process's current folder, so it is not examined.
    // For it, as for a missing target, the attributes, times and size stay 0.
    if (!m_path.isEmpty() && target.isAbsolute() && target.exists()) {
        attributes = target.isDir() ? kFileAttributeDirectory : kFileAttributeArchive;
        created = fileTime(target.birthTime());
        accessed = fileTime(target.lastRead());
        written = fileTime(target.lastModified());
        // The field has four bytes, so a larger file keeps only the low 32 bits of its size: 5 GiB
        // is stored as 1 GiB.
        fileSize = target.isDir() ? 0 : quint32(target.size());
    }

    QByteArray b;
    put32(b, kHeaderSize);
    b.append(kLinkClsid, sizeof kLinkClsid);
    put32(b, flags);
    put32(b, attributes);
    put64(b, created);
    put64(b, accessed);
    put64(b, written);
    put32(b, fileSize);
    // A negative index keeps its bit pattern: -3 is stored as FD FF FF FF.
    put32(b, quint32(m_iconIndex));
    put32(b, quint32(m_showCmd));
    put16(b, m_hotKey);
    // Ten reserved bytes bring the header to the 76 bytes that kHeaderSize announces.
    put16(b, 0);
    put32(b, 0);
    put32(b, 0);

    if (flags & HasLinkInfo)
        b += linkInfo(m_path);
    for (const auto& s : strings) {
        // Has to be the same test that set the flag above.
        if (s.text.isEmpty())
            continue;
        // The count is in UTF-16 units, not bytes, and no NUL follows: "ab" becomes 02 00 61 00 62
        // 00.
        put16(b, quint16(s.text.size()));
        putUtf16(b, s.text);
    }
    put32(b, 0); // terminal block: no extra data
    return b;
}

bool ShellLinkWriter::Save(const QString& fileName, QString* error) const {
    const QByteArray bytes = ToBytes();
    // Empty can only mean a text over the limit, since even a link with nothing set has a header
    // and a terminal block.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("テキストが長すぎます。");
        return false;
    }
    const platform::FileSaveResult saved = platform::SaveWholeFile(fileName, bytes);
    if (!saved.ok()) {
        if (error)
            *error = saved.message;
        return false;
    }
    return true;
}

} // namespace launch
