#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// items.xml texts for the tests, in the form the program writes: every field, indented, each
// line ending with CR LF, empty values in the empty-element form.

struct ItemText {
    QString caption{}, path{}, dirPath{}, param{};
    int showCmd = 1;
    int keyChar = 0, keyShift = 0;
};

// A group element holding the items in that order.
QString GroupText(const QString& caption, int keyChar, int keyShift, const QList<ItemText>& items);
inline QString GroupText(const QString& caption, const QList<ItemText>& items) {
    return GroupText(caption, 0, 0, items);
}

// The whole file around the group elements.
QByteArray ItemFileText(const QStringList& groups);
