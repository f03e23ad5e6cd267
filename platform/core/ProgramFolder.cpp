/*
 * Builds paths on the executable's folder unless an override is set; each call reads the override
 * afresh, so paths built earlier keep the old folder.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>

namespace platform {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    // Qt can answer this only once the application object exists.
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString& name) {
    return ProgramFolder() + QLatin1Char('/') + name;
}

void SetProgramFolderForTesting(const QString& folder) {
    overrideFolder() = folder;
}

} // namespace platform
