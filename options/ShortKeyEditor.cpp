/*
 * Keeps a working copy of the hot key and the short-key table and edits it through the page's
 * controls. A captured short key first lands in the pending pair; Add and Modify move it from
 * there into the row of the action chosen in the combo box, once CheckDuplicate has found it free.
 * Rows stay packed from slot 0 with code 0 behind the last entry, so a list row and its slot share
 * one index. WriteTo copies the state out.
 */
#include "options/ShortKeyEditor.h"

#include "editors/KeyCapture.h"
#include "editors/KeyName.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The index is also the action's row in the key table, so the captions must keep this order.
// Outside 0 to 6 the result is an empty string.
QString ShortKeyEditor::ActionCaption(int action) {
    static const char* const captions[kShortKeyActions] = {
        "起動",         "フォルダを開く", "隠す",        "左へスライド",
        "右へスライド", "ロールアップ",   "ロールダウン"};
    return action >= 0 && action < kShortKeyActions ? QString::fromUtf8(captions[action])
                                                    : QString();
}

ShortKeyEditor::ShortKeyEditor(const Controls& c, const KeySettings& saved, QObject* parent)
    : QObject(parent), m_c(c),
      m_hotKeyCapture(new KeyCapture(c.TxtHotKey, KeyCapture::Rule::HotKey)),
      m_shortKeyCapture(new KeyCapture(c.TxtShortKey, KeyCapture::Rule::ShortKey)),
      m_savedCode(saved.HotKeyCode), m_savedShift(saved.HotKeyShift),
      m_hotKeyCode(saved.HotKeyCode), m_hotKeyShift(saved.HotKeyShift) {
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            m_code[a][j] = saved.ShortKeyCode[a][j];
            m_shift[a][j] = saved.ShortKeyShift[a][j];
        }
    ShowHotKey();

    // The controls are filled before the signals are connected, so nothing here runs the handlers
    // and ListAction has to be called by hand.
    m_c.CmbShortKey->clear();
    for (int a = 0; a < kShortKeyActions; ++a)
        m_c.CmbShortKey->addItem(ActionCaption(a), a);
    m_c.TxtShortKey->clear();
    m_c.CmbShortKey->setCurrentIndex(0);
    ListAction();

    connect(m_hotKeyCapture, &KeyCapture::bindingTaken, this,
            [this](int code, platform::KeyModifiers modifiers) {
                m_hotKeyCode = code;
                m_hotKeyShift = modifiers;
            });
    // The text box only shows the key; what goes into the table is this pair, held until Add or
    // Modify takes it.
    connect(m_shortKeyCapture, &KeyCapture::bindingTaken, this,
            [this](int code, platform::KeyModifiers modifiers) {
                m_pendingCode = code;
                m_pendingShift = modifiers;
            });
    connect(m_shortKeyCapture, &KeyCapture::keyShown, this, [this] { UpdateButtons(); });
    connect(m_c.CmdHotKeyUndo, &QPushButton::clicked, this, [this] { Undo(); });
    connect(m_c.CmbShortKey, &QComboBox::currentIndexChanged, this, [this] { ListAction(); });
    connect(m_c.LstShortKey, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Clicking an entry that is already current selects it without a change of row, so the row
    // signal alone would leave the Modify button off.
    connect(m_c.LstShortKey, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_c.CmdShortKeyAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_c.CmdShortKeyMod, &QPushButton::clicked, this, [this] { Modify(); });
    connect(m_c.CmdShortKeyDel, &QPushButton::clicked, this, [this] { Delete(); });
}

void ShortKeyEditor::WriteTo(KeySettings& keys) const {
    keys.HotKeyCode = m_hotKeyCode;
    keys.HotKeyShift = m_hotKeyShift;
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            keys.ShortKeyCode[a][j] = m_code[a][j];
            keys.ShortKeyShift[a][j] = m_shift[a][j];
        }
}

// With no item chosen the data is invalid and toInt gives 0, so the result can index the table
// even then.
int ShortKeyEditor::SelectedAction() const {
    const int a = m_c.CmbShortKey->currentData().toInt();
    return a >= 0 && a < kShortKeyActions ? a : 0;
}

int ShortKeyEditor::SelectedEntry() const {
    const QList<QListWidgetItem*> selected = m_c.LstShortKey->selectedItems();
    return selected.isEmpty() ? -1 : m_c.LstShortKey->row(selected.first());
}

void ShortKeyEditor::ShowHotKey() {
    m_hotKeyCapture->showBinding(m_hotKeyCode, m_hotKeyShift);
}

