#pragma once

#include <QString>

#include <optional>

// The two languages of the console and its documents. The texts are written in Chinese; English
// is their translation.
enum class Language { Chinese, English };

// "zh" or "en", as --language takes it; nothing for any other name.
std::optional<Language> languageNamed(const QString& name);
QString nameOf(Language language);

// The system's language: English for an English locale, Chinese for any other.
Language systemLanguage();
