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

bool installQtChineseTranslations(QCoreApplication& application) {
    const QString directory = qtTranslationsDirectory();
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory)) {
        delete translator;
        morvik::printDiagnostic("Qt's Chinese texts",
                                qPrintable(QStringLiteral("no qtbase_zh_CN.qm in ") + directory));
        return false;
    }
    application.installTranslator(translator);
    return true;
}
