/*
 * Edits one item in a dialog and copies the values into it only on OK. Init loads the item into
 * the boxes, and into members for the key, the show command and the icon. The pickers, the browse
 * buttons and drops change only those boxes and members, and IconChange redraws the picture. OnOK
 * checks the input, writes everything to the shared item and lets an optional commit check decide
 * whether it stays; a refusal puts the old values back and leaves the dialog open.
 */
#include "editors/ItemEditor.h"

#include "editors/ApplicationPicker.h"
#include "editors/CommentText.h"
#include "editors/CommonDialogs.h"
#include "editors/EditorDrops.h"
#include "editors/EditorWindow.h"
#include "editors/IconPicker.h"
#include "editors/JumpKeyCheck.h"
#include "editors/KeyCapture.h"
#include "platform/icons/IconSource.h"
#include "platform/icons/ThemeIcon.h"
#include "platform/ui/MessageBox.h"
#include "ui_ItemEditor.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

using namespace platform;

namespace {

// Pairs a label with its command. The command is stored as the row's data and looked up by value,
// so the order of the table decides only the order shown.
struct ShowCmdEntry {
    const char16_t* text;
    ShowCommand value;
};
constexpr ShowCmdEntry kShowCmds[] = {{u"通常", ShowCommand::Normal},
                                      {u"最大化", ShowCommand::Maximized},
                                      {u"最小化", ShowCommand::Minimized}};

} // namespace

ItemEditor::ItemEditor(QWidget* parent) : QDialog(parent), ui(new Ui::ItemEditor) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    for (const ShowCmdEntry& e : kShowCmds)
        ui->CmbShowCmd->addItem(QString::fromUtf16(e.text), qint32(e.value));
    // A combo box selects the first entry added to it; this undoes that until Init knows the
    // item's value.
    ui->CmbShowCmd->setCurrentIndex(-1);

    // Drops anywhere go to the dialog, which refuses them over OK and Cancel.
    setAcceptDrops(true);
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);

    ui->PicIcon->setCursor(Qt::PointingHandCursor);
    // The picture acts as a button: eventFilter turns a mouse release over it into opening the
    // icon picker.
    ui->PicIcon->installEventFilter(this);

    m_keyCapture = new KeyCapture(ui->TxtKeyChar, KeyCapture::Rule::JumpKey);
    connect(m_keyCapture, &KeyCapture::bindingTaken, this,
            [this](int code, KeyModifiers modifiers) {
                // The key is held in members and not in the item, so Cancel leaves the item's key
                // as it was.
                m_keyChar = qint16(code);
                m_keyShift = qint16(modifiers.toEventForm());
            });
    connect(ui->CmdKeyClear, &QPushButton::clicked, m_keyCapture, &KeyCapture::clear);

    // Typing a path changes the path alone; only the path rule touches the other fields.
    connect(ui->TxtCaption, &QLineEdit::returnPressed, this, &ItemEditor::OnOK);
    connect(ui->TxtPath, &QLineEdit::returnPressed, this, &ItemEditor::OnOK);
    // activated comes only from a choice by the user, so the setCurrentIndex call in Init does not
    // change m_showCmd.
    connect(ui->CmbShowCmd, &QComboBox::activated, this, [this](int index) {
        m_showCmd = ShowCommand(ui->CmbShowCmd->itemData(index).toInt());
    });
    connect(ui->CmdPath, &QPushButton::clicked, this, &ItemEditor::OnPathButton);
    connect(ui->CmdDirPath, &QPushButton::clicked, this, &ItemEditor::OnDirPathButton);
    const QImage apps = ThemeIcon(
        {QStringLiteral("applications-other"), QStringLiteral("application-x-executable")}, 16);
    if (apps.isNull())
        ui->CmdApplication->setText(QStringLiteral("A"));
    else
        ui->CmdApplication->setIcon(QIcon(QPixmap::fromImage(apps)));
    connect(ui->CmdApplication, &QPushButton::clicked, this, &ItemEditor::OnApplicationButton);
    connect(ui->CmdOK, &QPushButton::clicked, this, &ItemEditor::OnOK);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ItemEditor::~ItemEditor() = default;

