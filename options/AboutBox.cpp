#include "options/AboutBox.h"

#include "ring/StatusIcon.h"
#include "ui_AboutBox.h"

#include <QPalette>

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::AboutBox>()) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->PicIcon->setPixmap(StatusIcon::TrayPicture().pixmap(32, 32));
    // Read-only text on the dialog's own face: selectable and copyable, never editable.
    QPalette face = ui->TxtVersion->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    ui->TxtVersion->setPalette(face);
    ui->TxtVersion->setPlainText(
        VersionText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    connect(ui->CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() = default;

QString AboutBox::VersionText() {
    QString text = QStringLiteral("Kurolo ver." KUROLO_VERSION "\r\n"
                                  "Copyright (C) 2026 Kurolo Project");
    // The address line only for a build that has a home page: no dead address to copy.
    const QString homePage = QStringLiteral(KUROLO_HOMEPAGE_URL);
    if (!homePage.isEmpty())
        text += QStringLiteral("\r\n") + homePage;
    return text;
}
