#pragma once

#include "language.h"

#include <QString>

class QCoreApplication;

// Replaces the application's translator for `role` (a name of the caller's choice) by one that
// loads `catalogue` from `directory`; an empty catalogue leaves the role without a translator.
// Returns false, with no translator for the role, when the catalogue cannot be loaded.
bool replaceTranslator(QCoreApplication& application, const QString& role, const QString& catalogue,
                       const QString& directory = QString());

// Qt's own texts (the standard buttons of every box, the file chooser's messages) in the language
// of the console's texts: for Chinese, Qt's Chinese catalogue from Qt's translations directory;
// for English, Qt's own texts as they are. Returns false, after a diagnostic line, when the
// Chinese catalogue is not installed (Debian: qttranslations5-l10n, or qt6-translations-l10n for
// Qt 6), and Qt's texts stay English.
bool useQtTranslations(QCoreApplication& application, Language language);
