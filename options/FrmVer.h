#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmVer;
}

// The about box: the program's icon, name, version, copyright and home page.
class FrmVer : public QDialog {
    Q_OBJECT
public:
    explicit FrmVer(QWidget* parent = nullptr);
    ~FrmVer() override;

    // The three lines of the version text, separated by CR LF.
    static QString VersionText();

private:
    std::unique_ptr<Ui::FrmVer> ui;
};
