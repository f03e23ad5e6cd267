/*
 * Reads and writes single values of ini-style profile files. The two getters go through
 * readDocument, which reads the file each time but parses it again only when the name or bytes
 * differ from the one remembered document, kept under a mutex. A write bypasses that document: it
 * reads the bytes itself, checks that they may be replaced, changes one value and saves the whole
 * file.
 */
#include "platform/files/PrivateProfile.h"

#include "formats/CodePage.h"
#include "platform/core/Log.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>

namespace platform {

QByteArray ReadProfileBytes(const QString& file, ProfileRead* state) {
    ProfileRead unused;
    ProfileRead& read = state ? *state : unused;
    FileReadResult r = ReadRegularFile(file, kProfileMaxBytes);
    switch (r.error) {
    case FileReadError::None:
        read = ProfileRead::Whole;
        return std::move(r.bytes);
    case FileReadError::TooLarge: {
        read = ProfileRead::Partial;
        // Keeps whole lines only: "a=1\nb=2\nc" has its last newline at 7 and is cut to 8 bytes.
        // With no newline in the cap nothing is kept, as a cut line could give a wrong value.
        const qsizetype nl = r.bytes.lastIndexOf('\n');
        r.bytes.truncate(nl < 0 ? 0 : nl + 1);
        qCDebug(lcPlatform) << "profile file larger than the cap, read in part:" << file;
        return std::move(r.bytes);
    }
    case FileReadError::CannotOpen:
        // A dangling link is as good as no file: a write creates its target.
        read = r.systemError == ENOENT ? ProfileRead::Missing : ProfileRead::Unreadable;
        break;
    case FileReadError::Missing:
        read = ProfileRead::Missing;
        break;
    case FileReadError::NotAFile:
    case FileReadError::ReadFailed:
        read = ProfileRead::Unreadable;
        break;
    }
    if (read == ProfileRead::Unreadable)
        qCDebug(lcPlatform) << "profile file cannot be read:" << file;
    return {};
}

namespace {

// The last bytes parsed for a read: start-up reads some 60 keys, and a file near the cap must
// not be parsed 60 times. Reading the bytes again and comparing them is cheap and never stale.
struct ParsedProfile {
    QString file;
    QByteArray bytes;
    ProfileDocument doc;
};
QMutex s_parsedLock;
std::optional<ParsedProfile> s_parsed;

ProfileDocument readDocument(const QString& file) {
    const QByteArray bytes = ReadProfileBytes(file);
    // Taken after the file was read, so a slow disk does not hold up other threads. The returned
    // document is copied out before the lock goes.
    const QMutexLocker lock(&s_parsedLock);
    if (!s_parsed || s_parsed->file != file || s_parsed->bytes != bytes)
        s_parsed = ParsedProfile{file, bytes, ProfileDocument::FromBytes(bytes)};
    return s_parsed->doc;
}

} // namespace

FileSaveResult SaveProfileDocument(const ProfileDocument& doc, const QString& file) {
    return SaveWholeFile(file, doc.toBytes());
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                int size, const QString& file) {
    if (size <= 0)
        return QString();
    const ProfileDocument doc = readDocument(file);
    // One byte of size is left for the terminating null of the Windows call: size 256 gives at
    // most 255 bytes. The default is cut the same way.
    return TruncateToBytes(doc.value(section, key).value_or(def), size - 1);
}

qint32 GetPrivateProfileInt(const QString& section, const QString& key, qint32 def,
                            const QString& file) {
    const ProfileDocument doc = readDocument(file);
    // A missing key goes in as an empty text, so both cases end in def.
    return LeadingProfileInt(doc.value(section, key).value_or(QString()), def);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file) {
    ProfileRead read;
    const QByteArray bytes = ReadProfileBytes(file, &read);
    // Checked before parsing: a partial or unreadable file would otherwise be replaced by only
    // what was read of it.
    if (!MayRewrite(read)) {
        qCDebug(lcPlatform) << "profile file not read whole, not rewritten:" << file;
        return false;
    }
    ProfileDocument doc = ProfileDocument::FromBytes(bytes);
    if (!doc.setValue(section, key, value))
        return false;
    return SaveProfileDocument(doc, file).ok();
}

} // namespace platform
