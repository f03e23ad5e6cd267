#include "editors/ApplicationPicker.h"

#include "editors/ApplicationListModel.h"
#include "editors/EditorWindow.h"
#include "platform/apps/ApplicationIndex.h"
#include "ui_ApplicationPicker.h"

#include <QHeaderView>
#include <QKeyEvent>

ApplicationPicker::ApplicationPicker(Choice choice, QWidget* parent)
    : ApplicationPicker(choice, platform::ApplicationIndex::instance().shownApps(), parent) {}

ApplicationPicker::ApplicationPicker(Choice choice, QList<platform::DesktopApp> apps,
                                     QWidget* parent)
    : QDialog(parent), ui(new Ui::ApplicationPicker) {
    ui->setupUi(this);
    SetUpEditorWindow(this);
    m_model = new ApplicationListModel(std::move(apps), this);
    ui->LstApplication->setModel(m_model);
    ui->LstApplication->setSelectionMode(choice == Choice::Several
                                             ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    QHeaderView* header = ui->LstApplication->header();
    header->setStretchLastSection(true);
    header->resizeSection(ApplicationListModel::Name, 180);
    header->resizeSection(ApplicationListModel::GenericName, 110);

    connect(ui->TxtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setFilter(text);
        // One match is as good as chosen: Enter takes it.
        if (m_model->rowCount() == 1)
            ui->LstApplication->setCurrentIndex(m_model->index(0, 0));
        RefreshOK();
    });
    connect(ui->LstApplication->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ApplicationPicker::RefreshOK);
    connect(ui->LstApplication, &QTreeView::doubleClicked, this, &ApplicationPicker::OnOK);
    connect(ui->TxtFilter, &QLineEdit::returnPressed, this, &ApplicationPicker::OnOK);
    connect(ui->CmdOK, &QPushButton::clicked, this, &ApplicationPicker::OnOK);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    RefreshOK();
    ui->TxtFilter->installEventFilter(this);
    ui->TxtFilter->setFocus();
}

bool ApplicationPicker::eventFilter(QObject* watched, QEvent* event) {
    // Down from the filter goes on into the list, as in a menu's search.
    if (watched == ui->TxtFilter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        ui->LstApplication->setFocus();
        if (!ui->LstApplication->currentIndex().isValid())
            ui->LstApplication->setCurrentIndex(m_model->index(0, 0));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

ApplicationPicker::~ApplicationPicker() = default;

void ApplicationPicker::RefreshOK() {
    ui->CmdOK->setEnabled(ui->LstApplication->selectionModel()->hasSelection());
}

void ApplicationPicker::OnOK() {
    QModelIndexList rows = ui->LstApplication->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    m_chosen.clear();
    for (const QModelIndex& row : rows)
        m_chosen << m_model->app(row.row());
    accept();
}
