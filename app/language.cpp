#include "language.h"

#include "diagnostic.h"
#include "qtTranslations.h"

#include <QCoreApplication>
#include <QSettings>

// Q_INIT_RESOURCE names a function in the global namespace; it may not be used inside one.
static void registerTranslationResources() {
    Q_INIT_RESOURCE(translations);
}

namespace {

const QString kSettingKey = QStringLiteral("language");
// Holds Chinese until applyLanguage is first called, in step with the untranslated source texts.
Language applied = Language::Chinese;

// The console's own texts: none for Chinese, the language they are written in.
void useConsoleTranslation(QCoreApplication& application, Language language) {
    // A static initialiser runs once, so switching languages repeatedly registers the resources a
    // single time.
    static const bool registered = (registerTranslationResources(), true);
    Q_UNUSED(registered);
    const QString catalogue =
        language == Language::English ? QStringLiteral(":/translations/morvik_en.qm") : QString();
    if (!replaceTranslator(application, QStringLiteral("consoleTranslations"), catalogue))
        morvik::printDiagnostic("language", "the English translation is missing");
}

} // namespace

Language defaultLanguage() {
    const QSettings settings;
    if (const auto remembered = languageNamed(settings.value(kSettingKey).toString()))
        return *remembered;
    return systemLanguage();
}

void rememberLanguage(Language language) {
    QSettings settings;
    settings.setValue(kSettingKey, nameOf(language));
}

void applyLanguage(Language language) {
    // The application object must already exist, since it is dereferenced below.
    QCoreApplication* application = QCoreApplication::instance();
    useConsoleTranslation(*application, language);
    useQtTranslations(*application, language);
    applied = language;
}

Language currentLanguage() {
    return applied;
}
