/*
 * Works out delays, frame counts and per-frame steps from plain numbers, without touching any
 * state. The frame counts are at least 1, so the step formulas can divide by them. A plan's steps
 * times its frames give the full path, which the animations rely on to displace a group or put it
 * back.
 */
#include "ring/RingFramePlan.h"

#include "model/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace RingFramePlan {

namespace {

int AtLeastOne(double frames) {
    return std::max(1, int(frames));
}

} // namespace

// A time of 400 with smooth 20 gives 20; zero smooth is caught before the division.
int FrameDelay(float roteTime, qint16 smooth) {
    if (smooth == 0)
        return 0;
    return std::max(0, RoundOffset(double(roteTime / float(smooth))));
}

int SlideFrames(qint16 smooth) {
    return AtLeastOne(std::floor(smooth * 0.3 + 0.5));
}

int LeavingFrames(qint16 smooth, bool inward) {
    return AtLeastOne(std::floor(smooth * (inward ? 0.23 : 0.77) + 0.5));
}

// In the default rounding mode a tie goes to the even number, unlike in LeavingFrames: smooth 50
// inward gives 38.5 and so 38 frames.
int ArrivingFrames(qint16 smooth, bool inward) {
    return AtLeastOne(std::nearbyint(smooth * (inward ? 0.77 : 0.23)));
}

// Positive steps turn negatively: 2 steps among 8 items over 6 frames are -1/24 turn each. n must
// not be 0.
float SlideStep(int n, int steps, int frames) {
    return float(-ringgeo::kFullTurn / n * steps / frames);
}

int Reach(QSize client, QPoint centre) {
    const bool wide = client.width() > client.height();
    const int length = wide ? client.width() : client.height();
    const int m = wide ? centre.x() : centre.y();
    // The farther edge counts: width 1920 with the centre at 800 gives 1120.
    return m > length / 2 ? m : length - m;
}

HalfPlan LeavingPlan(bool inward, bool clockwise, float ringR, int reach, qint16 smooth,
                     float roteRad) {
    HalfPlan plan;
    plan.frames = LeavingFrames(smooth, inward);
    if (inward) {
        plan.dR = float(-0.8 * ringR / plan.frames);
        plan.dS = 0.0f;
    } else {
        plan.dR = float(1.5 * reach / plan.frames);
        plan.dS = roteRad / float(plan.frames);
        if (!clockwise)
            plan.dS = -plan.dS;
    }
    return plan;
}

HalfPlan ArrivingPlan(bool inward, bool clockwise, float ringR, int reach, qint16 smooth,
                      float roteRad) {
    HalfPlan plan;
    plan.frames = ArrivingFrames(smooth, inward);
    if (inward) {
        plan.dR = float(-1.5 * reach / plan.frames);
        plan.dS = roteRad / float(plan.frames);
        if (!clockwise)
            plan.dS = -plan.dS;
    } else {
        plan.dR = float(0.8 * ringR / plan.frames);
        plan.dS = 0.0f;
    }
    return plan;
}

int WrapIndex(int index, int count) {
    if (count <= 0)
        return 0;
    // The remainder keeps the sign of index, so -1 of 5 gives -1 and needs count added to become
    // 4.
    const int r = index % count;
    return r < 0 ? r + count : r;
}

} // namespace RingFramePlan
