#pragma once

// Hands the ring window the dialogs that live above it: the group and item editors, the folder
// chooser and, where the build has them, the options dialog and the about box. Start-up calls
// it once; tests that drive the real dialogs from the ring call it too.
void InstallRingDialogs();
