// Shortcut files read back with lnkinfo, the export of every item and the start-at-login entry.
#include "TestSupport.h"
#include "launch/ShellLinkWriter.h"
#include "launch/ShortcutExport.h"
#include "launch/StartupRegistration.h"
#include "model/Group.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <gio/gdesktopappinfo.h>

#include <memory>

using namespace launch;
using namespace platform;

namespace {

// lnkinfo's "Name : value" lines, and the flags it lists as "Contains ...".
struct LnkInfo {
    // Keyed by the trimmed name. A name that lnkinfo prints twice keeps its last value, and a
    // missing one reads as an empty string.
    QMap<QString, QString> fields;
    QStringList contains;
    // Stays false when lnkinfo cannot be started, takes over ten seconds or exits with an error.
    // The maps are then empty, so a comparison with a non-empty text fails too.
    bool ok = false;
};

LnkInfo readLink(const QString& file) {
    LnkInfo info;
    QProcess p;
    p.start(QStringLiteral("lnkinfo"), {file});
    // waitForFinished also returns false when the program never started, so a machine without
    // lnkinfo fails here at once.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return info;
    info.ok = true;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("Contains ")))
            info.contains << t;
        // Split at the first ": " so that a value may hold further colons. "Icon index : 3" gives
        // the name "Icon index" and the value "3".
        const qsizetype colon = t.indexOf(QLatin1String(": "));
        // Trimming takes the blank after the colon off a line with an empty value, so no ": " is
        // found there. The second branch catches such a line by its final colon and inner tab and
        // stores an empty value.
        if (colon > 0)
            info.fields.insert(t.left(colon).trimmed(), t.mid(colon + 2));
        else if (t.endsWith(u':') && t.contains(u'\t'))
            info.fields.insert(t.left(t.size() - 1).trimmed(), QString());
    }
    return info;
}

// lnkinfo of this Debian release prints 0 for these two header fields whatever the file holds,
// so they are read from the header at their published offsets.
quint32 showCommandOf(const QByteArray& bytes) {
    // The bytes must reach past offset 63, since no length is checked here. Naming the byte order
    // keeps the result the same on every host.
    return qFromLittleEndian<quint32>(bytes.constData() + 60);
}
quint16 hotKeyOf(const QByteArray& bytes) {
    return qFromLittleEndian<quint16>(bytes.constData() + 64);
}

// The fixed arguments, folders, icon and index are compared literally in exportWritesEveryItem, so
// a change here needs one there. The values follow the member order of ExportItem.
ExportItem item(const QString& caption, const QString& path, const QString& comment = {}) {
    return {caption,
            path,
            QStringLiteral("/work dir"),
            QStringLiteral("-x 1"),
            comment,
            QStringLiteral("/icons/a.ico"),
            2,
            platform::ShowCommand::Normal};
}

// Passed to ExportShortcuts as its clock, which makes the folder name predictable:
// KRL20040203090507. Month, day, hour, minute and second all have one digit, so the name also
// proves the padding with zeros.
QDateTime fixedTime() {
    return QDateTime(QDate(2004, 2, 3), QTime(9, 5, 7));
}

} // namespace

// Qt Test calls init before each test function, and again for each row that a matching _data
// function supplies. The members below are the state that init resets, so no test depends on what
// another exported.
class TestShortcutExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void linkFieldsReadBack_data();
    void linkFieldsReadBack();
    void linkOfExistingTargetAndLimits();
    void cleanFileName_data();
    void cleanFileName();
    void quotePath_data();
    void quotePath();
    void exportWritesEveryItem();
    void exportFromTheModel();
    void declinedOrCancelledWritesNothing();
    void failuresAreReportedAndStop_data();
    void failuresAreReportedAndStop();
    void startupEntry();
    void startupFolderProblems();
    void startupEntryStartsTheProgram_data();
    void startupEntryStartsTheProgram();
    void startupCommandOfAnInstall();

