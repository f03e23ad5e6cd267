// The first run of the real program as a new user meets it: a program folder without krl.ini
// and items.xml, the first-run message, the group editor fed by a file dragged from another
// program, the ring on the hot key and the launch of the dropped file. And the user who
// declines: the program ends and leaves no item file, tray icon or hot key behind. A new user
// whose desktop has applications starts from a ring of them.
#include "ApplicationFixture.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "editors/GroupEditor.h"
#include "model/ItemFile.h"

#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <X11/keysym.h>

namespace {

// Another program the user drags a file from: a press on it starts a drag of text/uri-list,
// as a file manager does.
class DragSource : public QWidget {
public:
    explicit DragSource(const QList<QUrl>& urls) : m_urls(urls) {
        setWindowTitle(QStringLiteral("drag source"));
    }
    bool done() const { return m_done; }
    Qt::DropAction result() const { return m_result; }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        m_result = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        m_done = true;
    }

private:
    QList<QUrl> m_urls;
    Qt::DropAction m_result = Qt::IgnoreAction;
    bool m_done = false;
};

// The point at the centre of a control of the group editor, in the dialog's own coordinates:
// the form the program shows is the same form.
QPoint EditorPoint(const char* control) {
    GroupEditor form;
    const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(control));
    return w ? w->mapTo(&form, w->rect().center()) : QPoint(-1, -1);
}

// The extents of the window's shape as the server has them ("" without a shape).
QString ShapeExtents(quint32 window) {
    QProcess p;
    p.start(QStringLiteral("xwininfo"),
            {QStringLiteral("-shape"), QStringLiteral("-id"), QString::number(window)});
    p.waitForFinished();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Window shape extents:"));
    return at < 0 ? QString() : out.mid(at).section(u'\n', 0, 0);
}

// Waits until the window's shape has stopped changing: the ring is at rest and takes keys.
bool AtRest(quint32 window) {
    QString last;
    int same = 0;
    for (int polls = 0; polls < 200 && same < 4; ++polls) {
        QTest::qWait(100);
        const QString now = ShapeExtents(window);
        same = !now.isEmpty() && now == last ? same + 1 : 0;
        last = now;
    }
    return same >= 4;
}

QString Where(const QPoint& p) {
    return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void newUserAddsDroppedItemAndLaunchesIt();
    void newUserStartsFromTheirApplications();
    void cancelEndsWithoutItemFileTrayOrHotKey();
    void brokenItemFileIsKeptAside();

private:
    // Starts the copied program on m_desktop's applications; it finds everything it looks up
    // beside itself.
    void start(const QString& language = QString());
    // The program's visible windows named by the regular expression.
    QList<quint32> windows(const QString& name);
    quint32 waitForWindow(const QString& name);
    // A window of the program that the tray host has embedded.
    bool trayIconShown();
    bool hotKeyFree();
    // Waits for the first-run message, checks that nothing is registered yet, answers it.
    void answerFirstRun(const char* key);
    // Drags file from another program onto the group editor's item list.
    void dropOnItemList(quint32 editor, const QString& file);

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_apps;
    std::unique_ptr<ApplicationFixture> m_desktop;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<DragSource> m_source;
    QString m_record;
};

void TestFirstRun::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QTRY_VERIFY(!XdotoolSearch(QStringLiteral("--class tint2")).isEmpty());
    QVERIFY(QFileInfo(BuiltProgramFolder() + QStringLiteral("/Kurolo")).isExecutable());
}

void TestFirstRun::init() {
    m_folder = std::make_unique<ScopedProgramFolder>();
    QVERIFY(QFile::copy(BuiltProgramFolder() + QStringLiteral("/Kurolo"),
                        m_folder->file(QStringLiteral("Kurolo"))));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("krl.ini"))));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("items.xml"))));
    m_apps = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(FixturesFolder() + QStringLiteral("/launch/record.sh"),
                        m_apps->filePath(QStringLiteral("record.sh"))));
    m_record = m_apps->filePath(QStringLiteral("record.txt"));
    // Unless a test says otherwise, a desktop without applications: the editor opens empty.
    m_desktop = std::make_unique<ApplicationFixture>(ApplicationFixture::Entries::None);
    QVERIFY(m_desktop->ok());
}

