#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desktop with known applications: the fixture entries (tests/fixtures/apps) as the system's
// under XDG_DATA_DIRS and a user's own under XDG_DATA_HOME, which the test may add to, with
// "Kurolo" as the current desktop; or, with Entries::None, a desktop without any. Both keep the
// machine's icon themes and MIME types (the system folder links them in) and nothing of its
// applications. GLib reads the data folders once per process, so a test sets its own environment
// with apply() before anything asks GIO, or hands environment() to a child.
class ApplicationFixture {
public:
    enum class Entries { Fixture, None };
    explicit ApplicationFixture(Entries entries = Entries::Fixture);
    bool ok() const { return m_ok; }
    QString systemFolder() const { return m_system.path(); }
    QString homeFolder() const { return m_home.path(); }
    // The full paths of applications/<name> in either folder.
    QString systemEntry(const QString& name) const;
    QString homeEntry(const QString& name) const;
    // Writes applications/<name> under the home folder: [Desktop Entry], Type=Application and
    // lines; its full path, "" on failure.
    QString addHomeEntry(const QString& name, const QStringList& lines) const;

    void apply() const;
    QProcessEnvironment environment(QProcessEnvironment base) const;

private:
    QTemporaryDir m_system;
    QTemporaryDir m_home;
    bool m_ok = false;
};