private:
    // Held by pointer so that init can replace it. Dropping the old object deletes its folder with
    // the files in it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Still empty after an export means that the chooser was never asked.
    QString m_chooserTitle;
    // An empty answer stands for a chooser that the user cancelled.
    QString m_chooserAnswer;

    // Stands in for the folder chooser: notes the prompt, gives m_chooserAnswer.
    FolderChooser chooser() {
        // Captures the test object, not the answer, so a test may change m_chooserAnswer up to the
        // moment of the call and read the title afterwards.
        return [this](const QString& title) {
            m_chooserTitle = title;
            return m_chooserAnswer;
        };
    }
};

void TestShortcutExport::init() {
    // Every test exports into a folder of its own.
    m_tmp = std::make_unique<QTemporaryDir>();
    // A failure in init makes Qt Test skip the test function, so no test runs without a folder.
    QVERIFY(m_tmp->isValid());
    m_chooserTitle.clear();
    m_chooserAnswer = m_tmp->path();
}

// path and showCmd go into the writer, storedPath and storedShow are what the file must hold.
// Surrounding quotes are dropped from the path, and 6 is stored as 7 while 3 and 1 stay as they
// are.
void TestShortcutExport::linkFieldsReadBack_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<int>("showCmd");
    QTest::addColumn<int>("storedShow");
    QTest::newRow("quoted path, minimised") << "\"/opt/My App/ツール\""
                                            << "/opt/My App/ツール" << 6 << 7;
    QTest::newRow("plain path, maximised") << "/usr/bin/tool"
                                           << "/usr/bin/tool" << 3 << 3;
    QTest::newRow("windows path, normal") << "C:\\Program Files\\x\\y.exe"
                                          << "C:\\Program Files\\x\\y.exe" << 1 << 1;
    // A show command outside those of the other rows falls back to normal: 5 is stored as 1.
    QTest::newRow("other command") << "/usr/bin/tool"
                                   << "/usr/bin/tool" << 5 << 1;
}

void TestShortcutExport::linkFieldsReadBack() {
    QFETCH(QString, path);
    QFETCH(QString, storedPath);
    QFETCH(int, showCmd);
    QFETCH(int, storedShow);
    ShellLinkWriter w;
    // Unlike those around the path, quotes within the arguments belong to the text and must come
    // back unchanged. The Japanese characters here and below show that each string survives beyond
    // ASCII.
    w.SetArguments(QStringLiteral("-x \"a b\" 日本"));
    w.SetDescription(QStringLiteral("説明 comment"));
    w.SetHotkey(0);
    w.SetIconLocation(QStringLiteral("/usr/share/icons/x.ico"), 3);
    w.SetShowCmd(platform::ShowCommand(showCmd));
    w.SetWorkingDirectory(QStringLiteral("/home/user/作業"));
    w.SetPath(path);
    const QString file = m_tmp->filePath(QStringLiteral("t.lnk"));
    QVERIFY(w.Save(file));
    // Read with a separate tool, so a mistake in the writer cannot be hidden by the same mistake
    // in a reader of our own.
    const LnkInfo info = readLink(file);
    QVERIFY(info.ok);
    QCOMPARE(info.fields.value("Local path"), storedPath);
    QCOMPARE(info.fields.value("Command line arguments"), QString("-x \"a b\" 日本"));
    QCOMPARE(info.fields.value("Description"), QString("説明 comment"));
    QCOMPARE(info.fields.value("Working directory"), QString("/home/user/作業"));
    QCOMPARE(info.fields.value("Icon location"), QString("/usr/share/icons/x.ico"));
    QCOMPARE(info.fields.value("Icon index"), QString("3"));
    const QByteArray bytes = ReadAll(file);
    // Twenty bytes make forty hex digits. The start of a shell link is fixed, so it is compared
    // exactly and does not rest on what lnkinfo tolerates.
    QCOMPARE(bytes.left(20).toHex(), QByteArray("4c0000000114020000000000c000000000000046"));
    QCOMPARE(int(showCommandOf(bytes)), storedShow);
    QCOMPARE(int(hotKeyOf(bytes)), 0);
}

