#pragma once

class QAbstractButton;
class QAction;
class QKeySequence;
class QString;

// Gives a button or action its shortcut and names the shortcut in its tool tip after its text, as
// "参数 (Ctrl+3)", so that the keyboard can be learnt from the mouse. Called again whenever the
// text changes (a new language): a button's new text takes its shortcut away, and the tool tip
// follows the text.
void setShortcutShown(QAbstractButton* button, const QKeySequence& shortcut);
void setShortcutShown(QAction* action, const QKeySequence& shortcut);
// Only the tool tip, for a key that a shortcut of the window handles in the button's stead.
void setShortcutHint(QAbstractButton* button, const QKeySequence& shortcut);

// The button that opens a link and closes it again: its text, and Ctrl+O while it opens, Ctrl+W
// while it closes, so that a key pressed twice never undoes itself.
void showLinkButton(QAbstractButton* button, bool linkOpen, const QString& text);
