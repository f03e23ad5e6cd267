/*
 * Copies the desktop entries GIO lists into plain DesktopApp values that do not depend on GIO's
 * objects afterwards. ReadDesktopApps walks the list and FromAppInfo fills one value per entry,
 * with ExecProgram cutting the program out of the Exec line and Absolute finding it. Strings that
 * GLib hands over go through TakeString, which frees them; strings it only lends are copied and
 * left alone.
 */
#include "platform/apps/DesktopApp.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace platform {

namespace {

// Null is fine here, as for an entry without an Icon: the result is an empty string and g_free
// ignores it.
QString TakeString(gchar* text) {
    const QString s = QString::fromUtf8(text);
    g_free(text);
    return s;
}

// An absolute path is returned without a check that it exists, a relative one such as bin/x gives
// "", and only a bare name is searched for on PATH.
QString Absolute(const QString& program) {
    if (program.isEmpty())
        return {};
    if (program.contains(u'/'))
        return program.startsWith(u'/') ? program : QString();
    gchar* found = g_find_program_in_path(QFile::encodeName(program).constData());
    return found ? TakeString(found) : QString();
}

// The program an Exec line starts: its first word, past an "env" and its assignments.
QString ExecProgram(const char* exec) {
    if (!exec || !*exec)
        return {};
    gint argc = 0;
    gchar** argv = nullptr;
    // An unclosed quote makes the parse fail; argv is then not set and there is nothing to free.
    if (!g_shell_parse_argv(exec, &argc, &argv, nullptr))
        return {};
    QString program;
    bool afterEnv = false;
    for (gint i = 0; i < argc; ++i) {
        const QString word = QString::fromUtf8(argv[i]);
        // Exec=env LANG=C gimp %U gives gimp: env is passed over as the first word only, then the
        // options and assignments behind it.
        if (i == 0 && (word == u"env" || word == u"/usr/bin/env")) {
            afterEnv = true;
            continue;
        }
        if (afterEnv && (word.startsWith(u'-') || word.contains(u'=')))
            continue;
        program = word;
        break;
    }
    g_strfreev(argv);
    return program;
}

DesktopApp FromAppInfo(GDesktopAppInfo* info) {
    DesktopApp app;
    GAppInfo* appInfo = G_APP_INFO(info);
    app.file = QFile::decodeName(g_desktop_app_info_get_filename(info));
    app.id = QString::fromUtf8(g_app_info_get_id(appInfo));
    app.name = QString::fromUtf8(g_app_info_get_name(appInfo));
    app.untranslatedName =
        TakeString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_NAME));
    app.genericName = QString::fromUtf8(g_desktop_app_info_get_generic_name(info));
    app.comment = QString::fromUtf8(g_app_info_get_description(appInfo));
    // The list is null for an entry without keywords, hence the test of k before *k.
    for (const char* const* k = g_desktop_app_info_get_keywords(info); k && *k; ++k)
        app.keywords << QString::fromUtf8(*k);
    // The value usually ends with a semicolon, which would otherwise add an empty category.
    app.categories =
        QString::fromUtf8(g_desktop_app_info_get_categories(info)).split(u';', Qt::SkipEmptyParts);
    app.icon = TakeString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_ICON));
    const char* exec = g_app_info_get_commandline(appInfo);
    app.commandLine = QString::fromUtf8(exec);
    app.execName = ExecProgram(exec);
    app.program = Absolute(app.execName);
    app.tryExec =
        Absolute(TakeString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC)));
    // NoDisplay, and OnlyShowIn/NotShowIn against XDG_CURRENT_DESKTOP.
    app.shown = g_app_info_should_show(appInfo) && !g_desktop_app_info_get_is_hidden(info);
    return app;
}

} // namespace

QList<DesktopApp> ReadDesktopApps() {
    QList<DesktopApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* l = all; l; l = l->next) {
        if (G_IS_DESKTOP_APP_INFO(l->data) &&
            g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(l->data)))
            apps << FromAppInfo(G_DESKTOP_APP_INFO(l->data));
    }
    // Frees the list and drops the reference it holds on each entry.
    g_list_free_full(all, g_object_unref);
    return apps;
}

QString UserLanguage() {
    // The names come in order of preference and belong to GLib, so they are not freed.
    const gchar* const* names = g_get_language_names();
    return names && names[0] ? QString::fromUtf8(names[0]) : QStringLiteral("C");
}

} // namespace platform
