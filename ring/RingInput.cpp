/*
 * Turns key, mouse and wheel input into ring actions carried out by the target. The Qt event
 * handlers reduce each event to a code or button mask, modifiers and a position, and pass these to
 * the plain handlers, which decide between sliding, changing group, launching and opening the
 * menu. Keys, drags and wheel notches that arrive while the shared state is busy are dropped, not
 * queued. Between mouse events the class keeps the drag's reference point and whether the right
 * button is down, which changes what the wheel does.
 */
#include "ring/RingInput.h"

#include "platform/x11/KeyMap.h"
#include "ring/JumpKeys.h"
#include "ring/RingInputTarget.h"
#include "ring/ShortKeys.h"
#include "ring/ShownText.h"
#include "settings/Settings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <limits>

namespace {

// Drags act once the pointer is more than this many pixels from the reference point.
constexpr int kDragThreshold = 10;

// Pointer coordinates are kept as 16-bit pixels, rounded halves to even.
qint16 RoundPixel(float v) {
    const double r = std::nearbyint(double(v));
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // instead of reaching the cast. 40000 becomes 32767, and 2.5 becomes 2.
    if (!(r >= std::numeric_limits<qint16>::min()))
        return std::numeric_limits<qint16>::min();
    if (r > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    return qint16(r);
}

int ButtonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= RingInput::ButtonLeft;
    if (buttons & Qt::RightButton)
        mask |= RingInput::ButtonRight;
    if (buttons & Qt::MiddleButton)
        mask |= RingInput::ButtonMiddle;
    return mask;
}

} // namespace

RingInput::RingInput(RingState& state, RingInputTarget& target, const Settings& settings)
    : m_state(state), m_target(target), m_settings(settings) {}

GroupPtr RingInput::CurrentGroupPtr() const {
    return m_state.Groups.value(m_state.CurrentGroup);
}

void RingInput::RollUp() {
    // The index goes out unwrapped: from group 0 it is -1, which RingAnimations::ChangeGroup wraps
    // to the last group.
    m_target.ChangeGroup(qint16(m_state.CurrentGroup - 1), false, false, true);
}

void RingInput::RollDown() {
    m_target.ChangeGroup(qint16(m_state.CurrentGroup + 1), true, true, true);
}

void RingInput::SlideTo(const Group& group, int target) {
    m_target.SlideItems(ShorterWay(target, group.ItemIndex(), group.ItemNum()));
}

void RingInput::KeyDown(int keyCode, int shift) {
    if (m_state.busy || keyCode == 0)
        return;
    // The || stops at the first lookup that handles the key, so a key set both as a short key and
    // as a jump key acts once, and the setting decides which wins. Access keys get only what both
    // left over.
    bool handled;
    if (m_settings.keys.ShortKeyPriority)
        handled = ShortKeyProc(keyCode, shift) || JumpKeyProc(keyCode, shift);
    else
        handled = JumpKeyProc(keyCode, shift) || ShortKeyProc(keyCode, shift);
    if (!handled && m_settings.keys.accessKeys)
        AccessKeyProc(keyCode, shift);
}

bool RingInput::ShortKeyProc(int keyCode, int shift) {
    switch (MatchShortKey(m_settings.keys, keyCode, shift)) {
    case ActionLaunch:
        LaunchSelected();
        return true;
    case ActionOpenFolder:
        m_target.FolderOpenCommand();
        return true;
    case ActionHide:
        m_target.HideCommand();
        return true;
    case ActionSlideLeft:
        m_target.SlideItems(1);
        return true;
    case ActionSlideRight:
        m_target.SlideItems(-1);
        return true;
    case ActionRollUp:
        RollUp();
        return true;
    case ActionRollDown:
        RollDown();
        return true;
    default:
        return false;
    }
}

void RingInput::LaunchSelected() {
    const GroupPtr g = CurrentGroupPtr();
    // The command item is set before the launch; without a current group it is 0.
    m_target.SetCommandItem(g ? g->ItemIndex() : qint16(0));
    m_target.LaunchCommand();
}

bool RingInput::JumpKeyProc(int keyCode, int shift) {
    if (keyCode == 0)
        return false;
    if (const GroupPtr g = CurrentGroupPtr()) {
        const int i = FindJumpItem(*g, keyCode, shift);
        // A jump key launches only when its item is already the selected one; otherwise it just
        // slides that item into place.
        if (i >= 0 && i == g->ItemIndex()) {
            m_target.SetCommandItem(qint16(i));
            m_target.LaunchCommand();
            return true;
        }
        if (i >= 0) {
            SlideTo(*g, i);
            return true;
        }
    }
    // Groups are searched only after no item of the current group matched. A match on the current
    // group counts as unhandled, so the key can still serve as a short key or access key.
    const int group = FindJumpGroup(m_state.Groups, keyCode, shift);
    if (group < 0 || group == m_state.CurrentGroup)
        return false;
    m_target.ChangeGroup(qint16(group), true, true, true);
    return true;
}

