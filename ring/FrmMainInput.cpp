/*
 * Sits between the ring window and RingInput and passes calls both ways. The event filter sorts
 * the window's key and mouse events by type and hands them to m_input. m_input was built with this
 * object as its target, so its requests come back through the overrides below, which pass them to
 * the window's animations, commands and popup menu. No navigation state is kept here outside
 * m_input.
 */
#include "ring/FrmMainInput.h"

#include "ring/FrmMain.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// A menu text shows '&' as a mnemonic mark; the caption of an item is shown as it is.
QString MenuText(const QString& text) {
    QString escaped = text;
    // For example "R&D" becomes "R&&D", which the menu draws as "R&D"; unescaped, the D would be
    // underlined and the mark lost.
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

FrmMainInput::FrmMainInput(FrmMain& window)
    : QObject(&window), m_window(window), m_input(window.State(), *this, window.settings()) {
    window.installEventFilter(this);
}

FrmMainInput::~FrmMainInput() = default;

bool FrmMainInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window)
        return false;
    const QEvent::Type type = event->type();
    // The middle button belongs to the window procedure, whichever filter comes first.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return false;
    // Returning true ends the event here whatever RingInput did with it, so the window's own
    // handlers don't see it; other types go on to the window.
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
    case QEvent::MouseButtonDblClick:
        m_input.MouseDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return false;
    }
}

void FrmMainInput::SlideItems(qint16 steps) {
    m_window.Animations().SlideItems(steps);
}

void FrmMainInput::ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) {
    m_window.Animations().ChangeGroup(groupIndex, inward, clockwise, showNew);
}

void FrmMainInput::ReturnToFirst() {
    m_window.Animations().ReturnToFirst();
}

void FrmMainInput::WindowHide() {
    m_window.WindowHide();
}

void FrmMainInput::HideCommand() {
    m_window.HideCommand();
}

void FrmMainInput::LaunchCommand() {
    m_window.LaunchCommand();
}

void FrmMainInput::FolderOpenCommand() {
    m_window.FolderOpenCommand();
}

void FrmMainInput::SetExeItemTag(qint16 index) {
    m_window.SetExeItemTag(index);
}

void FrmMainInput::SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                                    const QString& editItem) {
    // The pairs hold pointers to the caller's strings, so the table must not outlive this call.
    const std::pair<const char*, const QString*> captions[] = {
        {"mnuExeItem", &exeItem}, {"mnuFolderOpen", &folderOpen}, {"mnuEditItem", &editItem}};
    for (const auto& [name, text] : captions) {
        if (QAction* action = m_window.MenuItem(QLatin1String(name)))
            action->setText(MenuText(*text));
    }
}

// The position is in window coordinates and is rounded to whole pixels. exec returns only once the
// menu has closed, and a chosen command runs before that, so the captions and the item tag must be
// set before this call.
void FrmMainInput::ShowPopup(QPointF pos) {
    QMenu* menu = m_window.mnuPop();
    if (!menu)
        return;
    menu->setDefaultAction(m_window.MenuItem(QStringLiteral("mnuExeItem")));
    menu->exec(m_window.mapToGlobal(pos.toPoint()));
}

void FrmMainInput::PlaySound(const QString& file) {
    m_window.PlaySound(file);
}
