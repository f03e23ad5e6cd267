#pragma once

#include "options/OptionsSettings.h"

#include <functional>

class CaptionMessage;
class FrmMain;
class FrmOptn;

// The options dialog and the about box as the ring window opens them.
namespace options {

// The ring's message state as the message page shows it (OptnMsgSet).
MessageSettings MessageFromRing(const CaptionMessage& message);

// What OK of the dialog does: the settings variables take the new values, the message
// settings go to initMsg, and krl.ini is written with the centre of the boxes.
void CommitOptions(const FrmOptn& dialog,
                   const std::function<void(const MessageSettings&)>& initMsg);

// "オプション...": the dialog, modal, on the settings in use and the ring's message state and
// pictures. True after OK (everything stored, written and handed to the window).
bool OpenOptionsFromRing(FrmMain& window);

// "バージョン情報...": the about box, modal.
void OpenAboutFromRing(FrmMain& window);

} // namespace options
