/*
 * Converts between the languages and their short names, and picks one from the system's locale.
 * Names match exactly, in lower case: "EN" gives nothing.
 */
#include "languageNames.h"

#include <QLocale>

std::optional<Language> languageNamed(const QString& name) {
    if (name == QLatin1String("zh"))
        return Language::Chinese;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

QString nameOf(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

Language systemLanguage() {
    return QLocale::system().language() == QLocale::English ? Language::English : Language::Chinese;
}
