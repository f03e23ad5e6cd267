/*
 * Sets up what a test needs around the program and puts it back afterwards. ScopedProgramFolder
 * and MessageBoxRecorder each set a hook in platform when constructed and clear it when destroyed.
 * They do not restore an earlier value, so two objects of one kind must not overlap. The file
 * helpers report failure through their result, and ReadRecord builds on ReadAll.
 */
#include "TestSupport.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

ScopedProgramFolder::ScopedProgramFolder(bool copyProgramFiles) {
    if (copyProgramFiles) {
        const QString src = BuiltProgramFolder();
        QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString rel = QDir(src).relativeFilePath(from);
            const QFileInfo fi(from);
            // Only the shipped data files; not the test and program binaries.
            if (fi.isExecutable() && !fi.fileName().endsWith(QLatin1String(".so")))
                continue;
            // QFile::copy creates no folders, so the file's subfolder has to exist first.
            QDir().mkpath(QFileInfo(m_dir.filePath(rel)).path());
            QFile::copy(from, m_dir.filePath(rel));
        }
    }
    platform::SetProgramFolderForTesting(m_dir.path());
}

ScopedProgramFolder::~ScopedProgramFolder() {
    platform::SetProgramFolderForTesting(QString());
}

MessageBoxRecorder::MessageBoxRecorder() {
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
        m_boxes.append(box);
        return m_answers.isEmpty() ? m_fallback : m_answers.takeFirst();
    });
}

// The handler holds this, so it must be gone before the members are.
MessageBoxRecorder::~MessageBoxRecorder() {
    platform::setMessageBoxHandler({});
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QString BuiltProgramFolder() {
    return QStringLiteral(KUROLO_PROGRAM_DIR);
}
QString FixturesFolder() {
    return QStringLiteral(KUROLO_FIXTURES_DIR);
}

QMap<QString, QStringList> ReadRecord(const QString& path) {
    QMap<QString, QStringList> r;
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split('\n', Qt::SkipEmptyParts)) {
        // Only the first '=' separates: "arg=a=b" gives key "arg" and value "a=b". A repeated key
        // appends to its list.
        const int eq = int(line.indexOf('='));
        r[line.left(eq)] << line.mid(eq + 1);
    }
    return r;
}

void EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    // Also waits after a kill, so that the process has ended before its QProcess is destroyed.
    process.waitForFinished();
}

QMap<QString, QString> QuickRingSettings() {
    return {{"Smooth", "10"},    {"RoteTime", "100"}, {"boolSEHor", "0"}, {"boolSEUp", "0"},
            {"boolSEDown", "0"}, {"boolSEExe", "0"},  {"boolMsg", "0"}};
}
