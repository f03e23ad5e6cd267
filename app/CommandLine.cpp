/*
 * Turns the program's argument list into a request and, where something is to be printed, its
 * finished text. It prints nothing and does not exit; the caller acts on the result. Errors are
 * settled first, then help, version and show in that order, and with none of these the request
 * stays Run.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// This text and the three below pass through QString::fromLatin1, so a character outside Latin-1
// would come out garbled.
const char* const kDescription =
    "Kurolo: a ring launcher.\n"
    "Without options it starts the launcher (a second start ends at once). With --show it\n"
    "shows the ring, or runs the hot-key action while the ring is shown, as the hot key does;\n"
    "bind \"kurolo --show\" to any key, mouse button or gesture in the desktop's settings.";
const char* const kHelp = "Displays help on commandline options.";
const char* const kVersion = "Displays version information.";
const char* const kShow = "Shows the ring in the running launcher (starts it when none runs).";

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QString::fromLatin1(kHelp));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QString::fromLatin1(kVersion));
    const QCommandLineOption show(QStringLiteral("show"), QString::fromLatin1(kShow));
    parser.addOptions({help, version, show});

    CommandLine result;
    const QString name =
        arguments.isEmpty() ? QStringLiteral("kurolo") : QFileInfo(arguments.first()).fileName();
    // parse() only reports a bad option through its result, where process() would end the program
    // itself.
    if (!parser.parse(arguments)) {
        result.request = CommandLine::Request::Error;
        // Both values go into one arg() call, so a sequence such as %1 in what the user typed is
        // not taken for a placeholder.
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
    // The first match wins: --version --help asks for Help, while --help beside an unknown option
    // has already returned Error.
    if (parser.isSet(help)) {
        result.request = CommandLine::Request::Help;
        // Written here: the parser's own help needs an application object.
        result.text =
            QStringLiteral("Usage: %1 [options]\n%2\n\nOptions:\n"
                           "  -h, --help     %3\n  -v, --version  %4\n  --show         %5\n")
                .arg(name, QString::fromLatin1(kDescription), QString::fromLatin1(kHelp),
                     QString::fromLatin1(kVersion), QString::fromLatin1(kShow));
    } else if (parser.isSet(version)) {
        result.request = CommandLine::Request::Version;
        result.text = QStringLiteral("Kurolo %1\n").arg(QStringLiteral(KUROLO_VERSION));
    } else if (parser.isSet(show)) {
        result.request = CommandLine::Request::Show;
    }
    return result;
}