void ShortKeyEditor::Undo() {
    m_hotKeyCode = m_savedCode;
    m_hotKeyShift = m_savedShift;
    ShowHotKey();
}

void ShortKeyEditor::ListAction() {
    const int a = SelectedAction();
    m_c.LstShortKey->clear();
    // A row ends at its first code 0: codes 65, 66, 0, 0, 0 list two entries.
    for (int j = 0; j < kShortKeySlots && m_code[a][j] != 0; ++j)
        m_c.LstShortKey->addItem(KeyName(m_code[a][j], m_shift[a][j].toEventForm(), false));
    UpdateButtons();
}

void ShortKeyEditor::UpdateButtons() {
    const bool keyGiven = !m_c.TxtShortKey->text().isEmpty();
    const int count = m_c.LstShortKey->count();
    m_c.CmdShortKeyAdd->setEnabled(keyGiven && count < kShortKeySlots);
    // Offered as soon as the list has entries, selected or not; Delete itself returns when none is
    // selected.
    m_c.CmdShortKeyDel->setEnabled(count > 0);
    m_c.CmdShortKeyMod->setEnabled(keyGiven && SelectedEntry() >= 0);
}

// Compares the pending pair with the slots of all seven actions, not just the listed one. Code and
// modifiers must both match, so the same key with other modifiers is free.
bool ShortKeyEditor::CheckDuplicate() const {
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            if (m_code[a][j] != m_pendingCode || m_shift[a][j] != m_pendingShift)
                continue;
            const QString text =
                a == SelectedAction()
                    ? QStringLiteral("既にそのキー配置は存在します。他のキーにしてください。")
                    : QStringLiteral("「") + m_c.CmbShortKey->itemText(a) +
                          QStringLiteral(
                              "」の動作とキー配置が重複しています。他のキーにしてください。");
            platform::showMessageBox(text, platform::MessageButtons::Ok,
                                     platform::MessageIcon::None, platform::kDefaultMessageTitle,
                                     m_c.TxtShortKey->window());
            return false;
        }
    return true;
}

void ShortKeyEditor::Add() {
    if (m_c.TxtShortKey->text().isEmpty())
        return;
    if (!CheckDuplicate())
        return;
    // The row is packed, so its entry count is the first free slot: with two entries the new key
    // goes to slot 2.
    const int n = m_c.LstShortKey->count();
    if (n < kShortKeySlots) {
        const int a = SelectedAction();
        m_code[a][n] = m_pendingCode;
        m_shift[a][n] = m_pendingShift;
        m_c.LstShortKey->addItem(m_c.TxtShortKey->text());
        m_pendingCode = 0;
        m_pendingShift = {};
        m_c.TxtShortKey->clear();
    }
    UpdateButtons();
}

void ShortKeyEditor::Modify() {
    if (m_c.TxtShortKey->text().isEmpty())
        return;
    const int i = SelectedEntry();
    if (i < 0 || !CheckDuplicate())
        return;
    if (i < kShortKeySlots) {
        const int a = SelectedAction();
        m_code[a][i] = m_pendingCode;
        m_shift[a][i] = m_pendingShift;
        m_c.LstShortKey->item(i)->setText(
            KeyName(m_pendingCode, m_pendingShift.toEventForm(), false));
        m_pendingCode = 0;
        m_pendingShift = {};
        m_c.TxtShortKey->clear();
    }
    UpdateButtons();
}

void ShortKeyEditor::Delete() {
    const int i = SelectedEntry();
    if (i < 0 || i >= kShortKeySlots)
        return;
    const int a = SelectedAction();
    // Close the gap to keep the row packed: deleting slot 1 of A, B, C, D, E gives A, C, D, E, E,
    // and clearing the last slot below removes the second E.
    for (int j = i; j < kShortKeySlots - 1; ++j) {
        m_code[a][j] = m_code[a][j + 1];
        m_shift[a][j] = m_shift[a][j + 1];
    }
    m_code[a][kShortKeySlots - 1] = 0;
    m_shift[a][kShortKeySlots - 1] = {};
    delete m_c.LstShortKey->takeItem(i);
    const int count = m_c.LstShortKey->count();
    // The entry that moved up becomes current, or the new last one: deleting row 2 of three picks
    // row 1. Deleting the only entry gives -1, which means none.
    m_c.LstShortKey->setCurrentRow(i < count ? i : i - 1);
    UpdateButtons();
}
