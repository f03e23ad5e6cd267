#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class IconPicker;
}

// Chooses the icon an item shows: one of the icons inside a file, or the default (the icon of
// the item's own path). The answer goes out through IconChange; nothing else changes.
class IconPicker : public QDialog {
    Q_OBJECT
public:
    explicit IconPicker(QWidget* parent = nullptr);
    ~IconPicker() override;

    // The path box gets iconPath (which fills the icon list); the entry for iconIndex is
    // selected when the file has that many icons, else the first.
    void Init(const QString& iconPath, int iconIndex);

Q_SIGNALS:
    // OK: (path, selected index); "デフォルトに戻す": ("", 0).
    void IconChange(const QString& iconPath, int iconIndex);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetIconPath(const QString& path);
    void FillIcons();
    void OnOK();
    void OnDefault();
    void OnBrowse();

    std::unique_ptr<Ui::IconPicker> ui;
};
