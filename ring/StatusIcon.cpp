#include "ring/StatusIcon.h"

#include "ring/AppIcon.h"
#include "ring/RingWindowTarget.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QSystemTrayIcon>

namespace {

QString CutToolTip(const QString& text) {
    if (text.size() <= StatusIcon::kToolTipLength)
        return text;
    int length = StatusIcon::kToolTipLength;
    if (text.at(length - 1).isHighSurrogate())
        --length; // never half a character
    return text.left(length);
}

} // namespace

bool StatusIcon::StatusNotifierHosted() {
    // The test Qt makes when it chooses between a StatusNotifierItem and an XEmbed icon, made
    // once as Qt makes it.
    static const bool hosted = [] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->isServiceRegistered(watcher).value())
            return false;
        QDBusInterface host(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
        return host.isValid() && host.property("IsStatusNotifierHostRegistered").toBool();
    }();
    return hosted;
}

QIcon StatusIcon::TrayPicture() {
    return AppIcon();
}

StatusIcon::StatusIcon(QObject* parent) : QObject(parent), m_tray(new QSystemTrayIcon(this)) {
    // A StatusNotifier host reports one activation and never a double-click: there the
    // activation is the show. An XEmbed icon reports a click before each double-click, which
    // must not show the ring as well.
    const bool singleActivation = StatusNotifierHosted();
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this, singleActivation](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (singleActivation && reason == QSystemTrayIcon::Trigger))
                    Notify(kLeftDoubleClick);
                else if (reason == QSystemTrayIcon::Context)
                    Notify(kRightButtonUp);
            });
}

StatusIcon::~StatusIcon() {
    Update(false);
    m_image = QIcon();
}

void StatusIcon::Initialize(RingWindowTarget* ring, const QIcon& Image, const QString& ToolTipText,
                            bool Visible) {
    m_ring = ring;
    setImage(Image);
    setToolTipText(ToolTipText);
    setVisible(Visible);
}

void StatusIcon::setImage(const QIcon& image) {
    if (image.isNull()) {
        m_image = QIcon();
        return;
    }
    m_image = image;
    Update(m_visible);
}

void StatusIcon::setToolTipText(const QString& text) {
    m_toolTipText = text;
    Update(m_visible);
}

void StatusIcon::setVisible(bool visible) {
    Update(visible);
    m_visible = visible;
}

void StatusIcon::Update(bool visible) {
    if (!m_ring)
        return;
    if (visible) {
        // Adding and modifying both hand over the whole record.
        m_tray->setIcon(m_image);
        m_tray->setToolTip(CutToolTip(m_toolTipText));
        if (!m_visible)
            m_tray->show();
    } else if (m_visible) {
        m_tray->hide();
    }
}

void StatusIcon::Notify(int x) {
    if (!m_ring)
        return;
    if (x == kLeftDoubleClick) {
        m_ring->ShowCommand();
    } else if (x == kRightButtonUp) {
        if (!m_ring->Visible())
            m_ring->PopupTrayMenu();
    }
}
