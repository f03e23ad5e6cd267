#include "ring/RingAnimations.h"

#include "model/RingGeometry.h"
#include "platform/core/Log.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingFramePlan.h"
#include "ring/RingScene.h"
#include "settings/Settings.h"

using namespace RingFramePlan;

RingAnimations::RingAnimations(RingState& state, RingScene& scene, RingAnimationHost& host,
                               const Settings& settings)
    : m_state(state), m_scene(scene), m_host(host), m_settings(settings) {}

GroupPtr RingAnimations::CurrentGroupPtr() const {
    return m_state.Groups.value(m_state.CurrentGroup);
}

bool RingAnimations::MessageOn() const {
    return m_scene.Message().showMessage();
}

void RingAnimations::SlideItems(qint16 steps) {
    // The group is held for the whole turn: a command served in between may reload Groups.
    const GroupPtr g = CurrentGroupPtr();
    if (!g)
        return;
    m_state.busy = true;
    const int n = g->ItemNum();
    g->SetItemIndex(qint16(WrapIndex(g->ItemIndex() + steps, n)));
    const int frames = SlideFrames(m_settings.ring.Smooth);
    const float dS = SlideStep(n, steps, frames);
    RingFramePace pace(m_host, FrameDelay(m_settings.ring.RoteTime, m_settings.ring.Smooth));

    for (int f = 0; f < frames; ++f) {
        pace.BeginFrame();
        g->MoveIcon(Unchanged, dS);
        // A hide served by the previous frame's message loop leaves the window to it.
        if (!m_state.ringHidden) {
            const QString text = MessageOn() ? m_scene.DecodeMsg(*g) : QString();
            const QString* shown = MessageOn() ? &text : nullptr;
            m_state.windowRegion = m_scene.FullShape(*g, m_state.cursorRegion, shown);
            // The last frame is the ring at rest.
            if (f + 1 < frames)
                m_host.ApplyFrameShape(m_state.windowRegion);
            else
                m_host.ApplyShape(m_state.windowRegion);
            const int cursorR = m_state.cursorRadius;
            m_scene.PaintFrame(*g, &cursorR, shown, true);
            m_host.Refresh();
        }
        m_host.PumpMessages();
        pace.Wait();
    }
    if (m_settings.sounds.playSlideSound)
        m_host.PlaySound(m_settings.sounds.SEHor);
    m_state.busy = false;
}

void RingAnimations::SlideItemsHidden(qint16 steps) {
    if (steps == 0 || !m_state.ringHidden)
        return;
    const GroupPtr g = CurrentGroupPtr();
    if (!g)
        return;
    m_state.busy = true;
    const int n = g->ItemNum();
    g->SetItemIndex(qint16(WrapIndex(g->ItemIndex() + steps, n)));
    const int frames = SlideFrames(m_settings.ring.Smooth);
    const float dS = SlideStep(n, steps, frames);

    for (int f = 1; f <= frames; ++f) {
        g->MoveIcon(Unchanged, dS);
        const bool withMessage = f == frames && MessageOn();
        const QString text = withMessage ? m_scene.DecodeMsg(*g) : QString();
        const QString* shown = withMessage ? &text : nullptr;
        m_state.windowRegion = m_scene.FullShape(*g, m_state.cursorRegion, shown);
        m_host.ApplyShape(m_state.windowRegion);
        const int cursorR = m_state.cursorRadius;
        m_scene.PaintFrame(*g, &cursorR, shown, false);
        m_host.PumpMessages();
    }
    m_host.Refresh();
    m_state.busy = false;
}

