/*
 * Lists the icons of one file as pictures and reports the chosen path and index through a signal.
 * Init, browsing and drops set the path box through SetIconPath, while typing changes it directly;
 * a changed text runs FillIcons, which rebuilds the list. The dialog keeps no result for later, so
 * the caller must connect to IconChange before running it.
 */
#include "editors/FrmIconDlg.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorDrops.h"
#include "editors/EditorWindow.h"
#include "platform/IconSource.h"
#include "platform/MessageBox.h"
#include "ui_FrmIconDlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

using namespace platform;

namespace {

// The icon files the browse button offers, first pair selected.
QString IconFileFilter() {
    return editors::FilterText({
        {QStringLiteral("アイコンを含むファイル(*.dll,*.exe,*.ico,*.icl)"),
         QStringLiteral("*.dll;*.exe;*.ico;*.icl")},
        {QStringLiteral("アイコン(*.ico)"), QStringLiteral("*.ico")},
        {QStringLiteral("実行ファイル(*.exe)"), QStringLiteral("*.exe")},
        {QStringLiteral("DLL(*.dll)"), QStringLiteral("*.dll")},
        {QStringLiteral("ICLファイル(*.icl)"), QStringLiteral("*.icl")},
    });
}

} // namespace

FrmIconDlg::FrmIconDlg(QWidget* parent) : QDialog(parent), ui(new Ui::FrmIconDlg) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    setAcceptDrops(true);
    ui->TxtIconPath->setAcceptDrops(false);
    // PicHide supplies the size here and for the canvases in FillIcons, so the pictures fit
    // without scaling.
    ui->ICIcon->setIconSize(ui->PicHide->size());
    connect(ui->TxtIconPath, &QLineEdit::textChanged, this, &FrmIconDlg::FillIcons);
    connect(ui->CmdIconPath, &QPushButton::clicked, this, &FrmIconDlg::OnBrowse);
    connect(ui->CmdOK, &QPushButton::clicked, this, &FrmIconDlg::OnOK);
    connect(ui->CmdDefault, &QPushButton::clicked, this, &FrmIconDlg::OnDefault);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

FrmIconDlg::~FrmIconDlg() = default;

void FrmIconDlg::Init(const QString& iconPath, int iconIndex) {
    // The list is filled before this returns, so count() below already belongs to the new file;
    // index 5 in a file with 3 icons leaves the first one selected.
    SetIconPath(iconPath);
    if (iconIndex >= 0 && iconIndex < ui->ICIcon->count())
        ui->ICIcon->setCurrentIndex(iconIndex);
}

// QLineEdit emits no textChanged for an unchanged text, so FillIcons must then be called directly.
void FrmIconDlg::SetIconPath(const QString& path) {
    // The same file again still starts over at its first icon.
    if (ui->TxtIconPath->text() == path)
        FillIcons();
    else
        ui->TxtIconPath->setText(path);
}

void FrmIconDlg::FillIcons() {
    // Cleared before the path is judged, so an empty or unreadable path, such as one half typed,
    // leaves no icons of the previous file.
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
        // An icon that cannot be read still gets a blank entry; skipping it would shift the later
        // ones, and the list index must equal the icon index that OK reports.
        if (!icon.isNull()) {
            QPainter painter(&canvas);
            painter.drawImage(0, 0, icon);
        }
        ui->ICIcon->addItem(QIcon(canvas), QString());
    }
    ui->ICIcon->setCurrentIndex(0);
    ui->ICIcon->setVisible(true);
}

void FrmIconDlg::OnBrowse() {
    const QString chosen = editors::OpenDlg(this, IconFileFilter());
    if (!chosen.isEmpty())
        SetIconPath(chosen);
}

void FrmIconDlg::OnOK() {
    const QString path = ui->TxtIconPath->text();
    if (path.isEmpty() || GetFileIconCount(path) <= 0) {
        MsgBox(QStringLiteral("パスが不正です。"), MB_OK, QStringLiteral("ERROR"), this);
        return;
    }
    // currentIndex() is -1 when nothing is selected, which becomes the first icon, 0.
    Q_EMIT IconChange(path, qMax(0, ui->ICIcon->currentIndex()));
    accept();
}

void FrmIconDlg::OnDefault() {
    Q_EMIT IconChange(QString(), 0);
    accept();
}

void FrmIconDlg::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void FrmIconDlg::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void FrmIconDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // Takes the same route as a browsed file, so the list starts again at its first icon.
    if (const std::optional<QString> file = SingleDroppedFile(event->mimeData(), this))
        SetIconPath(*file);
}
