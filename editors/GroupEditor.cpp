/*
 * Edits a working list of groups through two list boxes and a few fields, and writes it on OK. The
 * rows of LstGroup run parallel to m_groups, and those of LstItem to the selected group's items,
 * so a change has to reach both sides. Selecting a group makes RefreshGroup fill the fields from
 * the model; typing goes the other way, straight into the shared group object, and m_refreshing
 * keeps the first from setting off the second. Dialogs opened from here hide this one while they
 * run. OK runs the jump-key check, the caption check and the write, in that order, and stays open
 * if one fails.
 */
#include "editors/GroupEditor.h"

#include "editors/ApplicationPicker.h"
#include "editors/CommentText.h"
#include "editors/EditorDrops.h"
#include "editors/EditorWindow.h"
#include "editors/ItemEditor.h"
#include "editors/JumpKeyCheck.h"
#include "editors/KeyCapture.h"
#include "editors/MoveItemDialog.h"
#include "editors/SaveMessages.h"
#include "launch/Launcher.h"
#include "model/ApplicationGroups.h"
#include "model/ItemFile.h"
#include "ui_GroupEditor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

GroupEditor::GroupEditor(QWidget* parent) : QDialog(parent), ui(new Ui::GroupEditor) {
    ui->setupUi(this);
    SetUpEditorWindow(this);

    // Drops anywhere go to the dialog, which refuses them over the controls that take none.
    setAcceptDrops(true);
    // This has to come after setupUi, since it reaches only the children that exist by then. A
    // text box that kept its own drop handling would take the drop before the dialog saw it.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);

    m_keyCapture = new KeyCapture(ui->TxtKeyChar, KeyCapture::Rule::JumpKey);
    connect(m_keyCapture, &KeyCapture::bindingTaken, this,
            [this](int code, platform::KeyModifiers modifiers) {
                // The key goes into the group object at once; OnOK has nothing left to collect.
                if (const GroupPtr g = currentGroup()) {
                    g->SetKeyChar(qint16(code));
                    g->SetKeyShift(qint16(modifiers.toEventForm()));
                }
            });
    connect(ui->CmdKeyClear, &QPushButton::clicked, this, [this] {
        if (currentGroup())
            m_keyCapture->clear();
    });

    connect(ui->LstGroup, &QListWidget::currentRowChanged, this, &GroupEditor::RefreshGroup);
    connect(ui->LstItem, &QListWidget::currentRowChanged, this, &GroupEditor::RefreshItemButtons);
    connect(ui->LstItem, &QListWidget::itemDoubleClicked, this, &GroupEditor::OnEditItem);
    connect(ui->TxtCaption, &QLineEdit::textChanged, this, &GroupEditor::OnCaptionChanged);
    connect(ui->TxtComment, &QPlainTextEdit::textChanged, this, &GroupEditor::OnCommentChanged);

    connect(ui->CmdNew, &QPushButton::clicked, this, &GroupEditor::OnNewGroup);
    connect(ui->CmdDel, &QPushButton::clicked, this, &GroupEditor::OnDeleteGroup);
    connect(ui->CmdUp, &QPushButton::clicked, this, [this] { OnMoveGroup(-1); });
    connect(ui->CmdDown, &QPushButton::clicked, this, [this] { OnMoveGroup(1); });
    connect(ui->CmdNewItem, &QPushButton::clicked, this, &GroupEditor::OnNewItem);
    connect(ui->CmdApplication, &QPushButton::clicked, this, &GroupEditor::OnAddApplications);
    connect(ui->CmdEditItem, &QPushButton::clicked, this, &GroupEditor::OnEditItem);
    connect(ui->CmdItemUp, &QPushButton::clicked, this, [this] { OnMoveItemInGroup(-1); });
    connect(ui->CmdItemDown, &QPushButton::clicked, this, [this] { OnMoveItemInGroup(1); });
    connect(ui->CmdDelItem, &QPushButton::clicked, this, &GroupEditor::OnDeleteItem);
    connect(ui->CmdMoveItem, &QPushButton::clicked, this, &GroupEditor::OnMoveItem);
    connect(ui->CmdOK, &QPushButton::clicked, this, &GroupEditor::OnOK);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CmdHelp, &QPushButton::clicked, this, [] { launch::OpenManualInDocFolder(); });
    // There are no groups yet, so this disables the fields and the item buttons until Init selects
    // one.
    RefreshGroup();
}

