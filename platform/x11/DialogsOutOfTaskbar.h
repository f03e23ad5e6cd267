#pragma once

class QApplication;

namespace platform {

// Every top-level dialog of the program (editors, options, message boxes, choosers) is marked
// to stay out of the task bar and the pager before it is mapped: they belong to the launcher,
// which shows no task of its own. Call once after the application exists.
void KeepDialogsOutOfTaskbar(QApplication& app);

} // namespace platform
