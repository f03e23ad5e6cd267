#pragma once

#include "ring/RingServices.h"
#include "settings/Settings.h"

#include <QStringList>
#include <functional>

// Services for a ring window under test: every call is recorded in calls, in order, and
// answered as the test says; nothing reaches the X server, the tray or a dialog.
class FakeRingServices {
public:
    QStringList calls;
    qint32 hotKeyAnswer = 1;                              // what setHotKey answers
    std::function<bool(GroupList&, qint16&)> groupEditor; // the group editor's work
    std::function<void(Settings&)> optionsOk;             // what the options dialog changes
    std::function<GroupList()> firstRunGroups;            // the first run's groups; none

    // The services to hand the window; they refer to this object.
    RingServices services();
};
