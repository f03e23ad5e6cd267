/*
 * Puts items.xml text together from the inside out: Field makes one line, GroupText wraps the
 * field lines of a group and its items, and ItemFileText sets the root element around finished
 * groups.
 */
#include "ItemFileText.h"

namespace {

// One line by the file's rules: the value between the tags, or the empty form.
QString Field(int indent, const QString& name, const QString& value) {
    // The value goes in as given, so a caller has to escape markup characters itself. Numbers
    // arrive as text, so a 0 is written out and does not take the empty form.
    const QString pad(indent, u' ');
    return value.isEmpty() ? pad + "<" + name + " />\r\n"
                           : pad + "<" + name + ">" + value + "</" + name + ">\r\n";
}

} // namespace

QString GroupText(const QString& caption, int keyChar, int keyShift, const QList<ItemText>& items) {
    QString t = "  <GroupItem>\r\n" + Field(4, "Caption", caption) + Field(4, "Comment", "") +
                Field(4, "KeyChar", QString::number(keyChar)) +
                Field(4, "KeyShift", QString::number(keyShift));
    // Comment, IconPath and IconIndex are the same for every item, as ItemText has no fields for
    // them.
    for (const ItemText& i : items) {
        t += "    <ShortcutItem>\r\n" + Field(6, "Caption", i.caption) + Field(6, "Comment", "") +
             Field(6, "Path", i.path) + Field(6, "DirPath", i.dirPath) +
             Field(6, "Param", i.param) + Field(6, "ShowCmd", QString::number(i.showCmd)) +
             Field(6, "IconPath", "") + Field(6, "IconIndex", "0") +
             Field(6, "KeyChar", QString::number(i.keyChar)) +
             Field(6, "KeyShift", QString::number(i.keyShift)) + "    </ShortcutItem>\r\n";
    }
    return t + "  </GroupItem>\r\n";
}

QByteArray ItemFileText(const QStringList& groups) {
    // Each group text already ends with CR LF, so the groups are joined with nothing between.
    return ("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<Kurolo>\r\n" + groups.join("") +
            "</Kurolo>\r\n")
        .toUtf8();
}
