/*
 * Installs Qt's Japanese message catalogue on the running application, or logs a warning and goes
 * on without it.
 */
#include "app/QtTranslations.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadQtTranslations() {
    // The interface is Japanese whatever the user's locale.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        // The application keeps just a pointer, so the translator must outlive this function; its
        // parent deletes it at the end.
        QCoreApplication::installTranslator(translator);
    } else {
        qCWarning(lcApp) << "no Qt translation in" << folder;
        delete translator;
    }
}
