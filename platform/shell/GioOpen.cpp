/*
 * Opens files, URIs and desktop entries through GIO and reports the outcome as a shell code. Each
 * public function finds an application, builds a list of URIs and hands both to launch, which
 * starts the program and passes any GError to codeFromError. The working folder is applied in the
 * child process, and the caller's callback receives the process id. GObject references are held by
 * GRef, while strings and lists are freed by hand.
 */
#include "platform/shell/GioOpen.h"

#include "platform/core/Log.h"
#include "platform/shell/ShellOpen.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace platform {
namespace {

// Owns one GObject reference.
template <typename T> struct GRef {
    T* p = nullptr;
    GRef() = default;
    // Takes over a reference the caller already owns and adds none; null is allowed. Copying is
    // deleted because two holders would release the same reference twice.
    explicit GRef(T* ptr) : p(ptr) {}
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    ~GRef() {
        if (p)
            g_object_unref(p);
    }
    explicit operator bool() const { return p != nullptr; }
};

// Lives on the stack of launch and borrows the callback, which is enough because GIO uses it only
// during the launch call.
struct LaunchState {
    const LaunchedPid* launched;
    QByteArray folder; // chdir target for the child, "" for none
};

void childSetup(gpointer data) {
    // Runs in the forked child before exec: only async-signal-safe calls here.
    const auto* state = static_cast<const LaunchState*>(data);
    // The folder was encoded before the fork, so nothing is allocated here. If it cannot be
    // entered, the child ends with 127 instead of running the program in another folder.
    if (::chdir(state->folder.constData()) != 0)
        _exit(127);
}

void pidCallback(GDesktopAppInfo*, GPid pid, gpointer data) {
    const auto* state = static_cast<const LaunchState*>(data);
    if (*state->launched)
        (*state->launched)(qint64(pid));
}

// Also stores GIO's message as the failure text, except when there is no error object. The domain
// is tested first because code numbers have a meaning only within their domain.
int codeFromError(const GError* error) {
    if (!error)
        return kShellOtherFailure;
    qCDebug(lcPlatform) << "launch failed:" << error->message;
    SetShellFailureText(QString::fromUtf8(error->message));
    if (error->domain == G_SPAWN_ERROR) {
        switch (error->code) {
        case G_SPAWN_ERROR_NOENT:
            return kShellFileNotFound;
        case G_SPAWN_ERROR_ACCES:
        case G_SPAWN_ERROR_PERM:
            return kShellAccessDenied;
        // Running out of memory, processes or file handles is all reported as one code.
        case G_SPAWN_ERROR_NOMEM:
        case G_SPAWN_ERROR_FORK:
        case G_SPAWN_ERROR_MFILE:
        case G_SPAWN_ERROR_NFILE:
            return kShellOutOfMemory;
        case G_SPAWN_ERROR_NOEXEC:
        case G_SPAWN_ERROR_LIBBAD:
        case G_SPAWN_ERROR_ISDIR:
            return kShellBadFormat;
        case G_SPAWN_ERROR_TXTBUSY:
            return kShellSharingViolation;
        case G_SPAWN_ERROR_CHDIR:
        case G_SPAWN_ERROR_NOTDIR:
        case G_SPAWN_ERROR_NAMETOOLONG:
        case G_SPAWN_ERROR_LOOP:
            return kShellPathNotFound;
        default:
            return kShellOtherFailure;
        }
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NOT_SUPPORTED:
            return kShellNoAssociation;
        case G_IO_ERROR_NOT_FOUND:
            return kShellFileNotFound;
        case G_IO_ERROR_PERMISSION_DENIED:
            return kShellAccessDenied;
        case G_IO_ERROR_NOT_DIRECTORY:
        case G_IO_ERROR_FILENAME_TOO_LONG:
        case G_IO_ERROR_TOO_MANY_LINKS:
            return kShellPathNotFound;
        case G_IO_ERROR_TOO_MANY_OPEN_FILES:
            return kShellOutOfMemory;
        default:
            return kShellOtherFailure;
        }
    }
    return kShellOtherFailure;
}

