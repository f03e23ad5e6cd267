/*
 * Makes the program start at login by writing a desktop entry into the XDG autostart folder.
 * RegisterStartup drives it: it finds the folder, asks, creates the folder, picks the command,
 * builds the entry text and saves it; a step that fails shows a message and ends with false. The
 * other functions only compute strings: the command from StartupCommand goes into
 * StartupEntryText, where QuoteExecArgument and escapeValue make paths fit the entry's syntax.
 */
#include "launch/StartupRegistration.h"

#include "platform/core/ProgramFolder.h"
#include "platform/files/WholeFileSave.h"
#include "platform/ui/MessageBox.h"
#include "settings/SettingsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace launch {
namespace {

// The name is fixed, so registering again writes to the same path and adds no second entry.
const QString kEntryName = QStringLiteral("Kurolo.desktop");

// The escapes of a string value: backslash, and the control characters a line cannot hold.
QString escapeValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString GetStartupFolder() {
    // An empty config folder is passed on as an empty result; joining it would give /autostart at
    // the file system root.
    const QString config = ConfigHome();
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

// Quoting comes first and the value escapes second, because a reader undoes them in the opposite
// order. A backslash in the argument thus ends up as four: the quoting makes it two, and
// escapeValue doubles each of those.
QString QuoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%'; // a literal percent is doubled, or it reads as a field code
        quoted += c;
    }
    quoted += u'"';
    return escapeValue(quoted);
}

QString StartupCommand(const QString& programFolder, const QString& programFileName) {
    const QString installed = InstalledCommand(programFolder);
    return installed.isEmpty() ? programFolder + u'/' + programFileName : installed;
}

QString StartupEntryText(const QString& programPath, const QString& programFolder) {
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Kurolo\n");
    text += QStringLiteral("Comment=リングランチャー\n");
    // GLib looks the program up before it undoes the %% of a literal percent, so a path that
    // holds one is never found; such a path goes to sh as data ($0), never as script text.
    const QString exec = programPath.contains(u'%')
                             ? QStringLiteral("/bin/sh -c ") +
                                   QuoteExecArgument(QStringLiteral("exec \"$0\"")) + u' ' +
                                   QuoteExecArgument(programPath)
                             : QuoteExecArgument(programPath);
    // For /opt/50%/kurolo the line reads Exec=/bin/sh -c "exec \\"\\$0\\"" "/opt/50%%/kurolo"; sh
    // gets the path as $0, and exec replaces the shell with the program.
    text += QStringLiteral("Exec=") + exec + u'\n';
    // Path is a plain string value, not an Exec argument: it gets the value escapes but no quotes
    // and no doubled percent.
    text += QStringLiteral("Path=") + escapeValue(programFolder) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text;
}

QString StartupQuestion(const QString& folder) {
    // What it writes is an autostart entry, read at login.
    return QStringLiteral("以下のパス:\n") + folder +
           QStringLiteral("\nにショートカットを作成し、ログイン時に実行するようにします。\n"
                          "よろしいですか？");
}

bool RegisterStartup() {
    using namespace platform;
    const QString folder = GetStartupFolder();
    if (folder.isEmpty()) {
        showMessageBox(QStringLiteral("スタートアップフォルダが見つかりませんでした。"),
                       MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // The question comes before the first change on disk, so a cancel leaves no new folder or file
    // behind.
    if (showMessageBox(StartupQuestion(folder), MessageButtons::OkCancel,
                       MessageIcon::Information) != MessageAnswer::Ok)
        return false;

    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        showMessageBox(QStringLiteral("フォルダを作成できませんでした。\n") + folder,
                       MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    const QString programFolder = ProgramFolder();
    const QString program = StartupCommand(
        programFolder, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString file = folder + u'/' + kEntryName;
    const FileSaveResult saved =
        SaveWholeFile(file, StartupEntryText(program, programFolder).toUtf8());
    if (!saved.ok()) {
        showMessageBox(QStringLiteral("ショートカットファイルを作成できませんでした。\n") + file +
                           u'\n' + saved.message,
                       MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    showMessageBox(QStringLiteral("ショートカットファイルを作成しました。"), MessageButtons::Ok,
                   MessageIcon::Information);
    return true;
}

} // namespace launch
