#include "app/Main.h"

#include "app/CommandLine.h"
#include "app/ProgramRingServices.h"
#include "app/QtTranslations.h"
#include "app/WaylandSession.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryTrim.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SingleInstance.h"
#include "platform/files/WholeFileSave.h"
#include "platform/ui/FontAliases.h"
#include "platform/ui/MessageBox.h"
#include "platform/x11/DialogsOutOfTaskbar.h"
#include "ring/AppIcon.h"
#include "ring/RingHotKey.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

// Stands in for the system's font-smoothing switch: every font of the application antialiased.
void EnableFontSmoothing() {
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::StyleStrategy((font.styleStrategy() & ~QFont::NoAntialias) |
                                               QFont::PreferAntialias));
    QGuiApplication::setFont(font);
}

const QByteArray kShowRequest = QByteArrayLiteral("show");

// A summons from the command line counts as the hot key's, so the pointer centring treats it
// as the keyboard's.
void SummonAsHotKey(RingWindow* window) {
    if (window && !window->Unloaded())
        RingHotKey::Summon(*window, RingHotKey::Summons::KeyPress);
}

// --show of a second start: the summons goes to the copy that runs.
int HandOverShow(const QString& folder) {
    switch (platform::SendRequest(folder, kShowRequest)) {
    case platform::InstanceSend::Sent:
    case platform::InstanceSend::NoInstance: // it ended meanwhile: nothing left to show
        return 0;
    case platform::InstanceSend::OtherUser:
        fputs("Kurolo: the launcher's channel is held by another user; nothing was handed over\n",
              stderr);
        return 1;
    case platform::InstanceSend::TimedOut:
        fprintf(stderr,
                "Kurolo: the running launcher did not take the request within %d s; nothing "
                "was handed over\n",
                platform::kInstanceSendTimeoutMs / 1000);
        return 1;
    }
    return 1;
}

QStringList Arguments(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// Set as the program is loaded: files of ours older than this are left by an earlier run.
const QDateTime g_processStart = QDateTime::currentDateTimeUtc();

// A save that a crash cut short leaves its temporary file beside the settings file it was to
// replace; nothing else would ever remove it.
void RemoveStaleSaveFiles() {
    for (const char* name : {"krl.ini", "items.xml", "cur.bmp", "msg.bmp"})
        platform::RemoveStaleTemporaries(SettingsFolderFile(QLatin1String(name)), g_processStart);
}

const QString kNotSaved = QStringLiteral("設定とアイテムは保存されません。");

// The settings folder is made ready and a first start writes the defaults; when either fails
// the user learns where and why instead of meeting a ring without keys.
void PrepareSettings() {
    using namespace platform;
    // Also on standard error, for whoever started the program from a terminal.
    const auto tell = [](const QString& text) {
        qCWarning(lcApp).noquote() << QString(text).replace(u'\n', u' ');
        showMessageBox(text, MessageButtons::Ok, MessageIcon::Warning);
    };
    const SettingsFolderChoice choice = CurrentSettingsFolder();
    const QString problem = PrepareSettingsFolder(choice, ProgramFolder());
    if (!problem.isEmpty()) {
        tell(QStringLiteral("設定フォルダを作成できませんでした。\n") + choice.folder + u'\n' +
             problem + u'\n' + kNotSaved);
        return;
    }
    RemoveStaleSaveFiles();
    // Anything of that name counts, a link that leads nowhere too: it is never written over,
    // and when it cannot be read the settings reader says so, once.
    struct stat st {};
    if (::lstat(QFile::encodeName(SettingsPath()).constData(), &st) == 0)
        return;
    const QString failed = WriteDefaultSettings();
    if (QFileInfo::exists(SettingsPath()))
        return;
    QString why = FolderWriteProblem(choice.folder);
    if (why.isEmpty())
        why = failed.isEmpty() ? QStringLiteral("書き込みに失敗しました。") : failed;
    tell(QStringLiteral("設定ファイルを作成できませんでした。\n") + SettingsPath() + u'\n' + why +
         u'\n' + kNotSaved);
}

} // namespace

