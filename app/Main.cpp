#include "app/Main.h"

#include "app/RingDialogs.h"
#include "platform/FontAliases.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "ring/AppIcon.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

namespace {

// Stands in for the system's font-smoothing switch: every font of the application antialiased.
void EnableFontSmoothing() {
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::StyleStrategy((font.styleStrategy() & ~QFont::NoAntialias) |
                                               QFont::PreferAntialias));
    QGuiApplication::setFont(font);
}

const QString kNotSaved = QStringLiteral("設定とアイテムは保存されません。");

// The settings folder is made ready and a first start writes the defaults; when either fails
// the user learns where and why instead of meeting a ring without keys.
void PrepareSettings() {
    using namespace platform;
    const SettingsFolderChoice choice = CurrentSettingsFolder();
    const QString problem = PrepareSettingsFolder(choice, ProgramFolder());
    if (!problem.isEmpty()) {
        const QString text = QStringLiteral("設定フォルダを作成できませんでした。\n") +
                             choice.folder + u'\n' + problem + u'\n' + kNotSaved;
        // Also on standard error, for whoever started the program from a terminal.
        qCWarning(lcApp).noquote() << QString(text).replace(u'\n', u' ');
        MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (QFileInfo::exists(SettingsPath()))
        return;
    // A file that cannot be written is reported by the writer, with the file and the reason.
    WriteDefaultSettings();
    if (!QFileInfo::exists(SettingsPath()))
        qCWarning(lcApp).noquote() << "cannot create" << SettingsPath() << "in" << choice.folder
                                   << FolderWriteProblem(choice.folder);
}

} // namespace

StartUpResult StartUp(const QSize& screenPixels) {
    StartUpResult result;
    QApplication::setWindowIcon(AppIcon()); // every window, dialogs and message boxes included
    PrepareSettings();
    // A file that is there but cannot be read whole is said once; the reads give the fallbacks.
    (void)ReportUnreadableSettings(SettingsPath());
    InstallRingDialogs();
    const Settings settings = LoadSettings(screenPixels);
    EnableFontSmoothing();

    result.mainWindow = new FrmMain(settings);
    result.mainWindow->Load();
    // The window may have unloaded itself (first run cancelled, hot key refused).
    if (settings.message.boolMsg && result.mainWindow)
        result.mainWindow->InitMsg(settings.message);
    return result;
}

int Main(int argc, char** argv) {
    // Before anything else, so a second copy ends having touched nothing.
    if (!platform::ClaimSingleInstance(platform::ExecutableFolder()))
        return 0;

    // The default message font is a Windows family name; give it its substitute first.
    platform::LoadFontAliases();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the ring window stays hidden between uses
    app.setDesktopFileName(QStringLiteral("kurolo"));

    StartUpResult started = StartUp(PrimaryScreenSize());
    if (!started.mainWindow)
        return 0;
    // The process lives as long as the ring window.
    QObject::connect(started.mainWindow.data(), &QObject::destroyed, &app, &QCoreApplication::quit);
    const int code = app.exec();
    delete started.mainWindow.data();
    return code;
}
