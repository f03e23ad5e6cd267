// Kurolo installed for real and started by a user: the settings and items go to
// ~/.config/kurolo/ (also from an install the user owns, as scripts/run.sh makes), the first run
// reaches a working ring, installing again leaves the user's files alone, and a settings folder
// that cannot be written is reported. Installed with the build's install rule into a scratch
// prefix, and as the Debian package's tree: lintian-clean, with manual pages that render, and
// depending on what the running program loads. Run as root, the program runs under a user id of
// its own (root could write anything).
#include "ApplicationFixture.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "editors/GroupEditor.h"
#include "model/ItemFile.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <X11/keysym.h>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace {

// Runs a command to its end; its output when it succeeded, else a null text (and a warning).
QString Run(const QString& program, const QStringList& args, const QString& dir = QString()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(u' ') << "failed:" << p.readAll();
        return QString();
    }
    const QString out = QString::fromUtf8(p.readAll());
    return out.isNull() ? QStringLiteral("") : out;
}

// Another program the user drags a file from, as from a file manager.
class DragSource : public QWidget {
public:
    explicit DragSource(const QUrl& url) : m_url(url) {}
    bool done() const { return m_done; }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({m_url});
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        m_done = true;
    }

private:
    QUrl m_url;
    bool m_done = false;
};

QString Where(const QPoint& p) {
    return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

// Runs a command with the environment changed; its exit code and what it wrote, both channels.
struct Output {
    int code = -1;
    QString out;
    QString err;
};
Output RunWith(const QString& program, const QStringList& args,
               const QMap<QString, QString>& environment) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(program, args);
    Output o;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        o.code = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

// The package names a Depends field allows, alternatives included, versions left out.
QSet<QString> DependedOn(const QString& depends) {
    QSet<QString> names;
    for (const QString& group : depends.split(u','))
        for (QString alternative : group.split(u'|')) {
            alternative = alternative.trimmed();
            alternative = alternative.left(alternative.indexOf(u' ')).trimmed();
            if (!alternative.isEmpty())
                names.insert(alternative.section(u':', 0, 0));
        }
    return names;
}

// The files of the system that a process has mapped, outside the folder given.
QStringList MappedFiles(qint64 pid, const QString& except) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf(" /");
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash + 1).trimmed());
        if (!path.startsWith(except) && !path.endsWith(QLatin1String(" (deleted)")))
            files.insert(path);
    }
    return files.values();
}

// The package that owns each file (dpkg -S); files no package owns are left out.
QMap<QString, QString> Owners(const QStringList& files) {
    QMap<QString, QString> owners;
    if (files.isEmpty())
        return owners;
    const Output o =
        RunWith(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-S")} + files,
                {{QStringLiteral("LC_ALL"), QStringLiteral("C")}});
    for (const QString& line : o.out.split(u'\n', Qt::SkipEmptyParts)) {
        // "package[:arch][, package...]: /path"
        const int colon = line.indexOf(QLatin1String(": /"));
        if (colon > 0)
            owners.insert(line.mid(colon + 2),
                          line.left(colon).section(u',', 0, 0).section(u':', 0, 0).trimmed());
    }
    return owners;
}

// The options that `kurolo --help` lists ("-h", "--help", ...).
QStringList HelpOptions(const QString& help) {
    QStringList options;
    static const QRegularExpression option(QStringLiteral("^  (-[^ ].*?)  "),
                                           QRegularExpression::MultilineOption);
    for (auto it = option.globalMatch(help); it.hasNext();)
        for (const QString& name : it.next().captured(1).split(QLatin1String(", ")))
            options << name.trimmed();
    return options;
}

QPoint EditorPoint(const char* control) {
    GroupEditor form;
    const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(control));
    return w ? w->mapTo(&form, w->rect().center()) : QPoint(-1, -1);
}

// A user id without an account, for running the program as somebody other than root.
uid_t UnusedUserId() {
    for (uid_t id = 61000; id < 62000; ++id)
        if (!getpwuid(id))
            return id;
    return 0;
}

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void firstRunOfInstalledProgram_data();
    void firstRunOfInstalledProgram();

