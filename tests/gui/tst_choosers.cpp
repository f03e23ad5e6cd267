// The open-file, colour and font choosers as a person meets them: the real dialogs, answered by
// their own buttons.
#include "EditorTestSupport.h"
#include "TestSupport.h"
#include "editors/CommonDialogs.h"
#include "platform/ui/FontAliases.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace editors;

// Runs the three choosers and the conversions beside them against tables of rows. A chooser call
// does not return until its dialog closes, so each dialog test first gives WhenShown a lambda that
// notes what the dialog shows and then accepts or rejects it. The notes are compared after the
// call has returned. The test of unusable paths puts a handler in the dialog's place instead, and
// has to take it out again at its end.
class TestChoosers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterPairs_data();
    void filterPairs();
    void openFile_data();
    void openFile();
    void openFileTakesOnlyFiles();
    void colour_data();
    void colour();
    void fontCellHeight_data();
    void fontCellHeight();
    void font_data();
    void font();
};

void TestChoosers::filterPairs_data() {
    QTest::addColumn<QList<FileFilter>>("fileFilters");
    QTest::addColumn<QStringList>("filters");
    // As a wildcard, *.* asks for a dot in the name and would miss a file such as README, so the
    // expected filter is a bare *.
    QTest::newRow("every file") << QList<FileFilter>{{"全てのファイル", {"*.*"}}}
                                << QStringList{"全てのファイル (*)"};
    // Filters keep their order, and so do the patterns inside one, joined by spaces. Patterns that
    // differ only in case both stay.
    QTest::newRow("several patterns, in order")
        << QList<FileFilter>{{"音", {"*.wav", "*.WAV"}}, {"全て", {"*"}}}
        << QStringList{"音 (*.wav *.WAV)", "全て (*)"};
    QTest::newRow("one pattern") << QList<FileFilter>{{"A", {"*.a"}}} << QStringList{"A (*.a)"};
}

void TestChoosers::filterPairs() {
    QFETCH(QList<FileFilter>, fileFilters);
    QFETCH(QStringList, filters);
    QCOMPARE(NameFilters(fileFilters), filters);
}

void TestChoosers::openFile_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestChoosers::openFile() {
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString target = dir.filePath("選ぶ.txt");
    // The file has to exist, because a dialog in ExistingFile mode does not accept a name with
    // nothing behind it.
    QVERIFY(WriteAll(target, "x"));
    // What the chooser showed, compared once it is closed.
    QString title, selectedFilter;
    QStringList filters;
    bool modal = false, existingFile = false;
    // Set up before OpenDlg, which blocks. The lambda writes to locals by reference, and they
    // outlive the dialog.
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        modal = d->isModal();
        existingFile = d->fileMode() == QFileDialog::ExistingFile;
        filters = d->nameFilters();
        selectedFilter = d->selectedNameFilter();
        if (accept) {
            d->setDirectory(dir.path());
            d->selectFile(target);
            // QFileDialog makes accept() protected while QDialog has it public, hence the cast.
            // The call is virtual, so QFileDialog's own accept() still runs.
            static_cast<QDialog*>(d)->accept(); // as the Open button does
        } else {
            d->reject();
        }
    });
    const QString answer = OpenDlg(nullptr, {{"テキスト", {"*.txt"}}, {"全てのファイル", {"*.*"}}});
    QCOMPARE(title, "ファイルを開く");
    QVERIFY(modal);
    QVERIFY(existingFile);
    QCOMPARE(filters, (QStringList{"テキスト (*.txt)", "全てのファイル (*)"}));
    QCOMPARE(selectedFilter, "テキスト"); // shown without the repeated patterns
    // Cancelling answers with an empty string. QString's == treats null and empty alike, so this
    // does not tell the two apart.
    QCOMPARE(answer, accept ? target : QString());
}

void TestChoosers::openFileTakesOnlyFiles() {
    QTemporaryDir dir;
    QString pick;
    // The handler reads pick by reference, so assigning to pick is enough to change its next
    // answer.
    SetOpenFileChooserHandler([&](const QString&, const QStringList&) { return pick; });
    // A folder, a path where nothing exists and a relative name each come back as an empty string,
    // the same answer as a cancel.
    for (const QString& notAFile : {dir.path(), dir.filePath("missing"), QString("relative.txt")}) {
        pick = notAFile;
        QCOMPARE(OpenDlg(nullptr, {{"a", {"*"}}}), QString());
    }
    pick = dir.filePath("f");
    QVERIFY(WriteAll(pick, "x"));
    // An existing file passes through unchanged, even with no filters at all.
    QCOMPARE(OpenDlg(nullptr, {}), pick);
    // The handler refers to the local pick, so it must be gone before this function returns.
    SetOpenFileChooserHandler({});
}