// Defined here because the unique_ptr needs the complete Ui::GroupEditor to delete it, and the
// header only declares that class.
GroupEditor::~GroupEditor() = default;

void GroupEditor::Init(const GroupList& groups, int currentGroup) {
    // m_groups is emptied before the list box, whose clearing can call RefreshGroup; the size test
    // in SelectedGroup then answers -1 for a row with no group behind it.
    m_groups.clear();
    ui->LstGroup->clear();
    for (const GroupPtr& g : groups) {
        // Null groups get neither an entry nor a row, which keeps the row numbers equal to the
        // indexes in m_groups.
        if (!g)
            continue;
        m_groups.append(g);
        ui->LstGroup->addItem(g->Caption());
    }
    SelectGroup(currentGroup >= 0 && currentGroup < m_groups.size() ? currentGroup : -1);
}

int GroupEditor::SelectedGroup() const {
    const int row = ui->LstGroup->currentRow();
    return row >= 0 && row < m_groups.size() ? row : -1;
}

GroupPtr GroupEditor::currentGroup() const {
    const int g = SelectedGroup();
    return g < 0 ? nullptr : m_groups[g];
}

// A row counts only when it lies within both the list box and the group, so callers may use the
// result as an index into either. A result of 0 or more also means that a group is selected.
int GroupEditor::SelectedItem() const {
    const GroupPtr g = currentGroup();
    const int row = ui->LstItem->currentRow();
    return g && row >= 0 && row < ui->LstItem->count() && row < g->ItemNum() ? row : -1;
}

void GroupEditor::SelectGroup(int index) {
    ui->LstGroup->setCurrentRow(index);
    RefreshGroup(); // also when the row was already current
}

void GroupEditor::RefreshGroup() {
    // Filling the boxes fires their textChanged signals. Without the flag the values just shown
    // would be written back into the group, the comment by way of CommentFromBox, though nobody
    // edited them.
    m_refreshing = true;
    const GroupPtr g = currentGroup();
    QWidget* const fields[] = {ui->TxtCaption, ui->TxtComment, ui->TxtKeyChar,
                               ui->LstItem,    ui->CmdNewItem, ui->CmdApplication};
    for (QWidget* w : fields)
        w->setEnabled(g != nullptr);
    ui->LstItem->clear();
    if (!g) {
        ui->TxtCaption->clear();
        ui->TxtComment->clear();
        ui->TxtKeyChar->clear();
    } else {
        ui->TxtCaption->setText(g->Caption());
        ui->TxtComment->setPlainText(g->Comment());
        m_keyCapture->showBinding(g->KeyChar(),
                                  platform::KeyModifiers::fromEventForm(g->KeyShift()));
        // The blank item that an empty group holds gets no row, so it cannot be selected, edited
        // or moved.
        if (!IsEmptyGroup(*g)) {
            for (int i = 0; i < g->ItemNum(); ++i)
                ui->LstItem->addItem(g->Item(i)->Caption());
        }
    }
    ui->LstItem->setCurrentRow(-1);
    m_refreshing = false;
    // Selecting row -1 sends no signal when no row was current, so the buttons are brought into
    // line by a direct call.
    RefreshItemButtons();
}

void GroupEditor::RefreshItemButtons() {
    const bool on = SelectedItem() >= 0;
    for (QPushButton* b :
         {ui->CmdEditItem, ui->CmdDelItem, ui->CmdItemUp, ui->CmdItemDown, ui->CmdMoveItem})
        b->setEnabled(on);
}

// Changes the group alone. A caller working on the group on show has to add the row to LstItem as
// well; OnMoveItem gets its rows from SelectGroup instead.
void GroupEditor::AddToGroup(Group& group, const ShortcutItemPtr& item) {
    // The blank item of an empty group gives way to the first real one.
    if (IsEmptyGroup(group))
        group.SetItem(0, item);
    else
        group.Add(item);
}

void GroupEditor::OnCaptionChanged(const QString& text) {
    const GroupPtr g = currentGroup();
    if (m_refreshing || !g)
        return;
    g->SetCaption(text);
    ui->LstGroup->item(SelectedGroup())->setText(text);
}

void GroupEditor::OnCommentChanged() {
    if (const GroupPtr g = currentGroup(); g && !m_refreshing)
        g->SetComment(CommentFromBox(ui->TxtComment->toPlainText(), g->Comment()));
}

