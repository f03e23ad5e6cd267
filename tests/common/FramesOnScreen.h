#pragma once

#include "model/Group.h"
#include "ring/RingFramePlan.h"

#include <QList>
#include <QSize>

// Which frames of one half of a group change put an icon on the screen, worked out the slow
// way on a group of the test's own: true for each frame (1 first) whose icons have a pixel
// inside the window. An arriving half is displaced first, as the animation does.
QList<bool> FramesOnScreen(Group& g, const RingFramePlan::HalfPlan& plan, bool arriving,
                           QSize window);

// Frames before the first on the screen, and after the last.
int LeadingOffScreen(const QList<bool>& on);
int TrailingOffScreen(const QList<bool>& on);
