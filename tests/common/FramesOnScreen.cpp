/*
 * Moves a group's icons through a plan step by step and notes for each frame whether the icons'
 * joined region meets the window.
 */
#include "FramesOnScreen.h"

#include <QRect>
#include <QRegion>

QList<bool> FramesOnScreen(Group& g, const RingFramePlan::HalfPlan& plan, bool arriving,
                           QSize window) {
    QList<bool> on;
    // Backs off by all the steps at once, so the last frame lands on the starting place.
    if (arriving)
        g.MoveIcon(-plan.dR * float(plan.frames), -plan.dS * float(plan.frames));
    for (int f = 1; f <= plan.frames; ++f) {
        g.MoveIcon(plan.dR, plan.dS);
        QRegion all;
        for (int i = 0; i < g.ItemNum(); ++i)
            if (g.Item(i)->Region())
                all += *g.Item(i)->Region();
        on << !(all & QRect(QPoint(0, 0), window)).isEmpty();
    }
    return on;
}

int LeadingOffScreen(const QList<bool>& on) {
    const qsizetype first = on.indexOf(true);
    return int(first < 0 ? on.size() : first);
}

int TrailingOffScreen(const QList<bool>& on) {
    const qsizetype last = on.lastIndexOf(true);
    // For off, on, on, off this is 4 - 1 - 2 = 1; with no frame on, last is -1 and the whole size
    // comes out.
    return int(on.size() - 1 - last);
}