bool RingInput::AccessKeyProc(int keyCode, int shift) {
    const int wanted = AccessKeyChar(keyCode, shift);
    const GroupPtr g = CurrentGroupPtr();
    if (wanted == 0 || !g)
        return false;
    const int i = FindAccessItem(*g, wanted);
    if (i < 0)
        return false;
    SlideTo(*g, i);
    return true;
}

void RingInput::MouseDown(int button, int /*shift*/, float x, float y) {
    // Exact equality is enough because a press carries a single button; MouseMove measures the
    // drag from this point.
    if (button == ButtonLeft) {
        m_dragX = RoundPixel(x);
        m_dragY = RoundPixel(y);
    } else if (button & ButtonRight) {
        const GroupPtr g = CurrentGroupPtr();
        const ShortcutItemPtr item = g ? g->SelectedItem() : nullptr;
        const QString caption = item ? CutForShowing(item->Caption(), kMaxShownField) : QString();
        // The captions and the command item are set at the press, before the release can open the
        // menu. Without a selected item the caption is empty and only the fixed text remains.
        m_target.SetPopupCaptions(ExeItemCaption(caption), FolderOpenCaption(caption),
                                  EditItemCaption(caption));
        m_target.SetCommandItem(g ? g->ItemIndex() : qint16(0));
        m_rightDown = true;
        // Each right press starts with the menu allowed again, undoing what an earlier wheel roll
        // set.
        m_noPopup = false;
    }
}

void RingInput::MouseMove(int button, int /*shift*/, float x, float y) {
    // Kept up to date during animations too, so the next reference point is where the pointer
    // is when the animation ends.
    m_mouseX = RoundPixel(x);
    m_mouseY = RoundPixel(y);
    // Only the left button held alone drags; with a second button down the mask differs and
    // nothing moves.
    if (button != ButtonLeft || m_state.busy)
        return;
    const int dx = m_mouseX - m_dragX;
    const int dy = m_mouseY - m_dragY;
    // Horizontal movement is tested first, so dx = 12 with dy = -40 slides and does not roll. A
    // distance of exactly 10 does nothing, 11 acts.
    if (dx < -kDragThreshold)
        m_target.SlideItems(1);
    else if (dx > kDragThreshold)
        m_target.SlideItems(-1);
    else if (dy < -kDragThreshold)
        RollUp();
    else if (dy > kDragThreshold)
        RollDown();
    else
        return;
    // Restarting from the current position makes each further action need another move of more
    // than 10 pixels: after acting at 85, the next slide to that side comes below 75.
    m_dragX = m_mouseX;
    m_dragY = m_mouseY;
}

void RingInput::MouseUp(int button, int /*shift*/, float x, float y) {
    if (!(button & ButtonRight))
        return;
    m_rightDown = false;
    if (!m_noPopup)
        m_target.ShowPopup(QPointF(x, y));
}

void RingInput::DblClick() {
    LaunchSelected();
}

void RingInput::WheelMove(bool down) {
    if (m_state.busy)
        return;
    // With the right button held the wheel changes groups instead of turning the ring.
    if (!m_rightDown) {
        m_target.SlideItems(down ? -1 : 1);
        return;
    }
    // Set before the roll: a release served during its animation must not open the menu.
    m_noPopup = true;
    if (down)
        RollDown();
    else
        RollUp();
}

void RingInput::KeyPress(const QKeyEvent* event) {
    const platform::KeyStroke key = platform::KeyStrokeFromEvent(event);
    KeyDown(key.code, key.modifiers.toEventForm());
}

void RingInput::MousePress(const QMouseEvent* event) {
    const QPointF p = event->position();
    MouseDown(ButtonMask(event->button()),
              platform::KeyModifiers::fromQt(event->modifiers()).toEventForm(), float(p.x()),
              float(p.y()));
}

void RingInput::MouseMoveEvent(const QMouseEvent* event) {
    const QPointF p = event->position();
    // A move event has no button of its own, so the mask comes from all buttons held; press and
    // release use the one that changed.
    MouseMove(ButtonMask(event->buttons()),
              platform::KeyModifiers::fromQt(event->modifiers()).toEventForm(), float(p.x()),
              float(p.y()));
}

void RingInput::MouseRelease(const QMouseEvent* event) {
    const QPointF p = event->position();
    MouseUp(ButtonMask(event->button()),
            platform::KeyModifiers::fromQt(event->modifiers()).toEventForm(), float(p.x()),
            float(p.y()));
}

void RingInput::MouseDoubleClick(const QMouseEvent* event) {
    // Qt delivers the second press of any button as a double-click; only the left one
    // launches, the others count as the press they are.
    if (event->button() == Qt::LeftButton)
        DblClick();
    else
        MousePress(event);
}

QString RingInput::ExeItemCaption(const QString& caption) {
    // The caption is inserted as given; MouseDown has already cut it to the shown length.
    return QStringLiteral("「") + caption + QStringLiteral("」を起動");
}

QString RingInput::FolderOpenCaption(const QString& caption) {
    return QStringLiteral("「") + caption + QStringLiteral("」の作業フォルダを開く");
}

QString RingInput::EditItemCaption(const QString& caption) {
    return QStringLiteral("「") + caption + QStringLiteral("」を編集...");
}