// One writer is used for three saves in a row and keeps its values between them, so each step adds
// to the state left by the one before.
void TestShortcutExport::linkOfExistingTargetAndLimits() {
    // A target that exists here: its size and attributes are recorded; no empty strings stored.
    const QString target = m_tmp->filePath(QStringLiteral("target.bin"));
    QVERIFY(WriteAll(target, QByteArray(1234, 'x')));
    ShellLinkWriter w;
    // Only the path is set. The checks below therefore show the defaults: no optional part listed
    // as contained, and show command 1.
    w.SetPath(target);
    const QString file = m_tmp->filePath(QStringLiteral("bare.lnk"));
    QVERIFY(w.Save(file));
    LnkInfo info = readLink(file);
    QCOMPARE(info.fields.value("Local path"), target);
    QCOMPARE(info.fields.value("File size"), QString("1234 bytes"));
    QCOMPARE(info.fields.value("File attribute flags"), QString("0x00000020"));
    // On failure the message lists the parts that should not be there.
    QVERIFY2(info.contains.isEmpty(), qPrintable(info.contains.join(',')));
    QCOMPARE(int(showCommandOf(ReadAll(file))), 1);

    // Saving again replaces the file.
    w.SetDescription(QStringLiteral("second"));
    QVERIFY(w.Save(file));
    QCOMPARE(readLink(file).fields.value("Description"), QString("second"));

    // A text longer than the format's counter cannot be stored: no file, a reason.
    w.SetArguments(QString(70000, u'a'));
    QString reason;
    // The reason is an optional output, left out by the saves above. On failure it must be filled,
    // and no partial file may stay behind.
    QVERIFY(!w.Save(m_tmp->filePath(QStringLiteral("long.lnk")), &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!QFile::exists(m_tmp->filePath(QStringLiteral("long.lnk"))));
}

// Forbidden characters turn into full-width ones, except that a double quote becomes two
// apostrophes. The text can therefore grow: the nine characters of the "all" row come out as ten.
void TestShortcutExport::cleanFileName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("slash colon") << "a/b:c"
                                 << "a／b：c";
    QTest::newRow("quote") << "say \"hi\""
                           << "say ''hi''";
    QTest::newRow("all") << "\\/:*?\"<>|"
                         << "￥／：＊？''＜＞｜";
    // Blanks and dots at either end are kept; cleaning does not trim.
    QTest::newRow("untouched") << " .. 日本 "
                               << " .. 日本 ";
}

void TestShortcutExport::cleanFileName() {
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(CleanFileName(text), clean);
}

// A path with a blank ends up with exactly one quote at each end, whether it came with none, one
// or both. Without a blank, or when empty, it gets none.
void TestShortcutExport::quotePath_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("space") << "C:\\Program Files\\x\\y.exe"
                           << "\"C:\\Program Files\\x\\y.exe\"";
    QTest::newRow("no space") << "/usr/bin/x"
                              << "/usr/bin/x";
    QTest::newRow("already quoted") << "\"/a b/c\""
                                    << "\"/a b/c\"";
    QTest::newRow("front only") << "\"/a b/c"
                                << "\"/a b/c\"";
    QTest::newRow("end only") << "/a b/c\""
                              << "\"/a b/c\"";
    QTest::newRow("empty") << ""
                           << "";
}

void TestShortcutExport::quotePath() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(QuotePath(text), quoted);
}

