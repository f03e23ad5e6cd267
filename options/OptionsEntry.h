#pragma once

#include "settings/Settings.h"

#include <functional>

class CaptionMessage;
class RingWindow;
class OptionsDialog;

// The options dialog and the about box as the ring window opens them.
namespace options {

// The ring's message state as the message page shows it.
MessageSettings MessageFromRing(const CaptionMessage& message);

// Writes krl.ini from the dialog's result, with the centre of the boxes. False when the file
// was left as it was (the user has been told why).
bool SaveOptions(const OptionsDialog& dialog);

// What OK of the dialog does: the new settings go to apply (the window takes them and its
// message settings), and krl.ini is written (SaveOptions).
void CommitOptions(const OptionsDialog& dialog, const std::function<void(const Settings&)>& apply);

// The pages of the dialog's tab strip that callers open it on.
inline constexpr int kFirstPage = 0;
inline constexpr int kKeyboardPage = 3;

// "オプション...": the dialog, modal, on the window's settings, message state and pictures,
// showing page. True after OK (everything stored, written and handed to the window). When
// krl.ini cannot be written, OK says so and the dialog stays open with the edits.
bool OpenOptionsFromRing(RingWindow& window, int page = kFirstPage);

// "バージョン情報...": the about box, modal.
void OpenAboutFromRing(RingWindow& window);

} // namespace options
