#include "platform/files/PrivateProfile.h"

#include "formats/CodePage.h"
#include "platform/core/Log.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QByteArray ReadProfileBytes(const QString& file, ProfileRead* state) {
    ProfileRead unused;
    ProfileRead& read = state ? *state : unused;
    read = ProfileRead::Unreadable;
    const QByteArray native = QFile::encodeName(file);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT)
            read = ProfileRead::Missing;
        return {};
    }
    if (!S_ISREG(st.st_mode))
        return {};
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // Checked again on what was opened: the name may have been swapped for a pipe meanwhile.
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Sized by the file, grown if it grows while read; one byte over the cap tells a larger
        // file.
        bytes.resize(qsizetype(std::min<qint64>(st.st_size, kProfileMaxBytes)) + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (got > kProfileMaxBytes)
                    break;
                bytes.resize(std::min<qsizetype>(got * 2, kProfileMaxBytes + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0)
                    got = -1;
                break;
            }
            got += n;
        }
        if (got >= 0) {
            bytes.truncate(got);
            read = ProfileRead::Whole;
        } else {
            bytes.clear();
        }
    }
    ::close(fd);
    if (read == ProfileRead::Whole && bytes.size() > kProfileMaxBytes) {
        read = ProfileRead::Partial;
        bytes.truncate(kProfileMaxBytes);
        const qsizetype nl = bytes.lastIndexOf('\n');
        bytes.truncate(nl < 0 ? 0 : nl + 1);
        qCDebug(lcPlatform) << "profile file larger than the cap, read in part:" << file;
    }
    if (read == ProfileRead::Unreadable)
        qCDebug(lcPlatform) << "profile file cannot be read:" << file;
    return bytes;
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
    return TruncateToBytes(doc.value(section, key).value_or(def), size - 1);
}

qint32 GetPrivateProfileInt(const QString& section, const QString& key, qint32 def,
                            const QString& file) {
    const ProfileDocument doc = readDocument(file);
    return LeadingProfileInt(doc.value(section, key).value_or(QString()), def);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file) {
    ProfileRead read;
    const QByteArray bytes = ReadProfileBytes(file, &read);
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