// Borrows app and uris; the caller frees both afterwards.
int launch(GAppInfo* app, GList* uris, const QString& workingFolder, bool chdirToFolder,
           const LaunchedPid& launched) {
    GRef<GAppLaunchContext> context(g_app_launch_context_new());
    GError* error = nullptr;
    gboolean ok = FALSE;
    // Only desktop entries have a launch call that takes a child setup and a pid callback. Any
    // other GAppInfo starts without the working folder and without reporting a process id.
    if (G_IS_DESKTOP_APP_INFO(app)) {
        LaunchState state{&launched, QFile::encodeName(workingFolder)};
        // An empty folder must not reach childSetup: chdir("") fails, and the child would exit
        // with 127 before running the program.
        const bool withFolder = chdirToFolder && !state.folder.isEmpty();
        ok = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(app), uris, context.p, G_SPAWN_SEARCH_PATH,
            withFolder ? childSetup : nullptr, &state, pidCallback, &state, &error);
    } else {
        ok = g_app_info_launch_uris(app, uris, context.p, &error);
    }
    const int code = ok ? kShellOk : codeFromError(error);
    if (error)
        g_error_free(error);
    return code;
}

} // namespace

// The file's content type picks the application. When the file cannot be queried the type is
// guessed from its name, so a missing "a.txt" can still reach the launch step.
int OpenWithDefaultApplication(const QString& localPath, const QString& workingFolder,
                               const LaunchedPid& launched) {
    const QByteArray path = QFile::encodeName(localPath);
    GRef<GFile> file(g_file_new_for_path(path.constData()));
    GRef<GFileInfo> info(g_file_query_info(file.p, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                           G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* type = info ? g_file_info_get_content_type(info.p) : nullptr;
    gchar* guessed = nullptr;
    if (!type) // unreadable: the name alone decides
        type = guessed = g_content_type_guess(path.constData(), nullptr, 0, nullptr);
    qCDebug(lcPlatform) << "content type" << localPath << type;
    // type may point into guessed, so the string is freed only after this lookup.
    GRef<GAppInfo> app(g_app_info_get_default_for_type(type, FALSE));
    g_free(guessed);
    if (!app)
        return kShellNoAssociation;

    gchar* uri = g_file_get_uri(file.p);
    // The list takes over the uri string, and g_list_free_full below releases both.
    GList* uris = g_list_append(nullptr, uri);
    const int code = launch(app.p, uris, workingFolder, true, launched);
    g_list_free_full(uris, g_free);
    return code;
}

// The scheme alone picks the application: "mailto:someone" looks up the handler for "mailto". Text
// without a scheme returns kShellFileNotFound before any lookup.
int OpenUri(const QString& uri, const QString& workingFolder, const LaunchedPid& launched) {
    const QByteArray bytes = uri.toUtf8();
    gchar* scheme = g_uri_parse_scheme(bytes.constData());
    if (!scheme)
        return kShellFileNotFound;
    GRef<GAppInfo> app(g_app_info_get_default_for_uri_scheme(scheme));
    g_free(scheme);
    if (!app)
        return kShellNoAssociation;
    GList* uris = g_list_append(nullptr, g_strdup(bytes.constData()));
    const int code = launch(app.p, uris, workingFolder, true, launched);
    g_list_free_full(uris, g_free);
    return code;
}

int LaunchDesktopFile(const QString& desktopFile, const QStringList& arguments,
                      const QString& workingFolder, const LaunchedPid& launched) {
    const QByteArray path = QFile::encodeName(desktopFile);
    GRef<GDesktopAppInfo> app(g_desktop_app_info_new_from_filename(path.constData()));
    if (!app)
        return kShellBadFormat; // not a launchable entry
    const QByteArray cwd = QFile::encodeName(workingFolder);
    GList* uris = nullptr;
    for (const QString& a : arguments) {
        const QByteArray arg = QFile::encodeName(a);
        GRef<GFile> f(cwd.isEmpty() ? g_file_new_for_commandline_arg(arg.constData())
                                    : g_file_new_for_commandline_arg_and_cwd(arg.constData(),
                                                                             cwd.constData()));
        uris = g_list_append(uris, g_file_get_uri(f.p));
    }
    // An entry's own Path wins over workingFolder. GIO applies Path itself, and childSetup runs
    // after that in the child, so it is left out here or it would override Path. A missing or
    // empty Path leaves workingFolder in force.
    gchar* ownPath = g_desktop_app_info_get_string(app.p, "Path");
    const bool hasOwnPath = ownPath && *ownPath;
    g_free(ownPath);
    const int code = launch(G_APP_INFO(app.p), uris, workingFolder, !hasOwnPath, launched);
    g_list_free_full(uris, g_free);
    return code;
}

} // namespace platform
