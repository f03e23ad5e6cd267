// The editor forms in the installed Japanese font: every caption fits its control, and no
// control sticks out of its dialog or covers another.
#include "FormFit.h"
#include "TestSupport.h"
#include "editors/FrmEditGroup.h"
#include "editors/FrmEditItem.h"
#include "editors/FrmIconDlg.h"
#include "editors/FrmMoveItem.h"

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
    CheckControlsFit(dialog.get());
}

QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