StartUpResult StartUp(const QSize& screenPixels) {
    StartUpResult result;
    QApplication::setWindowIcon(AppIcon()); // every window, dialogs and message boxes included
    PrepareSettings();
    // A file that is there but cannot be read whole is said once; the reads give the fallbacks.
    (void)ReportUnreadableSettings(SettingsPath());
    const Settings settings = LoadSettings(screenPixels);
    EnableFontSmoothing();

    // As long as the process: every ring window of it may use them to its end.
    static ProgramRingServices services;
    result.mainWindow = new RingWindow(settings, services);
    // Dialogs stay with the ring, the one window of the program the desktop can find.
    platform::SetDialogOwner(result.mainWindow);
    result.mainWindow->Load();
    // An unloaded window (first run cancelled) goes only once the event loop runs.
    if (settings.message.showMessage)
        result.mainWindow->InitMsg(settings.message);
    return result;
}

int Main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(Arguments(argc, argv));
    switch (command.request) {
    case CommandLine::Request::Help:
    case CommandLine::Request::Version:
        fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Request::Error:
        fputs(command.text.toLocal8Bit().constData(), stderr);
        return kExitUsage;
    case CommandLine::Request::Run:
    case CommandLine::Request::Show:
        break;
    }
    const bool show = command.request == CommandLine::Request::Show;

    // Before anything else, so a second copy ends having touched nothing; --show hands its
    // summons to the copy that runs.
    const QString folder = platform::ExecutableFolder();
    switch (platform::ClaimInstance(folder)) {
    case platform::InstanceClaim::Claimed:
    case platform::InstanceClaim::NoChannel:
        break;
    case platform::InstanceClaim::OtherUser:
        // Someone else took the name this copy would answer on: run, but say why later starts
        // will not find this one.
        fputs("Kurolo: the single-instance channel is held by another user; starting without "
              "it\n",
              stderr);
        break;
    case platform::InstanceClaim::Running:
        return show ? HandOverShow(folder) : 0;
    }

    const bool wayland = WaylandSession::Detected();
    if (wayland)
        WaylandSession::PreferXcb();
    // The default message font is a Windows family name; give it its substitute first.
    platform::LoadFontAliases();
    // One WM_CLASS, ("Kurolo", "Kurolo"), however the program was started: the "kurolo"
    // command hands on the name the user typed, which X would take as the instance name.
    static char nameOption[] = "-name";
    static char programName[] = "Kurolo";
    std::vector<char*> qtArgv(argv, argv + argc);
    qtArgv.insert(qtArgv.begin() + (argc > 0 ? 1 : 0), {nameOption, programName});
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    QCoreApplication::setApplicationName(QString::fromLatin1(programName));
    QApplication app(qtArgc, qtArgv.data());
    app.setQuitOnLastWindowClosed(false); // the ring window stays hidden between uses
    app.setDesktopFileName(QStringLiteral("kurolo"));
    platform::KeepDialogsOutOfTaskbar(app);
    LoadQtTranslations();

    StartUpResult started = StartUp(PrimaryScreenSize());
    const QPointer<RingWindow> window = started.mainWindow;
    // The idle launcher lets go of its file pages only while nothing of it is on the screen.
    platform::SetFilePagesCondition([window] {
        return window && window->isRingHidden() && !QApplication::activeModalWidget() &&
               !QApplication::activePopupWidget();
    });
    platform::ServeInstanceRequests([window](const QByteArray& request) {
        if (request == kShowRequest)
            SummonAsHotKey(window.data());
    });
    // In a Wayland session the desktop's own shortcut stands in for the X grab, which sees
    // keys only while an X window has the focus; without one the notice says what to do.
    if (wayland && !window->Unloaded())
        WaylandSession::BindDesktopShortcut(*window);
    if (show && !window->Unloaded())
        QTimer::singleShot(0, window.data(), [window] { SummonAsHotKey(window.data()); });
    // The process lives as long as the ring window.
    QObject::connect(started.mainWindow.data(), &QObject::destroyed, &app, &QCoreApplication::quit);
    const int code = app.exec();
    delete started.mainWindow.data();
    return code;
}
