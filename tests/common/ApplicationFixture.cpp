/*
 * Builds temporary system and home data folders with desktop entries, so tests see a known set of
 * applications. The constructor fills them and records in m_ok whether each step worked; apply
 * then points this process at them, while environment prepares the same variables for a child
 * process.
 */
#include "ApplicationFixture.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ApplicationFixture::ApplicationFixture(Entries entries) {
    if (!m_system.isValid() || !m_home.isValid() ||
        !QDir().mkpath(m_home.filePath(QStringLiteral("applications"))))
        return;
    m_ok = true;
    const QString fixture = FixturesFolder() + QStringLiteral("/apps");
    QStringList links{QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/share/mime")};
    if (entries == Entries::Fixture) {
        links << fixture + QStringLiteral("/system/applications")
              << fixture + QStringLiteral("/system/pixmaps");
        const QDir from(fixture + QStringLiteral("/home/applications"));
        // Home entries are copied, so a test can change them without touching the fixture tree;
        // the system ones are links into it.
        for (const QString& name : from.entryList(QDir::Files))
            m_ok = m_ok && QFile::copy(from.filePath(name), homeEntry(name));
    }
    // Each link takes the last part of its target's path: /usr/share/icons becomes icons. After a
    // first failure m_ok short-circuits the remaining steps.
    for (const QString& target : links)
        m_ok = m_ok && QFile::link(target, m_system.filePath(QFileInfo(target).fileName()));
    // Readable by a test's other user too.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // An empty name makes homeEntry return the applications folder itself.
    for (const QString& folder : {systemFolder(), homeFolder(), homeEntry(QString())})
        m_ok = m_ok && QFile::setPermissions(folder, open);
}

QString ApplicationFixture::systemEntry(const QString& name) const {
    return m_system.filePath(QStringLiteral("applications/") + name);
}

QString ApplicationFixture::homeEntry(const QString& name) const {
    return m_home.filePath(QStringLiteral("applications/") + name);
}

QString ApplicationFixture::addHomeEntry(const QString& name, const QStringList& lines) const {
    QByteArray text = "[Desktop Entry]\nType=Application\n";
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    // Written aside and moved in, so the folder's monitor never sees half an entry.
    const QString path = homeEntry(name);
    // The part file lies beside the applications folder, not in it. QFile::rename does not
    // overwrite, so adding an existing name returns an empty path.
    const QString part = m_home.filePath(name + QStringLiteral(".part"));
    if (!WriteAll(part, text) || !QFile::rename(part, path))
        return {};
    return path;
}

void ApplicationFixture::apply() const {
    // Replaces the whole search list, so entries installed on the machine stay out of view; it
    // lasts until the variables are set again.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemFolder()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(homeFolder()));
    qputenv("XDG_CURRENT_DESKTOP", "Kurolo");
}

// base is taken by value, so the caller's own environment stays as it was.
QProcessEnvironment ApplicationFixture::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("XDG_DATA_DIRS"), systemFolder());
    base.insert(QStringLiteral("XDG_DATA_HOME"), homeFolder());
    base.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("Kurolo"));
    return base;
}
