#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutBox;
}

// The about box: the program's icon, name, version, copyright and home page.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    ~AboutBox() override;

    // The lines of the version text, separated by CR LF: name and version, copyright, and the
    // home page where the build sets one.
    static QString VersionText();

private:
    std::unique_ptr<Ui::AboutBox> ui;
};