void ItemEditor::Init(const ShortcutItemPtr& item, int itemIndex, int groupIndex,
                      const GroupList& groups) {
    m_item = item;
    m_itemIndex = itemIndex;
    m_groupIndex = groupIndex;
    // Only the address is kept, so the caller's list has to outlive the editor; the jump-key check
    // in OnOK reads it.
    m_groups = &groups;
    ui->TxtCaption->setText(item->Caption());
    ui->TxtComment->setPlainText(item->Comment());
    ui->TxtPath->setText(item->Path());
    ui->TxtDirPath->setText(item->DirPath());
    ui->TxtParameter->setText(item->Parameter());
    m_keyChar = item->KeyChar();
    m_keyShift = item->KeyShift();
    m_keyCapture->showBinding(m_keyChar, KeyModifiers::fromEventForm(m_keyShift));
    m_showCmd = item->ShowCmd();
    // A command that is not in the table leaves the box blank, but m_showCmd keeps it and OnOK
    // writes it back unchanged.
    int entry = -1;
    for (int i = 0; i < ui->CmbShowCmd->count(); ++i) {
        if (ui->CmbShowCmd->itemData(i).toInt() == qint32(m_showCmd)) {
            entry = i;
            break;
        }
    }
    ui->CmbShowCmd->setCurrentIndex(entry);
    // Comes after TxtPath is filled, because an item without an icon path gets its picture from
    // the text in that box.
    IconChange(item->IconPath(), item->IconIndex());
}

// Receives the icon picker's answer and also serves the editor's own methods. An empty path means
// the icon of the path in the box, which may not have been written to the item yet.
void ItemEditor::IconChange(const QString& iconPath, int iconIndex) {
    m_iconPath = iconPath;
    m_iconIndex = qint16(iconIndex);
    const QImage icon =
        iconPath.isEmpty() ? GetShellIcon(ui->TxtPath->text()) : GetFileIcon(iconPath, iconIndex);
    QPixmap box(ui->PicIcon->size());
    box.fill(Qt::white);
    if (!icon.isNull()) {
        QPainter painter(&box);
        painter.drawImage(0, 0, icon);
    }
    ui->PicIcon->setPixmap(box);
}

// The path rule: a typed caption is kept, while the folder and the icon are replaced. With an
// empty caption, "/home/me/notes.txt" gives "notes" and "/home/me".
void ItemEditor::ApplyPath(const QString& path) {
    ui->TxtPath->setText(path);
    const ItemPathParts parts = SplitItemPath(path);
    if (ui->TxtCaption->text().isEmpty())
        ui->TxtCaption->setText(parts.name);
    ui->TxtDirPath->setText(parts.folder);
    // Needs the new path in TxtPath already, since the picture is read from there.
    IconChange(QString(), 0);
}

// Differs from ApplyPath in that the caption and the comment come from the application's entry,
// each only into an empty box, and the working folder is the home folder and not the one that
// holds app.file.
void ItemEditor::ApplyApplication(const platform::DesktopApp& app) {
    ui->TxtPath->setText(app.file);
    if (ui->TxtCaption->text().isEmpty())
        ui->TxtCaption->setText(app.name);
    if (ui->TxtComment->toPlainText().isEmpty())
        ui->TxtComment->setPlainText(app.comment);
    ui->TxtDirPath->setText(QDir::homePath());
    IconChange(QString(), 0);
}

void ItemEditor::OnApplicationButton() {
    ApplicationPicker picker(ApplicationPicker::Choice::One, this);
    hide();
    RunModal(&picker);
    // With nothing chosen the fields stay as they were.
    if (!picker.Chosen().isEmpty())
        ApplyApplication(picker.Chosen().first());
    show();
}

void ItemEditor::OnPathButton() {
    const QString chosen =
        editors::OpenDlg(this, {{QStringLiteral("全てのファイル"), {QStringLiteral("*.*")}}});
    if (!chosen.isEmpty())
        ApplyPath(chosen);
}

void ItemEditor::OnDirPathButton() {
    const QString chosen = editors::BrowseForFolder(QString(), this);
    if (!chosen.isEmpty())
        ui->TxtDirPath->setText(chosen);
}

void ItemEditor::OpenIconPicker() {
    IconPicker picker(this);
    // An item without an icon path opens the picker on its own path, at the first icon.
    if (m_iconPath.isEmpty())
        picker.Init(ui->TxtPath->text(), 0);
    else
        picker.Init(m_iconPath, m_iconIndex);
    // The slot runs while RunModal is still going, so nothing has to be read from the picker
    // afterwards. The connection ends when the local picker is destroyed.
    connect(&picker, &IconPicker::IconChange, this, &ItemEditor::IconChange);
    hide();
    RunModal(&picker);
    show();
}