void TestShortcutExport::exportWritesEveryItem() {
    // Has the same caption as the item before it in the list, so both aim at one file name. The
    // comment and show command tell which of them was written last.
    ExportItem later =
        item(QStringLiteral("同じ"), QStringLiteral("/bin/later"), QStringLiteral("later"));
    later.showCmd = platform::ShowCommand::Maximized;
    const QList<ExportGroup> groups = {
        {QStringLiteral("道具/其の一"),
         {item(QStringLiteral("a/b:c"), QStringLiteral("/opt/My App/run"), QStringLiteral("first")),
          item(QStringLiteral("say \"hi\""), QStringLiteral("/bin/hi")),
          item(QStringLiteral("同じ"), QStringLiteral("/bin/earlier"), QStringLiteral("earlier")),
          later}},
        {QStringLiteral("空"), {}},
        // 244 bytes of name: fits the file system's 255, though a temporary name beside it would
        // not.
        {QStringLiteral("長い"), {item(QString(80, QChar(0x3042)), QStringLiteral("/bin/long"))}},
    };
    // One entry per box, in order: whether no override cursor was active while that box was up.
    QList<bool> pointerBackAtBox;
    QList<MessageBoxRecorder::Box> shown;
    // A handler of its own is used because the cursor has to be sampled while the box is showing,
    // not after the export returns.
    platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        shown.append(box);
        pointerBackAtBox << (QGuiApplication::overrideCursor() == nullptr);
        return MessageAnswer::Ok;
    });

    const QString folder = ExportShortcuts(groups, chooser(), fixedTime);
    // The handler refers to local variables, so it is removed before the first check that could
    // leave the function.
    platform::setMessageBoxHandler({});
    QCOMPARE(folder, m_tmp->filePath(QStringLiteral("KRL20040203090507")));
    QCOMPARE(m_chooserTitle, QString("ショートカットを書き出す先のフォルダを選択してください。"));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text,
             QString("現在登録されているアイテムをショートカットファイル\n(LNKファイル)に変換"
                     "して書き出します。\nよろしいですか？"));
    QCOMPARE(shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(shown[0].icon, MessageIcon::Information);
    QCOMPARE(shown[1].text, "ショートカットファイルを作成しました。\n" + folder);
    QCOMPARE(shown[1].buttons, MessageButtons::Ok);
    QCOMPARE(shown[1].icon, MessageIcon::Information);
    QCOMPARE(shown[1].title, QString("Kurolo"));
    // The completion box comes last; the busy pointer must be gone before the user has to click
    // it.
    QVERIFY(pointerBackAtBox.last());

    // The slash in the caption became a full-width one, so the group is a single folder and not
    // two nested ones.
    QDir tools(folder + QStringLiteral("/道具／其の一"));
    // Four items leave three files, because two of them share a name.
    QCOMPARE(tools.entryList(QDir::Files, QDir::Name),
             (QStringList{"a／b：c.lnk", "say ''hi''.lnk", "同じ.lnk"}));
    // A group without items still gets its folder.
    QVERIFY(QDir(folder + QStringLiteral("/空")).exists());
    QCOMPARE(QDir(folder + QStringLiteral("/空")).entryList(QDir::Files).size(), 0);
    // Each of these characters takes three bytes in UTF-8, so 80 of them make 240, and ".lnk"
    // brings the name to 244.
    QVERIFY(QFile::exists(folder + "/長い/" + QString(80, QChar(0x3042)) + ".lnk"));

    const LnkInfo first = readLink(tools.filePath(QStringLiteral("a／b：c.lnk")));
    QCOMPARE(first.fields.value("Local path"), QString("/opt/My App/run"));
    QCOMPARE(first.fields.value("Command line arguments"), QString("-x 1"));
    QCOMPARE(first.fields.value("Working directory"), QString("/work dir"));
    QCOMPARE(first.fields.value("Description"), QString("first"));
    QCOMPARE(first.fields.value("Icon location"), QString("/icons/a.ico"));
    QCOMPARE(first.fields.value("Icon index"), QString("2"));
    // Equal cleaned captions: the later item's shortcut is the one left.
    const QString same = tools.filePath(QStringLiteral("同じ.lnk"));
    QCOMPARE(readLink(same).fields.value("Description"), QString("later"));
    // Only the later item is maximised, so 3 shows that the whole link was replaced and not just
    // its description.
    QCOMPARE(int(showCommandOf(ReadAll(same))), 3);
}

void TestShortcutExport::exportFromTheModel() {
    GroupList groups;
    auto g = std::make_shared<Group>(); // a new group: one blank item, nothing to export
    g->SetCaption(QStringLiteral("blank"));
    groups << g;
    auto g2 = std::make_shared<Group>();
    g2->SetCaption(QStringLiteral("tools"));
    auto it = std::make_shared<ShortcutItem>();
    it->SetPath(QStringLiteral("/usr/bin/env"));
    it->SetParameter(QStringLiteral("--x"));
    it->SetComment(QStringLiteral("c"));
    it->SetShowCmd(platform::ShowCommand::Minimized);
    QVERIFY(g2->SetItem(0, it));
    groups << g2;

    // No answer is queued, so the export relies on the recorder's default reply to go past the
    // question.
    MessageBoxRecorder boxes;
    const QString folder = ExportShortcuts(groups, chooser(), fixedTime);
    QVERIFY(!folder.isEmpty());
    // Hidden files are listed as well, since a blank item written with an empty name would be
    // ".lnk", which a plain listing leaves out.
    QCOMPARE(QDir(folder + QStringLiteral("/blank")).entryList(QDir::Files | QDir::Hidden).size(),
             0);
    // The item was given no caption; its file takes the last part of the path as its name.
    const QString file = folder + QStringLiteral("/tools/env.lnk");
    const LnkInfo info = readLink(file);
    QCOMPARE(info.fields.value("Local path"), QString("/usr/bin/env"));
    // No working directory was set either; the folder of the path is expected in its place.
    QCOMPARE(info.fields.value("Working directory"), QString("/usr/bin"));
    QCOMPARE(info.fields.value("Command line arguments"), QString("--x"));
    QCOMPARE(int(showCommandOf(ReadAll(file))), 7);
}

