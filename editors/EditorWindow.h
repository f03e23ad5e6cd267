#pragma once

class QDialog;

// Shared set-up of the editor dialogs: a fixed dialog border without minimise and maximise
// buttons, centred on the screen.
void SetUpEditorWindow(QDialog* dialog);

// Shows the dialog modal and returns its result when it is done. Unlike QDialog::exec, hiding
// the dialog meanwhile (to open another editor in its place) does not end the modal show; it
// ends only with done(), accept() or reject() (the close box included).
int RunModal(QDialog* dialog);
