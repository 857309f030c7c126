/*
 * Builds tool tips from the current text and a key, so the text must be set before the hint is
 * made.
 */
#include "shortcutHints.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

QString hint(QString text, const QKeySequence& shortcut) {
    // "&Open" with Ctrl+O becomes "Open (Ctrl+O)".
    text.remove(QLatin1Char('&')); // a mnemonic's mark is no part of what is read
    return QStringLiteral("%1 (%2)").arg(text, shortcut.toString(QKeySequence::NativeText));
}

} // namespace

void setShortcutShown(QAbstractButton* button, const QKeySequence& shortcut) {
    button->setShortcut(shortcut);
    setShortcutHint(button, shortcut);
}

void setShortcutHint(QAbstractButton* button, const QKeySequence& shortcut) {
    button->setToolTip(hint(button->text(), shortcut));
}

void setShortcutShown(QAction* action, const QKeySequence& shortcut) {
    action->setShortcut(shortcut);
    action->setToolTip(hint(action->text(), shortcut));
}

void showLinkButton(QAbstractButton* button, bool linkOpen, const QString& text) {
    // The text goes first: setText() resets the button's shortcut, which would drop a key set
    // earlier.
    button->setText(text);
    setShortcutShown(button, QKeySequence(Qt::CTRL | (linkOpen ? Qt::Key_W : Qt::Key_O)));
}
