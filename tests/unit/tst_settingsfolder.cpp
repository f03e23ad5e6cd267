// Where krl.ini and items.xml live: beside a program the user can write, else in the user's
// config folder; and what an installed start does there.
#include "TestSupport.h"
#include "app/Main.h"
#include "model/ItemFile.h"
#include "options/SoundPage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingWindow.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// prefix/lib/kurolo/ with the program Kurolo and the client kurolo, and prefix/bin/kurolo
// linked to the client as the install leaves them (or to what linkTo names there).
QString MakeInstalledLayout(const QString& prefix,
                            const QString& linkTo = QStringLiteral("kurolo")) {
    const QString folder = prefix + QStringLiteral("/lib/kurolo");
    QDir().mkpath(folder);
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    WriteAll(folder + QStringLiteral("/Kurolo"), "program");
    WriteAll(folder + QStringLiteral("/kurolo"), "client");
    QFile::link(QStringLiteral("../lib/kurolo/") + linkTo, prefix + QStringLiteral("/bin/kurolo"));
    return folder;
}

// Points the program at a folder and the user's config at another for one test.
class ScopedPlaces {
public:
    ScopedPlaces(const QString& programFolder, const QString& configHome)
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        platform::SetProgramFolderForTesting(programFolder);
    }
    ~ScopedPlaces() {
        platform::SetProgramFolderForTesting(QString());
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

private:
    QByteArray m_oldConfig;
};

} // namespace

class TestSettingsFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void firstUseBringsReadOnlyFilesAlongAndNeverReplaces();
    void folderThatCannotBeMadeIsReported();
    void writeProblem();
    void installedStartKeepsFilesInConfigFolder();
    void installedStartTakesTheUsersPictures();
    void startTellsWhereAndWhyWhenFolderCannotBeMade();
};

void TestSettingsFolder::choice_data() {
    // portable, installed, installed-program (bin/kurolo names the program, as earlier installs
    // made it), copied (an installed folder copied), foreign (another bin/kurolo beside)
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected"); // "program", "config" or ""

    QTest::newRow("portable folder stays portable") << "portable" << true << "{cfg}"
                                                    << "program";
    QTest::newRow("read-only folder") << "portable" << false << "{cfg}"
                                      << "config";
    QTest::newRow("read-only folder with krl.ini") << "portable+ini" << false << "{cfg}"
                                                   << "config";
    QTest::newRow("installed, even when writable") << "installed" << true << "{cfg}"
                                                   << "config";
    QTest::newRow("installed, command linked to the program")
        << "installed-program" << true << "{cfg}"
        << "config";
    QTest::newRow("installed folder copied elsewhere") << "copied" << true << "{cfg}"
                                                       << "program";
    QTest::newRow("another program's bin/kurolo") << "foreign" << true << "{cfg}"
                                                  << "program";
    QTest::newRow("read-only, no config home") << "portable" << false << ""
                                               << "";
}

void TestSettingsFolder::choice() {
    QFETCH(QString, layout);
    QFETCH(bool, writable);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QString program = root.filePath("portable");
    if (layout.startsWith("portable")) {
        QDir().mkpath(program);
        if (layout.endsWith("+ini"))
            QVERIFY(WriteAll(program + "/krl.ini", "[GENERAL]\r\n"));
    } else {
        program = MakeInstalledLayout(root.filePath("usr"), layout == "installed-program"
                                                                ? QStringLiteral("Kurolo")
                                                                : QStringLiteral("kurolo"));
        if (layout == "foreign") {
            QVERIFY(QFile::remove(root.filePath("usr/bin/kurolo")));
            QVERIFY(WriteAll(root.filePath("usr/bin/kurolo"), "another program"));
        }
        if (layout == "copied") {
            const QString copy = root.filePath("copy/kurolo");
            QDir().mkpath(copy);
            QVERIFY(QFile::copy(program + "/Kurolo", copy + "/Kurolo"));
            program = copy;
        }
    }
    const QString cfg = root.filePath("cfg");
    configHome.replace("{cfg}", cfg);

    QStringList asked;
    const SettingsFolderChoice got =
        ChooseSettingsFolder(program, configHome, [&](const QString& folder) {
            asked << folder;
            return writable;
        });
    if (expected == "program") {
        QCOMPARE(got.folder, program);
        QVERIFY(got.portable);
    } else {
        QCOMPARE(got.folder, expected == "config" ? cfg + "/kurolo" : QString());
        QVERIFY(!got.portable);
    }
    // An installed folder is never probed: the choice does not depend on who runs it.
    QCOMPARE(asked.isEmpty(), layout.startsWith("installed"));
}

