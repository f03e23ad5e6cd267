/*
 * Checks that every save path run here either replaces its file whole or leaves the old one
 * untouched, whether the target is plain, a link, something not a regular file, or on a full disk.
 * Run turns a Writer into one call and folds the answer into an Outcome, while Target names the
 * file that call replaces; the two must agree, since the full-disk test fills in that file
 * beforehand and compares it afterwards. That test also redirects the program folder and
 * XDG_CONFIG_HOME, which are process-wide, and puts both back before it judges the outcome. The
 * last test runs a real start and checks which leftover temporaries it clears.
 */
#include "FakeItemIcons.h"
#include "SmallTmpfs.h"
#include "TestSupport.h"

#include "app/Main.h"
#include "editors/SaveMessages.h"
#include "launch/ShellLinkWriter.h"
#include "launch/StartupRegistration.h"
#include "model/ItemFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/files/PrivateProfile.h"
#include "platform/files/WholeFileSave.h"
#include "platform/ui/MessageBox.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Hidden and System make the listing complete: without System, QDir leaves out pipes and links
// whose target is missing, and tests below have both. Names come back sorted without regard to
// case.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

GroupList OneGroup() {
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("Tools"));
    auto item = std::make_shared<ShortcutItem>();
    item->SetPath(QStringLiteral("/usr/bin/true"));
    item->SetCaption(QStringLiteral("true"));
    group->SetItem(0, item);
    return {group};
}

// The writers of the program, each run once against its file in folder.
enum class Writer {
    Whole,
    ItemFile,
    Profile,
    SettingsSave,
    SettingsKey,
    ShellLink,
    StartupEntry,
    Picture
};

// The defaults describe a failure, so a writer value with no case in Run counts as a save that did
// not succeed.
struct Outcome {
    bool ok = false;
    QString reason; // what the writer said, when it says anything
};

// The settings and startup writers take no path. They reach folder only because the caller has
// already pointed the program folder and XDG_CONFIG_HOME at it.
Outcome Run(Writer writer, const QString& folder) {
    switch (writer) {
    case Writer::Whole: {
        const FileSaveResult r = SaveWholeFile(folder + QStringLiteral("/data.bin"), "new bytes");
        return {r.ok(), r.message};
    }
    case Writer::ItemFile: {
        const GroupList groups = OneGroup();
        const SaveResult r = SaveItems(groups, folder + QStringLiteral("/items.xml"));
        return {r.ok(), SaveErrorText(r, groups)};
    }
    case Writer::Profile:
        return {WritePrivateProfileString(QStringLiteral("GENERAL"), QStringLiteral("A"),
                                          QStringLiteral("2"), folder + QStringLiteral("/krl.ini")),
                {}};
    case Writer::SettingsSave:
        return {SaveSettings(Settings{}), {}};
    case Writer::SettingsKey:
        WriteIniString(SettingsPath(), kSettingsSection, QStringLiteral("NotAskKeyCompete"),
                       QStringLiteral("-1"));
        // No result is read from this call, so false is a fixed answer; what proves this row is
        // the unchanged file and the warning box.
        return {false, {}};
    case Writer::ShellLink: {
        launch::ShellLinkWriter link;
        link.SetPath(QStringLiteral("/usr/bin/true"));
        QString error;
        const bool ok = link.Save(folder + QStringLiteral("/true.lnk"), &error);
        return {ok, error};
    }
    case Writer::StartupEntry:
        return {launch::RegisterStartup(), {}};
    case Writer::Picture: {
        QImage image(32, 32, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so they are set before encoding.
        image.fill(Qt::red);
        const FileSaveResult r = SaveImageFile(folder + QStringLiteral("/cur.bmp"), image, "BMP");
        return {r.ok(), r.message};
    }
    }
    return {};
}

// The file each writer replaces, relative to the mounted folder.
QString Target(Writer writer) {
    switch (writer) {
    case Writer::Whole:
        return QStringLiteral("data.bin");
    case Writer::ItemFile:
        return QStringLiteral("items.xml");
    case Writer::Profile:
    case Writer::SettingsSave:
    case Writer::SettingsKey:
        return QStringLiteral("krl.ini");
    case Writer::ShellLink:
        return QStringLiteral("true.lnk");
    case Writer::StartupEntry:
        return QStringLiteral("autostart/Kurolo.desktop");
    case Writer::Picture:
        return QStringLiteral("cur.bmp");
    }
    return {};
}

} // namespace

// Lets Writer be a test data column. It has to stand at global scope and ahead of the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Writer)

class TestWholeFileSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row, so the two
    // settings rows, which both expect a box, each start with the reports reset.
    void init() { ResetSettingsReportsForTesting(); }
    void replacesAndKeepsPermissions();
    void keepsSymbolicLinkAndReplacesItsTarget();
    void neverReplacesWhatIsNotARegularFile_data();
    void neverReplacesWhatIsNotARegularFile();
    void fullDiskLeavesTheOldFile_data();
    void fullDiskLeavesTheOldFile();
    void staleTemporariesGoAtStart();
};

void TestWholeFileSave::replacesAndKeepsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    // Pins the mode of a newly created file whatever the caller's umask is: 0666 without the bits
    // of 022 is 0644.
    const mode_t old = ::umask(022);
    QVERIFY(SaveWholeFile(path, "one").ok());
    ::umask(old);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));

    // 0640 is not what the umask would give, so finding it after the second save shows that the
    // mode was carried over from the old file.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QVERIFY(SaveWholeFile(path, "two").ok());
    QCOMPARE(ReadAll(path), QByteArray("two"));
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QVERIFY(SaveWholeFile(path, QByteArray()).ok()); // an empty file is a file too
    QCOMPARE(ReadAll(path), QByteArray());
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("f")});

    // A picture the format cannot take fails before anything is written.
    QVERIFY(!SaveImageFile(path, QImage(), "BMP").ok());
    // The null image above has nothing to encode; this one is valid, so only the format name can
    // make it fail. The file must still be empty from the last good save.
    QVERIFY(!SaveImageFile(path, QImage(2, 2, QImage::Format_RGB32), "NOSUCHFORMAT").ok());
    QCOMPARE(ReadAll(path), QByteArray());
}

// Renaming a new file over the link itself would turn the link into a regular file and leave the
// target with its old bytes, so both are checked after each save.
void TestWholeFileSave::keepsSymbolicLinkAndReplacesItsTarget() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("krl.ini"));
    QVERIFY(WriteAll(target, "old"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(SaveWholeFile(link, "new").ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("new"));
    // A chain of links: every link stays.
    const QString outer = dir.filePath(QStringLiteral("outer.ini"));
    QVERIFY(QFile::link(link, outer));
    QVERIFY(SaveWholeFile(outer, "newer").ok());
    QVERIFY(QFileInfo(outer).isSymLink() && QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("newer"));
}

void TestWholeFileSave::neverReplacesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a device") << "device";
}

// The pipe has no other end, so a writer that opened it plainly for reading or writing before
// looking at its type would block here instead of failing.
void TestWholeFileSave::neverReplacesWhatIsNotARegularFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("krl.ini"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    // lstat describes the link itself, where stat would describe the device behind it. The inode
    // is compared as well as the mode, because a replacement of the same kind could have an equal
    // mode.
    struct stat before {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    QVERIFY(!SaveWholeFile(path, "x").ok());
    QVERIFY(!WritePrivateProfileString(QStringLiteral("GENERAL"), QStringLiteral("A"),
                                       QStringLiteral("1"), path));
    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("krl.ini")});
}

// Both texts are compared as prefixes, so a row need not spell out what follows. The reason comes
// from strerror at run time and therefore matches the locale in use. An empty box demands that no
// box appears, while an empty said leaves the reason unchecked.
void TestWholeFileSave::fullDiskLeavesTheOldFile_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("box");  // the start of what the user is told, "" for no box
    QTest::addColumn<QString>("said"); // the start of what the writer returns, "" for nothing
    QTest::newRow("whole-file save")
        << Writer::Whole << "" << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("item file") << Writer::ItemFile << ""
                               << "items.xmlに書き込めませんでした。（" +
                                      QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("profile write") << Writer::Profile << ""
                                   << "";
    QTest::newRow("settings save") << Writer::SettingsSave << "設定ファイルに書き込めませんでした（"
                                   << "";
    QTest::newRow("settings key") << Writer::SettingsKey << "設定ファイルに書き込めませんでした（"
                                  << "";
    QTest::newRow("shell link") << Writer::ShellLink << ""
                                << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("startup entry")
        << Writer::StartupEntry << "ショートカットファイルを作成できませんでした。"
        << "";
    QTest::newRow("picture") << Writer::Picture << ""
                             << QString::fromLocal8Bit(std::strerror(ENOSPC));
}