// Each block has its own recorder, so the box counts start from zero. Both share one folder, which
// is checked once at the end.
void TestShortcutExport::declinedOrCancelledWritesNothing() {
    const QList<ExportGroup> groups = {{QStringLiteral("g"), {item("i", "/bin/i")}}};
    {
        MessageBoxRecorder boxes;
        boxes.queueAnswers({MessageAnswer::Cancel});
        QCOMPARE(ExportShortcuts(groups, chooser(), fixedTime), QString());
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(m_chooserTitle.isEmpty()); // the chooser never opened
    }
    {
        MessageBoxRecorder boxes;
        // The question is accepted this time and the chooser gives nothing, so the export ends
        // without a second box.
        m_chooserAnswer.clear();
        QCOMPARE(ExportShortcuts(groups, chooser(), fixedTime), QString());
        QCOMPARE(boxes.boxes().size(), 1);
    }
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

// lead is the first line of the message and failedName the end of its second line.
void TestShortcutExport::failuresAreReportedAndStop_data() {
    QTest::addColumn<QList<ExportGroup>>("groups");
    QTest::addColumn<bool>("exportTwice");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("failedName");
    const ExportItem ok = item("ok", "/bin/ok");
    // The fixed clock gives both exports the same folder name, so the second finds it taken.
    QTest::newRow("export folder exists")
        << QList<ExportGroup>{{"g", {ok}}} << true << "フォルダを作成できませんでした。"
        << "KRL20040203090507";
    // Cleaning turns "g?" into "g？", the name the second group already has. The third group shows
    // whether the export went on after the failure.
    QTest::newRow("same group twice")
        << QList<ExportGroup>{{"g?", {ok}}, {"g？", {ok}}, {"after", {ok}}} << false
        << "フォルダを作成できませんでした。"
        << "g？";
    // An empty caption leaves only the export folder and a slash, which is a folder that already
    // exists.
    QTest::newRow("empty group caption")
        << QList<ExportGroup>{{"", {ok}}} << false << "フォルダを作成できませんでした。"
        << "KRL20040203090507/";
    QTest::newRow("item name too long")
        << QList<ExportGroup>{{"g", {item(QString(300, u'x'), "/bin/x"), ok}}} << false
        << "ショートカットファイルを作成できませんでした。" << QString(300, u'x') + ".lnk";
}

void TestShortcutExport::failuresAreReportedAndStop() {
    QFETCH(QList<ExportGroup>, groups);
    QFETCH(bool, exportTwice);
    QFETCH(QString, lead);
    QFETCH(QString, failedName);
    if (exportTwice) {
        MessageBoxRecorder first;
        QVERIFY(!ExportShortcuts(groups, chooser(), fixedTime).isEmpty());
    }
    QList<MessageBoxRecorder::Box> shown;
    // Each box overwrites this, so it ends up describing the last one, the failure.
    bool pointerBack = false;
    platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        shown.append(box);
        pointerBack = QGuiApplication::overrideCursor() == nullptr;
        return MessageAnswer::Ok;
    });
    const QString result = ExportShortcuts(groups, chooser(), fixedTime);
    platform::setMessageBoxHandler({});
    QCOMPARE(result, QString());
    QCOMPARE(shown.size(), 2); // the question, then the failure; no completion message
    QVERIFY2(shown[1].text.startsWith(lead + u'\n'), qPrintable(shown[1].text));
    // Only the end of the second line is compared, because the path before it changes with the
    // temporary folder.
    QVERIFY2(shown[1].text.section(u'\n', 1, 1).endsWith(failedName), qPrintable(shown[1].text));
    QCOMPARE(shown[1].buttons, MessageButtons::Ok);
    QCOMPARE(shown[1].icon, MessageIcon::Warning);
    QVERIFY(pointerBack);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    // The command stopped: nothing after the failure was written.
    QVERIFY(!QDir(m_tmp->filePath("KRL20040203090507/after")).exists());
}

