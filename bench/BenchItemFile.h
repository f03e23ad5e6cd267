/*
 * Builds in memory the XML of an item file with a single group. The program paths repeat after
 * five items, so item 5 has the path of item 0.
 */
#pragma once

#include <QByteArray>
#include <QString>

// An item file of one group with n items over a few programs every system has.
inline QByteArray OneGroupItemFile(int n) {
    QString items;
    const char* paths[] = {"/bin/ls", "/bin/cat", "/bin/sh", "/usr/bin/touch", "/bin/echo"};
    for (int i = 0; i < n; ++i)
        items += QStringLiteral("<ShortcutItem><Caption>item %1</Caption><Comment /><Path>%2</Path>"
                                "<DirPath /><Param /><ShowCmd>1</ShowCmd><IconPath /><IconIndex>0"
                                "</IconIndex><KeyChar>0</KeyChar><KeyShift>0</KeyShift>"
                                "</ShortcutItem>")
                     .arg(i)
                     .arg(QLatin1String(paths[i % 5]));
    // The bytes are UTF-8 under a Shift_JIS declaration, so the text has to stay plain ASCII,
    // where the two agree.
    return ("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n<GroupItem><Caption>G"
            "</Caption><Comment /><KeyChar>0</KeyChar><KeyShift>0</KeyShift>" +
            items + "</GroupItem>\r\n</Kurolo>\r\n")
        .toUtf8();
}
