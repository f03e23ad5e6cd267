#include "app/Main.h"

#include "app/IniFile.h"
#include "platform/FontAliases.h"
#include "platform/SingleInstance.h"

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
    // A file that is there but cannot be read whole is said once; the reads give the fallbacks.
    (void)ReportUnreadableSettings(SettingsPath());
    result.msg = LoadSettings(screenPixels);
    EnableFontSmoothing();

    result.mainWindow = new FrmMain;
    result.mainWindow->Load();
    if (result.msg.boolMsg) {
        const MsgSettings& m = result.msg;
        result.mainWindow->InitMsg(true, m.MsgStyle, m.MsgPos, m.MsgAlign, m.MsgColor, m.MsgFont,
                                   m.MsgFontSize);
    }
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
