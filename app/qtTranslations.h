#pragma once

class QCoreApplication;

// Qt's own texts (the standard buttons of every box, the file chooser's messages) in Chinese, as
// every other text of the console is. Loads Qt's Chinese catalogue from Qt's translations
// directory into the application; returns false, after a diagnostic line, when the catalogue is
// not installed (Debian: qttranslations5-l10n, or qt6-translations-l10n for Qt 6), and Qt's texts
// stay English.
bool installQtChineseTranslations(QCoreApplication& application);
