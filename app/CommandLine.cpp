#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const char* const kDescription =
    "Kurolo: a ring launcher.\n"
    "Without options it starts the launcher (a second start ends at once). With --show it\n"
    "shows the ring, or runs the hot-key action while the ring is shown, as the hot key does;\n"
    "bind \"kurolo --show\" to any key, mouse button or gesture in the desktop's settings.";

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    const QCommandLineOption show(
        QStringLiteral("show"),
        QStringLiteral("Show the ring in the running launcher (start it when none runs)."));
    parser.addOptions({help, version, show});

    CommandLine result;
    const QString name =
        arguments.isEmpty() ? QStringLiteral("kurolo") : QFileInfo(arguments.first()).fileName();
    if (!parser.parse(arguments)) {
        result.request = CommandLine::Request::Error;
        result.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                          .arg(name, parser.errorText());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.request = CommandLine::Request::Error;
        result.text = QStringLiteral("%1: unexpected argument '%2'\nTry '%1 --help' for more "
                                     "information.\n")
                          .arg(name, parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(help)) {
        result.request = CommandLine::Request::Help;
        result.text = QStringLiteral("Usage: %1 [options]\n%2\n\nOptions:\n"
                                     "  -h, --help     Displays help on commandline options.\n"
                                     "  -v, --version  Displays version information.\n"
                                     "  --show         Shows the ring in the running launcher "
                                     "(starts it when none runs).\n")
                          .arg(name, QString::fromLatin1(kDescription));
    } else if (parser.isSet(version)) {
        result.request = CommandLine::Request::Version;
        result.text = QStringLiteral("Kurolo %1\n").arg(QStringLiteral(KUROLO_VERSION));
    } else if (parser.isSet(show)) {
        result.request = CommandLine::Request::Show;
    }
    return result;
}
