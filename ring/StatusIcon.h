#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class RingWindowTarget;

// Keeps one notification-area icon in step with its properties. The ring window owns one for
// its whole life; the icon's double-click and context request reach the ring through ring().
class StatusIcon : public QObject {
    Q_OBJECT
public:
    // The tray's mouse notifications, numbered as the mouse messages that happened on the icon.
    static constexpr int kLeftDoubleClick = 515;
    static constexpr int kRightButtonUp = 517;
    // The tip's field holds 63 characters.
    static constexpr int kToolTipLength = 63;

    // The desktop hosts tray icons over D-Bus (a StatusNotifierWatcher with a host registered),
    // so the icon is a StatusNotifierItem.
    static bool StatusNotifierHosted();

    // The tray picture carried by the program: the application icon, with
    // images for 16 px and for the 22-24 px slots of today's trays.
    static QIcon TrayPicture();

    explicit StatusIcon(QObject* parent = nullptr);
    // Removes the icon from the tray.
    ~StatusIcon() override;

    // Stores the window, then sets the picture, the tip and the visibility in that order.
    void Initialize(RingWindowTarget* ring, const QIcon& Image, const QString& ToolTipText,
                    bool Visible);
    void Show() { setVisible(true); }
    void Hide() { setVisible(false); }

    RingWindowTarget* ring() const { return m_ring; }
    QIcon Image() const { return m_image; }
    // A null icon clears the picture without touching the tray.
    void setImage(const QIcon& image);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // A notification from the tray: the left double-click runs the show command; the right
    // button, only while the ring window is not visible, opens the tray menu.
    void Notify(int x);

private:
    void Update(bool visible);

    QSystemTrayIcon* m_tray = nullptr;
    RingWindowTarget* m_ring = nullptr;
    QIcon m_image;
    QString m_toolTipText;
    bool m_visible = false;
};
