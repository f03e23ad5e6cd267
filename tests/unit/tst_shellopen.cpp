// Starting programs, documents, folders and addresses for real, and the failure codes from
// their real causes. The desktop's associations are a private set made here: a viewer for
// text, HTML and folders, a handler for two address schemes, nothing for anything else.
#include "TestSupport.h"
#include "launch/Launcher.h"
#include "launch/StartupRegistration.h"
#include "model/ShortcutItem.h"
#include "platform/shell/ShellOpen.h"
#include "platform/shell/SplitArguments.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform;

namespace {

// Must outlive the tests, since the XDG variables point into this folder; main deletes it after
// the last one.
QTemporaryDir* g_xdg = nullptr;

// Stands in for the program, viewer and handler alike. The tests name its output file in
// KUROLO_RECORD, which the child inherits, and parseRecord reads what it leaves there.
QString recorder() {
    return FixturesFolder() + QStringLiteral("/launch/record.sh");
}

// Before anything touches GIO: its associations and MIME data come from here only.
void makePrivateDesktop() {
    // Must run before the application object is created and before any lookup, because GLib reads
    // the XDG folders once and keeps them.
    g_xdg = new QTemporaryDir;
    const QString root = g_xdg->path();
    for (const char* d : {"home", "config", "configdirs", "data/applications"})
        QDir().mkpath(root + u'/' + QLatin1String(d));
    // XDG_DATA_DIRS will no longer include the system's folder, so without this link the type
    // database would be gone and text, HTML or PNG files could not be told apart.
    QFile::link(QStringLiteral("/usr/share/mime"), root + QStringLiteral("/data/mime"));
    WriteAll(root + QStringLiteral("/config/mimeapps.list"), "[Default Applications]\n");
    // The path goes into an Exec line, where a blank or a reserved character would otherwise split
    // or alter it.
    const QString exec = launch::QuoteExecArgument(recorder());
    WriteAll(root + QStringLiteral("/data/applications/kurolo-test-viewer.desktop"),
             ("[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + exec +
              " %f\nMimeType=text/plain;text/html;inode/directory;\n")
                 .toUtf8());
    // %u hands over the address as it stands, while the viewer's %f hands over a local path. The
    // tests compare the received argument with exactly these forms.
    WriteAll(root + QStringLiteral("/data/applications/kurolo-test-handler.desktop"),
             ("[Desktop Entry]\nType=Application\nName=Handler\nExec=" + exec +
              " %u\nMimeType=x-scheme-handler/kurolo-test;x-scheme-handler/https;\n")
                 .toUtf8());
    // GIO takes the implicit associations from the cache, as installed desktops have it.
    WriteAll(root + QStringLiteral("/data/applications/mimeinfo.cache"),
             "[MIME Cache]\ntext/plain=kurolo-test-viewer.desktop;\n"
             "text/html=kurolo-test-viewer.desktop;\ninode/directory=kurolo-test-viewer.desktop;\n"
             "x-scheme-handler/kurolo-test=kurolo-test-handler.desktop;\n"
             "x-scheme-handler/https=kurolo-test-handler.desktop;\n");
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/configdirs")).toLocal8Bit());
    // With a desktop named here, GIO would also consult that desktop's own association lists.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

// What one started child reported about itself. pid and sid stay 0 when their line is absent, so a
// record without them would pass the comparison of the two.
struct Record {
    QString cwd;
    qint64 pid = 0, sid = 0;
    // Each entry reads number:target, for example 0:/dev/null.
    QStringList fds;
    QStringList args;
};

// Lines with an unknown key are skipped, and repeated fd and arg lines are collected in file
// order, so args keeps the order in which the child listed them.
Record parseRecord(const QString& path) {
    Record r;
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        // Takes everything after the first equals sign, so arg=kurolo-test:some/where?x=1 keeps
        // its ?x=1.
        const QString value = line.section(u'=', 1);
        if (line.startsWith(QLatin1String("cwd=")))
            r.cwd = value;
        else if (line.startsWith(QLatin1String("pid=")))
            r.pid = value.toLongLong();
        else if (line.startsWith(QLatin1String("sid=")))
            r.sid = value.toLongLong();
        else if (line.startsWith(QLatin1String("fd=")))
            r.fds << value;
        else if (line.startsWith(QLatin1String("arg=")))
            r.args << value;
    }
    return r;
}

// Children of ours that ended and were never reaped.
int zombieChildren() {
    int n = 0;
    const QStringList procs = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& p : procs) {
        const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(p));
        // The command name stands in parentheses and may itself contain blanks or a closing one,
        // so the fields are counted from the last parenthesis. "812 (a) b) Z 640" gives f[0] = "Z"
        // and f[1] = "640", the state and the parent.
        const qsizetype close = stat.lastIndexOf(')');
        // Folders of /proc that are no process, and processes that ended during the walk, have no
        // usable stat line.
        if (close < 0)
            continue;
        const QList<QByteArray> f = stat.mid(close + 2).split(' ');
        if (f.size() > 1 && f[0] == "Z" && f[1].toLongLong() == getpid())
            ++n;
    }
    return n;
}

} // namespace

class TestShellOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void programGetsArgumentsFolderSessionNoDescriptors();
    void parametersArriveByWindowsRules_data();
    void parametersArriveByWindowsRules();
    void commandOnPathAndRelativeDocument();
    void failureCodes_data();
    void failureCodes();
    void permissionDeniedOnFolder();
    void outOfMemory();
    void documentsFoldersAndAddresses();
    void desktopFiles();
    void launcherBoxes_data();
    void launcherBoxes();
    void folderOpenIgnoresParameters();
    void manualAndSupport();

private:
    // Names must differ between calls: m_dir lasts for the whole class, and waitFor would take a
    // leftover file for the new child's record.
    QString record(const QString& name) { return m_dir.filePath(name + QStringLiteral(".rec")); }
    Record waitFor(const QString& recordFile);
    QTemporaryDir m_dir;
    // Serves as the working folder and is kept apart from m_dir, so a child's cwd shows which of
    // the two it was given.
    QTemporaryDir m_work;
};

void TestShellOpen::init() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_work.isValid());
}

// The child runs independently of the call that started it, so its record has to be waited for.
// Existence is the only signal, which relies on the recorder making the file appear complete.
Record TestShellOpen::waitFor(const QString& recordFile) {
    // On a timeout the macro executes a bare return, which a function returning Record does not
    // allow; the lambda gives it a void body. The failure is noted and parseRecord still runs
    // afterwards.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recordFile), 10000); }();
    return parseRecord(recordFile);
}

void TestShellOpen::programGetsArgumentsFolderSessionNoDescriptors() {
    // A descriptor of ours without close-on-exec must still not reach the child.
    const QString sentinel = m_dir.filePath(QStringLiteral("sentinel-descriptor"));
    const int fd = ::open(QFile::encodeName(sentinel).constData(), O_CREAT | O_RDWR, 0600);
    QVERIFY(fd >= 0);

    const QString rec = record(QStringLiteral("direct"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    const int code =
        ShellOpen(recorder(), QStringLiteral(R"("a b" c\d e)"), m_work.path(), ShowCommand::Normal);
    ::close(fd);
    // Results follow the ShellExecute convention: above 32 means started, 32 and below is an error
    // code.
    QVERIFY2(code > 32, qPrintable(QString::number(code)));
    const Record r = waitFor(rec);
    // The quotes group a b and disappear, while the backslash in c\d stays because no quote
    // follows it.
    QCOMPARE(r.args, (QStringList{"a b", R"(c\d)", "e"}));
    // The temporary folder may lie behind a symbolic link, whereas the child reports the resolved
    // path.
    QCOMPARE(r.cwd, QDir(m_work.path()).canonicalPath());
    // A process whose session id equals its own pid leads its session, so the child does not
    // belong to the test's session.
    QCOMPARE(r.sid, r.pid);
    QVERIFY2(r.fds.contains(QStringLiteral("0:/dev/null")), qPrintable(r.fds.join(' ')));
    for (const QString& f : r.fds)
        QVERIFY2(!f.contains(QLatin1String("sentinel")), qPrintable(f));
    // Polled, because the child may still be running when its record appears and can be reaped
    // only after it ends.
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), 0, 10000);
}