void RingAnimations::ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) {
    m_state.busy = true;
    // A show after an edit removed the group on show starts from the first group.
    if (!CurrentGroupPtr() && groupIndex == m_state.CurrentGroup)
        groupIndex = 0;
    m_host.ShowFitted();
    const QSize window = m_host.ClientSize();
    const int reach = Reach(window, m_scene.Centre());
    // One pace over both halves.
    RingFramePace pace(m_host, FrameDelay(m_settings.ring.RoteTime, m_settings.ring.Smooth));

    // Leaving half. A current index that names no group (groups removed by an edit) has
    // nothing to send away.
    if (m_state.CurrentGroup != groupIndex) {
        if (const GroupPtr old = CurrentGroupPtr()) {
            if (inward && m_settings.sounds.playRollDownSound)
                m_host.PlaySound(m_settings.sounds.SEDown);
            const HalfPlan plan = LeavingPlan(inward, clockwise, old->R(), reach,
                                              m_settings.ring.Smooth, m_settings.ring.RoteRad);
            bool drew = false;
            for (int f = 0; f < plan.frames; ++f) {
                old->MoveIcon(plan.dR, plan.dS);
                // Past the last frame with an icon on the screen the half takes no time.
                if (!RingScene::OnScreen(*old, window)) {
                    if (drew)
                        pace.SkipFrame();
                    continue;
                }
                drew = true;
                pace.BeginFrame();
                if (!m_state.ringHidden) {
                    m_host.ApplyFrameShape(m_scene.GroupShape(*old));
                    m_scene.PaintFrame(*old, nullptr, nullptr, true);
                    m_host.Refresh();
                    m_host.PumpMessages();
                }
                pace.Wait();
            }
            pace.DropSkipped();
            // Back to rest for the group's next appearance.
            old->MoveIcon(-plan.dR * float(plan.frames), -plan.dS * float(plan.frames));
        }
    }
    if (!showNew)
        return;

    if (m_state.Groups.isEmpty()) {
        qCWarning(lcRing) << "group change without groups";
        m_state.busy = false;
        return;
    }
    m_state.CurrentGroup = qint16(WrapIndex(groupIndex, int(m_state.Groups.size())));
    const GroupPtr g = CurrentGroupPtr();

    // Arriving half: displaced first, at rest after the last frame.
    if (!inward && m_settings.sounds.playRollUpSound)
        m_host.PlaySound(m_settings.sounds.SEUp);
    const HalfPlan plan = ArrivingPlan(inward, clockwise, g->R(), reach, m_settings.ring.Smooth,
                                       m_settings.ring.RoteRad);
    g->MoveIcon(-plan.dR * float(plan.frames), -plan.dS * float(plan.frames));
    bool drew = false;
    for (int f = 1; f <= plan.frames; ++f) {
        g->MoveIcon(plan.dR, plan.dS);
        // Until a frame puts an icon on the screen the half takes no time: the ring is seen at
        // once. The last frame, at rest, always runs: the finish shows it.
        if (f < plan.frames && !RingScene::OnScreen(*g, window)) {
            if (drew)
                pace.SkipFrame();
            continue;
        }
        drew = true;
        pace.BeginFrame();
        if (!m_state.ringHidden) {
            m_host.ApplyFrameShape(m_scene.GroupShape(*g));
            m_scene.PaintFrame(*g, nullptr, nullptr, true);
        }
        if (f < plan.frames) {
            if (!m_state.ringHidden) {
                m_host.Refresh();
                m_host.PumpMessages();
            }
            pace.Wait();
        }
    }

    // The cursor follows the radius; the full shape replaces the icons-only one.
    const float r = g->R();
    if (float(m_state.cursorRadius) != r) {
        m_state.cursorRegion.translate(0, RoundOffset(double(float(m_state.cursorRadius) - r)));
        m_state.cursorRadius = qint16(RoundOffset(double(r)));
    }
    if (m_state.ringHidden) {
        m_state.windowRegion = m_scene.FullShape(*g, m_state.cursorRegion, nullptr);
        return;
    }
    const QString text = MessageOn() ? m_scene.DecodeMsg(*g) : QString();
    const QString* shown = MessageOn() ? &text : nullptr;
    m_state.windowRegion = m_scene.FullShape(*g, m_state.cursorRegion, shown);
    m_host.ApplyShape(m_state.windowRegion);
    // The last frame's icons again, with the cursor and the message over them.
    const int cursorR = m_state.cursorRadius;
    m_scene.PaintFrame(*g, &cursorR, shown, true);
    m_host.Refresh();
    m_host.PumpMessages();
    m_state.busy = false;
}

void RingAnimations::ReturnToFirst() {
    if (m_settings.behaviour.cursorStart != CursorStart::FirstItem)
        return;
    if (m_state.ringHidden && m_state.CurrentGroup != 0)
        m_state.CurrentGroup = 0;
    if (const GroupPtr g = CurrentGroupPtr())
        SlideItemsHidden(qint16(-g->ItemIndex()));
}
