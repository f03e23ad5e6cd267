#include "app/Main.h"

#include "app/RingDialogs.h"
#include "platform/FontAliases.h"
#include "platform/SingleInstance.h"
#include "settings/IniFile.h"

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

} // namespace

StartUpResult StartUp(const QSize& screenPixels) {
    StartUpResult result;
    if (!QFileInfo::exists(SettingsPath()))
        WriteDefaultSettings();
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

    StartUpResult started = StartUp(PrimaryScreenSize());
    if (!started.mainWindow)
        return 0;
    // The process lives as long as the ring window.
    QObject::connect(started.mainWindow.data(), &QObject::destroyed, &app, &QCoreApplication::quit);
    const int code = app.exec();
    delete started.mainWindow.data();
    return code;
}
