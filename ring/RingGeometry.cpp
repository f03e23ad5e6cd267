#include "ring/RingGeometry.h"

#include "app/Settings.h"

#include <cmath>

using namespace ringgeo;

float WrapAngle(float sita) {
    const bool negative = sita < 0.0f;
    // Far out, a step of 6.283184 would barely move the value (or not at all): take the
    // remainder first so the loop below runs a few times at most.
    if (std::fabs(sita) > 64.0f * kAngleBound)
        sita = float(std::fmod(double(sita), kAngleBoundStep));
    while (sita < 0.0f || sita > kAngleBound)
        sita = float(negative ? double(sita) + kAngleBoundStep : double(sita) - kAngleBoundStep);
    return sita;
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

float RingRadius(int n) {
    if (n < 1)
        n = 1;
    float r = 0.0f;
    if (Settings::AutoR)
        r = float(double(Settings::IconItv) / std::sin(kHalfTurn / n));
    if (r < float(Settings::MinR))
        r = float(Settings::MinR);
    if (r > float(Settings::MaxR))
        r = float(Settings::MaxR);
    if (!Settings::AutoR)
        r = float(Settings::MinR);
    return r;
}

void LayOutGroup(KRGroupItem& group) {
    const int n = group.ItemNum();
    const float r = RingRadius(n);
    for (int i = 0; i < n; ++i) {
        const KRShortcutItemPtr item = group.Item(i);
        if (item)
            item->SetLocation(r, float(i * kFullTurn / n + kTopAngle));
    }
}

void RelayoutGroups(const GroupList& groups) {
    for (const KRGroupItemPtr& group : groups)
        if (group)
            group->SetR(RingRadius(group->ItemNum()));
}