void TestShortcutExport::startupEntry() {
    const QString config = m_tmp->filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    ScopedProgramFolder program(false);
    QCOMPARE(GetStartupFolder(), config + QStringLiteral("/autostart"));
    // The second run finds the entry already there and must replace it, with the same two boxes
    // and still a single file.
    for (int run = 0; run < 2; ++run) {
        MessageBoxRecorder boxes;
        QVERIFY(RegisterStartup());
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[0].text,
                 "以下のパス:\n" + config +
                     "/autostart\nにショートカットを作成し、ログイン時に実行する"
                     "ようにします。\nよろしいですか？");
        QCOMPARE(boxes.boxes()[0].buttons, MessageButtons::OkCancel);
        QCOMPARE(boxes.boxes()[0].icon, MessageIcon::Information);
        QCOMPARE(boxes.boxes()[1].text, QString("ショートカットファイルを作成しました。"));
    }
    QCOMPARE(QDir(config + QStringLiteral("/autostart")).entryList(QDir::Files),
             QStringList{"Kurolo.desktop"});
    const QString entry = config + QStringLiteral("/autostart/Kurolo.desktop");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(10000));
    QCOMPARE(validate.exitCode(), 0);
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    QCOMPARE(QString::fromUtf8(validate.readAllStandardOutput()), QString());
    const QString text = QString::fromUtf8(ReadAll(entry));
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The leading line break ties the match to the start of a line, so a longer key ending in
    // "Exec" cannot satisfy it.
    QVERIFY2(text.contains("\nExec=" + QuoteExecArgument(program.path() + u'/' + exe) + u'\n'),
             qPrintable(text));
    QVERIFY(text.contains("\nPath=" + program.path() + u'\n'));

    // Declined: nothing changes.
    QFile::remove(entry);
    MessageBoxRecorder boxes;
    boxes.queueAnswers({MessageAnswer::Cancel});
    QVERIFY(!RegisterStartup());
    QVERIFY(!QFile::exists(entry));

    // The Exec quoting of desktop entries, with the string escapes on top.
    QCOMPARE(QuoteExecArgument(QStringLiteral("/opt/a b/x")), QString("\"/opt/a b/x\""));
    // Quoting puts a backslash before the quote, dollar, backtick and backslash, then the string
    // escape doubles every backslash. The single backslash thus becomes four, while the percent
    // sign is only doubled.
    QCOMPARE(QuoteExecArgument(QStringLiteral("/o\"p$t`\\%")),
             QString("\"/o\\\\\"p\\\\$t\\\\`\\\\\\\\%%\""));
}

void TestShortcutExport::startupFolderProblems() {
    // The environment belongs to the whole process, so HOME is put back below before other code
    // needs it.
    const QByteArray home = qgetenv("HOME");
    // A relative value does not count, which leaves HOME, and that is empty: no startup folder can
    // be named.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", "");
    QCOMPARE(GetStartupFolder(), QString());
    MessageBoxRecorder boxes;
    QVERIFY(!RegisterStartup());
    QCOMPARE(boxes.boxes().size(), 1); // reported; no question with an empty path
    QCOMPARE(boxes.boxes()[0].buttons, MessageButtons::Ok);
    QCOMPARE(boxes.boxes()[0].icon, MessageIcon::Warning);
    qputenv("HOME", home);

    // A folder that cannot be made: reported after the question, nothing written.
    const QString notAFolder = m_tmp->filePath(QStringLiteral("plain"));
    QVERIFY(WriteAll(notAFolder, "x"));
    qputenv("XDG_CONFIG_HOME", notAFolder.toLocal8Bit());
    // Without this the count below would include the box from the first half.
    boxes.clear();
    QVERIFY(!RegisterStartup());
    QCOMPARE(boxes.boxes().size(), 2);
    QCOMPARE(boxes.boxes()[1].text,
             "フォルダを作成できませんでした。\n" + notAFolder + "/autostart");

    // An empty value counts as unset, so the path falls back to .config under HOME.
    qputenv("XDG_CONFIG_HOME", "");
    QCOMPARE(GetStartupFolder(), QString::fromLocal8Bit(home) + "/.config/autostart");
}