void TestSettingsFolder::firstUseBringsReadOnlyFilesAlongAndNeverReplaces() {
    QTemporaryDir program, cfg;
    QVERIFY(WriteAll(program.filePath("krl.ini"), "[GENERAL]\r\nHotKeyCode=65\r\n"));
    QVERIFY(WriteAll(program.filePath("items.xml"), "<items/>"));
    const SettingsFolderChoice choice{cfg.filePath("kurolo/deeper"), false};

    QCOMPARE(PrepareSettingsFolder(choice, program.path()), QString());
    QCOMPARE(ReadAll(choice.folder + "/krl.ini"), QByteArray("[GENERAL]\r\nHotKeyCode=65\r\n"));
    QCOMPARE(ReadAll(choice.folder + "/items.xml"), QByteArray("<items/>"));

    // Once the user's folder holds a file of its own, nothing is brought in again.
    QVERIFY(WriteAll(choice.folder + "/krl.ini", "mine"));
    QVERIFY(QFile::remove(choice.folder + "/items.xml"));
    QCOMPARE(PrepareSettingsFolder(choice, program.path()), QString());
    QCOMPARE(ReadAll(choice.folder + "/krl.ini"), QByteArray("mine"));
    QVERIFY(!QFile::exists(choice.folder + "/items.xml"));

    // A portable choice creates and copies nothing.
    QTemporaryDir other;
    QCOMPARE(PrepareSettingsFolder({other.path(), true}, program.path()), QString());
    QVERIFY(QDir(other.path()).isEmpty());
}

void TestSettingsFolder::folderThatCannotBeMadeIsReported() {
    QTemporaryDir root;
    QVERIFY(WriteAll(root.filePath("file"), "x"));
    QVERIFY(!PrepareSettingsFolder({root.filePath("file/kurolo"), false}, QString()).isEmpty());
    QVERIFY(!PrepareSettingsFolder({QString(), false}, QString()).isEmpty());
    // A file where the folder should be is no folder either.
    QVERIFY(!PrepareSettingsFolder({root.filePath("file"), false}, QString()).isEmpty());
}

