// The editor forms in the installed Japanese font: every caption fits its control, and no
// control sticks out of its dialog or covers another.
#include "FormFit.h"
#include "TestSupport.h"
#include "editors/ApplicationPicker.h"
#include "editors/GroupEditor.h"
#include "editors/IconPicker.h"
#include "editors/ItemEditor.h"
#include "editors/MoveItemDialog.h"

#include <QtTest>

// Builds each editor form by its name, shows it and hands it to the shared check of its controls.
// Each form is a row of its own, so a failure names the form.
class TestEditorForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsFit_data();
    void captionsFit();
};

void TestEditorForms::captionsFit_data() {
    QTest::addColumn<QString>("form");
    for (const char* form :
         {"GroupEditor", "ItemEditor", "IconPicker", "MoveItemDialog", "ApplicationPicker"})
        QTest::newRow(form) << form;
}

void TestEditorForms::captionsFit() {
    QFETCH(QString, form);
    std::unique_ptr<QDialog> dialog;
    // A name added to the rows needs a branch here, since the last else builds a MoveItemDialog
    // for whatever is left.
    if (form == "GroupEditor")
        dialog = std::make_unique<GroupEditor>();
    else if (form == "ItemEditor")
        dialog = std::make_unique<ItemEditor>();
    else if (form == "IconPicker")
        dialog = std::make_unique<IconPicker>();
    else if (form == "ApplicationPicker")
        dialog = std::make_unique<ApplicationPicker>(ApplicationPicker::Choice::Several,
                                                     QList<platform::DesktopApp>{});
    else
        dialog = std::make_unique<MoveItemDialog>(QStringList{}, "ショートカットアイテム");
    dialog->show();
    // QFontInfo tells the font really in use, not the one asked for. With a substitute font the
    // measured captions would prove nothing.
    QCOMPARE(QFontInfo(dialog->font()).family(), "IPAPGothic");
    CheckControlsFit(dialog.get());
}

// QTEST_MAIN supplies the QApplication that widgets need. The .moc include follows because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