// Folder names with characters that the entry format, its quoting or a shell would treat
// specially. "%f", for one, would be replaced by a file argument if it were not escaped.
void TestShortcutExport::startupEntryStartsTheProgram_data() {
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << "kurolo";
    QTest::newRow("space") << "my programs";
    QTest::newRow("percent") << "100% kurolo %f";
    QTest::newRow("quotes") << "say \"hi\" 'there'";
    QTest::newRow("shell characters") << "$HOME `id` ; & | *";
    QTest::newRow("backslash") << "back\\slash\\";
    QTest::newRow("Japanese") << "ランチャー";
}

// The entry as written is valid, and GLib (which desktops use to start autostart entries) loads
// it and starts the program in the program folder.
void TestShortcutExport::startupEntryStartsTheProgram() {
    QFETCH(QString, folderName);
    const QString folder = m_tmp->filePath(folderName);
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/record.sh");
    // QFile::copy carries the permissions over, so a script that is executable in the fixtures
    // stays so here.
    QVERIFY(QFile::copy(FixturesFolder() + QStringLiteral("/launch/record.sh"), program));
    const QString record = m_tmp->filePath(QStringLiteral("record.txt"));
    // Set before the launch, because the started program inherits the environment of this process.
    qputenv("KUROLO_RECORD", QFile::encodeName(record));

    const QString entry = m_tmp->filePath(QStringLiteral("Kurolo.desktop"));
    QVERIFY(WriteAll(
        entry,
        StartupEntryText(StartupCommand(folder, QStringLiteral("record.sh")), folder).toUtf8()));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(10000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(QFile::encodeName(entry));
    QVERIFY2(info, "GLib refused the entry");
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    // The message is copied before the error is freed, and the app info is released before the
    // check, since a failing QVERIFY2 leaves the function.
    const QString why = error ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    g_object_unref(info);
    QVERIFY2(launched, qPrintable(why));
    // The launch returns without waiting for the program, so its record is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    const QStringList lines = QString::fromUtf8(ReadAll(record)).split(u'\n');
    // A program sees its working directory with symbolic links resolved, so the expected path is
    // resolved as well.
    QVERIFY2(lines.contains(QStringLiteral("cwd=") + QFileInfo(folder).canonicalFilePath()),
             qPrintable(lines.join(u'|')));
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("arg="))); // no stray arguments
}

void TestShortcutExport::startupCommandOfAnInstall() {
    const QString prefix = m_tmp->filePath(QStringLiteral("usr"));
    const QString folder = prefix + QStringLiteral("/lib/kurolo");
    // The two names differ only in case, so this needs a file system that tells them apart.
    QVERIFY(WriteAll(folder + QStringLiteral("/Kurolo"), "program"));
    QVERIFY(WriteAll(folder + QStringLiteral("/kurolo"), "client"));
    // With no bin folder yet, the command is the program itself.
    QCOMPARE(StartupCommand(folder, QStringLiteral("Kurolo")), folder + QStringLiteral("/Kurolo"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    // The target is relative to the link: from usr/bin it leads to usr/lib/kurolo/kurolo.
    QVERIFY(QFile::link(QStringLiteral("../lib/kurolo/kurolo"),
                        prefix + QStringLiteral("/bin/kurolo")));
    // The same call now gives the link, as the path in bin and not as the file it points to.
    QCOMPARE(StartupCommand(folder, QStringLiteral("Kurolo")),
             prefix + QStringLiteral("/bin/kurolo"));
}

// Supplies main with the application object that the cursor checks need. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestShortcutExport)
#include "tst_shortcutexport.moc"
