#pragma once

#include "model/Group.h"
#include "settings/Settings.h"

#include <QtGlobal>

// Ring geometry: items sit on a circle around (CenterX, CenterY); x grows right, y grows down,
// so angles turn clockwise on screen and kTopAngle points straight up.
namespace ringgeo {

// Angles are kept within 0 ... kAngleBound (compared in single precision); it is also the
// amount added or subtracted to bring an angle back.
inline constexpr float kAngleBound = 6.283184f;
inline constexpr double kAngleBoundStep = 6.283184;
// The full turn from which the layout and the slide take their angle steps.
inline constexpr double kFullTurn = 6.283186;
// The half turn of the automatic radius rule.
inline constexpr double kHalfTurn = 3.141593;
// Where item 0 stands after layout.
inline constexpr double kTopAngle = 4.7123895;

} // namespace ringgeo

// An angle brought into 0 ... 6.283184 by whole steps of 6.283184 (added for a negative
// angle, subtracted otherwise).
float WrapAngle(float angle);

// Offsets from the centre stay within this many pixels, far beyond any screen, so moving a
// region by the difference of two offsets can never overflow.
inline constexpr qint32 kMaxOffset = 1 << 24;

// A pixel offset rounded to the nearest integer, halves to even, clamped to +-kMaxOffset.
qint32 RoundOffset(double v);

// The radius of a ring of n items: IconItv / sin(pi / n) bounded by MinR, then MaxR, under
// AutoR; MinR otherwise.
float RingRadius(const RingSettings& ring, int n);

// The layout of a freshly read group around the ring's centre: item i at RingRadius(n) and
// i * 6.283186 / n + 4.7123895, so item 0 stands at the top.
void LayOutGroup(Group& group, const RingSettings& ring);

// After the ring settings changed: every group gets its new centre and radius, angles (and with
// them the selected item at the top) stay.
void RelayoutGroups(const GroupList& groups, const RingSettings& ring);
