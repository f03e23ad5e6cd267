#pragma once

#include "model/Group.h"

#include <QDialog>
#include <memory>

namespace Ui {
class GroupEditor;
}
class KeyCapture;

// Creates, names, orders and deletes groups and lists, adds, orders, deletes and moves their
// items; OK writes the whole item file.
//
// The working array holds the very group objects it was given: edits to a group's fields and
// items change those objects at once, while creating, deleting and reordering groups changes only
// the working array. Whoever opened the editor reloads items.xml afterwards, so only what reached
// the file survives a Cancel.
class GroupEditor : public QDialog {
    Q_OBJECT
public:
    explicit GroupEditor(QWidget* parent = nullptr);
    ~GroupEditor() override;

    // Takes the references of groups into the working array and selects currentGroup.
    void Init(const GroupList& groups, int currentGroup);

    const GroupList& WorkingGroups() const { return m_groups; }
    // The selected group's index in the working array; -1 when none.
    int SelectedGroup() const;
    // Whether OK wrote items.xml.
    bool Saved() const { return m_saved; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    GroupPtr currentGroup() const;
    int SelectedItem() const;
    void SelectGroup(int index);
    void RefreshGroup();
    void RefreshItemButtons();
    void AddToGroup(Group& group, const ShortcutItemPtr& item);
    bool DropAllowedAt(const QPoint& pos) const;

    void OnCaptionChanged(const QString& text);
    void OnCommentChanged();
    void OnNewGroup();
    void OnDeleteGroup();
    void OnMoveGroup(int step);
    void OnNewItem();
    void OnAddApplications();
    void OnEditItem();
    void OnMoveItemInGroup(int step);
    void OnDeleteItem();
    void OnMoveItem();
    void OnOK();

    std::unique_ptr<Ui::GroupEditor> ui;
    KeyCapture* m_keyCapture = nullptr;
    GroupList m_groups;
    bool m_refreshing = false;
    bool m_saved = false;
};
