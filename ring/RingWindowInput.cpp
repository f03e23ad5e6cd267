/*
 * Sits between Qt's event delivery and the ring's navigation. Events on the window go through
 * eventFilter into m_input, and whatever m_input asks for comes back through the RingInputTarget
 * overrides, which hand it to RingWindow or its Animations(). The overrides keep no state of their
 * own; only the menu ones do work before passing on.
 */
#include "ring/RingWindowInput.h"

#include "ring/RingWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// A menu text shows '&' as a mnemonic mark; the caption of an item is shown as it is.
QString MenuText(const QString& text) {
    // "R&D" becomes "R&&D", which the menu shows as "R&D" again; unescaped, the '&' would vanish
    // and underline the D.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// m_input takes *this as its target while this object is still being constructed. The filter is
// installed last, so no event can arrive before m_input exists.
RingWindowInput::RingWindowInput(RingWindow& window)
    : QObject(&window), m_window(window), m_input(window.State(), *this, window.settings()) {
    window.installEventFilter(this);
}

RingWindowInput::~RingWindowInput() = default;

bool RingWindowInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window)
        return false;
    const QEvent::Type type = event->type();
    // The middle button belongs to the window procedure, whichever filter comes first.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return false;
    // True ends the event here, so the window's own handler does not run for it; false lets it
    // travel on.
    switch (type) {
    case QEvent::KeyPress:
        m_input.KeyPress(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
        m_input.MousePress(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        m_input.MouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_input.MouseRelease(static_cast<QMouseEvent*>(event));
        return true;
    // Qt sends this in place of the second press of a double-click, so that press does not reach
    // MousePress.
    case QEvent::MouseButtonDblClick:
        m_input.MouseDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return false;
    }
}

void RingWindowInput::SlideItems(qint16 steps) {
    m_window.Animations().SlideItems(steps);
}

void RingWindowInput::ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) {
    m_window.Animations().ChangeGroup(groupIndex, inward, clockwise, showNew);
}

void RingWindowInput::ReturnToFirst() {
    m_window.Animations().ReturnToFirst();
}

void RingWindowInput::WindowHide() {
    m_window.WindowHide();
}

void RingWindowInput::HideCommand() {
    m_window.HideCommand();
}

void RingWindowInput::LaunchCommand() {
    m_window.LaunchCommand();
}

void RingWindowInput::FolderOpenCommand() {
    m_window.FolderOpenCommand();
}

void RingWindowInput::SetExeItemTag(qint16 index) {
    m_window.SetExeItemTag(index);
}

void RingWindowInput::SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                                       const QString& editItem) {
    // The array holds pointers to the caller's strings, which is enough because it is used up
    // before the call returns.
    const std::pair<const char*, const QString*> captions[] = {
        {"mnuExeItem", &exeItem}, {"mnuFolderOpen", &folderOpen}, {"mnuEditItem", &editItem}};
    for (const auto& [name, text] : captions) {
        // A menu without one of these items just goes without that caption.
        if (QAction* action = m_window.MenuItem(QLatin1String(name)))
            action->setText(MenuText(*text));
    }
}

void RingWindowInput::ShowPopup(QPointF pos) {
    QMenu* menu = m_window.popupMenu();
    if (!menu)
        return;
    menu->setDefaultAction(m_window.MenuItem(QStringLiteral("mnuExeItem")));
    // pos is in window coordinates. exec runs its own event loop and returns only once the menu
    // has closed.
    menu->exec(m_window.mapToGlobal(pos.toPoint()));
}

void RingWindowInput::PlaySound(const QString& file) {
    m_window.PlaySound(file);
}
