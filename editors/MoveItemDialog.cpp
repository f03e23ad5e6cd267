#include "editors/MoveItemDialog.h"

#include "editors/EditorWindow.h"
#include "platform/ui/MessageBox.h"
#include "ui_MoveItemDialog.h"

MoveItemDialog::MoveItemDialog(const QStringList& groupLines, const QString& itemCaption,
                               QWidget* parent)
    : QDialog(parent), ui(new Ui::MoveItemDialog) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    ui->LstMoveItem->addItems(groupLines);
    ui->LstMoveItem->setCurrentRow(-1);
    // The caption, a line break and the question.
    ui->LblMoveItem->setText(itemCaption + QStringLiteral("\nをどこに移動しますか？"));
    connect(ui->CmdOK, &QPushButton::clicked, this, &MoveItemDialog::OnOK);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_answer = -1; });
}

MoveItemDialog::~MoveItemDialog() = default;

void MoveItemDialog::OnOK() {
    const int row = ui->LstMoveItem->currentRow();
    if (row < 0 || !ui->LstMoveItem->currentItem()->isSelected()) {
        platform::showMessageBox(QStringLiteral("グループを選択してください。"),
                                 platform::MessageButtons::Ok, platform::MessageIcon::None,
                                 platform::kDefaultMessageTitle, this);
        return;
    }
    m_answer = row;
    accept();
}