private:
    // Installs by the row's way into m_root; the prefix holding bin/kurolo.
    QString install(const QString& how);
    // A home folder that the program's user owns.
    QString makeHome(const QString& name);
    // Starts bin/kurolo with the arguments as the program's user, with home as its home.
    void startCommand(QProcess& process, const QString& home, const QStringList& args = {});
    void start(const QString& home);
    void stop();
    QList<quint32> windows(const QString& name);
    quint32 waitForWindow(const QString& name);
    bool trayIconShown();

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<QTemporaryDir> m_root;
    // A desktop without applications, so the first run opens the editor empty.
    ApplicationFixture m_desktop{ApplicationFixture::Entries::None};
    std::unique_ptr<QProcess> m_program;
    // Removes the package the test installed; true when it is gone.
    bool aptRemove();
    // The package's own checks: lintian, its manual pages, what the running program loads.
    void checkPackage();
    void checkManualPages(const QString& how);
    void checkLoadedFiles();
    bool userCanWrite(const QString& folder);

    uid_t m_uid = 0; // the program's user when the test runs as root
    bool m_aptInstalled = false;
    std::unique_ptr<QLockFile> m_aptLock;
    QString m_prefix;
    QString m_deb;     // the package made by the row, if any
    QString m_depends; // its Depends field
};

void TestInstalled::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QTRY_VERIFY(!XdotoolSearch(QStringLiteral("--class tint2")).isEmpty());
    if (geteuid() == 0) {
        m_uid = UnusedUserId();
        QVERIFY(m_uid != 0);
    }
}

void TestInstalled::cleanup() {
    stop();
    if (m_root) {
        // Folders made read-only for the user are opened again so they can be removed.
        QDirIterator it(m_root->path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    }
    m_root.reset();
    if (m_aptInstalled)
        QVERIFY(aptRemove());
    m_aptLock.reset();
}

bool TestInstalled::aptRemove() {
    m_aptInstalled = false;
    return !Run(QStringLiteral("apt-get"),
                {QStringLiteral("remove"), QStringLiteral("--purge"), QStringLiteral("-y"),
                 QStringLiteral("-q"), QStringLiteral("-o"),
                 QStringLiteral("DPkg::Lock::Timeout=120"), QStringLiteral("kurolo")})
                .isNull();
}

QString TestInstalled::install(const QString& how) {
    if (how == QLatin1String("prefix") || how == QLatin1String("user")) {
        const QString prefix = m_root->filePath(QStringLiteral("prefix"));
        if (Run(QStringLiteral(KUROLO_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(KUROLO_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix})
                .isNull())
            return QString();
        // scripts/run.sh's install: the user owns it and could write the program folder.
        if (how == QLatin1String("user") && m_uid != 0 &&
            Run(QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(m_uid), prefix})
                .isNull())
            return QString();
        return prefix;
    }
    // The Debian package, made by CPack and unpacked as dpkg would place it.
    const QString out = m_root->filePath(QStringLiteral("package"));
    if (Run(QStringLiteral(KUROLO_CPACK_COMMAND),
            {QStringLiteral("--config"), QStringLiteral(KUROLO_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out})
            .isNull())
        return QString();
    const QStringList debs = QDir(out).entryList({QStringLiteral("kurolo_*.deb")}, QDir::Files);
    if (debs.size() != 1)
        return QString();
    const QString deb = out + u'/' + debs.first();
    const QString depends =
        Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    m_deb = deb;
    m_depends = depends;
    // Computed from the binaries, plus what they load by name: the X11 platform plugin, Qt's
    // Japanese texts, a Japanese font.
    for (const char* needed : {"libqt6widgets6", "libxcb1", "qt6-qpa-plugins",
                               "qt6-translations-l10n", "fonts-ipafont-gothic"})
        if (!depends.contains(QLatin1String(needed))) {
            qWarning().noquote() << "the package does not depend on" << needed << ":" << depends;
            return QString();
        }
    if (how == QLatin1String("apt")) {
        // A reinstall is an upgrade to the same version.
        if (Run(QStringLiteral("apt-get"),
                {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-q"),
                 QStringLiteral("--reinstall"), QStringLiteral("--no-install-recommends"),
                 QStringLiteral("-o"), QStringLiteral("DPkg::Lock::Timeout=120"), deb})
                .isNull())
            return QString();
        m_aptInstalled = true;
        return QStringLiteral("/usr");
    }
    const QString tree = m_root->filePath(QStringLiteral("tree"));
    if (Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, tree}).isNull())
        return QString();
    return tree + QStringLiteral("/usr");
}

