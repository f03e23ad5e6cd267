#pragma once

#include <QDateTime>
#include <QString>

// An item file that exists but does not load is never replaced or deleted: before anything
// writes a new one, the old file is moved aside, beside it, as
// "items.xml.broken-YYYYMMDD-HHMMSS" ("-2", "-3" … when that name is taken).
class BrokenItemFile {
public:
    // Picks the name the file would be kept under; nothing is moved yet.
    explicit BrokenItemFile(const QString& path,
                            const QDateTime& when = QDateTime::currentDateTime());

    const QString& Path() const { return m_path; }
    const QString& KeptPath() const { return m_kept; }

    // Moves the file to KeptPath(), never over an existing file. True when it is kept there,
    // or when the file has gone meanwhile (nothing to keep).
    bool Keep();
    // Puts the kept file back when nothing has taken its place (the new file was never
    // written): so a later start finds it again and says why it does not load.
    void PutBackUnlessReplaced();

    // The first free name for path at when.
    static QString KeptName(const QString& path, const QDateTime& when);

private:
    QString m_path;
    QString m_kept;
    bool m_moved = false;
};
