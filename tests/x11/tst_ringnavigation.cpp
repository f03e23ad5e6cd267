// The ring under a real window manager, driven by real X input: arrow keys turn and roll it, a
// jump key launches a program, the right button opens the popup with the item's caption, Esc
// hides.
#include "TestSettings.h"
#include "TestSupport.h"
#include "app/ProgramRingServices.h"
#include "model/ItemFile.h"
#include "ring/RingWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {

ShortcutItemPtr MakeItem(const QString& caption, const QString& path, const QString& dir,
                         const QString& parameter, int keyChar) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetCaption(caption);
    item->SetPath(path);
    item->SetDirPath(dir);
    item->SetParameter(parameter);
    item->SetKeyChar(qint16(keyChar));
    return item;
}

// Each list entry reaches xdotool as one argument, with no shell or quoting in between. The call
// blocks until the tool exits; a tool that cannot start or crashes gives a negative code and so
// counts as failure.
bool Xdotool(const QStringList& args) {
    return QProcess::execute("xdotool", args) == 0;
}

} // namespace

class TestRingNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keysTurnRollLaunchAndHide();
    void rightButtonOpensPopupWithCaption();

private:
    void ShowRing();
    void WaitIdle();
    GroupPtr groupAt(int i) const { return m_window->Groups().value(i); }

    std::unique_ptr<ScopedProgramFolder> m_folder;
    QTemporaryDir m_work;
    ProgramRingServices m_services;
    std::unique_ptr<RingWindow> m_window;
};

void TestRingNavigation::initTestCase() {
    m_folder = std::make_unique<ScopedProgramFolder>();
    Settings settings = RingAt({960, 540});
    settings.ring.MinR = 60;
    settings.ring.IconItv = 40;
    settings.ring.Smooth = 10;
    settings.ring.RoteTime = 50;
    settings.ring.RoteRad = 1.0f;
    SetDefaultShortKeys(settings.keys);

    // Two groups; the first item of the second starts the recorder by its jump key J; the third
    // item of the first has Tab as its jump key.
    const QString recorder = FixturesFolder() + QStringLiteral("/launch/record.sh");
    GroupList groups;
    for (int g = 0; g < 2; ++g) {
        auto group = std::make_shared<Group>();
        group->SetCaption(QStringLiteral("Group%1").arg(g));
        for (int i = 0; i < 4; ++i) {
            const bool launcher = g == 1 && i == 0;
            const bool tab = g == 0 && i == 2;
            auto item = MakeItem(launcher ? QStringLiteral("Rec & Play")
                                          : QStringLiteral("item%1%2").arg(g).arg(i),
                                 recorder, m_work.path(),
                                 launcher ? QStringLiteral(R"(first "second arg")") : QString(),
                                 launcher ? 'J' : (tab ? 9 : 0));
            if (i == 0)
                QVERIFY(group->SetItem(0, item));
            else
                QVERIFY(group->Add(item));
        }
        groups << group;
    }
    QVERIFY(SaveItems(groups, m_folder->file(QStringLiteral("items.xml"))).ok());

    m_window = std::make_unique<RingWindow>(settings, m_services);
    m_window->Load();
    QVERIFY(!m_window->Unloaded());
    QCOMPARE(m_window->Groups().size(), 2);
}

// The window may be missing if initTestCase() failed early. Otherwise it is unloaded and destroyed
// before its program folder goes.
void TestRingNavigation::cleanupTestCase() {
    if (m_window)
        m_window->Unload();
    m_window.reset();
    m_folder.reset();
}

void TestRingNavigation::WaitIdle() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->State().busy, 5000);
    QTest::qWait(50);
}

void TestRingNavigation::ShowRing() {
    m_window->Summon(false);
    QVERIFY(!m_window->isRingHidden());
    // The keyboard's window; Qt's active widget lags behind when the focus comes straight back.
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == m_window->windowHandle(), 5000);
    WaitIdle();
}

void TestRingNavigation::keysTurnRollLaunchAndHide() {
    ShowRing();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->CurrentGroup(), qint16(0));
    QCOMPARE(groupAt(0)->ItemIndex(), qint16(0));

    QVERIFY(Xdotool({"key", "Right"}));
    QTRY_COMPARE_WITH_TIMEOUT(groupAt(0)->ItemIndex(), qint16(3), 5000);
    WaitIdle();
    QVERIFY(Xdotool({"key", "Left"}));
    QTRY_COMPARE_WITH_TIMEOUT(groupAt(0)->ItemIndex(), qint16(0), 5000);
    WaitIdle();
    // Tab reaches the ring as a key like any other: its jump key slides there.
    QVERIFY(Xdotool({"key", "Tab"}));
    QTRY_COMPARE_WITH_TIMEOUT(groupAt(0)->ItemIndex(), qint16(2), 5000);
    WaitIdle();

    QVERIFY(Xdotool({"key", "Down"}));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->CurrentGroup(), qint16(1), 5000);
    WaitIdle();

    // J is the jump key of the selected item: it launches, the ring hides.
    const QString rec = m_work.filePath(QStringLiteral("record"));
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    QVERIFY(Xdotool({"key", "j"}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rec), 10000);
    const auto r = ReadRecord(rec);
    QCOMPARE(r.value("cwd"), QStringList{QDir(m_work.path()).canonicalPath()});
    QCOMPARE(r.value("arg"), (QStringList{"first", "second arg"}));
    QVERIFY(m_window->isRingHidden());
    QCOMPARE(m_window->CurrentGroup(), qint16(1));

    ShowRing();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Xdotool({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isRingHidden(), 5000);
    QVERIFY(!m_window->isVisible());
}

void TestRingNavigation::rightButtonOpensPopupWithCaption() {
    ShowRing();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->CurrentGroup(), qint16(1));
    const ShortcutItemPtr selected = groupAt(1)->SelectedItem();
    QVERIFY(selected);
    const QPoint onItem =
        m_window->mapToGlobal(m_window->Scene().Centre() + QPoint(selected->X(), selected->Y()));

    // The menu runs its own loop; it is read and closed from inside it.
    QStringList captions;
    QString defaultItem;
    QTimer poll;
    QMenu* menu = m_window->findChild<QMenu*>(QStringLiteral("mnuPop"));
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!menu->isVisible())
            return;
        for (const char* name : {"mnuExeItem", "mnuFolderOpen", "mnuEditItem"})
            captions << m_window->MenuItem(QLatin1String(name))->text();
        defaultItem = menu->defaultAction() ? menu->defaultAction()->objectName() : QString();
        menu->close();
    });
    poll.start(20);
    QVERIFY(Xdotool({"mousemove", QString::number(onItem.x()), QString::number(onItem.y())}));
    QTest::qWait(100);
    QVERIFY(Xdotool({"click", "3"}));
    QTRY_VERIFY_WITH_TIMEOUT(!captions.isEmpty(), 5000);
    // The caption's '&' is shown as itself, not as a mnemonic.
    QCOMPARE(captions, (QStringList{QStringLiteral("「Rec && Play」を起動"),
                                    QStringLiteral("「Rec && Play」の作業フォルダを開く"),
                                    QStringLiteral("「Rec && Play」を編集...")}));
    QCOMPARE(defaultItem, QStringLiteral("mnuExeItem"));
    QCOMPARE(m_window->CommandItem(), groupAt(1)->ItemIndex());
    QVERIFY(!m_window->isRingHidden());

    QVERIFY(Xdotool({"key", "Escape"}));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isRingHidden(), 5000);
}

QTEST_MAIN(TestRingNavigation)
#include "tst_ringnavigation.moc"
