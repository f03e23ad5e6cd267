#pragma once

#include <QString>

#include <functional>

// Where krl.ini and items.xml live. A program folder the user can write (a copied folder, the
// build tree) keeps them beside the program, as the portable original did; an installed or
// read-only program folder sends them to $XDG_CONFIG_HOME/kurolo/ (~/.config/kurolo/).

struct SettingsFolderChoice {
    QString folder;        // "" when no per-user folder is known either
    bool portable = false; // the program folder itself
};

// Tells whether files can be created in a folder.
using FolderWritableTest = std::function<bool(const QString& folder)>;

// The rule: an installed program folder never holds settings (not even for root, who could write
// it); otherwise the program folder when it can be written, else configHome + "/kurolo".
SettingsFolderChoice ChooseSettingsFolder(const QString& programFolder, const QString& configHome,
                                          const FolderWritableTest& writable);

// The choice for this process, made once (again only when tests move the program folder).
SettingsFolderChoice CurrentSettingsFolder();
QString SettingsFolder();
// Settings folder joined with a file name ("krl.ini", "items.xml").
QString SettingsFolderFile(const QString& name);

// Creates a per-user settings folder, and on its first use there brings along the krl.ini and
// items.xml that a read-only portable folder holds, so they are not lost. Returns "" when the
// folder is ready, else why not (for the user).
QString PrepareSettingsFolder(const SettingsFolderChoice& choice, const QString& programFolder);

// "" when a file can be created in folder, else the system's reason.
QString FolderWriteProblem(const QString& folder);

// $XDG_CONFIG_HOME when absolute, else $HOME/.config; "" when neither is known.
QString ConfigHome();

// The command an install put beside the program folder (<prefix>/bin/kurolo, a link to the
// client, or to the program itself, in <prefix>/lib/kurolo); "" for a portable program folder.
QString InstalledCommand(const QString& programFolder);

// A relative sound-file name as krl.ini holds it: the program folder first (the default sounds),
// then the settings folder (sounds the user copied there). "" when neither has the file.
QString FindSoundFile(const QString& name);
