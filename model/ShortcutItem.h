#pragma once

#include "platform/shell/ShowCommand.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <memory>
#include <optional>

// An argument of SetLocation / AddLocation: a value, or Unchanged to keep the current one.
// Unchanged is no number at all, so no computed step (-10.0 included) can be mistaken for it.
using LocationArg = std::optional<float>;
inline constexpr std::nullopt_t Unchanged = std::nullopt;

// One launchable item: what to start, its caption and comment, its icon and the icon's region
// in ring-window coordinates, its place on the ring and its jump key.
class ShortcutItem {
public:
    ShortcutItem();
    ~ShortcutItem();
    ShortcutItem(const ShortcutItem&) = delete;
    ShortcutItem& operator=(const ShortcutItem&) = delete;

    QString Caption() const { return m_caption; }
    QString Comment() const { return m_comment; }
    QString Path() const { return m_path; }
    QString DirPath() const { return m_dirPath; }
    QString Parameter() const { return m_parameter; }
    platform::ShowCommand ShowCmd() const { return m_showCmd; }
    QString IconPath() const { return m_iconPath; }
    qint16 IconIndex() const { return m_iconIndex; }
    // The icon the ring draws (32 x 32, alpha is the mask); null when there is none.
    const QImage& Icon() const { return m_icon; }
    // The icon's opaque pixels where the icon is drawn in the ring window; none without an icon.
    const std::optional<QRegion>& Region() const { return m_region; }
    float R() const { return m_r; }
    float Angle() const { return m_angle; }
    // R cos(Angle) and R sin(Angle), rounded half to even.
    qint32 X() const;
    qint32 Y() const;
    qint16 KeyChar() const { return m_keyChar; }
    qint16 KeyShift() const { return m_keyShift; }

    void SetCaption(const QString& value) { m_caption = value; }
    void SetComment(const QString& value) { m_comment = value; }
    // Derives the caption (when empty) and the working folder from the path and loads the
    // path's own icon. Setting the current value again does nothing.
    void SetPath(const QString& value);
    void SetDirPath(const QString& value) { m_dirPath = value; }
    void SetParameter(const QString& value) { m_parameter = value; }
    void SetShowCmd(platform::ShowCommand value) { m_showCmd = value; }
    // Both reload the icon from IconPath at IconIndex.
    void SetIconPath(const QString& value);
    void SetIconIndex(qint16 value);
    void SetKeyChar(qint16 value) { m_keyChar = value; }
    void SetKeyShift(qint16 value) { m_keyShift = value; }

    // True when the path names an existing file or folder, or is a program's name on PATH.
    bool FileExist() const;
    // FileExist() when IconPath is empty; for a theme icon name whether the theme has it; else
    // whether a file IconPath exists.
    bool IconExist() const;

    // Polar position around the ring centre. A negative radius is stored as 0; the angle is
    // brought into 0 ... 6.283184. Non-finite values count as Unchanged. The region moves along.
    void SetLocation(LocationArg r, LocationArg angle);
    // The ring centre in window coordinates, which the icon region is placed around (0, 0 for a
    // new item). The region moves along.
    QPoint Centre() const { return m_centre; }
    void SetCentre(QPoint centre);
    // Adds the steps that are given, then SetLocation.
    void AddLocation(LocationArg dR, LocationArg dAngle);

    // Fills a fresh item from the text of one <ShortcutItem> block and loads its icon.
    // False when the block is missing, its caption or path is empty, a field is unterminated
    // or a number does not fit.
    [[nodiscard]] bool ReadXml(QStringView text);

private:
    enum class IconSource { Path, IconFile };
    // LoadItemIcon: the path's own icon (IconSource::Path, source becomes Path) or the icon
    // at index inside an icon file (source and index become IconPath and IconIndex).
    void LoadItemIcon(IconSource kind, const QString& source, qint16 index);
    void MoveRegionBy(int dx, int dy);

    QString m_caption;
    QString m_comment;
    QString m_path;
    QString m_dirPath;
    QString m_parameter;
    platform::ShowCommand m_showCmd = platform::ShowCommand::Normal;
    QString m_iconPath;
    qint16 m_iconIndex = 0;
    QImage m_icon;
    std::optional<QRegion> m_region;
    QPoint m_centre; // the ring centre the region is placed around
    float m_r = 0.0f;
    float m_angle = 0.0f;
    qint16 m_keyChar = 0;
    qint16 m_keyShift = 0;
};

using ShortcutItemPtr = std::shared_ptr<ShortcutItem>;
