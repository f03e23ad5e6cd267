#pragma once

#include <QString>
#include <functional>

class QWidget;

// The standard choosers, each one modal call that returns its answer in a plain form.
namespace editors {

// The folder chooser: the prompt is its title ("フォルダを選択してください" when empty); returns
// the chosen file-system folder, or "" when cancelled.
QString BrowseForFolder(const QString& prompt, QWidget* owner = nullptr);

// Tests answer the folder chooser instead of a person: the handler gets the title shown.
using FolderChooserHandler = std::function<QString(const QString& title)>;
void SetFolderChooserHandler(FolderChooserHandler handler);

} // namespace editors
