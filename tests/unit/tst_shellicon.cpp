/*
 * Compares the icons returned for folders, documents, programs, desktop entries and icon files
 * with reference images. main first builds a private folder of programs and entries and puts it in
 * the environment, and only then creates the application, so that lookups see the test's own
 * entries. initTestCase takes three theme icons as references. The data functions then write
 * sample files into one shared temporary folder, and the test functions hand those paths to
 * GetShellIcon and compare whole images.
 */
#include "TestSupport.h"
#include "platform/icons/IconSource.h"
#include "platform/icons/ThemeIcon.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Joins the path without checking that the file exists, so a misspelt name surfaces only where the
// path is used.
QString Fixture(const QString& name) {
    return FixturesFolder() + "/icons/" + name;
}

// A failed write gives an empty path, not a test failure. The row still fails later, because
// GetShellIcon has to return a null image for an empty path and IsVisibleIcon rejects that.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes,
              bool executable = false) {
    const QString path = dir.filePath(name);
    if (!WriteAll(path, bytes))
        return {};
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

// An icon a person can see: 32 x 32 ARGB32 with opaque and clear pixels.
bool IsVisibleIcon(const QImage& image) {
    // Checked before any pixel is read, so the loops can run to a fixed 32 without leaving the
    // image. A null image has size 0 x 0 and ends here too.
    if (image.size() != QSize(32, 32) || image.format() != QImage::Format_ARGB32)
        return false;
    bool opaque = false, clear = false;
    // The conditional picks which flag to set: alpha 0 sets clear, and any other alpha, even 1,
    // sets opaque. A blank image or a completely filled square leaves one of the two false.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            (qAlpha(image.pixel(x, y)) ? opaque : clear) = true;
    return opaque && clear;
}

// Programs of the test's own on PATH, with desktop entries of the test's own that start them
// (XDG_DATA_HOME), made before anything reads the applications.
QTemporaryDir* g_programs = nullptr;

// Usable only once main has set g_programs; the data functions run after that.
QString Program(const QString& name) {
    return g_programs->filePath("bin/" + name);
}

bool MakePrograms(const QTemporaryDir& dir) {
    // The literal is split because a hex escape takes in all hex digits that follow it, and the E
    // of ELF is one.
    const QByteArray elf = "\x7f"
                           "ELF\x02\x01\x01";
    for (const char* name : {"kurolo-test-editor", "kurolo-test-checker", "kurolo-test-plain"}) {
        const QString path = dir.filePath(QStringLiteral("bin/") + name);
        // A PATH lookup passes over files without an execute bit, so the permissions matter as
        // much as the content.
        if (!WriteAll(path, elf) ||
            !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    const QByteArray head = "[Desktop Entry]\nType=Application\n";
    // The two entries are found by different keys. The first names its program in Exec, by bare
    // name and with a field code after it. The second has Exec=true, a different program, so
    // kurolo-test-checker can be matched only through the absolute path in TryExec.
    // kurolo-test-plain is left out of both.
    return QFile::link(dir.filePath("bin/kurolo-test-editor"), dir.filePath("bin/editor-link")) &&
           WriteAll(dir.filePath("data/applications/kurolo-test-editor.desktop"),
                    head + "Name=Editor\nExec=kurolo-test-editor %F\nIcon=" +
                        Fixture("picture.png").toUtf8() + "\n") &&
           WriteAll(dir.filePath("data/applications/kurolo-test-checked.desktop"),
                    head + "Name=Checked\nExec=true\nTryExec=" +
                        dir.filePath("bin/kurolo-test-checker").toUtf8() +
                        "\nIcon=" + Fixture("bpp24.ico").toUtf8() + "\n");
}

} // namespace

// Runs on the offscreen platform with no desktop session: the icon theme must still be found.
class TestShellIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // QtTest calls this before each data row but after the data function, so lookups made while
    // building the rows come before the clearing.
    void init() { ClearIconCache(); }
    void themeFoundWithoutSession();
    void iconByType_data();
    void iconByType();
    void desktopEntries_data();
    void desktopEntries();
    void programsShowTheirEntrysIcon_data();
    void programsShowTheirEntrysIcon();
    void iconFilesShowThemselves();
    void missingPathHasNoIcon();

private:
    // Shared by the whole class, so files made by one function remain for the next. The names
    // missing.txt, gone and later.txt must stay unused elsewhere, since missingPathHasNoIcon needs
    // them absent.
    QTemporaryDir m_dir;
    QImage m_folder, m_program, m_text;
};

// Runs before the data functions, which matters because desktopEntries_data copies m_folder and
// m_program into its rows.
void TestShellIcon::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_folder = ThemeIcon({"folder"});
    m_program = ThemeIcon({"application-x-executable"});
    m_text = ThemeIcon({"text-x-generic"});
}