void TestFirstRun::cleanup() {
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->terminate();
        if (!m_program->waitForFinished(5000))
            m_program->kill();
        m_program->waitForFinished();
    }
    m_program.reset();
    m_source.reset();
    m_apps.reset();
    m_desktop.reset();
    m_folder.reset();
}

void TestFirstRun::start(const QString& language) {
    m_program = std::make_unique<QProcess>();
    QProcessEnvironment env = m_desktop->environment(QProcessEnvironment::systemEnvironment());
    env.insert(QStringLiteral("KUROLO_RECORD"), m_record);
    if (!language.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), language);
    m_program->setProcessEnvironment(env);
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(m_folder->file(QStringLiteral("Kurolo")), {});
    QVERIFY(m_program->waitForStarted());
}

QList<quint32> TestFirstRun::windows(const QString& name) {
    return ProgramWindows(m_program->processId(), name);
}

quint32 TestFirstRun::waitForWindow(const QString& name) {
    return WaitForProgramWindow(m_program->processId(), name);
}

bool TestFirstRun::trayIconShown() {
    return InTint2Tray(*m_x, m_program->processId());
}

bool TestFirstRun::hotKeyFree() {
    const xcb_keycode_t space = m_x->keycode(XK_space);
    const quint16 alt = m_x->modifierOf(XK_Alt_L);
    if (!m_x->grabKey(space, alt))
        return false;
    m_x->ungrabKey(space, alt);
    return true;
}

void TestFirstRun::answerFirstRun(const char* key) {
    // An information titled as the program; the ring is not loaded yet, so it is the one window.
    const quint32 box = waitForWindow(QStringLiteral("^Kurolo$"));
    QVERIFY(box);
    QVERIFY(!trayIconShown());
    QVERIFY(hotKeyFree());
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key %2").arg(box).arg(key)));
}

void TestFirstRun::dropOnItemList(quint32 editor, const QString& file) {
    const QPoint origin = m_x->rootPosition(editor);
    m_source = std::make_unique<DragSource>(QList<QUrl>{QUrl::fromLocalFile(file)});
    DragSource& source = *m_source;
    source.setGeometry(20, 60, 160, 80);
    source.show();
    QVERIFY(QTest::qWaitForWindowExposed(&source));
    const QPoint from = m_x->rootPosition(xcb_window_t(source.winId())) + QPoint(80, 40);
    const QPoint to = origin + EditorPoint("LstItem");
    QProcess hand;
    hand.start(
        QStringLiteral("xdotool"),
        QProcess::splitCommand(
            QStringLiteral("mousemove %1 sleep 0.3 mousedown 1 sleep 0.5 mousemove %2 "
                           "sleep 0.3 mousemove %3 sleep 0.3 mousemove %4 sleep 0.5 "
                           "mouseup 1")
                .arg(Where(from), Where((from + to) / 2), Where(to), Where(to + QPoint(4, 4)))));
    QTRY_VERIFY_WITH_TIMEOUT(source.done(), 20000);
    QCOMPARE(source.result(), Qt::CopyAction);
    if (hand.state() != QProcess::NotRunning)
        QVERIFY(hand.waitForFinished());
    QCOMPARE(hand.exitCode(), 0);
    source.hide();
}

