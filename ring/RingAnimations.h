#pragma once

#include "model/Group.h"
#include "settings/Settings.h"

#include <QRegion>
#include <QtGlobal>

class RingAnimationHost;
class RingScene;

// The ring window's state that the animations and the input handlers read and change, held by
// the window.
struct RingState {
    GroupList Groups;
    qint16 CurrentGroup = 0;
    bool ringHidden = true;
    bool busy = false;
    // The radius the cursor region currently sits at; 0 after start-up and a new cursor picture.
    qint16 cursorRadius = 0;
    QRegion cursorRegion;
    QRegion windowRegion;
};

// The four ring animations: slide, silent slide, group change (which also shows and hides
// the ring) and the return to the first item. Each frame runs the message loop once, so a
// hot key, tray or menu command may hide or launch in the middle; the animation then goes on
// with ringHidden set and paints nothing more.
class RingAnimations {
public:
    // settings is read at each animation, so a replaced value takes effect at the next one.
    RingAnimations(RingState& state, RingScene& scene, RingAnimationHost& host,
                   const Settings& settings);

    // showNew false plays only the leaving half (the hide).
    void ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew);
    // Positive steps bring the following items to the top.
    void SlideItems(qint16 steps);
    // The same turn while hidden: no delays, no sound, no background erase.
    void SlideItemsHidden(qint16 steps);
    // When the cursor starts on the first item: back to the first group (while hidden) and its
    // first item.
    void ReturnToFirst();

private:
    GroupPtr CurrentGroupPtr() const;
    bool MessageOn() const;

    RingState& m_state;
    RingScene& m_scene;
    RingAnimationHost& m_host;
    const Settings& m_settings;
};