void ItemEditor::OnOK() {
    const QString path = ui->TxtPath->text();
    const QString caption = ui->TxtCaption->text();
    // GroupEditor::OnNewItem relies on this test: it takes a path that is not empty as the sign
    // that OK went through.
    if (path.isEmpty() || caption.isEmpty()) {
        showMessageBox(QStringLiteral("名前かパスが入力されていません。"), MessageButtons::Ok,
                       MessageIcon::None, kDefaultMessageTitle, this);
        return;
    }
    // Used when Init has set no list, so that the check still gets one to refer to.
    static const GroupList kNoGroups;
    if (!CheckItemJumpKey(m_groups ? *m_groups : kNoGroups, m_itemIndex, m_groupIndex, m_keyChar,
                          m_keyShift, this))
        return;
    if (m_item) {
        struct Values {
            QString path, dirPath, caption, parameter, comment;
            ShowCommand showCmd;
            QString iconPath;
            qint16 iconIndex, keyChar, keyShift;
        };
        // The new and the old values both go through this one function, so an undo keeps the same
        // order of setters.
        const auto write = [this](const Values& v) {
            // The path setter derives a folder, a caption and an icon; the later writes
            // replace them with these values.
            m_item->SetPath(v.path);
            m_item->SetDirPath(v.dirPath);
            m_item->SetCaption(v.caption);
            m_item->SetParameter(v.parameter);
            m_item->SetComment(v.comment);
            m_item->SetShowCmd(v.showCmd);
            m_item->SetIconPath(v.iconPath);
            m_item->SetIconIndex(v.iconIndex);
            m_item->SetKeyChar(v.keyChar);
            m_item->SetKeyShift(v.keyShift);
        };
        // Copies taken before anything is written. The values are matched to the struct by
        // position, so a new field needs the same place in Values, here and in the call below, and
        // a setter in write.
        const Values old{m_item->Path(),      m_item->DirPath(),   m_item->Caption(),
                         m_item->Parameter(), m_item->Comment(),   m_item->ShowCmd(),
                         m_item->IconPath(),  m_item->IconIndex(), m_item->KeyChar(),
                         m_item->KeyShift()};
        // The arguments are evaluated before write starts, so CommentFromBox still gets the old
        // comment.
        write({path, ui->TxtDirPath->text(), caption, ui->TxtParameter->text(),
               CommentFromBox(ui->TxtComment->toPlainText(), m_item->Comment()), m_showCmd,
               m_iconPath, m_iconIndex, m_keyChar, m_keyShift});
        // The check has to see the item with its new values: the one set in EditItemFromRing saves
        // the whole list from these very objects. Without a check the values simply stand.
        if (m_commitCheck && !m_commitCheck()) {
            write(old);
            return;
        }
    }
    // The item is let go once the values are in it; a further OnOK would then skip the writing.
    m_item.reset();
    accept();
}

bool ItemEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->PicIcon && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing the button after moving off the picture opens nothing, as with an ordinary
        // button.
        if (ui->PicIcon->rect().contains(mouse->position().toPoint())) {
            OpenIconPicker();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Everything but the two buttons takes drops, the bare dialog included, for which childAt gives
// null.
bool ItemEditor::DropAllowedAt(const QPoint& pos) const {
    const QWidget* at = childAt(pos);
    return !(at && (at == ui->CmdOK || at == ui->CmdCancel || ui->CmdOK->isAncestorOf(at) ||
                    ui->CmdCancel->isAncestorOf(at)));
}

// Only a drag accepted here gets move events, so the test by position is left to dragMoveEvent.
void ItemEditor::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void ItemEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (DropAllowedAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ItemEditor::dropEvent(QDropEvent* event) {
    if (!DropAllowedAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::optional<DroppedPlace> place = SingleDroppedPlace(event->mimeData(), this);
    // SingleDroppedPlace has already told the user why, so the fields are left alone without
    // another message.
    if (!place)
        return;
    if (!place->web) {
        ApplyPath(place->path);
        return;
    }
    // A web page: its address, its title unless a name is typed, and no working folder.
    ui->TxtPath->setText(place->path);
    if (ui->TxtCaption->text().isEmpty())
        ui->TxtCaption->setText(place->caption);
    ui->TxtDirPath->clear();
    // Drops any icon chosen earlier and draws the one for the new address, which is already in the
    // box.
    IconChange(QString(), 0);
}
