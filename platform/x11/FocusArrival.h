#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QtGlobal>

#include <functional>

namespace platform {

// Calls arrived each time the X server's keyboard focus arrives at the window itself (not
// through the pointer). Qt reports nothing when the focus comes back before its own wait for
// a loss has ended; this sees the server's event. Ends with its parent.
class FocusArrival : public QObject, public QAbstractNativeEventFilter {
public:
    FocusArrival(QObject* parent, quint64 window, std::function<void()> arrived);
    ~FocusArrival() override;

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    quint64 m_window;
    std::function<void()> m_arrived;
};

} // namespace platform
