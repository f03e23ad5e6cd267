#pragma once

#include "ring/RingWindow.h"
#include "settings/SettingsFile.h"

#include <QPointer>
#include <QSize>

// What start-up leaves behind: the ring window, which holds the settings it read.
struct StartUpResult {
    QPointer<RingWindow> mainWindow; // owned by the caller; may delete itself when it unloads
};

// The start-up steps after the single-instance check, without the event loop: the defaults on a
// first start, the settings, font smoothing, then the ring window loaded and handed the caption
// message. Needs the application object.
StartUpResult StartUp(const QSize& screenPixels);

// Start-up: single instance, settings, font smoothing, the ring window. Returns the exit code.
int Main(int argc, char** argv);