bool TestInstalled::userCanWrite(const QString& folder) {
    if (m_uid == 0)
        return QFileInfo(folder).isWritable();
    QProcess p;
    p.start(QStringLiteral("setpriv"),
            {QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_uid),
             QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("test"),
             QStringLiteral("-w"), folder});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestInstalled::checkPackage() {
    // No errors, and none of the warnings that lintian has for a package like this one.
    const Output lint = RunWith(QStringLiteral("lintian"),
                                {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                 QStringLiteral("--no-tag-display-limit"), m_deb},
                                {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}});
    QVERIFY2(lint.code == 0, qPrintable(lint.out + lint.err));
    // No made-up home page or maintainer address.
    for (const char* field : {"Homepage", "Maintainer"}) {
        const QString value =
            Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QLatin1String(field)});
        QVERIFY2(!value.contains(QLatin1String("example")), qPrintable(value));
    }
}

void TestInstalled::checkManualPages(const QString& how) {
    // The pages render without a warning from groff, in both languages, and name every option
    // that --help names. Installed in the system, man finds them by name.
    const QStringList options =
        HelpOptions(Run(m_prefix + QStringLiteral("/bin/kurolo"), {QStringLiteral("--help")}));
    QVERIFY2(options.contains(QLatin1String("--show")), qPrintable(options.join(u' ')));
    const QMap<QString, QString> env{{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")},
                                     {QStringLiteral("MANWIDTH"), QStringLiteral("80")},
                                     {QStringLiteral("MANPAGER"), QStringLiteral("cat")}};
    const QString man = m_prefix + QStringLiteral("/share/man");
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ja")}) {
        const bool ja = lang == QLatin1String("ja");
        const QString page =
            man + (ja ? QStringLiteral("/ja") : QString()) + QStringLiteral("/man1/kurolo.1.gz");
        QVERIFY2(QFile::exists(page), qPrintable(page));
        const Output warnings =
            RunWith(QStringLiteral("man"),
                    {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                     QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page},
                    env);
        QCOMPARE(warnings.code, 0);
        QVERIFY2(warnings.err.isEmpty(), qPrintable(lang + u' ' + warnings.err));
        QStringList args;
        if (how == QLatin1String("apt"))
            args << (ja ? QStringList{QStringLiteral("-L"), QStringLiteral("ja")} : QStringList())
                 << QStringLiteral("kurolo");
        else
            args << QStringLiteral("-l") << page;
        const Output shown = RunWith(QStringLiteral("man"), args, env);
        QVERIFY2(shown.code == 0, qPrintable(shown.err));
        QVERIFY2(shown.out.contains(ja ? QStringLiteral("設定フォルダ")
                                       : QStringLiteral("SETTINGS FOLDER")),
                 qPrintable(shown.out.left(400)));
        QVERIFY(shown.out.contains(QLatin1String("~/.config/kurolo")));
        for (const QString& option : options)
            QVERIFY2(shown.out.contains(option), qPrintable(lang + QStringLiteral(": ") + option));
    }
}

void TestInstalled::checkLoadedFiles() {
    // What the running program mapped from the system: Qt's platform plugin, Qt's Japanese
    // texts and the fonts it draws with. Installed from the package alone, each must come with
    // a package the package depends on.
    const QStringList mapped =
        MappedFiles(m_program->processId(), m_prefix + QStringLiteral("/lib/kurolo/"));
    QStringList plugins, translations, fonts;
    for (const QString& path : mapped) {
        if (path.contains(QLatin1String("/qt6/plugins/")))
            plugins << path;
        else if (path.endsWith(QLatin1String(".qm")))
            translations << path;
        else if (path.startsWith(QLatin1String("/usr/share/fonts/")))
            fonts << path;
    }
    QVERIFY2(std::any_of(plugins.begin(), plugins.end(),
                         [](const QString& p) { return p.endsWith(QLatin1String("/libqxcb.so")); }),
             qPrintable(plugins.join(u' ')));
    QVERIFY2(std::any_of(translations.begin(), translations.end(),
                         [](const QString& p) { return p.endsWith(QLatin1String("_ja.qm")); }),
             "the program did not load Qt's Japanese translation");
    QVERIFY(!m_program->readAllStandardError().contains("no Qt translation"));
    const QSet<QString> depended = DependedOn(m_depends);
    const QMap<QString, QString> owners = Owners(plugins + translations + fonts);
    for (const QString& path : plugins + translations) {
        QVERIFY2(owners.contains(path), qPrintable(path + QStringLiteral(": no package owns it")));
        QVERIFY2(depended.contains(owners.value(path)),
                 qPrintable(path + QStringLiteral(" comes with ") + owners.value(path) +
                            QStringLiteral(", which the package does not depend on")));
    }
    // Other fonts may come along with fontconfig; one the texts are drawn with is depended on.
    QVERIFY2(std::any_of(fonts.begin(), fonts.end(),
                         [&](const QString& f) { return depended.contains(owners.value(f)); }),
             qPrintable(fonts.join(u' ')));
}

