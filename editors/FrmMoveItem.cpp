/*
 * Lists the group names and keeps the chosen row as the answer, closing on OK only when a row is
 * selected.
 */
#include "editors/FrmMoveItem.h"

#include "editors/EditorWindow.h"
#include "platform/MessageBox.h"
#include "ui_FrmMoveItem.h"

FrmMoveItem::FrmMoveItem(const QStringList& groupLines, const QString& itemCaption, QWidget* parent)
    : QDialog(parent), ui(new Ui::FrmMoveItem) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    ui->LstMoveItem->addItems(groupLines);
    ui->LstMoveItem->setCurrentRow(-1);
    // The caption, a line break and the question.
    ui->LblMoveItem->setText(itemCaption + QStringLiteral("\nをどこに移動しますか？"));
    connect(ui->CmdOK, &QPushButton::clicked, this, &FrmMoveItem::OnOK);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_answer = -1; });
}

FrmMoveItem::~FrmMoveItem() = default;

void FrmMoveItem::OnOK() {
    const int row = ui->LstMoveItem->currentRow();
    // A row can be current without being selected, so both are tested; the row comes first because
    // currentItem() is null without one.
    if (row < 0 || !ui->LstMoveItem->currentItem()->isSelected()) {
        platform::MsgBox(QStringLiteral("グループを選択してください。"), platform::MB_OK,
                         platform::kDefaultMsgBoxTitle, this);
        return;
    }
    // Set before accept(), which ends the caller's wait.
    m_answer = row;
    accept();
}
