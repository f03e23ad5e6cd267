// The options dialog and the about box in the installed Japanese font: on every page each
// caption fits its control, and no control sticks out of its container or covers another.
#include "FormFit.h"
#include "TestSupport.h"
#include "options/AboutBox.h"
#include "options/OptionsDialog.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

class TestOptionForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsFit_data();
    void captionsFit();
    void aboutTextIsSelectableNotEditable();
};

void TestOptionForms::captionsFit_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("page");
    for (int page = 0; page < 5; ++page)
        QTest::addRow("OptionsDialog page %d", page + 1) << "OptionsDialog" << page;
    QTest::newRow("AboutBox") << "AboutBox" << -1;
}

void TestOptionForms::captionsFit() {
    QFETCH(QString, form);
    QFETCH(int, page);
    std::unique_ptr<QDialog> dialog;
    if (form == "OptionsDialog") {
        auto optn = std::make_unique<OptionsDialog>(Settings{}, nullptr);
        optn->findChild<QTabWidget*>("TSOptn")->setCurrentIndex(page);
        dialog = std::move(optn);
    } else {
        dialog = std::make_unique<AboutBox>();
    }
    dialog->show();
    QCOMPARE(QFontInfo(dialog->font()).family(), "IPAPGothic");
    CheckControlsFit(dialog.get());
    if (auto* tabs = dialog->findChild<QTabWidget*>("TSOptn")) {
        QWidget* shown = tabs->currentWidget();
        QVERIFY(shown->isVisible());
        // Every tab shows whole, without scroll buttons.
        QTabBar* strip = tabs->tabBar();
        QVERIFY(strip->tabRect(tabs->count() - 1).right() < tabs->width());
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(QFontMetrics(strip->font()).horizontalAdvance(tabs->tabText(i)) <
                         strip->tabRect(i).width(),
                     qPrintable(tabs->tabText(i)));
        // Exactly one page shows, and it shows whole.
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->widget(i)->isVisible(), i == page);
        const QList<QWidget*> controls = shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : controls)
            QVERIFY2(shown->rect().contains(w->geometry()), qPrintable(w->objectName()));
        CheckControlsFit(shown);
        // The client area keeps its size below the menu bar.
        auto* bar = dialog->findChild<QMenuBar*>();
        QVERIFY(bar);
        QCOMPARE(dialog->size(), QSize(306, 369 + bar->height()));
    }
}

void TestOptionForms::aboutTextIsSelectableNotEditable() {
    AboutBox about;
    about.show();
    auto* text = about.findChild<QPlainTextEdit*>("TxtVersion");
    QVERIFY(text);
    const QString before = text->toPlainText();
    // No placeholder address: the home page's line only where the build names one.
    const QString homePage = QStringLiteral(KUROLO_HOMEPAGE_URL);
    QCOMPARE(before.split('\n').size(), homePage.isEmpty() ? 2 : 3);
    QVERIFY(before.startsWith("Kurolo ver." KUROLO_VERSION));
    QVERIFY(before.endsWith(homePage.isEmpty() ? QStringLiteral("Kurolo Project") : homePage));
    QVERIFY(!before.contains("example"));
    // Each line shows whole in the box.
    const QFontMetrics fm(text->font());
    const int room = text->viewport()->width() - 2 * int(text->document()->documentMargin());
    for (const QString& line : before.split('\n'))
        QVERIFY2(fm.horizontalAdvance(line) <= room, qPrintable(line));
    QVERIFY(fm.height() * 3 <= text->viewport()->height());
    text->setFocus();
    QTest::keyClicks(text, "xyz");
    QCOMPARE(text->toPlainText(), before);
    text->selectAll();
    QCOMPARE(text->textCursor().selectedText(), QString(before).replace('\n', QChar(0x2029)));
}

QTEST_MAIN(TestOptionForms)
#include "tst_optionforms.moc"
