#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace platform {

// Whether a compositing manager runs on the screen Qt's windows are on: the _NET_WM_CM_S<screen>
// selection has an owner. Follows the owner appearing and going away while the program runs
// (XFixes selection notify) and says so with changed. Without an X connection nothing
// composites.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit CompositorWatch(QObject* parent = nullptr);
    ~CompositorWatch() override;

    bool composited() const { return m_composited; }
    // Asks the server now (a round trip): the notice of a manager that has just gone may still
    // be on its way.
    bool ownerNow() const;

Q_SIGNALS:
    void changed(bool composited);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    quint32 m_selection = 0;
    quint32 m_window = 0;       // receives the selection events
    int m_selectionNotify = -1; // XFixes' selection notify event code; -1 without XFixes
    bool m_composited = false;
};

} // namespace platform
