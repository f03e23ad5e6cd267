#pragma once

#include "settings/Settings.h"

#include <QObject>

class KeyCapture;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The keyboard page: the held hot key with its undo, and the working short-key table of seven
// actions × five slots with add, modify and delete. Nothing leaves the page before OK.
class ShortKeyEditor : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit* TxtHotKey;
        QPushButton* CmdHotKeyUndo;
        QComboBox* CmbShortKey;
        QListWidget* LstShortKey;
        QLineEdit* TxtShortKey;
        QPushButton* CmdShortKeyAdd;
        QPushButton* CmdShortKeyMod;
        QPushButton* CmdShortKeyDel;
    };

    // saved: the hot key and short keys as they stand in the settings (the undo goes back there).
    ShortKeyEditor(const Controls& controls, const KeySettings& saved, QObject* parent);

    // The held hot key and the working table, as OK takes them.
    qint32 HotKeyCode() const { return m_hotKeyCode; }
    platform::KeyModifiers HotKeyShift() const { return m_hotKeyShift; }
    void WriteTo(KeySettings& keys) const;

    // Action captions in list order.
    static QString ActionCaption(int action);

    void Add();
    void Modify();
    void Delete();
    void Undo();

private:
    void ShowHotKey();
    void ListAction();
    void UpdateButtons();
    // True when the pending key is free; otherwise shows why not.
    bool CheckDuplicate() const;
    int SelectedAction() const;
    // The list entry the user selected, -1 for none: focusing the list with Tab makes an entry
    // current without selecting it, and nothing acts on that one.
    int SelectedEntry() const;

    Controls m_c;
    KeyCapture* m_hotKeyCapture;
    KeyCapture* m_shortKeyCapture;
    qint32 m_savedCode;
    platform::KeyModifiers m_savedShift;
    qint32 m_hotKeyCode;
    platform::KeyModifiers m_hotKeyShift;
    qint32 m_code[kShortKeyActions][kShortKeySlots];
    platform::KeyModifiers m_shift[kShortKeyActions][kShortKeySlots];
    qint32 m_pendingCode = 0;
    platform::KeyModifiers m_pendingShift;
};