// Takes the lowest free number: with "New Group0" and "New Group2" present, the first match raises
// n to 1, the next scan finds no "New Group1", and the new group gets that name.
void GroupEditor::OnNewGroup() {
    int n = 0;
    for (int i = 0; i < m_groups.size(); ++i) {
        // Each match raises n and a caption can match only one n, so there are no more restarts
        // than groups.
        if (m_groups[i]->Caption() == QStringLiteral("New Group%1").arg(n)) {
            ++n;
            i = -1; // start again at the first group
        }
    }
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("New Group%1").arg(n));
    m_groups.append(group);
    ui->LstGroup->addItem(group->Caption());
    SelectGroup(int(m_groups.size()) - 1);
    ui->TxtCaption->setFocus();
}

void GroupEditor::OnDeleteGroup() {
    const int g = SelectedGroup();
    if (g < 0)
        return;
    // Only the working list lets go of the group here; the list passed to Init keeps its own
    // reference.
    m_groups.removeAt(g);
    // takeItem hands the row over to the caller, hence the delete. The current row may move during
    // the removal and refresh the fields, so the selection is cleared afterwards.
    delete ui->LstGroup->takeItem(g);
    SelectGroup(-1);
}

void GroupEditor::OnMoveGroup(int step) {
    const int g = SelectedGroup();
    const int to = g + step;
    // g needs its own test: with nothing selected g is -1, and a step of 1 would give 0, which
    // passes as a target.
    if (g < 0 || to < 0 || to >= m_groups.size())
        return;
    m_groups.swapItemsAt(g, to);
    // The two rows stay where they are and swap their texts, so the current row still has to
    // follow the group to its new index.
    ui->LstGroup->item(g)->setText(m_groups[g]->Caption());
    ui->LstGroup->item(to)->setText(m_groups[to]->Caption());
    SelectGroup(to);
}

void GroupEditor::OnNewItem() {
    const int g = SelectedGroup();
    if (g < 0)
        return;
    const GroupPtr group = m_groups[g];
    auto item = std::make_shared<ShortcutItem>();
    ItemEditor editor(this);
    // The index -1 stands for an item that has no place in the group yet. The item is added only
    // after the editor has filled it; after Cancel it goes away with its last pointer.
    editor.Init(item, -1, g, m_groups);
    // Hiding does not end this dialog's own modal show, because it runs under RunModal as well and
    // not under QDialog::exec.
    hide();
    RunModal(&editor);
    // The item editor commits only items with a path.
    if (!item->Path().isEmpty()) {
        AddToGroup(*group, item);
        ui->LstItem->addItem(item->Caption());
    }
    show();
}

void GroupEditor::OnAddApplications() {
    const GroupPtr group = currentGroup();
    if (!group)
        return;
    ApplicationPicker picker(ApplicationPicker::Choice::Several, this);
    hide();
    RunModal(&picker);
    // When nothing was chosen the loop does nothing and the group stays as it was.
    for (const platform::DesktopApp& app : picker.Chosen()) {
        const ShortcutItemPtr item = ApplicationItem(app);
        AddToGroup(*group, item);
        ui->LstItem->addItem(item->Caption());
    }
    show();
}

void GroupEditor::OnEditItem() {
    const int g = SelectedGroup();
    const int i = SelectedItem();
    if (i < 0)
        return;
    const ShortcutItemPtr item = m_groups[g]->Item(i);
    ItemEditor editor(this);
    editor.Init(item, i, g, m_groups);
    hide();
    RunModal(&editor);
    // The editor changes the item object in place, so only the row's text can be out of date.
    // After Cancel the same caption is written again.
    ui->LstItem->item(i)->setText(item->Caption());
    show();
}

void GroupEditor::OnMoveItemInGroup(int step) {
    const int i = SelectedItem();
    const int to = i + step;
    const GroupPtr group = currentGroup();
    // The test of i comes first because group is null when no group is selected, and i is -1 then.
    if (i < 0 || to < 0 || to >= group->ItemNum())
        return;
    // Both items are held before either place is written; otherwise the second SetItem would put
    // back an item that had just been replaced.
    const ShortcutItemPtr a = group->Item(i);
    const ShortcutItemPtr b = group->Item(to);
    group->SetItem(i, b);
    group->SetItem(to, a);
    ui->LstItem->item(i)->setText(b->Caption());
    ui->LstItem->item(to)->setText(a->Caption());
    ui->LstItem->setCurrentRow(to);
}

