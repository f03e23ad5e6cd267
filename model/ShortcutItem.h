#pragma once

#include <QString>
#include <memory>

// A launchable item as the editors and the launcher see it.
class ShortcutItem {
public:
    virtual ~ShortcutItem() = default;

    virtual QString Caption() const = 0;
    virtual QString Comment() const = 0;
    virtual QString Path() const = 0;
    virtual QString DirPath() const = 0;
    virtual QString Parameter() const = 0;

    virtual void SetCaption(const QString& value) = 0;
    virtual void SetComment(const QString& value) = 0;
    virtual void SetPath(const QString& value) = 0;
    virtual void SetDirPath(const QString& value) = 0;
    virtual void SetParameter(const QString& value) = 0;

    // True when the path names an existing file or folder.
    virtual bool FileExist() const = 0;
};

using ShortcutItemPtr = std::shared_ptr<ShortcutItem>;