void TestFirstRun::newUserAddsDroppedItemAndLaunchesIt() {
    start();
    answerFirstRun("Return");
    if (QTest::currentTestFailed())
        return;

    // The group editor on the one new group.
    const quint32 editor = waitForWindow(QStringLiteral("^グループの設定$"));
    QVERIFY(editor);
    const QPoint origin = m_x->rootPosition(editor);

    // The file comes from another program by a real drag and drop onto the item list.
    const QString script = m_apps->filePath(QStringLiteral("record.sh"));
    dropOnItemList(editor, script);
    if (QTest::currentTestFailed())
        return;

    // OK writes the item file with the new group and the dropped file.
    const QPoint ok = origin + EditorPoint("CmdOK");
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 click 1").arg(Where(ok))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_folder->file(QStringLiteral("items.xml"))), 20000);
    GroupList written;
    QVERIFY(LoadItems(m_folder->file(QStringLiteral("items.xml")), written, RingSettings()));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0]->Caption(), QStringLiteral("New Group0"));
    QCOMPARE(written[0]->ItemNum(), 1);
    QCOMPARE(written[0]->Item(0)->Caption(), QStringLiteral("record"));
    QCOMPARE(written[0]->Item(0)->Path(), script);
    QCOMPARE(written[0]->Item(0)->DirPath(), m_apps->path());
    QVERIFY(QFile::exists(m_folder->file(QStringLiteral("krl.ini"))));

    // The ring starts with it: tray icon, then the default hot key Alt+Space shows the ring.
    QTRY_VERIFY_WITH_TIMEOUT(trayIconShown(), 20000);
    quint32 ring = 0;
    for (int tries = 0; tries < 20 && !ring; ++tries) {
        QVERIFY(Xdotool(QStringLiteral("key alt+space")));
        QTest::qWait(300);
        for (quint32 w : windows(QStringLiteral("^Kurolo$")))
            if (m_x->size(w).width() > 400)
                ring = w;
    }
    QVERIFY2(ring, "the hot key did not show the ring");
    QVERIFY(AtRest(ring));

    // Enter launches the item at the cursor, in its working folder, without parameters.
    QVERIFY(Xdotool(QStringLiteral("key Return")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
    const QStringList lines = QString::fromUtf8(ReadAll(m_record)).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("cwd=") + QDir(m_apps->path()).canonicalPath()));
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(QStringLiteral("arg=")), qPrintable(line));
}

// The first-run box, OK; the editor holds a group per category of the user's applications, in
// the user's language; OK again; the hot key shows the first category's ring, whose first item
// starts its entry.
void TestFirstRun::newUserStartsFromTheirApplications() {
    m_desktop = std::make_unique<ApplicationFixture>();
    QVERIFY(m_desktop->ok());
    const QString recorder = m_apps->filePath(QStringLiteral("record.sh"));
    const QString entry = m_desktop->addHomeEntry(
        QStringLiteral("recorder.desktop"),
        {QStringLiteral("Name=Recorder"), QStringLiteral("Name[ja]=ああレコーダー"),
         QStringLiteral("Exec=%1 %U").arg(recorder), QStringLiteral("Categories=Network;")});
    QVERIFY(!entry.isEmpty());
    start(QStringLiteral("ja_JP.UTF-8"));
    answerFirstRun("Return");
    if (QTest::currentTestFailed())
        return;

    const quint32 editor = waitForWindow(QStringLiteral("^グループの設定$"));
    QVERIFY(editor);
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("items.xml"))));
    const QPoint ok = m_x->rootPosition(editor) + EditorPoint("CmdOK");
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 click 1").arg(Where(ok))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_folder->file(QStringLiteral("items.xml"))), 20000);
    GroupList written;
    QVERIFY(LoadItems(m_folder->file(QStringLiteral("items.xml")), written, RingSettings()));
    QStringList captions;
    for (const GroupPtr& g : written)
        captions << g->Caption();
    QCOMPARE(captions,
             (QStringList{"インターネット", "オフィス", "グラフィックス", "サウンドとビデオ",
                          "開発", "ゲーム", "システム", "ユーティリティ"}));
    QCOMPARE(written[0]->ItemNum(), 3);
    QCOMPARE(written[0]->Item(0)->Caption(), QStringLiteral("ああレコーダー"));
    QCOMPARE(written[0]->Item(0)->Path(), entry);
    QCOMPARE(written[0]->Item(1)->Caption(), QStringLiteral("ウェブブラウザー"));

    QTRY_VERIFY_WITH_TIMEOUT(trayIconShown(), 20000);
    quint32 ring = 0;
    for (int tries = 0; tries < 20 && !ring; ++tries) {
        QVERIFY(Xdotool(QStringLiteral("key alt+space")));
        QTest::qWait(300);
        for (quint32 w : windows(QStringLiteral("^Kurolo$")))
            if (m_x->size(w).width() > 400)
                ring = w;
    }
    QVERIFY2(ring, "the hot key did not show the ring");
    QVERIFY(AtRest(ring));
    QVERIFY(Xdotool(QStringLiteral("key Return")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
    const QMap<QString, QStringList> started = ReadRecord(m_record);
    QCOMPARE(started.value(QStringLiteral("cwd")),
             QStringList{QDir(QDir::homePath()).canonicalPath()});
    QVERIFY(started.value(QStringLiteral("arg")).isEmpty());
}

void TestFirstRun::cancelEndsWithoutItemFileTrayOrHotKey() {
    start();
    answerFirstRun("Escape");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_program->state() == QProcess::NotRunning, 20000);
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("items.xml"))));
    QVERIFY(QFile::exists(m_folder->file(QStringLiteral("krl.ini")))); // it did start
    QVERIFY(hotKeyFree());
}