QString TestInstalled::makeHome(const QString& name) {
    const QString home = m_root->filePath(name);
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (m_uid != 0)
        for (const QString& path : {home, home + QStringLiteral("/runtime")})
            if (::chown(QFile::encodeName(path).constData(), m_uid, m_uid) != 0)
                return QString();
    return home;
}

void TestInstalled::startCommand(QProcess& process, const QString& home, const QStringList& args) {
    QProcessEnvironment env = m_desktop.environment(QProcessEnvironment::systemEnvironment());
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME")); // the default, ~/.config
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("USER"), QStringLiteral("someone"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    const QString command = m_prefix + QStringLiteral("/bin/kurolo");
    if (m_uid != 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                                  QStringLiteral("--regid=%1").arg(m_uid),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), command} +
                          args);
    else
        process.start(command, args);
}

void TestInstalled::start(const QString& home) {
    m_program = std::make_unique<QProcess>();
    startCommand(*m_program, home);
    QVERIFY(m_program->waitForStarted());
}

void TestInstalled::stop() {
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->terminate();
        if (!m_program->waitForFinished(5000))
            m_program->kill();
        m_program->waitForFinished();
    }
}

QList<quint32> TestInstalled::windows(const QString& name) {
    return ProgramWindows(m_program->processId(), name);
}

quint32 TestInstalled::waitForWindow(const QString& name) {
    return WaitForProgramWindow(m_program->processId(), name);
}

bool TestInstalled::trayIconShown() {
    return InTint2Tray(*m_x, m_program->processId());
}

void TestInstalled::firstRunOfInstalledProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cmake --install") << "prefix";
    QTest::newRow("cmake --install, owned by the user") << "user";
    QTest::newRow("Debian package") << "package";
    // Installed in the system for real: only as root, and only where no kurolo package is
    // installed already. Removed at the end.
    QTest::newRow("apt-get install") << "apt";
}

