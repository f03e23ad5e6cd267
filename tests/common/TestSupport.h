#pragma once

#include "platform/ui/MessageBox.h"

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private program folder for one test: the program looks up krl.ini, items.xml and its
// files there. With copyProgramFiles the shipped files (notfound.ico, sounds, manual) are copied
// in.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(bool copyProgramFiles = true);
    ~ScopedProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Answers every message box in place of a person and records what was shown.
class MessageBoxRecorder {
public:
    using Box = platform::MessageBoxRequest;
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    // Answers are used in order; when they run out, each box gets the fallback.
    void queueAnswers(const QList<platform::MessageAnswer>& answers) { m_answers += answers; }
    void setFallback(platform::MessageAnswer answer) { m_fallback = answer; }
    const QList<Box>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

private:
    QList<Box> m_boxes;
    QList<platform::MessageAnswer> m_answers;
    platform::MessageAnswer m_fallback = platform::MessageAnswer::Ok;
};

// Reads a whole file as bytes ("" when missing).
QByteArray ReadAll(const QString& path);
// Writes bytes to a file, creating folders on the way; false on failure.
bool WriteAll(const QString& path, const QByteArray& bytes);
// The folder of the project's shipped program files in the build tree.
QString BuiltProgramFolder();
// The test fixtures folder of the source tree.
QString FixturesFolder();
// What fixtures/launch/record.sh wrote: its lines by key ("cwd", "arg", ...), in order.
QMap<QString, QStringList> ReadRecord(const QString& path);
// Ends a program a test started: asked to end, killed after 3 s.
void EndProcess(QProcess& process);
// The settings under which a started program's ring settles quickly and plays no sound.
QMap<QString, QString> QuickRingSettings();
