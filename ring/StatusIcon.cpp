#include "ring/StatusIcon.h"

#include "ring/AppIcon.h"
#include "ring/RingWindowTarget.h"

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

QIcon StatusIcon::TrayPicture() {
    return AppIcon();
}

StatusIcon::StatusIcon(QObject* parent) : QObject(parent), m_tray(new QSystemTrayIcon(this)) {
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    Notify(kLeftDoubleClick);
                else if (reason == QSystemTrayIcon::Context)
                    Notify(kRightButtonUp);
            });
}

StatusIcon::~StatusIcon() {
    Update(false);
    m_image = QIcon();
}

void StatusIcon::Initialize(RingWindowTarget* hWnd, const QIcon& Image, const QString& ToolTipText,
                            bool Visible) {
    m_hWnd = hWnd;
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
    if (!m_hWnd)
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
    if (!m_hWnd)
        return;
    if (x == kLeftDoubleClick) {
        m_hWnd->ShowCommand();
    } else if (x == kRightButtonUp) {
        if (!m_hWnd->Visible())
            m_hWnd->PopupTrayMenu();
    }
}
