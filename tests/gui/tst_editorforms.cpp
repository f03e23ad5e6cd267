// The editor forms in the installed Japanese font: every caption fits its control, and no
// control sticks out of its dialog or covers another.
#include "TestSupport.h"
#include "editors/FrmEditGroup.h"
#include "editors/FrmEditItem.h"
#include "editors/FrmIconDlg.h"
#include "editors/FrmMoveItem.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

class TestEditorForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsFit_data();
    void captionsFit();
};

void TestEditorForms::captionsFit_data() {
    QTest::addColumn<QString>("form");
    for (const char* form : {"FrmEditGroup", "FrmEditItem", "FrmIconDlg", "FrmMoveItem"})
        QTest::newRow(form) << form;
}

void TestEditorForms::captionsFit() {
    QFETCH(QString, form);
    std::unique_ptr<QDialog> dialog;
    if (form == "FrmEditGroup")
        dialog = std::make_unique<FrmEditGroup>();
    else if (form == "FrmEditItem")
        dialog = std::make_unique<FrmEditItem>();
    else if (form == "FrmIconDlg")
        dialog = std::make_unique<FrmIconDlg>();
    else
        dialog = std::make_unique<FrmMoveItem>(QStringList{}, "ショートカットアイテム");
    dialog->show();
    QCOMPARE(QFontInfo(dialog->font()).family(), "IPAPGothic");
    const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        if (!w->isVisibleTo(dialog.get()))
            continue;
        QVERIFY2(dialog->rect().contains(w->geometry()), qPrintable(name));
        for (QWidget* other : controls) {
            if (other != w && other->isVisibleTo(dialog.get()))
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(name + " / " + other->objectName()));
        }
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QStringList lines = label->text().split('\n');
            for (const QString& line : lines)
                QVERIFY2(fm.horizontalAdvance(line) <= label->contentsRect().width(),
                         qPrintable(name));
            QVERIFY2(fm.height() * lines.size() <= label->contentsRect().height(),
                     qPrintable(name));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QVERIFY2(fm.horizontalAdvance(button->text()) + 4 <= button->width(), qPrintable(name));
            QVERIFY2(fm.height() + 2 <= button->height(), qPrintable(name));
        }
    }
}

QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