void TestShellIcon::themeFoundWithoutSession() {
    QVERIFY(!QIcon::themeName().isEmpty());
    for (const QImage& icon : {m_folder, m_program, m_text})
        QVERIFY(IsVisibleIcon(icon));
    // If the theme gave one picture for different names, the comparisons in iconByType could not
    // tell a right answer from a wrong one.
    QVERIFY(m_folder != m_program);
    QVERIFY(m_program != m_text);
}

void TestShellIcon::iconByType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << m_dir.path() << "folder";
    QTest::newRow("folder with slash") << m_dir.path() + "/"
                                       << "folder";
    QTest::newRow("program") << Write(m_dir, "tool",
                                      "\x7f"
                                      "ELF\x02\x01\x01",
                                      true)
                             << "program";
    QTest::newRow("script") << Write(m_dir, "run.sh", "#!/bin/sh\necho hi\n", true) << "program";
    QTest::newRow("text document") << Write(m_dir, "notes.txt", "plain words\n") << "text";
    // Executable bits alone make no program of a document.
    QTest::newRow("executable text") << Write(m_dir, "readme.txt", "plain words\n", true) << "text";
    // "other" asks only that the icon is none of the three references, so the test does not depend
    // on what the theme draws for a PNG.
    QTest::newRow("PNG picture") << Fixture("picture.png") << "other";
    // A Windows library: its MIME type's generic icon is the program one.
    QTest::newRow("Windows library") << Fixture("icons.dll") << "program";
}

void TestShellIcon::iconByType() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QImage icon = GetShellIcon(path);
    QVERIFY(IsVisibleIcon(icon));
    if (expected == "folder")
        QCOMPARE(icon, m_folder);
    else if (expected == "program")
        QCOMPARE(icon, m_program);
    else if (expected == "text")
        QCOMPARE(icon, m_text);
    else
        QVERIFY(icon != m_folder && icon != m_program && icon != m_text);
}

void TestShellIcon::desktopEntries_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QImage>("expected");
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n";
    QTest::newRow("icon file") << Write(m_dir, "a.desktop",
                                        head + "Icon=" + Fixture("bpp24.ico").toUtf8() + "\n")
                               << GetFileIcon(Fixture("bpp24.ico"), 0);
    // Blanks around the equals sign belong to neither key nor value; " folder" with its blank
    // would match no theme icon.
    QTest::newRow("theme name") << Write(m_dir, "b.desktop", head + "Icon = folder\n") << m_folder;
    QTest::newRow("name with extension")
        << Write(m_dir, "c.desktop", head + "Icon=folder.png\n") << m_folder;
    // Keys of other groups are not the entry's.
    QTest::newRow("other group") << Write(m_dir, "d.desktop",
                                          head + "[Desktop Action x]\nIcon=folder\n")
                                 << m_program;
    // A name that cannot be found falls back to the program icon, not to a null image.
    QTest::newRow("unknown name") << Write(m_dir, "e.desktop",
                                           head + "Icon=no-such-icon-anywhere\n")
                                  << m_program;
}

void TestShellIcon::desktopEntries() {
    QFETCH(QString, path);
    QFETCH(QImage, expected);
    // Two null images compare equal, so without this a failed reference would let a failed lookup
    // pass.
    QVERIFY(!expected.isNull());
    QCOMPARE(GetShellIcon(path), expected);
}

