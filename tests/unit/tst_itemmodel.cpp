/*
 * Exercises ShortcutItem and Group through their public calls: the blank item a group starts with,
 * adding and removing by index, the caption and folder worked out from a path, and the choice of
 * icon and region. The tests share no state; each builds its own items and groups. Where icons
 * matter, a program folder and a FakeItemIcons are set up before paths are set on items, because
 * setting a path is what makes an item pick its icon. Expected icons are then asked of the fake by
 * kind, file and index.
 */
#include "FakeItemIcons.h"
#include "TestSupport.h"

#include "model/Group.h"

#include <QDir>
#include <QtTest>

namespace {

// The caption goes in before the path, because setting a path on an item without a caption fills
// the caption from that path. The default path keeps these items from counting as blank.
ShortcutItemPtr Named(const QString& caption, const QString& path = QStringLiteral("x")) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetCaption(caption);
    item->SetPath(path);
    return item;
}

// Flattens the group to a list, so that one comparison checks both the order and the number of
// items.
QStringList Captions(const Group& g) {
    QStringList out;
    for (int i = 0; i < g.ItemNum(); ++i)
        out << g.Item(i)->Caption();
    return out;
}

} // namespace

class TestItemModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newGroupAndItem();
    void itemIndexOutOfRange();
    void addInsertsAndRefuses();
    void removeKeepsOneItem();
    void pathRule_data();
    void pathRule();
    void pathSetKeepsCaptionAndIgnoresSameValue();
    void iconChoice();
    void iconIndexMinusOneKeepsPath();
    void noIconMeansNoRegion();
    void regionConvertedOncePerIcon();
    void existence();
};

void TestItemModel::newGroupAndItem() {
    Group g;
    QCOMPARE(g.ItemNum(), 1);
    QCOMPARE(g.ItemIndex(), qint16(0));
    QCOMPARE(g.KeyChar(), qint16(0));
    const ShortcutItemPtr blank = g.Item(0);
    QVERIFY(blank);
    QCOMPARE(g.SelectedItem(), blank);
    QVERIFY(blank->Caption().isEmpty() && blank->Path().isEmpty());
    QCOMPARE(blank->ShowCmd(), platform::ShowCommand::Normal);
    QVERIFY(blank->Icon().isNull());
    QVERIFY(!blank->Region());
}

void TestItemModel::itemIndexOutOfRange() {
    Group g;
    // Add without an index appends after the blank item, which stays at 0, so the valid indexes
    // are now 0 and 1.
    QVERIFY(g.Add(Named("b")));
    QCOMPARE(g.ItemNum(), 2);
    QVERIFY(!g.Item(2));
    QVERIFY(!g.Item(-1));
    // The index is not pulled back into range: with 5 set on a group of two, the selected item
    // reads as null and replacing it is refused.
    g.SetItemIndex(5);
    QVERIFY(!g.SelectedItem());
    QVERIFY(!g.SetSelectedItem(Named("c")));
    QVERIFY(!g.SetItem(2, Named("c")));
    // A null item is refused even at a valid index, so the group never holds an empty slot this
    // way.
    QVERIFY(!g.SetItem(0, nullptr));
    QVERIFY(g.SetItem(1, Named("d")));
    QCOMPARE(Captions(g), (QStringList{"", "d"}));
}

void TestItemModel::addInsertsAndRefuses() {
    Group g;
    // Replaces the blank item, which would otherwise stay in front of the others in the list
    // compared below.
    g.SetItem(0, Named("a"));
    const ShortcutItemPtr b = Named("b");
    // On Add, -1 means the end, and the result is the very item passed in. The list grows from a
    // to a, b; then index 0 gives front, a, b; then index 3, equal to the count, appends end.
    QCOMPARE(g.Add(b, -1), b);
    QVERIFY(g.Add(Named("front"), 0));
    QVERIFY(g.Add(Named("end"), g.ItemNum()));
    QCOMPARE(Captions(g), (QStringList{"front", "a", "b", "end"}));
    // With four items the highest insert position is 4, so 9 is refused. Of the negative numbers,
    // -1 has a meaning but -2 does not.
    QVERIFY(!g.Add(Named("far"), 9));
    QVERIFY(!g.Add(Named("neg"), -2));
    QVERIFY(!g.Add(nullptr));
    QCOMPARE(g.ItemNum(), 4);
}