// A user whose items.xml no longer loads (two groups, one item path lost): the message says why
// and where the file will be kept; OK keeps it there before the editor, whose OK writes a new
// file beside it.
void TestFirstRun::brokenItemFileIsKeptAside() {
    const QString items = m_folder->file(QStringLiteral("items.xml"));
    const QByteArray broken =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n"
        "  <GroupItem>\r\n    <Caption>One</Caption>\r\n    <ShortcutItem>\r\n"
        "      <Caption>a</Caption>\r\n      <Path>/bin/true</Path>\r\n    </ShortcutItem>\r\n"
        "  </GroupItem>\r\n  <GroupItem>\r\n    <Caption>Two</Caption>\r\n"
        "    <ShortcutItem>\r\n      <Caption>b</Caption>\r\n      <Path />\r\n"
        "    </ShortcutItem>\r\n  </GroupItem>\r\n</Kurolo>\r\n";
    QVERIFY(WriteAll(items, broken));
    start();
    const quint32 box = waitForWindow(QStringLiteral("^ERROR$"));
    QVERIFY(box);
    // The box's text, as the user can copy it.
    QGuiApplication::clipboard()->clear();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key ctrl+c").arg(box)));
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 10000);
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY2(text.contains(QStringLiteral("グループ 2「Two」のアイテム 1、14 行目")),
             qPrintable(text));
    const qsizetype at = text.indexOf(items + QStringLiteral(".broken-"));
    QVERIFY2(at >= 0, qPrintable(text));
    const QString kept = text.mid(at).section(u'\n', 0, 0).trimmed();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Return").arg(box)));

    // The editor opens on a fresh group; by then the old file is already kept.
    const quint32 editor = waitForWindow(QStringLiteral("^グループの設定$"));
    QVERIFY(editor);
    QVERIFY(!QFile::exists(items));
    QCOMPARE(ReadAll(kept), broken);

    // A file dropped in, then OK writes the new file beside the kept one.
    const QString script = m_apps->filePath(QStringLiteral("record.sh"));
    dropOnItemList(editor, script);
    if (QTest::currentTestFailed())
        return;
    const QPoint ok = m_x->rootPosition(editor) + EditorPoint("CmdOK");
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 click 1").arg(Where(ok))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(items), 20000);
    GroupList written;
    QVERIFY(LoadItems(items, written, RingSettings()));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0]->Item(0)->Path(), script);
    QCOMPARE(ReadAll(kept), broken);
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("items.xml*")}, QDir::Files).size(),
             2);
    QTRY_VERIFY_WITH_TIMEOUT(trayIconShown(), 20000); // and the program goes on with it
}

QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