// Windows command-line rules, never a shell: what the started program receives.
void TestShellOpen::parametersArriveByWindowsRules_data() {
    // A shell would create this file in the rows that contain touch. Its path must hold no blank,
    // or those rows would split into more arguments than expected.
    const QString canary = m_dir.filePath(QStringLiteral("injected"));
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("apostrophe") << "It's mine" << QStringList{"It's", "mine"};
    QTest::newRow("backslashes in a path") << R"(C:\dir\file)" << QStringList{R"(C:\dir\file)"};
    QTest::newRow("quotes group") << R"("a b" c)" << QStringList{"a b", "c"};
    QTest::newRow("escaped quotes") << R"(\"q\")" << QStringList{R"("q")"};
    // Two backslashes before a quote become one, and the quote then opens a group, so the blank
    // between b and c is kept.
    QTest::newRow("even backslashes then quote") << R"(a\\"b c")" << QStringList{R"(a\b c)"};
    // Of three backslashes, two become one and the third makes the quote a plain character. No
    // group opens, so the blank splits.
    QTest::newRow("odd backslashes then quote") << R"(a\\\"b c)" << QStringList{R"(a\"b)", "c"};
    // The pair before the closing quote is halved and the group ends there. The backslash after x
    // precedes no quote and stays single.
    QTest::newRow("trailing backslashes") << R"("C:\dir\\" x\)" << QStringList{R"(C:\dir\)", "x\\"};
    // Inside a group, a doubled quote gives one quote character and ends the group. The quote
    // after b therefore opens a new one, which runs to the end and takes in the blank and c.
    QTest::newRow("doubled quote in a group") << R"("a""b" c)" << QStringList{R"(a"b c)"};
    QTest::newRow("adjacent") << R"(x"y z"w)" << QStringList{"xy zw"};
    // Empty quotes yield an empty argument; dropping it would shift the ones after it.
    QTest::newRow("empty quotes") << R"("" a "")" << QStringList{"", "a", ""};
    QTest::newRow("blanks") << "  a\tb  c " << QStringList{"a", "b", "c"};
    QTest::newRow("unclosed group") << R"(a "b c)" << QStringList{"a", "b c"};
    QTest::newRow("japanese") << "日本 \"語 です\"" << QStringList{"日本", "語 です"};
    QTest::newRow("semicolon") << "; touch " + canary << QStringList{";", "touch", canary};
    QTest::newRow("and") << "&& touch " + canary << QStringList{"&&", "touch", canary};
    QTest::newRow("pipe") << "|touch " + canary << QStringList{"|touch", canary};
    QTest::newRow("substitution") << "$(touch " + canary + ")"
                                  << QStringList{"$(touch", canary + ")"};
    QTest::newRow("backquotes") << "`touch " + canary + "`" << QStringList{"`touch", canary + "`"};
    // A shell would expand the first three and create a file named out in the working folder.
    // Apostrophes do not group here, so 'a b' becomes two arguments.
    QTest::newRow("variables and globs")
        << "$HOME * ~ >out 'a b'" << QStringList{"$HOME", "*", "~", ">out", "'a", "b'"};
    QTest::newRow("none") << "   " << QStringList{};
}