void TestSettingsFolder::writeProblem() {
    QTemporaryDir root;
    QCOMPARE(FolderWriteProblem(root.path()), QString());
    QVERIFY(QDir(root.path()).isEmpty()); // the probe leaves nothing behind
    QVERIFY(!FolderWriteProblem(root.filePath("missing")).isEmpty());
    QVERIFY(WriteAll(root.filePath("file"), "x"));
    QVERIFY(!FolderWriteProblem(root.filePath("file")).isEmpty());

    const QString locked = root.filePath("locked");
    QVERIFY(QDir().mkdir(locked));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const QString why = FolderWriteProblem(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (geteuid() == 0)
        QSKIP("root writes a read-only folder; the installed X test covers a real user");
    QVERIFY(!why.isEmpty());
}

void TestSettingsFolder::installedStartKeepsFilesInConfigFolder() {
    QTemporaryDir root;
    const QString program = MakeInstalledLayout(root.filePath("usr"));
    const QString cfg = root.filePath("cfg");
    QVERIFY(WriteAll(program + "/hor.wav", "RIFF"));
    QVERIFY(WriteAll(program + "/up.wav", "RIFF"));
    // The user's own sound beside the settings, and one that also sits in the program folder.
    QVERIFY(WriteAll(cfg + "/kurolo/mine.wav", "RIFF"));
    QVERIFY(WriteAll(cfg + "/kurolo/up.wav", "RIFF"));
    ScopedPlaces places(program, cfg);
    QCOMPARE(SettingsPath(), cfg + "/kurolo/krl.ini");
    QCOMPARE(ItemFilePath(), cfg + "/kurolo/items.xml");

    MessageBoxRecorder boxes;
    boxes.setFallback(platform::MessageAnswer::Cancel); // the first-run question
    StartUpResult started = StartUp(QSize(1000, 800));
    QVERIFY(started.mainWindow);
    const Settings s = started.mainWindow->settings();
    delete started.mainWindow.data();
    QVERIFY(QFile::exists(cfg + "/kurolo/krl.ini"));
    QVERIFY(!QFile::exists(program + "/krl.ini"));
    QCOMPARE(s.keys.HotKeyCode, 32);
    QCOMPARE(s.sounds.SEHor, program + "/hor.wav");
    QCOMPARE(s.sounds.SEUp, program + "/up.wav"); // the program folder comes first
    QCOMPARE(boxes.boxes().size(), 1); // only the first-run question: no trouble to report
    QCOMPARE(boxes.boxes().first().title, QString("Kurolo"));

    // A relative name found only in the settings folder.
    QVERIFY(WriteAll(SettingsPath(), "[GENERAL]\r\nboolSEHor=-1\r\nSEHor=mine.wav\r\n"
                                     "boolSEDown=-1\r\nSEDown=down.wav\r\n"));
    const Settings mine = LoadSettings(QSize(1000, 800));
    QCOMPARE(mine.sounds.SEHor, cfg + "/kurolo/mine.wav");
    QVERIFY(mine.sounds.playSlideSound);
    QVERIFY(!mine.sounds.playRollDownSound); // in neither folder
    // The options dialog finds and previews it the same way.
    QCOMPARE(SoundPage::PlayablePath("mine.wav"), cfg + "/kurolo/mine.wav");
    QCOMPARE(SoundPage::PlayablePath("up.wav"), program + "/up.wav");
    QCOMPARE(SoundPage::PlayablePath("down.wav"), QString());
}

void TestSettingsFolder::installedStartTakesTheUsersPictures() {
    // An edited cursor picture is the user's: it sits beside krl.ini, never in the program folder.
    QTemporaryDir root;
    const QString program = MakeInstalledLayout(root.filePath("usr"));
    const QString cfg = root.filePath("cfg");
    QVERIFY(WriteAll(cfg + "/kurolo/items.xml",
                     "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n"
                     "  <GroupItem>\r\n    <Caption>One</Caption>\r\n    <ShortcutItem>\r\n"
                     "      <Caption>a</Caption>\r\n      <Path>/bin/true</Path>\r\n"
                     "    </ShortcutItem>\r\n  </GroupItem>\r\n</Kurolo>\r\n"));
    QImage mine(100, 50, QImage::Format_RGB32);
    mine.fill(Qt::red);
    QVERIFY(mine.save(cfg + "/kurolo/cur.bmp", "BMP"));
    ScopedPlaces places(program, cfg);
    MessageBoxRecorder boxes;
    StartUpResult started = StartUp(QSize(1000, 800));
    QVERIFY(started.mainWindow);
    const QRgb loaded = started.mainWindow->Scene().Pictures().PicCur().pixel(5, 5);
    delete started.mainWindow.data();
    QCOMPARE(loaded, qRgb(255, 0, 0));
}

void TestSettingsFolder::startTellsWhereAndWhyWhenFolderCannotBeMade() {
    QTemporaryDir root;
    const QString program = MakeInstalledLayout(root.filePath("usr"));
    QVERIFY(WriteAll(root.filePath("cfg"), "not a folder"));
    ScopedPlaces places(program, root.filePath("cfg"));

    MessageBoxRecorder boxes;
    boxes.setFallback(platform::MessageAnswer::Cancel);
    StartUpResult started = StartUp(QSize(1000, 800));
    QVERIFY(started.mainWindow);
    const Settings s = started.mainWindow->settings();
    delete started.mainWindow.data();
    QVERIFY(!boxes.boxes().isEmpty());
    const MessageBoxRecorder::Box& box = boxes.boxes().first();
    QVERIFY2(box.text.contains(root.filePath("cfg/kurolo")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QString::fromLocal8Bit(strerror(ENOTDIR))), qPrintable(box.text));
    QCOMPARE(box.icon, platform::MessageIcon::Warning);
    QCOMPARE(s.keys.HotKeyCode, 0); // the fallbacks, as for an unreadable file
}

QTEST_MAIN(TestSettingsFolder)
#include "tst_settingsfolder.moc"
