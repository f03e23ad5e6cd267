/*
 * Tries the folders of PATH in order and returns the first match, so an earlier folder hides a
 * later one.
 */
#include "platform/apps/ProgramOnPath.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString ProgramOnPath(const QString& name) {
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QByteArray file = QFile::encodeName(name);
    for (const QByteArray& dir : qgetenv("PATH").split(':')) {
        if (dir.isEmpty() || dir.at(0) != '/')
            continue;
        const QByteArray candidate = dir + '/' + file;
        struct stat st;
        // stat follows links, so a link to a program counts; the S_ISREG test keeps out folders,
        // which can pass X_OK too.
        if (::stat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.constData(), X_OK) == 0)
            return QFile::decodeName(candidate);
    }
    return {};
}

} // namespace platform
