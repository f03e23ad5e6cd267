#pragma once

#include "ring/RingServices.h"

// The ring window's services as the program runs it: the ring's own parts, with the dialogs
// that live above it (the group and item editors and the folder chooser; the options dialog
// and the about box where the build has them).
RingServices ProgramRingServices();
