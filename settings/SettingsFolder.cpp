/*
 * Settles which folder holds the settings and item files, creates it when needed, and looks up
 * sound files in it. CurrentSettingsFolder feeds the program folder, ConfigHome and a real write
 * probe into ChooseSettingsFolder and keeps the answer in one process-wide record, which
 * SettingsFolder, SettingsFolderFile and FindSoundFile read. None of these creates the per-user
 * folder: PrepareSettingsFolder does, so it has to succeed before files are written there.
 */
#include "settings/SettingsFolder.h"

#include "platform/core/Log.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

namespace {

const QString kSettingsFile = QStringLiteral("krl.ini");
const QString kItemFile = QStringLiteral("items.xml");

// The remembered choice with the program folder it was made for; made tells an unfilled record
// from one made for an empty folder name.
struct Decided {
    QString programFolder;
    SettingsFolderChoice choice;
    bool made = false;
};

Decided& decided() {
    static Decided d;
    return d;
}

bool canCreateIn(const QString& folder) {
    return FolderWriteProblem(folder).isEmpty();
}

} // namespace

SettingsFolderChoice ChooseSettingsFolder(const QString& programFolder, const QString& configHome,
                                          const FolderWritableTest& writable) {
    // The installed test comes first, so an installed folder is not even probed with a temporary
    // file.
    if (InstalledCommand(programFolder).isEmpty() && writable(programFolder))
        return {programFolder, true};
    if (configHome.isEmpty())
        return {QString(), false};
    return {QDir::cleanPath(configHome + QStringLiteral("/kurolo")), false};
}

SettingsFolderChoice CurrentSettingsFolder() {
    Decided& d = decided();
    const QString program = platform::ProgramFolder();
    // Later changes to permissions or XDG_CONFIG_HOME do not move the settings while the process
    // runs; only a different program folder renews the choice.
    if (!d.made || d.programFolder != program) {
        d.programFolder = program;
        d.choice = ChooseSettingsFolder(program, ConfigHome(), canCreateIn);
        d.made = true;
        qCDebug(lcApp) << "settings folder" << d.choice.folder << "portable" << d.choice.portable;
    }
    return d.choice;
}

QString SettingsFolder() {
    return CurrentSettingsFolder().folder;
}

QString SettingsFolderFile(const QString& name) {
    const QString folder = SettingsFolder();
    // Without any folder the name stays unusable rather than landing in the working folder.
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

QString PrepareSettingsFolder(const SettingsFolderChoice& choice, const QString& programFolder) {
    if (choice.folder.isEmpty())
        return QStringLiteral("ホームフォルダがわかりません (HOME が設定されていません)。");
    // Choosing the portable folder already took a successful write test, and its files are in
    // place.
    if (choice.portable)
        return QString();
    const QDir folder(choice.folder);
    const bool fresh = !folder.exists();
    if (fresh && !QDir().mkpath(choice.folder)) {
        // mkpath gives no reason; the first missing ancestor we cannot create in tells it.
        QString parent = choice.folder;
        // With only /home/u present, /home/u/.config/kurolo climbs to /home/u/.config and stops at
        // /home/u. The second test ends the loop where going up no longer changes the path.
        while (!QFileInfo::exists(parent) &&
               parent != QDir::cleanPath(parent + QStringLiteral("/..")))
            parent = QDir::cleanPath(parent + QStringLiteral("/.."));
        const QString why = FolderWriteProblem(parent);
        // The fixed text covers an ancestor that does accept files, so that a failed mkpath is not
        // reported as "", which means success.
        return why.isEmpty() ? QStringLiteral("フォルダを作成できません。") : why;
    }
    if (!QFileInfo(choice.folder).isDir())
        return QString::fromLocal8Bit(strerror(ENOTDIR));

    // A read-only portable folder keeps its files in place; the first start in the user's folder
    // copies them so the user's items and settings carry on. Nothing there is ever replaced.
    const bool empty =
        !folder.exists(kSettingsFile) && !folder.exists(kItemFile) && !programFolder.isEmpty();
    // Either file in the target blocks both copies, so a deleted items.xml does not come back
    // while krl.ini remains. Cleaning both paths makes /a/b/ and /a/b compare equal.
    if (empty && QDir::cleanPath(programFolder) != QDir::cleanPath(choice.folder)) {
        for (const QString& name : {kSettingsFile, kItemFile}) {
            const QString from = programFolder + u'/' + name;
            // A missing source is skipped, and a failed copy is only logged: the folder itself is
            // still usable.
            if (QFileInfo(from).isFile() && !QFile::copy(from, folder.filePath(name)))
                qCWarning(lcApp) << "cannot copy" << from << "into" << choice.folder;
        }
    }
    return QString();
}

QString FolderWriteProblem(const QString& folder) {
    if (folder.isEmpty())
        return QString::fromLocal8Bit(strerror(ENOENT));
    const QFileInfo info(folder);
    if (!info.exists())
        return QString::fromLocal8Bit(strerror(ENOENT));
    if (!info.isDir())
        return QString::fromLocal8Bit(strerror(ENOTDIR));
    // Trying is the only sure test: permissions, ACLs and read-only mounts all say no here.
    QTemporaryFile probe(folder + QStringLiteral("/.kurolo-probe-XXXXXX"));
    // Cleared first, so that a code left by an earlier call is not taken for the reason; if it
    // stays 0, Qt's own error text is used. The probe file is removed when probe goes out of
    // scope.
    errno = 0;
    if (probe.open())
        return QString();
    const int err = errno;
    return err != 0 ? QString::fromLocal8Bit(strerror(err)) : probe.errorString();
}

QString ConfigHome() {
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        return QDir::cleanPath(config); // a relative value is invalid and ignored
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // A relative HOME counts as unknown, since the result would otherwise depend on the working
    // folder.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home + QStringLiteral("/.config"));
}

QString InstalledCommand(const QString& programFolder) {
    if (programFolder.isEmpty())
        return QString();
    // /opt/lib/kurolo gives /opt/bin/kurolo: two levels up, then into bin.
    const QString command = QDir::cleanPath(programFolder + QStringLiteral("/../../bin/kurolo"));
    // Resolves all links, and is empty when the command is missing or its link dangles. Returning
    // then also keeps an empty target from matching a client file that does not exist.
    const QString target = QFileInfo(command).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    // The link names the client in the folder; an earlier install linked the program itself.
    for (const char* name : {"/kurolo", "/Kurolo"})
        if (QFileInfo(programFolder + QLatin1String(name)).canonicalFilePath() == target)
            return command;
    return QString();
}

QString FindSoundFile(const QString& name) {
    if (name.isEmpty())
        return QString();
    const QString inProgram = platform::ProgramFile(name);
    if (QFileInfo(inProgram).isFile())
        return inProgram;
    const SettingsFolderChoice choice = CurrentSettingsFolder();
    // In the portable case the settings folder is the program folder, which has just been
    // searched.
    if (choice.portable || choice.folder.isEmpty())
        return QString();
    const QString inSettings = choice.folder + u'/' + name;
    return QFileInfo(inSettings).isFile() ? inSettings : QString();
}
