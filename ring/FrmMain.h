#pragma once

#include <QString>
#include <QWidget>

// The ring window.
class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The load handler: fits the window to the work area, loads the items, shows the tray
    // icon, registers the hot key and then stays hidden.
    void Load();

    // Hands the caption-message settings to the window.
    void InitMsg(bool enabled, const QString& style, int pos, int align, qint32 color,
                 const QString& fontName, int fontSize);
};
