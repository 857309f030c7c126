/*
 * Builds the tool button whose two checkable menu entries switch the application's language: the
 * constructor checks the entry of the language in force, and a click on either entry leads to
 * choose, which applies that language and stores it.
 */
#include "languageMenu.h"

#include <QActionGroup>
#include <QMenu>

LanguageMenu::LanguageMenu(QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("languageButton"));
    setText(QStringLiteral("语言 / Language"));
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(this);
    chinese = menu->addAction(QStringLiteral("中文"));
    english = menu->addAction(QStringLiteral("English"));
    for (QAction* action : {chinese, english}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    actionFor(currentLanguage())->setChecked(true);
    connect(chinese, &QAction::triggered, this, [this] { choose(Language::Chinese); });
    connect(english, &QAction::triggered, this, [this] { choose(Language::English); });
    setMenu(menu);
}

QAction* LanguageMenu::actionFor(Language language) const {
    return language == Language::English ? english : chinese;
}

void LanguageMenu::choose(Language language) {
    if (language != currentLanguage())
        applyLanguage(language);
    // Stored even when nothing changes: after a start with --language en, picking English keeps it
    // for later starts.
    rememberLanguage(language);
}
