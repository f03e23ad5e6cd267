/*
 * Offers the icons found in a file or under a theme icon name and sends the chosen one out through
 * the IconChange signal. TxtIconPath holds the current source: Init, browsing, theme names and
 * drops go through SetIconPath, and each change of the text makes FillIcons build the list in
 * ICIcon anew. A position in that list is also the icon's index in its source, and OnOK sends it
 * along with the path. Cancel sends nothing.
 */
#include "editors/IconPicker.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorDrops.h"
#include "editors/EditorWindow.h"
#include "platform/icons/IconSource.h"
#include "platform/icons/ThemeIcon.h"
#include "platform/ui/MessageBox.h"
#include "ui_IconPicker.h"

#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

using namespace platform;

namespace {

// The icon files the browse button offers, the first selected: the pictures and desktop entries
// of this desktop beside the Windows files an item written there names; programs without a
// suffix under all files.
QList<editors::FileFilter> IconFileFilters() {
    // The patterns in a label are text for the user, and the list beside it holds the patterns
    // themselves, so a new suffix has to go into both.
    return {
        {QStringLiteral(
             "アイコンを含むファイル(*.png,*.svg,*.xpm,*.desktop,*.dll,*.exe,*.ico,*.icl)"),
         {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.xpm"),
          QStringLiteral("*.desktop"), QStringLiteral("*.dll"), QStringLiteral("*.exe"),
          QStringLiteral("*.ico"), QStringLiteral("*.icl")}},
        {QStringLiteral("アイコン(*.ico)"), {QStringLiteral("*.ico")}},
        {QStringLiteral("実行ファイル(*.exe)"), {QStringLiteral("*.exe")}},
        {QStringLiteral("DLL(*.dll)"), {QStringLiteral("*.dll")}},
        {QStringLiteral("ICLファイル(*.icl)"), {QStringLiteral("*.icl")}},
        {QStringLiteral("画像(*.png,*.svg,*.xpm)"),
         {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.xpm")}},
        {QStringLiteral("デスクトップエントリ(*.desktop)"), {QStringLiteral("*.desktop")}},
        {QStringLiteral("全てのファイル"), {QStringLiteral("*.*")}},
    };
}

} // namespace

IconPicker::IconPicker(QWidget* parent) : QDialog(parent), ui(new Ui::IconPicker) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    setAcceptDrops(true);
    ui->TxtIconPath->setAcceptDrops(false);
    ui->TxtThemeIcon->setAcceptDrops(false); // files dropped there go to the dialog
    // FillIcons makes its canvases in this same size, so the entries are shown unscaled.
    ui->ICIcon->setIconSize(ui->PicHide->size());
    connect(ui->TxtIconPath, &QLineEdit::textChanged, this, &IconPicker::FillIcons);
    connect(ui->CmdIconPath, &QPushButton::clicked, this, &IconPicker::OnBrowse);
    // A name the theme has stands for its icon as a file would.
    auto* completer = new QCompleter(ThemeIconNames(), ui->TxtThemeIcon);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Any part of a name is enough: typing "open" also offers "folder-open" where the theme has
    // it.
    completer->setFilterMode(Qt::MatchContains);
    ui->TxtThemeIcon->setCompleter(completer);
    connect(ui->TxtThemeIcon, &QLineEdit::textChanged, this, [this](const QString& name) {
        // While a name is half typed these tests fail, and the icon list keeps what it last
        // showed.
        if (IsThemeIconName(name) && GetFileIconCount(name) > 0)
            SetIconPath(name);
    });
    connect(ui->CmdOK, &QPushButton::clicked, this, &IconPicker::OnOK);
    connect(ui->CmdDefault, &QPushButton::clicked, this, &IconPicker::OnDefault);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

IconPicker::~IconPicker() = default;

// The path has to go in first: filling the list selects entry 0, and only then is the number of
// icons known. An index of 5 for a file with three icons leaves entry 0 selected.
void IconPicker::Init(const QString& iconPath, int iconIndex) {
    SetIconPath(iconPath);
    if (iconIndex >= 0 && iconIndex < ui->ICIcon->count())
        ui->ICIcon->setCurrentIndex(iconIndex);
}

// QLineEdit sends no textChanged when it is given the text it already holds, which is why that
// case calls FillIcons itself.
void IconPicker::SetIconPath(const QString& path) {
    // Setting TxtThemeIcon can call back into this method with the same name. The comparison ends
    // that round, since the box then already holds the name.
    if (IsThemeIconName(path) && ui->TxtThemeIcon->text() != path)
        ui->TxtThemeIcon->setText(path);
    // The same file again still starts over at its first icon.
    if (ui->TxtIconPath->text() == path)
        FillIcons();
    else
        ui->TxtIconPath->setText(path);
}

void IconPicker::FillIcons() {
    // Cleared before the path is looked at, so a path without icons leaves an empty list and not
    // the icons of the previous file.
    ui->ICIcon->clear();
    const QString path = ui->TxtIconPath->text();
    const int count = path.isEmpty() ? 0 : GetFileIconCount(path);
    if (count <= 0)
        return;
    ui->ICIcon->setVisible(false);
    // Each icon drawn at the top-left corner of a white canvas, as the item editor shows it.
    for (int i = 0; i < count; ++i) {
        QPixmap canvas(ui->PicHide->size());
        canvas.fill(Qt::white);
        const QImage icon = GetFileIcon(path, i);
        // An icon that cannot be loaded still gets its blank white entry; skipping it would shift
        // the later entries away from their index in the file.
        if (!icon.isNull()) {
            QPainter painter(&canvas);
            painter.drawImage(0, 0, icon);
        }
        ui->ICIcon->addItem(QIcon(canvas), QString());
    }
    ui->ICIcon->setCurrentIndex(0);
    ui->ICIcon->setVisible(true);
}

void IconPicker::OnBrowse() {
    const QString chosen = editors::OpenDlg(this, IconFileFilters());
    if (!chosen.isEmpty())
        SetIconPath(chosen);
}

void IconPicker::OnOK() {
    const QString path = ui->TxtIconPath->text();
    // The path box can be typed in freely, so the icons are counted again before the path is let
    // out.
    if (path.isEmpty() || GetFileIconCount(path) <= 0) {
        showMessageBox(QStringLiteral("パスが不正です。"), MessageButtons::Ok, MessageIcon::None,
                       QStringLiteral("ERROR"), this);
        return;
    }
    // currentIndex is -1 when nothing is selected, and qMax turns that into the first icon.
    Q_EMIT IconChange(path, qMax(0, ui->ICIcon->currentIndex()));
    accept();
}

void IconPicker::OnDefault() {
    // The empty path means "no icon of its own": ItemEditor::IconChange answers it by showing the
    // icon of the item's path.
    Q_EMIT IconChange(QString(), 0);
    accept();
}

// Everything is accepted while dragging, at any position; what the data holds is looked at only on
// the drop.
void IconPicker::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void IconPicker::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void IconPicker::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The message for an unusable drop has already been shown when this gives none, and the
    // current path stays.
    if (const std::optional<QString> file = SingleDroppedFile(event->mimeData(), this))
        SetIconPath(*file);
}
