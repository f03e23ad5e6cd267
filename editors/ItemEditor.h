#pragma once

#include "model/Group.h"
#include "platform/apps/DesktopApp.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class ItemEditor;
}
class KeyCapture;

// Edits one shortcut item. The editor keeps its own copy of the values and writes them into the
// item only on a successful OK; the caller decides what is saved.
class ItemEditor : public QDialog {
    Q_OBJECT
public:
    explicit ItemEditor(QWidget* parent = nullptr);
    ~ItemEditor() override;

    // item: the object OK writes into; itemIndex: its index in the group (-1 for a new item);
    // groupIndex: the group that holds or will hold it; groups: the array the jump-key check
    // works on (the group editor's working array, or the ring's groups).
    void Init(const ShortcutItemPtr& item, int itemIndex, int groupIndex, const GroupList& groups);

    // Run by OK once the values are in the item; false keeps the editor open and puts the
    // item's old values back (the ring's entry checks that the item file can take them).
    void SetCommitCheck(std::function<bool()> check) { m_commitCheck = std::move(check); }

    // The icon source (an empty path: the shell's icon of the current path) and the icon box.
    void IconChange(const QString& iconPath, int iconIndex);

    // The path rule for a chosen or dropped path: path box, name when empty, working folder,
    // and the path's own icon.
    void ApplyPath(const QString& path);

    // An installed application: its entry's file as the path, its name and comment where the
    // boxes are empty, the home folder as working folder, the entry's icon.
    void ApplyApplication(const platform::DesktopApp& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool DropAllowedAt(const QPoint& pos) const;
    void OnOK();
    void OnPathButton();
    void OnDirPathButton();
    void OnApplicationButton();
    void OpenIconPicker();

    std::unique_ptr<Ui::ItemEditor> ui;
    KeyCapture* m_keyCapture = nullptr;
    ShortcutItemPtr m_item;
    const GroupList* m_groups = nullptr;
    std::function<bool()> m_commitCheck;
    int m_itemIndex = -1;
    int m_groupIndex = -1;
    platform::ShowCommand m_showCmd = platform::ShowCommand::Normal;
    QString m_iconPath;
    qint16 m_iconIndex = 0;
    qint16 m_keyChar = 0;
    qint16 m_keyShift = 0;
};
