#pragma once

#include "platform/apps/DesktopApp.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ApplicationPicker;
}
class ApplicationListModel;

// Chooses installed applications to make items of: a list with icon, name, generic name and
// comment that narrows as the user types. The group editor takes several at once, the item
// editor one.
class ApplicationPicker : public QDialog {
    Q_OBJECT
public:
    enum class Choice { One, Several };
    // apps: what to offer; by default the applications the desktop's menus show.
    explicit ApplicationPicker(Choice choice, QWidget* parent = nullptr);
    ApplicationPicker(Choice choice, QList<platform::DesktopApp> apps, QWidget* parent = nullptr);
    ~ApplicationPicker() override;

    // The chosen applications in list order; empty unless OK closed the dialog.
    const QList<platform::DesktopApp>& Chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOK();
    void RefreshOK();

    std::unique_ptr<Ui::ApplicationPicker> ui;
    ApplicationListModel* m_model = nullptr;
    QList<platform::DesktopApp> m_chosen;
};
