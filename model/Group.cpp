/*
 * Keeps a ring's items in order and converts a group to and from its block of the item file. The
 * list is never empty: the constructor, Clear and Remove put a blank item where none would be
 * left, and R relies on that. Add and SetItem refuse null, so the loops over m_items use the
 * pointers without a test. ReadXml takes in the block that ToXml writes, so a change to one needs
 * the other.
 */
#include "model/Group.h"

#include "model/ItemFileFormat.h"
#include "model/RingGeometry.h"

using namespace itemfile;

Group::Group() {
    m_items.append(std::make_shared<ShortcutItem>());
}

Group::~Group() = default;

ShortcutItemPtr Group::Item(int index) const {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.at(index);
}

QRegion Group::Region() const {
    QRegion all;
    for (const ShortcutItemPtr& item : m_items)
        if (item->Region())
            all += *item->Region();
    return all;
}

float Group::R() const {
    return m_items.first()->R();
}

bool Group::SetItem(int index, const ShortcutItemPtr& item) {
    if (!item || index < 0 || index >= m_items.size())
        return false;
    m_items[index] = item;
    return true;
}

void Group::SetR(float r) {
    for (const ShortcutItemPtr& item : m_items)
        item->SetLocation(r, Unchanged);
}

ShortcutItemPtr Group::Add(const ShortcutItemPtr& item, int index) {
    // The limit is the one ReadXml passes to ForEachBlock, so a group cannot grow past what can be
    // loaded again.
    if (!item || m_items.size() >= kMaxItemsPerGroup)
        return nullptr;
    // Appending is inserting at the end: with 3 items, -1 becomes 3, which is also valid when
    // given directly.
    if (index == -1)
        index = int(m_items.size());
    if (index < 0 || index > m_items.size())
        return nullptr;
    m_items.insert(index, item);
    return item;
}

bool Group::Remove(int index) {
    if (index != -1 && (index < 0 || index >= m_items.size()))
        return false;
    // The only item is replaced rather than removed, which keeps the list from becoming empty. One
    // with neither caption nor path counts as blank already and stays.
    if (m_items.size() == 1) {
        const ShortcutItemPtr& only = m_items.first();
        if (!only->Caption().isEmpty() || !only->Path().isEmpty())
            m_items[0] = std::make_shared<ShortcutItem>();
        return true;
    }
    if (index == -1)
        m_items.removeLast();
    else
        m_items.removeAt(index);
    return true;
}

void Group::Clear() {
    m_items.clear();
    m_items.append(std::make_shared<ShortcutItem>());
}

bool Group::ReadXml(QStringView text, const RingSettings& ring) {
    GroupFields f;
    qsizetype gs = 0;
    if (!ParseGroupFields(text, f, gs))
        return false;
    m_caption = f.caption;
    m_comment = f.comment;
    m_keyChar = f.keyChar;
    m_keyShift = f.keyShift;
    int n = 0;
    const qsizetype count =
        ForEachBlock(text, gs, kItemStart, kItemEnd, kMaxItemsPerGroup, [&](QStringView block) {
            auto item = std::make_shared<ShortcutItem>();
            if (!item->ReadXml(block))
                return false;
            if (n == 0)
                m_items[0] = item; // in place of the blank item of a new group
            else
                m_items.append(item);
            ++n;
            return true;
        });
    // A count of 0 is no failure: a group without item blocks keeps its blank item.
    if (count < 0)
        return false;
    // Laid out once, when the last item is in place.
    LayOutGroup(*this, ring);
    return true;
}

// The selected index is not written, so a group read back starts with item 0 selected.
QString Group::ToXml() const {
    QString out;
    AppendLine(out, 2, kGroupStart);
    AppendField(out, 4, QLatin1String("Caption"), m_caption);
    AppendField(out, 4, QLatin1String("Comment"), m_comment);
    AppendNumberField(out, 4, QLatin1String("KeyChar"), m_keyChar);
    AppendNumberField(out, 4, QLatin1String("KeyShift"), m_keyShift);
    for (const ShortcutItemPtr& item : m_items) {
        AppendLine(out, 4, kItemStart);
        AppendField(out, 6, QLatin1String("Caption"), item->Caption());
        AppendField(out, 6, QLatin1String("Comment"), item->Comment());
        AppendField(out, 6, QLatin1String("Path"), item->Path());
        AppendField(out, 6, QLatin1String("DirPath"), item->DirPath());
        AppendField(out, 6, QLatin1String("Param"), item->Parameter());
        AppendNumberField(out, 6, QLatin1String("ShowCmd"), qint32(item->ShowCmd()));
        AppendField(out, 6, QLatin1String("IconPath"), item->IconPath());
        AppendNumberField(out, 6, QLatin1String("IconIndex"), item->IconIndex());
        AppendNumberField(out, 6, QLatin1String("KeyChar"), item->KeyChar());
        AppendNumberField(out, 6, QLatin1String("KeyShift"), item->KeyShift());
        AppendLine(out, 4, kItemEnd);
    }
    AppendLine(out, 2, kGroupEnd);
    return out;
}

void Group::MoveIcon(LocationArg r, LocationArg angle) {
    for (const ShortcutItemPtr& item : m_items)
        item->AddLocation(r, angle);
}
