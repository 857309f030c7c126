/*
 * Swaps translators by role: the old one is found by object name among the application's children
 * and removed before the new catalogue loads, so a failed load leaves none rather than the
 * previous language. useQtTranslations builds on this for Qt's own texts.
 */
#include "qtTranslations.h"

#include "diagnostic.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString qtTranslationsDirectory() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

bool replaceTranslator(QCoreApplication& application, const QString& role, const QString& catalogue,
                       const QString& directory) {
    // The translator is the application's child of that name, so that it goes with the
    // application and a later choice finds it.
    if (auto* previous = application.findChild<QTranslator*>(role, Qt::FindDirectChildrenOnly)) {
        application.removeTranslator(previous);
        delete previous;
    }
    if (catalogue.isEmpty())
        return true;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(role);
    // Installed only after a successful load, because installing makes Qt send the application a
    // LanguageChange event.
    if (!translator->load(catalogue, directory)) {
        delete translator;
        return false;
    }
    application.installTranslator(translator);
    return true;
}

bool useQtTranslations(QCoreApplication& application, Language language) {
    // English gives an empty catalogue, for which replaceTranslator returns true before it uses
    // the directory; the diagnostic below is therefore reached only for Chinese.
    const QString catalogue =
        language == Language::Chinese ? QStringLiteral("qtbase_zh_CN") : QString();
    const QString directory = qtTranslationsDirectory();
    if (replaceTranslator(application, QStringLiteral("qtTranslations"), catalogue, directory))
        return true;
    morvik::printDiagnostic("Qt's Chinese texts",
                            qPrintable(QStringLiteral("no qtbase_zh_CN.qm in ") + directory));
    return false;
}
