#pragma once

#include "model/ItemFile.h"

class QWidget;

// What the editors say before and after writing items.xml, so a file that would end the program
// at its next load is never written.

// A group without a name, or an item without a caption (the blank item of an empty group
// aside): says so and returns that group's index; -1 when every name is there.
int CheckEditorCaptions(const GroupList& groups, QWidget* parent);

// The message for a refused or failed SaveItems; "" for success.
QString SaveErrorText(const SaveResult& result, const GroupList& groups);
void ShowSaveError(const SaveResult& result, const GroupList& groups, QWidget* parent);