void TestWholeFileSave::fullDiskLeavesTheOldFile() {
    QFETCH(Writer, writer);
    QFETCH(QString, box);
    QFETCH(QString, said);
    SmallTmpfs fs;
    REQUIRE_TMPFS(fs);
    FakeItemIcons icons;
    SetProgramFolderForTesting(fs.path());
    // A null value means the variable was unset, and it is then unset again below rather than left
    // behind empty.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fs.path()));

    // A small old file, as every file of the program is: it fits one buffer.
    const QString target = fs.file(Target(writer));
    const QByteArray old = "[GENERAL]\r\nA=1\r\n";
    QVERIFY(WriteAll(target, old));
    const QString folder = QFileInfo(target).path();
    // The old file has to be written while there is still room, and the listing is taken after
    // filling so that anything the filling adds counts as already there.
    QCOMPARE(fs.fill(), QByteArray());
    const QStringList before = Entries(folder);

    MessageBoxRecorder boxes; // answers OK, so the startup registration goes ahead
    const Outcome outcome = Run(writer, fs.path());
    // Undone before the checks, because a failing QVERIFY or QCOMPARE returns from the function at
    // once and would leave the redirection to later tests.
    SetProgramFolderForTesting(QString());
    if (home.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", home);

    QVERIFY(!outcome.ok);
    QCOMPARE(ReadAll(target), old);
    QCOMPARE(Entries(folder), before); // no temporary file left behind
    QVERIFY2(said.isEmpty() || outcome.reason.startsWith(said), qPrintable(outcome.reason));
    const auto& shown = boxes.boxes();
    if (box.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QVERIFY(!shown.isEmpty());
        // Only the last box is judged, since the startup registration asks its question first.
        QVERIFY2(shown.last().text.startsWith(box), qPrintable(shown.last().text));
        QCOMPARE(shown.last().icon, MessageIcon::Warning);
    }
}

namespace {

// A negative number of seconds gives a time in the future. The link's own time is set, not its
// target's; krl.ini.tmplink points at a missing file, so following it would fail.
bool SetAge(const QString& path, int seconds) {
    const timespec when[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, AT_SYMLINK_NOFOLLOW) ==
           0;
}

} // namespace

// A save cut short by a crash leaves its temporary file; the next start removes what is of our
// own pattern, older than itself and really a file of ours, and nothing else.
void TestWholeFileSave::staleTemporariesGoAtStart() {
    ScopedProgramFolder folder(false);
    // The suffixes are one to seven lower-case base 36 digits. Seven are enough for 32 bits: 36^6
    // is 2176782336, below 2^32, and 36^7 is far above it.
    const QStringList stale{"krl.ini.tmp1xz3kq", "items.xml.tmpa", "msg.bmp.tmp0000000"};
    // Apart from the first, each name breaks one rule: too many digits, a sign, capitals, no
    // digits, a foreign base name, a link, a folder.
    const QStringList kept{"krl.ini.tmpnew",      // written after the start: another's save
                           "krl.ini.tmp12345678", // more than a 32-bit number in base 36
                           "krl.ini.tmp-1",       "krl.ini.tmpABC",  "krl.ini.tmp",
                           "other.ini.tmpabc",    "krl.ini.tmplink", "krl.ini.tmpdir"};
    for (const QString& name : stale + kept)
        if (name != "krl.ini.tmplink" && name != "krl.ini.tmpdir")
            QVERIFY(WriteAll(folder.file(name), "x"));
    QVERIFY(QFile::link(folder.file("krl.ini.tmpa"), folder.file("krl.ini.tmplink")));
    QVERIFY(QDir(folder.path()).mkdir("krl.ini.tmpdir"));
    // Everything but the new file is made an hour old, so age cannot be what saves the other kept
    // names.
    for (const QString& name : stale + kept)
        if (name != "krl.ini.tmpnew")
            QVERIFY2(SetAge(folder.file(name), 3600), qPrintable(name));
    // An hour ahead keeps this file newer than the start however long the preparation takes.
    QVERIFY(SetAge(folder.file("krl.ini.tmpnew"), -3600));

    MessageBoxRecorder boxes;
    boxes.setFallback(MessageAnswer::Cancel); // the first-run question
    StartUpResult started = StartUp(QSize(1000, 800));
    delete started.mainWindow.data();
    QStringList expected = kept;
    // The start itself writes the settings file, so it joins the names that were kept.
    expected << "krl.ini";
    // This sort heeds case and Entries does not; the two orders agree for these names, but a new
    // name in mixed case could part them.
    expected.sort();
    QCOMPARE(Entries(folder.path()), expected);
}

// StartUp creates a main window, so this test needs the application object with a GUI that this
// macro sets up.
QTEST_MAIN(TestWholeFileSave)
#include "tst_wholefilesave.moc"