void TestItemModel::removeKeepsOneItem() {
    Group g;
    g.SetItem(0, Named("a"));
    g.Add(Named("b"));
    g.Add(Named("c"));
    // Here -1 means the last item, so a, b, c becomes a, b.
    QVERIFY(g.Remove(-1));
    QCOMPARE(Captions(g), (QStringList{"a", "b"}));
    // Two items are left, so 2 is one past the last. Add accepts that position, but Remove has
    // nothing there to take.
    QVERIFY(!g.Remove(2));
    QVERIFY(!g.Remove(-2));
    QVERIFY(g.Remove(0));
    QCOMPARE(Captions(g), QStringList{"b"});

    // The only item gives way to a blank one; a blank one stays itself.
    const ShortcutItemPtr last = g.Item(0);
    QVERIFY(g.Remove(0));
    QCOMPARE(g.ItemNum(), 1);
    const ShortcutItemPtr blank = g.Item(0);
    // The pointer held in last keeps the removed item alive, so a new item cannot reuse its
    // address and a difference here really means another object.
    QVERIFY(blank != last);
    QVERIFY(blank->Caption().isEmpty() && blank->Path().isEmpty());
    QVERIFY(g.Remove(-1));
    QCOMPARE(g.Item(0), blank);

    // An item with only a path is not blank.
    auto pathOnly = std::make_shared<ShortcutItem>();
    pathOnly->SetPath("/p/q");
    // Setting the path has just filled the empty caption with "q", so the caption must be emptied
    // afterwards to get an item with only a path.
    pathOnly->SetCaption("");
    g.SetItem(0, pathOnly);
    g.Remove(0);
    QVERIFY(g.Item(0) != pathOnly);

    g.Add(Named("x"));
    g.Clear();
    QCOMPARE(g.ItemNum(), 1);
    QVERIFY(g.Item(0)->Caption().isEmpty());
}

// Each row gives a path with the caption and folder expected from it. A trailing slash marks a
// folder, named by its last part. For a file only the text after the last dot goes, so
// report.final.pdf becomes report.final, while a leading dot as in .bashrc is not an extension. A
// name without any slash keeps its extension and becomes its own folder text with a slash added.
void TestItemModel::pathRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("dirPath");
    QTest::newRow("program") << "/usr/bin/gedit"
                             << "gedit"
                             << "/usr/bin";
    QTest::newRow("extension dropped") << "/home/u/doc/report.final.pdf"
                                       << "report.final"
                                       << "/home/u/doc";
    QTest::newRow("folder") << "/home/u/data/"
                            << "data"
                            << "/home/u";
    QTest::newRow("top-level folder") << "/data/"
                                      << "data"
                                      << "/";
    QTest::newRow("top-level file") << "/vmlinuz"
                                    << "vmlinuz"
                                    << "/";
    QTest::newRow("bare name") << "gedit"
                               << "gedit"
                               << "gedit/";
    QTest::newRow("bare name keeps extension") << "notepad.exe"
                                               << "notepad.exe"
                                               << "notepad.exe/";
    QTest::newRow("dot file") << "/home/u/.bashrc"
                              << ".bashrc"
                              << "/home/u";
    QTest::newRow("root") << "/"
                          << ""
                          << "/";
    QTest::newRow("url") << "https://example.org/a/index.html"
                         << "index"
                         << "https://example.org/a";
}

void TestItemModel::pathRule() {
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, dirPath);
    // A fresh item has no caption, which is the precondition for SetPath to supply one.
    ShortcutItem item;
    item.SetPath(path);
    QCOMPARE(item.Path(), path);
    QCOMPARE(item.Caption(), caption);
    QCOMPARE(item.DirPath(), dirPath);
}

void TestItemModel::pathSetKeepsCaptionAndIgnoresSameValue() {
    ScopedProgramFolder folder(false);
    FakeItemIcons icons;
    ShortcutItem item;
    item.SetCaption("mine");
    item.SetPath("/usr/bin/gedit");
    QCOMPARE(item.Caption(), QString("mine"));
    QCOMPARE(item.DirPath(), QString("/usr/bin"));
    item.SetPath("/usr/lib/other");
    QCOMPARE(item.Caption(), QString("mine"));
    QCOMPARE(item.DirPath(), QString("/usr/lib"));

    // Puts in a folder the path rule would not give. If setting the same path again ran the rule,
    // it would come back as /usr/lib; the cleared call list likewise shows that no icon is looked
    // up again.
    item.SetDirPath("/tmp");
    icons.clear();
    item.SetPath("/usr/lib/other");
    QCOMPARE(item.DirPath(), QString("/tmp"));
    QVERIFY(icons.calls().isEmpty());
}

