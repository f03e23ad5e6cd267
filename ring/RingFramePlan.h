#pragma once

#include <QPoint>
#include <QSize>
#include <QtGlobal>

// The numbers of the ring animations, apart from any window: frame counts, per-frame steps
// and delays, the reach of a flight, index wrapping. Each count is at least 1.
namespace RingFramePlan {

// Milliseconds a frame waits: RoteTime / Smooth rounded half to even; 0 means no wait.
int FrameDelay(float roteTime, qint16 smooth);

// floor(Smooth x 0.3 + 0.5).
int SlideFrames(qint16 smooth);
// Leaving half: floor(Smooth x 0.23 + 0.5) inward, floor(Smooth x 0.77 + 0.5) outward.
int LeavingFrames(qint16 smooth, bool inward);
// Arriving half: Smooth x 0.77 inward, Smooth x 0.23 outward, rounded half to even.
int ArrivingFrames(qint16 smooth, bool inward);

// The angle step of a slide by steps items on a ring of n items over frames frames;
// positive steps turn the ring counter-clockwise on screen.
float SlideStep(int n, int steps, int frames);

// The distance from the centre to the farther edge along the longer side of the client area.
int Reach(QSize client, QPoint centre);

// One half of a group change: frames, and the radius and angle step of each frame.
struct HalfPlan {
    int frames = 1;
    float dR = 0.0f;
    float dS = 0.0f;
};

// Leaving inward shrinks the ring by 0.8 of its radius without turning; leaving outward flies
// it out by 1.5 reaches while turning by RoteRad (clockwise unless told otherwise).
HalfPlan LeavingPlan(bool inward, bool clockwise, float ringR, int reach, qint16 smooth,
                     float roteRad);
// Arriving inward comes in from 1.5 reaches turning by RoteRad; arriving outward grows from a
// fifth of the radius.
HalfPlan ArrivingPlan(bool inward, bool clockwise, float ringR, int reach, qint16 smooth,
                      float roteRad);

// index brought into 0 ... count - 1 by adding or subtracting count.
int WrapIndex(int index, int count);

} // namespace RingFramePlan