void TestChoosers::colour_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestChoosers::colour() {
    QFETCH(bool, accept);
    QColorDialog::setCustomColor(3, Qt::red); // what an earlier call may have left
    QColor opened;
    QList<QColor> custom;
    WhenShown<QColorDialog>([&](QColorDialog* d) {
        opened = d->currentColor();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            custom << QColorDialog::customColor(i);
        QColorDialog::setCustomColor(5, Qt::blue); // not kept for the next call
        if (accept)
            d->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
        accept ? d->accept() : d->reject();
    });
    // Colours are integers with red in the lowest byte: 0x00332211 opens as red 0x11, green 0x22,
    // blue 0x33, and the choice AA, BB, CC returns as 0x00CCBBAA. The top byte is zero, so -1 for
    // a cancel cannot be mistaken for a colour.
    QCOMPARE(ColorDlg(nullptr, 0x00332211), accept ? 0x00CCBBAA : -1);
    QCOMPARE(opened, QColor(0x11, 0x22, 0x33));
    // Custom colours belong to QColorDialog as a whole, not to one dialog. The red in slot 3 would
    // show up here if ColorDlg did not whiten all 16 slots before opening.
    QCOMPARE(custom, QList<QColor>(16, QColor(Qt::white)));
    // The blue was set while the dialog was open, so the slots are white again after the call as
    // well, whether it was confirmed or cancelled.
    QCOMPARE(QColorDialog::customColor(5), QColor(Qt::white));
}

void TestChoosers::fontCellHeight_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("back");
    QTest::newRow("9 points") << 9 << 12 << 9;
    // 10 x 4/3 = 13.33 gives a height of 13, and 13 x 0.75 = 9.75 rounds back to 10.
    QTest::newRow("10 points") << 10 << 13 << 10;
    QTest::newRow("11 points") << 11 << 15 << 11;
    QTest::newRow("half rounds to even") << 3 << 4 << 3; // 4 x 0.75 = 3
}

void TestChoosers::fontCellHeight() {
    QFETCH(int, points);
    QFETCH(int, height);
    QFETCH(int, back);
    QCOMPARE(FontHeightFromPoints(points), height);
    QCOMPARE(FontPointsFromHeight(height), back);
    // The sign of a height is ignored: -12 gives 9 points just as 12 does.
    QCOMPARE(FontPointsFromHeight(-height), back);
    // The next two lines belong together: rounding halves up would give 5 here, and cutting them
    // off would give 1 below.
    QCOMPARE(FontPointsFromHeight(6), 4); // 4.5: halves go to even
    QCOMPARE(FontPointsFromHeight(2), 2); // 1.5
}

void TestChoosers::font_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pick"); // "" leaves the chooser as it opened
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("back");
    QTest::newRow("unchanged") << "IPAPGothic"
                               << "" << true << "IPAPGothic"
                               << "IPAPGothic";
    QTest::newRow("cancelled") << "IPAPGothic"
                               << "" << false << "IPAPGothic"
                               << "IPAPGothic";
    // The default message font exists only as an alias: shown as what it resolves to, and an
    // unchanged OK keeps the stored name.
    QTest::newRow("alias unchanged") << "ＭＳ Ｐゴシック"
                                     << "" << true << "IPAPGothic"
                                     << "ＭＳ Ｐゴシック";
    QTest::newRow("alias, another font chosen") << "ＭＳ Ｐゴシック"
                                                << "IPAGothic" << true << "IPAPGothic"
                                                << "IPAGothic";
}

void TestChoosers::font() {
    QFETCH(QString, name);
    QFETCH(QString, pick);
    QFETCH(bool, accept);
    QFETCH(QString, shown);
    QFETCH(QString, back);
    // The alias rows depend on this: it ties the name ＭＳ Ｐゴシック to a font that is installed.
    QVERIFY(platform::LoadFontAliases());
    // All four styles start switched on and the colour is set, so that both a cleared and an
    // untouched record can be recognised afterwards.
    FontRecord record{name, 9, true, true, true, true, 0x123456};
    QFont opened;
    WhenShown<QFontDialog>([&](QFontDialog* d) {
        opened = d->currentFont();
        if (!pick.isEmpty()) {
            QFont other(pick);
            // The same size as in the record, so the size check below holds for every row.
            other.setPointSize(9);
            d->setCurrentFont(other);
        }
        accept ? d->accept() : d->reject();
    });
    const int result = FontDlg(nullptr, record);
    QCOMPARE(opened.family(), shown);
    QCOMPARE(opened.pointSizeF(), 9.0); // a 12-pixel cell
    // The chooser opens plain although the record asks for bold and italic.
    QCOMPARE(opened.weight(), QFont::Normal);
    QVERIFY(!opened.italic());
    // The result is a status, not a yes or no: 0 for OK, 1 for a cancel.
    QCOMPARE(result, accept ? 0 : 1);
    QCOMPARE(record.size, 9);
    QCOMPARE(record.name, back);
    // OK writes the styles of the plain font over the record's four flags. A cancel must leave
    // them and the colour as they were.
    if (accept) {
        QVERIFY(!record.bold && !record.italic && !record.underline && !record.strikeOut);
    } else {
        QVERIFY(record.bold && record.italic && record.underline && record.strikeOut);
        QCOMPARE(record.color, 0x123456);
    }
}

QTEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