// Which icon an item shows for each way its source is set.
void TestItemModel::iconChoice() {
    ScopedProgramFolder folder(false);
    const QString notfound = folder.file("notfound.ico");
    const QString target = folder.file("tool.sh");
    const QString iconFile = folder.file("icons.ico");
    // The files must exist on disk because the choice of icon depends on that. Their content is no
    // real icon, as the pictures come from the fake.
    for (const QString& f : {notfound, target, iconFile})
        QVERIFY(WriteAll(f, "x"));
    FakeItemIcons icons;

    ShortcutItem item;
    item.SetCentre({500, 400});
    item.SetPath(target);
    QCOMPARE(item.Icon(), icons.icon("shell", target));
    // Two null icons could also compare equal, so this makes sure a real one was found.
    QVERIFY(!item.Icon().isNull());
    // At the ring centre (R 0) the icon's top-left corner is 16 up and left of it.
    QCOMPARE(item.Region().value_or(QRegion()),
             QRegion(FakeItemIcons::kOpaque.translated(500 - 16, 400 - 16)));

    item.SetPath(folder.file("missing"));
    QCOMPARE(item.Icon(), icons.icon("shell", notfound));
    QVERIFY(!item.IconExist());

    // An existing icon file shows its icon whether or not the path exists.
    item.SetIconPath(iconFile);
    QCOMPARE(item.Icon(), icons.icon("file", iconFile, 0));
    item.SetIconIndex(3);
    QCOMPARE(item.IconIndex(), qint16(3));
    QCOMPARE(item.Icon(), icons.icon("file", iconFile, 3));

    // A path set shows the path's own icon, even with an icon file.
    item.SetPath(target);
    QCOMPARE(item.Icon(), icons.icon("shell", target));
    QCOMPARE(item.IconPath(), iconFile);

    // Setting an icon file that is missing shows the not-found icon, although the path still
    // exists and its own icon was showing a moment before.
    item.SetIconPath(folder.file("gone.ico"));
    QCOMPARE(item.Icon(), icons.icon("shell", notfound));
}

void TestItemModel::iconIndexMinusOneKeepsPath() {
    ScopedProgramFolder folder(false);
    FakeItemIcons icons;
    ShortcutItem item;
    item.SetPath("/usr/bin/gedit");
    item.SetIconPath(folder.file("a.ico"));
    // The index -1 is stored as it is and must leave the path alone.
    item.SetIconIndex(-1);
    QCOMPARE(item.Path(), QString("/usr/bin/gedit"));
    QCOMPARE(item.IconIndex(), qint16(-1));
}

void TestItemModel::noIconMeansNoRegion() {
    ScopedProgramFolder folder(false); // no notfound.ico either
    FakeItemIcons icons;
    ShortcutItem item;
    item.SetPath(folder.file("missing"));
    QVERIFY(item.Icon().isNull());
    QVERIFY(!item.Region());
    // Moving an item that has no icon must not create a region for it either.
    item.SetLocation(100.0f, 1.0f);
    QVERIFY(!item.Region());
}

void TestItemModel::regionConvertedOncePerIcon() {
    ScopedProgramFolder folder(false);
    QVERIFY(WriteAll(folder.file("a"), "x"));
    QVERIFY(WriteAll(folder.file("b"), "x"));
    FakeItemIcons icons;
    Group g;
    for (int i = 0; i < 6; ++i)
        g.Add(Named(QString::number(i), folder.file(i % 3 ? "a" : "b")));
    // The numbers 0 and 3 use file b and the other four use a, so six items need just two
    // conversions, one for each distinct file.
    QCOMPARE(icons.conversions(), 2);
    // The group's blank item sits at 0, so these two are numbers 0 and 1, with files b and a.
    QCOMPARE(g.Item(1)->Region(), g.Item(2)->Region());
}

void TestItemModel::existence() {
    QTemporaryDir dir;
    const QString file = dir.filePath("f.txt");
    QVERIFY(WriteAll(file, "x"));
    struct Case {
        QString path;
        QString iconPath;
        bool fileExist;
        bool iconExist;
    };
    // FileExist looks at the path alone and accepts files, folders and programs found on PATH.
    // IconExist follows the path while the icon path is empty; once one is set, that file alone
    // decides, as the rows with both show.
    const QList<Case> cases{
        {file, "", true, true},
        {dir.path(), "", true, true},
        {dir.filePath("none"), "", false, false},
        {"", "", false, false},
        {dir.filePath("none"), file, false, true},
        {file, dir.path(), true, false}, // a folder is no icon file
        {"sh", "", true, true},          // a program on PATH, as the launcher runs it
        {"kurolo-no-such-program", "", false, false},
    };
    FakeItemIcons icons;
    for (const Case& c : cases) {
        ShortcutItem item;
        item.SetPath(c.path);
        item.SetIconPath(c.iconPath);
        // A plain loop has no row name to report, so the message carries the path. The first
        // failing case ends the test.
        QVERIFY2(item.FileExist() == c.fileExist, qPrintable(c.path));
        QVERIFY2(item.IconExist() == c.iconExist, qPrintable(c.path + " " + c.iconPath));
    }
}

QTEST_MAIN(TestItemModel)
#include "tst_itemmodel.moc"
