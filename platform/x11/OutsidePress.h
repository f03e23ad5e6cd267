#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSocketNotifier;
class QWidget;
struct xcb_connection_t;

// Watches every button press on the screen through a connection of its own (XInput 2 raw
// events on the root) and reports the ones that land outside the window's shape while the
// window is mapped. Window managers that give the focus to no root or desktop window leave the
// ring active when the bare desktop or another client is clicked; such a press counts as the
// loss of activation. Presses on the program's own popup menus, the wheel, and any press while
// a dialog of the program is open are left alone. Without X or XInput 2 nothing is reported.
class OutsidePress : public QObject {
public:
    OutsidePress(QWidget* window, std::function<void()> onOutside);
    ~OutsidePress() override;
    bool Watching() const { return m_c != nullptr; }

private:
    void Read();
    bool Outside();

    QPointer<QWidget> m_window;
    std::function<void()> m_onOutside;
    xcb_connection_t* m_c = nullptr;
    quint8 m_xiOpcode = 0;
    QSocketNotifier* m_notifier = nullptr;
    bool m_reporting = false;
};
