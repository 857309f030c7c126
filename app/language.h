#pragma once

#include "languageNames.h"

// The language of the console's texts: English comes from the embedded translation, and Qt's own
// texts (standard buttons, the file chooser) follow the same choice.

// The language chosen last time (remembered with QSettings), or else the system's: English for an
// English locale, Chinese for any other.
Language defaultLanguage();
void rememberLanguage(Language language);

// Puts every text of the application in `language`: every widget is sent a LanguageChange event.
void applyLanguage(Language language);
// The language applied last; Chinese until one is applied.
Language currentLanguage();
