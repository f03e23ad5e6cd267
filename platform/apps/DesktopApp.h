#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One application as the desktop's menus know it, read from its desktop entry through GIO. Texts
// are in the user's language where the entry has a translation.
struct DesktopApp {
    QString file; // the entry's full path
    QString id;   // its desktop id, e.g. "org.example.Editor.desktop"
    QString name;
    QString untranslatedName; // Name as written without a language, for searches in either
    QString genericName;
    QString comment;
    QStringList keywords;
    QStringList categories;
    QString icon;        // the Icon value: a theme icon name or an absolute file; "" for none
    QString commandLine; // Exec
    QString execName;    // the program Exec starts, as Exec names it ("gimp", "/opt/x/bin/x")
    QString program;     // that program as an absolute path; "" when it is not found
    QString tryExec;     // the absolute path of TryExec; "" when the entry has none
    // False for entries the menus leave out (NoDisplay, OnlyShowIn/NotShowIn for another
    // desktop); entries that are Hidden or whose TryExec is missing are not read at all.
    bool shown = true;
};

// Every application entry of the XDG data folders (XDG_DATA_HOME first, then XDG_DATA_DIRS), an
// id found twice taken from the folder that comes first, in no particular order.
QList<DesktopApp> ReadDesktopApps();

// The user's language as the entries' translations are chosen ("ja_JP", "de", "C").
QString UserLanguage();

} // namespace platform