void TestInstalled::firstRunOfInstalledProgram() {
    QFETCH(QString, how);
    if (how == QLatin1String("apt")) {
        if (geteuid() != 0)
            QSKIP("installing a package needs root");
        // Two test runs on one machine take turns with the system's package.
        m_aptLock = std::make_unique<QLockFile>(QDir::tempPath() +
                                                QStringLiteral("/kurolo-package-test.lock"));
        m_aptLock->setStaleLockTime(0);
        QVERIFY(m_aptLock->tryLock(240000));
        if (Run(QStringLiteral("dpkg-query"),
                {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("kurolo")})
                .contains(QLatin1String("installed")))
            QSKIP("a kurolo package is installed on this machine; it is left alone");
    }
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The program's user must reach what lies inside.
    QVERIFY(QFile::setPermissions(m_root->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    m_prefix = install(how);
    QVERIFY(!m_prefix.isEmpty());
    const QString program = m_prefix + QStringLiteral("/lib/kurolo");
    QVERIFY(QFileInfo(program + QStringLiteral("/Kurolo")).isExecutable());
    // The command is the client beside the program.
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/kurolo")).isSymLink());
    QCOMPARE(QFileInfo(m_prefix + QStringLiteral("/bin/kurolo")).canonicalFilePath(),
             QFileInfo(program + QStringLiteral("/kurolo")).canonicalFilePath());
    const QString entry = m_prefix + QStringLiteral("/share/applications/kurolo.desktop");
    QVERIFY(!Run(QStringLiteral("desktop-file-validate"), {entry}).isNull());
    QVERIFY(
        QFile::exists(m_prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/kurolo.svg")));
    for (int size : {16, 22, 24, 32, 48, 256}) {
        const QImage png(m_prefix +
                         QStringLiteral("/share/icons/hicolor/%1x%1/apps/kurolo.png").arg(size));
        QCOMPARE(png.size(), QSize(size, size));
    }
    // the user is not root: a read-only folder is enough; the user's own install stays writable
    if (m_uid == 0 && how != QLatin1String("user"))
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
    if (how == QLatin1String("user"))
        QVERIFY(userCanWrite(program));
    if (!m_deb.isEmpty())
        checkPackage();
    checkManualPages(how);
    if (QTest::currentTestFailed())
        return;

    // First start: the settings folder is made and holds the 54 defaults.
    const QString home = makeHome(QStringLiteral("home"));
    QVERIFY(!home.isEmpty());
    const QString settings = home + QStringLiteral("/.config/kurolo");
    start(home);
    const quint32 firstRun = waitForWindow(QStringLiteral("^Kurolo$"));
    QVERIFY(firstRun);
    if (!m_deb.isEmpty())
        checkLoadedFiles();
    if (QTest::currentTestFailed())
        return;
    // It names the manual where the installed user finds it.
    QGuiApplication::clipboard()->clear();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key ctrl+c").arg(firstRun)));
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 10000);
    const QString firstRunText = QGuiApplication::clipboard()->text();
    QVERIFY2(firstRunText.contains(QStringLiteral("初期設定")), qPrintable(firstRunText));
    QVERIFY2(firstRunText.contains(QFileInfo(program).canonicalFilePath() +
                                   QStringLiteral("/doc/index.html")),
             qPrintable(firstRunText));
    QCOMPARE(ReadAll(settings + QStringLiteral("/krl.ini")),
             ReadAll(FixturesFolder() + QStringLiteral("/settings/krl-defaults.ini")));
    QVERIFY(!QFile::exists(program + QStringLiteral("/krl.ini")));

    // The group editor's OK writes the item file there.
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Return").arg(firstRun)));
    const quint32 editor = waitForWindow(QStringLiteral("^グループの設定$"));
    QVERIFY(editor);
    // Every window carries the application icon, with the small sizes a tray slot needs.
    const QString icon =
        Run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(editor), QStringLiteral("_NET_WM_ICON")});
    for (const char* size : {"16 x 16", "24 x 24", "48 x 48"})
        QVERIFY2(icon.contains(QLatin1String(size)), qPrintable(icon.left(200)));
    // A group needs an item: one file dropped from another program.
    const QPoint origin = m_x->rootPosition(editor);
    DragSource source(QUrl::fromLocalFile(program + QStringLiteral("/doc/index.html")));
    source.setGeometry(20, 60, 160, 80);
    source.show();
    QVERIFY(QTest::qWaitForWindowExposed(&source));
    const QPoint from = m_x->rootPosition(xcb_window_t(source.winId())) + QPoint(80, 40);
    const QPoint to = origin + EditorPoint("LstItem");
    QProcess hand;
    hand.start(
        QStringLiteral("xdotool"),
        QProcess::splitCommand(
            QStringLiteral("mousemove %1 sleep 0.3 mousedown 1 sleep 0.5 mousemove %2 "
                           "sleep 0.3 mousemove %3 sleep 0.3 mousemove %4 sleep 0.5 "
                           "mouseup 1")
                .arg(Where(from), Where((from + to) / 2), Where(to), Where(to + QPoint(4, 4)))));
    QTRY_VERIFY_WITH_TIMEOUT(source.done(), 20000);
    if (hand.state() != QProcess::NotRunning)
        QVERIFY(hand.waitForFinished());
    source.hide();
    const QPoint ok = origin + EditorPoint("CmdOK");
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 click 1").arg(Where(ok))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings + QStringLiteral("/items.xml")), 20000);
    GroupList written;
    QVERIFY(LoadItems(settings + QStringLiteral("/items.xml"), written, RingSettings()));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0]->ItemNum(), 1);
    QVERIFY(!QFile::exists(program + QStringLiteral("/items.xml")));

    // Alt+Space shows the ring.
    QTRY_VERIFY_WITH_TIMEOUT(trayIconShown(), 20000);
    quint32 ring = 0;
    for (int tries = 0; tries < 20 && !ring; ++tries) {
        QVERIFY(Xdotool(QStringLiteral("key alt+space")));
        QTest::qWait(300);
        for (quint32 w : windows(QStringLiteral("^Kurolo$")))
            if (m_x->size(w).width() > 400)
                ring = w;
    }
    QVERIFY2(ring, "the hot key did not show the ring");
    // "kurolo --show" reaches the running copy through the installed link.
    QVERIFY(WaitRingAtRest(*m_x, ring));
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitRingHidden(*m_x, ring));
    QProcess show;
    startCommand(show, home, {QStringLiteral("--show")});
    QVERIFY(show.waitForFinished(10000));
    QCOMPARE(show.exitCode(), 0);
    QVERIFY(WaitRingAtRest(*m_x, ring));
    stop();

    // Installing again leaves what the user saved exactly as it was.
    const QByteArray savedIni = ReadAll(settings + QStringLiteral("/krl.ini"));
    const QByteArray savedItems = ReadAll(settings + QStringLiteral("/items.xml"));
    if (m_uid == 0)
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    if (how != QLatin1String("prefix"))
        QVERIFY(QDir(m_root->filePath(QStringLiteral("package"))).removeRecursively());
    QCOMPARE(install(how), m_prefix);
    QCOMPARE(ReadAll(settings + QStringLiteral("/krl.ini")), savedIni);
    QCOMPARE(ReadAll(settings + QStringLiteral("/items.xml")), savedItems);
    QVERIFY(!QFile::exists(program + QStringLiteral("/krl.ini")));
    QVERIFY(!QFile::exists(program + QStringLiteral("/items.xml")));

    // A settings folder the user cannot write: the user is told which folder and why.
    const QString locked = makeHome(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked + QStringLiteral("/.config/kurolo")));
    for (const QString& dir :
         {locked + QStringLiteral("/.config"), locked + QStringLiteral("/.config/kurolo")}) {
        if (m_uid != 0)
            QCOMPARE(::chown(QFile::encodeName(dir).constData(), m_uid, m_uid), 0);
    }
    QVERIFY(QFile::setPermissions(locked + QStringLiteral("/.config/kurolo"),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther));
    start(locked);
    const quint32 box = waitForWindow(QStringLiteral("^Kurolo$"));
    QVERIFY2(box, "no message about the settings folder");
    QVERIFY(m_x->size(box).width() < 1000);                  // a message box, not the ring
    QCOMPARE(windows(QStringLiteral("^Kurolo$")).size(), 1); // told before anything else
    // The box's text, as the user can copy it: the file and the system's reason.
    QGuiApplication::clipboard()->clear();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key ctrl+c").arg(box)));
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 10000);
    const QString told = QGuiApplication::clipboard()->text();
    QVERIFY2(told.contains(locked + QStringLiteral("/.config/kurolo/krl.ini")), qPrintable(told));
    QVERIFY2(told.contains(QString::fromLocal8Bit(strerror(EACCES))), qPrintable(told));
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Return").arg(box)));
    // Told once; then the first run goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!windows(QStringLiteral("^Kurolo$")).isEmpty() &&
                                 !windows(QStringLiteral("^Kurolo$")).contains(box),
                             20000);
    QCOMPARE(windows(QStringLiteral("^Kurolo$")).size(), 1);
    const quint32 next = windows(QStringLiteral("^Kurolo$")).first();
    QGuiApplication::clipboard()->clear();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key ctrl+c").arg(next)));
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 10000);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("初期設定")));
    QVERIFY(QDir(locked + QStringLiteral("/.config/kurolo")).isEmpty());

    if (how == QLatin1String("apt")) {
        // Removing the package takes everything it brought and nothing the user saved.
        stop();
        QVERIFY(aptRemove());
        QVERIFY(!QFileInfo::exists(program));
        QVERIFY(!QFileInfo(m_prefix + QStringLiteral("/bin/kurolo")).isSymLink());
        QVERIFY(!QFileInfo::exists(entry));
        QCOMPARE(ReadAll(settings + QStringLiteral("/krl.ini")), savedIni);
        QCOMPARE(ReadAll(settings + QStringLiteral("/items.xml")), savedItems);
    }
}

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