void TestShellOpen::parametersArriveByWindowsRules() {
    QFETCH(QString, parameters);
    QFETCH(QStringList, args);
    // The splitter is checked alone first, then the same arguments through a real process, so a
    // failure shows which of the two went wrong.
    QCOMPARE(SplitArguments(parameters), args);
    // The row's tag goes into the file name, giving each row a record of its own.
    const QString rec =
        record(QStringLiteral("args-%1").arg(QTest::currentDataTag()).replace(u' ', u'_'));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    QVERIFY(ShellOpen(recorder(), parameters, m_work.path(), ShowCommand::Normal) > 32);
    QCOMPARE(waitFor(rec).args, args);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("injected"))));
    QVERIFY(!QFile::exists(m_work.filePath(QStringLiteral("out"))));
}

void TestShellOpen::commandOnPathAndRelativeDocument() {
    // A name without a slash is looked up on PATH.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::link(recorder(), bin + QStringLiteral("/kurolo-record")));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
    QString rec = record(QStringLiteral("onpath"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    const int code = ShellOpen(QStringLiteral("kurolo-record"), QStringLiteral("x"), m_work.path(),
                               ShowCommand::Normal);
    // Restored before the result is checked, because a failing QVERIFY leaves the function at once
    // and later tests would inherit the changed PATH.
    qputenv("PATH", oldPath);
    QVERIFY(code > 32);
    QCOMPARE(waitFor(rec).args, QStringList{"x"});

    // Not on PATH: a name relative to the working folder, here a document.
    QVERIFY(WriteAll(m_work.filePath(QStringLiteral("notes.txt")), "text\n"));
    rec = record(QStringLiteral("relative"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    QVERIFY(ShellOpen(QStringLiteral("notes.txt"), QString(), m_work.path(), ShowCommand::Normal) >
            32);
    // The viewer receives the absolute path, although the call gave only a name relative to the
    // working folder.
    QCOMPARE(waitFor(rec).args, QStringList{m_work.filePath(QStringLiteral("notes.txt"))});
}

void TestShellOpen::failureCodes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<int>("code");
    const QString d = m_dir.path();
    WriteAll(d + "/noexec.sh", "#!/bin/sh\nexit 0\n"); // a program without execute permission
    QFile::setPermissions(d + "/noexec.sh", QFile::ReadOwner | QFile::WriteOwner);
    // The file exists, yet starting it fails with the same system error as a missing file. It has
    // to be reported as 11, a bad program, and not as 2.
    WriteAll(d + "/badinterp", "#!/nonexistent/interpreter\n");
    QFile::setPermissions(d + "/badinterp", QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(d + "/badelf", QByteArray("\x7f"
                                       "ELF") +
                                QByteArray(60, '\x01'));
    QFile::setPermissions(d + "/badelf", QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(d + "/picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0'));
    // Two links that point at each other, so resolving either never reaches a file.
    QFile::link(d + "/loop-b", d + "/loop-a");
    QFile::link(d + "/loop-a", d + "/loop-b");
    WriteAll(d + "/plainfile", "x");

    QTest::newRow("empty") << ""
                           << "" << 2;
    QTest::newRow("missing file") << d + "/missing"
                                  << "" << 2;
    // The code depends on which part of the path is absent: a missing last name gives 2, a missing
    // or unusable folder before it gives 3.
    QTest::newRow("missing folder") << d + "/nofolder/x"
                                    << "" << 3;
    QTest::newRow("file as folder") << d + "/plainfile/x"
                                    << "" << 3;
    // The program is good in this row and the next, so the code can come only from the working
    // folder.
    QTest::newRow("missing working folder") << recorder() << d + "/nofolder" << 3;
    QTest::newRow("working folder is a file") << recorder() << d + "/plainfile" << 3;
    QTest::newRow("not executable") << d + "/noexec.sh"
                                    << "" << 5;
    QTest::newRow("missing interpreter") << d + "/badinterp"
                                         << "" << 11;
    QTest::newRow("bad executable") << d + "/badelf"
                                    << "" << 11;
    QTest::newRow("no association") << d + "/picture.png"
                                    << "" << 31;
    QTest::newRow("unknown scheme") << "kurolo-nothing:x"
                                    << "" << 31;
    QTest::newRow("symlink loop") << d + "/loop-a"
                                  << "" << 3;
}

void TestShellOpen::failureCodes() {
    QFETCH(QString, file);
    QFETCH(QString, directory);
    QFETCH(int, code);
    QCOMPARE(ShellOpen(file, QString(), directory, ShowCommand::Normal), code);
}

void TestShellOpen::permissionDeniedOnFolder() {
    if (geteuid() == 0)
        QSKIP("permissions do not bind root");
    const QString locked = m_dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(WriteAll(locked + QStringLiteral("/x.txt"), "x"));
    // Read without execute permission lets the folder be listed but not entered, so x.txt inside
    // cannot be reached.
    QFile::setPermissions(locked, QFile::ReadOwner);
    QCOMPARE(
        ShellOpen(locked + QStringLiteral("/x.txt"), QString(), QString(), ShowCommand::Normal), 5);
    // The same folder as the working folder: the program is fine, but the child cannot change into
    // it.
    QCOMPARE(ShellOpen(recorder(), QString(), locked, ShowCommand::Normal), 5);
    // Write and execute permission are needed again so that the temporary folder can remove what
    // is inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestShellOpen::outOfMemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs address space of its own");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("the address sanitizer needs address space of its own");
#endif
#endif
    // The spawn needs fresh address space for the child's stack; leave none.
    const QString rec = record(QStringLiteral("oom"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    // The first start may load libraries and fill caches. Doing that now leaves the later call to
    // fail on the spawn and not on some earlier allocation.
    QVERIFY(ShellOpen(recorder(), QStringLiteral("warm"), QString(), ShowCommand::Normal) >
            32); // warm the caches
    waitFor(rec);
    qint64 vmBytes = 0;
    // The value is given in kB after a 7-character label: "VmSize: 51200 kB" gives 51200 * 1024 =
    // 52428800 bytes.
    for (const QByteArray& line : ReadAll(QStringLiteral("/proc/self/status")).split('\n'))
        if (line.startsWith("VmSize:"))
            vmBytes = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    QVERIFY(vmBytes > 0);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    // Leaves 16 KiB above the present size. Only the soft limit is lowered, since an ordinary
    // process could not raise the hard one again.
    tight.rlim_cur = rlim_t(vmBytes + 16 * 1024);
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    const int code = ShellOpen(recorder(), QString(), QString(), ShowCommand::Normal);
    // Lifted before the comparison, because reporting a result may itself need memory.
    setrlimit(RLIMIT_AS, &old);
    QCOMPARE(code, 8);
}

void TestShellOpen::documentsFoldersAndAddresses() {
    // An empty dir means that the child's working folder is not compared.
    struct Case {
        QString file, dir, rec;
        QStringList args;
    };
    QVERIFY(WriteAll(m_work.filePath(QStringLiteral("letter.txt")), "Dear\n"));
    // The document lies in m_work but is opened with m_dir as its working folder, so the cwd check
    // tells the requested folder from the document's own.
    const QList<Case> cases = {
        {m_work.filePath(QStringLiteral("letter.txt")),
         m_dir.path(),
         QStringLiteral("doc"),
         {m_work.filePath(QStringLiteral("letter.txt"))}},
        {m_work.path(), m_work.path(), QStringLiteral("folder"), {m_work.path()}},
        {QStringLiteral("kurolo-test:some/where?x=1"),
         QString(),
         QStringLiteral("uri"),
         {QStringLiteral("kurolo-test:some/where?x=1")}},
    };
    for (const Case& c : cases) {
        const QString rec = record(c.rec);
        qputenv("KUROLO_RECORD", rec.toLocal8Bit());
        // Parameters are meant for programs. The exact comparison of args below fails if --ignored
        // reaches the viewer or the handler.
        QVERIFY2(ShellOpen(c.file, QStringLiteral("--ignored"), c.dir, ShowCommand::Normal) > 32,
                 qPrintable(c.rec));
        const Record r = waitFor(rec);
        QCOMPARE(r.args, c.args);
        if (!c.dir.isEmpty()) // the association's program starts in the working folder
            QCOMPARE(r.cwd, QDir(c.dir).canonicalPath());
    }
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), 0, 10000);
}

void TestShellOpen::desktopFiles() {
    const QString entry = m_dir.filePath(QStringLiteral("tool.desktop"));
    QVERIFY(WriteAll(entry, ("[Desktop Entry]\nType=Application\nName=Tool\nExec=" +
                             launch::QuoteExecArgument(recorder()) + " --from-entry %F\n")
                                .toUtf8()));
    const QString rec = record(QStringLiteral("entry"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    // The parameter string is split by the same quoting rules, and each name is made absolute
    // against the working folder before it takes the place of %F. "b c.txt" therefore arrives as
    // one path.
    QVERIFY(ShellOpen(entry, QStringLiteral(R"(a.txt "b c.txt")"), m_work.path(),
                      ShowCommand::Normal) > 32);
    const Record r = waitFor(rec);
    QCOMPARE(r.args,
             (QStringList{"--from-entry", m_work.filePath("a.txt"), m_work.filePath("b c.txt")}));
    QCOMPARE(r.cwd, QDir(m_work.path()).canonicalPath());

    const QString broken = m_dir.filePath(QStringLiteral("broken.desktop"));
    QVERIFY(WriteAll(broken, "not a desktop entry\n"));
    // An entry that cannot be read as one gives the code for a bad program, not the one for a
    // missing association.
    QCOMPARE(ShellOpen(broken, QString(), QString(), ShowCommand::Normal), 11);
}

void TestShellOpen::launcherBoxes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("text");
    WriteAll(m_dir.filePath("picture.png"),
             QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0'));
    QTest::newRow("missing") << m_dir.filePath("missing.exe") << ""
                             << "指定されたファイルが見つかりません";
    QTest::newRow("no association")
        << m_dir.filePath("picture.png") << ""
        << "ファイル名の拡張子として関連付けられたアプリケーションがありません";
    QTest::newRow("symlink loop") << m_dir.filePath("loop") << ""
                                  << "指定されたパスが見つかりません";
    // A link to itself. It may be made after its row is added, because the row holds only the
    // path.
    QFile::link(m_dir.filePath("loop"), m_dir.filePath("loop"));
    // One argument beyond what the system takes (128 KiB): no code of the table names it.
    QTest::newRow("parameter too long")
        << recorder() << QString(200 * 1024, u'a')
        << QStringLiteral("起動できませんでした。\r\n") + QString::fromLocal8Bit(strerror(E2BIG));
}

void TestShellOpen::launcherBoxes() {
    QFETCH(QString, path);
    QFETCH(QString, parameter);
    QFETCH(QString, text);
    MessageBoxRecorder boxes;
    // FileOpen both returns the code and shows the box, so a failure must produce exactly one box.
    QVERIFY(launch::FileOpen(path, parameter, QString(), ShowCommand::Normal) <= 32);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].text, text);
    QCOMPARE(boxes.boxes()[0].title, QString("ERROR"));
    QCOMPARE(boxes.boxes()[0].buttons, MessageButtons::Ok);
    QCOMPARE(boxes.boxes()[0].icon, MessageIcon::Critical);

    // The table itself: every named code, nothing for the rest.
    const QMap<int, QString> table = {
        {2, "指定されたファイルが見つかりません"},
        {3, "指定されたパスが見つかりません"},
        {5, "ファイルへのアクセスが拒否されました"},
        {8, "処理に十分なメモリがありません"},
        {11, "EXEファイルが不正です"},
        {26, "共有違反です"},
        {27, "ファイル名の関連付けが不十分です"},
        {28, "DDE変換要求時間切れです"},
        {29, "DDE変換に失敗しました"},
        {30, "他のDDE変換が処理されているため処理できません"},
        {31, "ファイル名の拡張子として関連付けられたアプリケーションがありません"},
        {32, "DLLが見つかりません"}};
    // value gives an empty string for a code the map lacks, so 4, and also -1 and 40 at the ends,
    // must have no text.
    for (int code = -1; code <= 40; ++code)
        QCOMPARE(launch::ShellErrorText(code), table.value(code));
}

void TestShellOpen::folderOpenIgnoresParameters() {
    ShortcutItem item;
    item.SetPath(recorder());
    item.SetDirPath(m_work.path());
    // Set on the item but never handed over: FolderOpen receives only DirPath, and the record must
    // show the folder alone.
    item.SetParameter(QStringLiteral("--must-not-arrive"));
    item.SetShowCmd(ShowCommand::Maximized);
    const QString rec = record(QStringLiteral("folderopen"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    MessageBoxRecorder boxes;
    QVERIFY(launch::FolderOpen(item.DirPath()) > 32);
    const Record r = waitFor(rec);
    QCOMPARE(r.args, QStringList{m_work.path()}); // the folder itself, to the folder viewer
    QCOMPARE(boxes.boxes().size(), 0);

    item.SetDirPath(m_dir.filePath(QStringLiteral("gone")));
    QVERIFY(launch::FolderOpen(item.DirPath()) <= 32);
    // The recorder keeps its boxes across calls. It held none after the successful start, so this
    // one belongs to the missing folder.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].text, QString("指定されたパスが見つかりません"));
}

void TestShellOpen::manualAndSupport() {
    MessageBoxRecorder boxes;
    {
        ScopedProgramFolder program;
        QVERIFY(QFile::exists(program.file(QStringLiteral("doc/index.html"))));
        const QString rec = record(QStringLiteral("manual"));
        qputenv("KUROLO_RECORD", rec.toLocal8Bit());
        launch::OpenManual();
        const Record r = waitFor(rec);
        QCOMPARE(r.args, QStringList{program.file(QStringLiteral("doc/index.html"))});
        // The two manual commands open the same page and differ only in the working folder: the
        // program folder here, doc for the editors.
        QCOMPARE(r.cwd, QDir(program.path()).canonicalPath());
        // The editors' Help: the same manual, its own folder as the working folder.
        const QString fromEditor = record(QStringLiteral("manual-editor"));
        qputenv("KUROLO_RECORD", fromEditor.toLocal8Bit());
        launch::OpenManualInDocFolder();
        const Record e = waitFor(fromEditor);
        QCOMPARE(e.args, r.args);
        QCOMPARE(e.cwd, QDir(program.file(QStringLiteral("doc"))).canonicalPath());
    }
    {
        // A program folder without the manual. doc is created empty, so the page itself is what is
        // missing and the text is that of code 2, not 3.
        ScopedProgramFolder empty(false);
        QVERIFY(QDir().mkpath(empty.file(QStringLiteral("doc"))));
        launch::OpenManual();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].text, QString("指定されたファイルが見つかりません"));
    }
    // The support command opens the home page the build names, else the shipped manual.
    const QString url = QStringLiteral(KUROLO_HOMEPAGE_URL);
    // An https address goes to the handler registered in makePrivateDesktop, so the test records
    // it without opening a browser.
    QVERIFY(url.isEmpty() || url.startsWith(QLatin1String("https://")));
    ScopedProgramFolder program;
    const QString rec = record(QStringLiteral("support"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    launch::OpenSupport();
    QCOMPARE(waitFor(rec).args,
             QStringList{url.isEmpty() ? program.file(QStringLiteral("doc/index.html")) : url});
    // Still the single box from the missing manual above; opening the support page must add none.
    QCOMPARE(boxes.boxes().size(), 1);
}

int main(int argc, char** argv) {
    // Comes before the application object so that nothing Qt or GIO reads at start-up sees the
    // user's real desktop settings.
    makePrivateDesktop();
    QCoreApplication app(argc, argv);
    TestShellOpen test;
    const int rc = QTest::qExec(&test, argc, argv);
    delete g_xdg;
    return rc;
}

#include "tst_shellopen.moc"
