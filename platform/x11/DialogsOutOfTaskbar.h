#pragma once

class QApplication;
class QWidget;

namespace platform {

// Every top-level dialog of the program (editors, options, message boxes, choosers) is marked,
// before it is mapped, to stay out of the task bar and the pager: they belong to the launcher,
// which shows no task of its own. So that none can be lost without a task bar entry, each asks
// the window manager for no minimise and no maximise (the Motif functions as well as the
// decorations: some managers heed only the functions) and is transient for the owner window.
// Call once after the application exists.
void KeepDialogsOutOfTaskbar(QApplication& app);

// The window the dialogs are transient for (the ring's); dialogs shown while there is none, or
// that have a parent window of their own, keep what Qt gives them.
void SetDialogOwner(QWidget* owner);

} // namespace platform