void GroupEditor::OnDeleteItem() {
    const int i = SelectedItem();
    if (i < 0)
        return;
    currentGroup()->Remove(i);
    delete ui->LstItem->takeItem(i);
    // The removal can make a neighbouring row current. With none selected, pressing the button
    // again deletes nothing.
    ui->LstItem->setCurrentRow(-1);
}

void GroupEditor::OnMoveItem() {
    const int g = SelectedGroup();
    const int i = SelectedItem();
    if (i < 0)
        return;
    // One line for each group in list order, so that the dialog's answer can serve as an index
    // into m_groups.
    QStringList lines;
    for (int row = 0; row < ui->LstGroup->count(); ++row)
        lines << ui->LstGroup->item(row)->text();
    MoveItemDialog dialog(lines, ui->LstItem->item(i)->text(), this);
    hide();
    RunModal(&dialog);
    const int to = dialog.Answer();
    // A negative answer, or the group the item is already in, leaves everything as it stands.
    if (to >= 0 && to < m_groups.size() && to != g) {
        // This pointer keeps the item alive between its removal from one group and its arrival in
        // the other.
        const ShortcutItemPtr item = m_groups[g]->Item(i);
        m_groups[g]->Remove(i);
        AddToGroup(*m_groups[to], item);
        SelectGroup(to);
        // The check follows the move because it is given the group that now contains the item.
        MoveJumpKeyCheck(*m_groups[to], *item, this);
    }
    show();
}

void GroupEditor::OnOK() {
    const CommitCheckResult check = CommitJumpKeyCheck(m_groups, this);
    if (!check.passed) {
        // A negative index names no group, and the selection then stays where it is.
        if (check.select >= 0)
            SelectGroup(check.select);
        return;
    }
    // Names the item file could not load back are refused here, before anything is written.
    if (const int bad = CheckEditorCaptions(m_groups, this); bad >= 0) {
        SelectGroup(bad);
        return;
    }
    // The write happens while the dialog is still open, so a failure leaves the edits in place for
    // another try.
    const SaveResult saved = SaveItems(m_groups);
    if (!saved.ok()) {
        ShowSaveError(saved, m_groups, this);
        if (saved.group >= 0 && saved.group < m_groups.size())
            SelectGroup(saved.group);
        return;
    }
    // Set only after a successful write; EditGroupsFromRing returns it as its result.
    m_saved = true;
    accept();
}

// childAt reports the innermost widget, for LstGroup usually its viewport, so the ancestors are
// tested too. A null result means the bare dialog, which takes drops.
bool GroupEditor::DropAllowedAt(const QPoint& pos) const {
    const QWidget* at = childAt(pos);
    if (!at)
        return true;
    for (const QWidget* w :
         {static_cast<QWidget*>(ui->LstGroup), static_cast<QWidget*>(ui->LblCaption),
          static_cast<QWidget*>(ui->LblKeyChar), static_cast<QWidget*>(ui->CmdOK),
          static_cast<QWidget*>(ui->CmdCancel), static_cast<QWidget*>(ui->CmdHelp)}) {
        if (at == w || w->isAncestorOf(at))
            return false;
    }
    return true;
}

// Accepted wherever the drag comes in, because a drag refused here would get no move events;
// dragMoveEvent then decides by position.
void GroupEditor::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void GroupEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (DropAllowedAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupEditor::dropEvent(QDropEvent* event) {
    if (!DropAllowedAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::optional<QList<DroppedPlace>> places = DroppedPlaces(event->mimeData());
    // An unreadable drop is reported even when no group is selected, while a readable one without
    // a group to receive it does nothing.
    if (!places) {
        ShowNotAFileDropError(this);
        return;
    }
    const GroupPtr group = currentGroup();
    if (!group)
        return;
    for (const DroppedPlace& place : *places) {
        auto item = std::make_shared<ShortcutItem>();
        // A web page is opened by the desktop's browser, named by its title, with no folder.
        item->SetCaption(place.caption);
        item->SetPath(place.path); // caption, working folder and icon follow a file's path
        // SetPath derives a working folder from any path, so the folder of a web page can only be
        // cleared after it.
        if (place.web)
            item->SetDirPath(QString());
        AddToGroup(*group, item);
        ui->LstItem->addItem(item->Caption());
    }
}
