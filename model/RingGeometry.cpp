#include "model/RingGeometry.h"

#include "settings/Settings.h"

#include <cmath>

using namespace ringgeo;

float WrapAngle(float angle) {
    const bool negative = angle < 0.0f;
    // Far out, a step of 6.283184 would barely move the value (or not at all): take the
    // remainder first so the loop below runs a few times at most.
    if (std::fabs(angle) > 64.0f * kAngleBound)
        angle = float(std::fmod(double(angle), kAngleBoundStep));
    while (angle < 0.0f || angle > kAngleBound)
        angle = float(negative ? double(angle) + kAngleBoundStep : double(angle) - kAngleBoundStep);
    return angle;
}

qint32 RoundOffset(double v) {
    // nearbyint follows the rounding mode, which is left at FE_TONEAREST (halves to even).
    const double r = std::nearbyint(v);
    if (!(r >= -double(kMaxOffset)))
        return -kMaxOffset;
    if (r > double(kMaxOffset))
        return kMaxOffset;
    return qint32(r);
}

float RingRadius(const RingSettings& ring, int n) {
    if (n < 1)
        n = 1;
    float r = 0.0f;
    if (ring.AutoR)
        r = float(double(ring.IconItv) / std::sin(kHalfTurn / n));
    if (r < float(ring.MinR))
        r = float(ring.MinR);
    if (r > float(ring.MaxR))
        r = float(ring.MaxR);
    if (!ring.AutoR)
        r = float(ring.MinR);
    return r;
}

void LayOutGroup(Group& group, const RingSettings& ring) {
    const int n = group.ItemNum();
    const float r = RingRadius(ring, n);
    const QPoint centre(ring.CenterX, ring.CenterY);
    for (int i = 0; i < n; ++i) {
        const ShortcutItemPtr item = group.Item(i);
        if (item) {
            item->SetCentre(centre);
            item->SetLocation(r, float(i * kFullTurn / n + kTopAngle));
        }
    }
}

void RelayoutGroups(const GroupList& groups, const RingSettings& ring) {
    const QPoint centre(ring.CenterX, ring.CenterY);
    for (const GroupPtr& group : groups) {
        if (!group)
            continue;
        for (int i = 0; i < group->ItemNum(); ++i)
            if (const ShortcutItemPtr item = group->Item(i))
                item->SetCentre(centre);
        group->SetR(RingRadius(ring, group->ItemNum()));
    }
}