// An executable on PATH or at an absolute path shows the icon of the entry that starts it (Exec,
// else TryExec), in the ring and in the icon picker; only a program no entry names gets the
// generic one.
void TestShellIcon::programsShowTheirEntrysIcon_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // an icon file, or "" for the generic program icon
    QTest::newRow("absolute path, by Exec") << Program("kurolo-test-editor") << "picture.png";
    QTest::newRow("name on PATH") << "kurolo-test-editor"
                                  << "picture.png";
    // No entry mentions editor-link; only following the link to kurolo-test-editor leads to
    // picture.png.
    QTest::newRow("link to it") << Program("editor-link") << "picture.png";
    QTest::newRow("by TryExec") << Program("kurolo-test-checker") << "bpp24.ico";
    QTest::newRow("no entry names it") << Program("kurolo-test-plain") << "";
}

void TestShellIcon::programsShowTheirEntrysIcon() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QImage icon = GetShellIcon(path);
    if (expected.isEmpty()) {
        // GetShellIcon falls back to the generic icon while the count stays 0, so the fallback is
        // not offered as an icon of the file itself.
        QCOMPARE(icon, m_program);
        QCOMPARE(GetFileIconCount(path), 0);
    } else {
        QCOMPARE(icon, GetFileIcon(Fixture(expected), 0));
        QCOMPARE(GetFileIconCount(path), 1);
        QCOMPARE(GetFileIcon(path, 0), icon);
    }
}

// As on Windows: an icon file's shell icon is that icon, a program's its first icon group.
void TestShellIcon::iconFilesShowThemselves() {
    QCOMPARE(GetShellIcon(Fixture("multi.ico")), GetFileIcon(Fixture("multi.ico"), 0));
    const QString exe = m_dir.filePath("app.exe");
    QVERIFY(QFile::copy(Fixture("icons64.exe"), exe));
    QCOMPARE(GetShellIcon(exe), GetFileIcon(exe, 0));
    // A program without icons shows the program icon.
    const QString bare = m_dir.filePath("bare.exe");
    QVERIFY(QFile::copy(Fixture("noresources.exe"), bare));
    QVERIFY(IsVisibleIcon(GetShellIcon(bare)));
    QCOMPARE(GetShellIcon(BuiltProgramFolder() + "/notfound.ico"),
             GetFileIcon(BuiltProgramFolder() + "/notfound.ico", 0));
}

void TestShellIcon::missingPathHasNoIcon() {
    QVERIFY(GetShellIcon(m_dir.filePath("missing.txt")).isNull());
    QVERIFY(GetShellIcon(QString()).isNull());
    // The link itself exists but its target does not, and that must count as missing.
    const QString link = m_dir.filePath("dangling");
    QVERIFY(QFile::link(m_dir.filePath("gone"), link));
    QVERIFY(GetShellIcon(link).isNull());
    // Appearing later, the path gets its icon.
    const QString later = m_dir.filePath("later.txt");
    // The cache is not cleared between this lookup and the one after the file is written, so a
    // remembered miss would fail the last comparison.
    QVERIFY(GetShellIcon(later).isNull());
    Write(m_dir, "later.txt", "now here\n");
    QCOMPARE(GetShellIcon(later), m_text);
}

// A main of its own, because the environment has to be ready before QApplication exists. programs
// is declared before app and so is destroyed after it, which keeps the entries on disk for the
// application's whole life.
int main(int argc, char** argv) {
    QTemporaryDir programs;
    if (!programs.isValid() || !MakePrograms(programs))
        return 1;
    g_programs = &programs;
    qputenv("XDG_DATA_HOME", QFile::encodeName(programs.filePath("data")));
    // Put in front, not in place, of the old PATH, so system commands such as true are still
    // found.
    qputenv("PATH", QFile::encodeName(programs.filePath("bin")) + ':' + qgetenv("PATH"));
    QApplication app(argc, argv);
    TestShellIcon test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_shellicon.moc"
