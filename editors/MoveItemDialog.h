#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class MoveItemDialog;
}

// Asks into which group an item is to be moved; the group editor does the move.
class MoveItemDialog : public QDialog {
    Q_OBJECT
public:
    // groupLines: the group editor's group list, in order; itemCaption: the item to move.
    MoveItemDialog(const QStringList& groupLines, const QString& itemCaption,
                   QWidget* parent = nullptr);
    ~MoveItemDialog() override;

    // The chosen group's index after OK; -1 for cancel (Cancel or the close box).
    int Answer() const { return m_answer; }

private:
    void OnOK();

    std::unique_ptr<Ui::MoveItemDialog> ui;
    int m_answer = -1;
};
