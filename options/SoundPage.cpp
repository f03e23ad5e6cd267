/*
 * Runs four sound rows, each with a check box, a path box and browse and play buttons, and turns
 * them back into settings. The arrays share one order: slide, roll up, roll down, launch. The
 * constructor remembers the text it put in each box, and Result compares against it to tell an
 * untouched name from an edited one.
 */
#include "options/SoundPage.h"

#include "editors/CommonDialogs.h"
#include "platform/sound/Sound.h"
#include "settings/SettingsFolder.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool FileExists(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0)) && QFileInfo(path).isFile();
}

// A relative name as start-up resolves it: the program folder, then the settings folder.
QString InProgramOrSettingsFolder(const QString& text) {
    return FindSoundFile(text);
}

} // namespace

SoundPage::SoundPage(const Row (&rows)[4], const SoundSettings& s, QWidget* owner)
    : QObject(owner), m_owner(owner) {
    const std::pair<bool, QString> saved[4] = {{s.playSlideSound, s.SEHor},
                                               {s.playRollUpSound, s.SEUp},
                                               {s.playRollDownSound, s.SEDown},
                                               {s.playLaunchSound, s.SEExe}};
    const QString given[4] = {s.givenSEHor, s.givenSEUp, s.givenSEDown, s.givenSEExe};
    for (int i = 0; i < 4; ++i) {
        const Row r = m_rows[i] = rows[i];
        r.check->setChecked(saved[i].first);
        // A switched-off effect shows an empty box; its given name stays in m_given, which Result
        // hands back while the box is untouched.
        m_shown[i] = saved[i].first ? saved[i].second : QString();
        m_given[i] = given[i];
        r.path->setText(m_shown[i]);
        connect(r.browse, &QPushButton::clicked, this, [this, r] {
            const QString chosen = editors::OpenDlg(
                m_owner, {{QStringLiteral("Waveファイル"), {QStringLiteral("*.wav")}}});
            if (!chosen.isEmpty())
                r.path->setText(chosen);
        });
        connect(r.play, &QPushButton::clicked, this, [r] {
            const QString path = PlayablePath(r.path->text());
            if (!path.isEmpty())
                platform::PlaySound(path);
        });
    }
}

// The text as it stands is tried first, then the two folders; an empty result means there is
// nothing to play.
QString SoundPage::PlayablePath(const QString& text) {
    if (FileExists(text))
        return text;
    if (FileExists(InProgramOrSettingsFolder(text)))
        return InProgramOrSettingsFolder(text);
    return QString();
}

SoundSettings SoundPage::Result() const {
    std::pair<bool, QString> out[4];
    QString given[4];
    for (int i = 0; i < 4; ++i) {
        bool flag = m_rows[i].check->isChecked();
        QString path = m_rows[i].path->text();
        const QString typed = path == m_shown[i] ? m_given[i] : path;
        // An effect switched on without a file stays on and plays nothing; start-up switches it
        // off.
        if (!path.isEmpty() && !FileExists(path)) {
            if (FileExists(InProgramOrSettingsFolder(path)))
                path = InProgramOrSettingsFolder(path);
            else
                flag = false;
        }
        out[i] = {flag, path};
        // Typing ding.wav that is found in one of the folders stores the resolved path and keeps
        // ding.wav as the given name; a path that exists as typed needs none.
        given[i] = typed == path ? QString() : typed;
    }
    // Filled by position: the order must match the members of SoundSettings, and the compiler
    // would not notice two swapped strings.
    return {out[0].first, out[0].second, out[1].first, out[1].second, out[2].first, out[2].second,
            out[3].first, out[3].second, given[0],     given[1],      given[2],     given[3]};
}
