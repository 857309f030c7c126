#pragma once

#include "language.h"

#include <QToolButton>

class QAction;

// The tool-bar button "语言 / Language" with its menu: 中文 and English, the current one checked.
// Choosing one puts every window in that language at once and remembers it for the next start.
// Its texts name each language in itself and are never translated.
class LanguageMenu : public QToolButton {
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget* parent);

    QAction* actionFor(Language language) const;

private:
    void choose(Language language);

    QAction* chinese;
    QAction* english;
};
