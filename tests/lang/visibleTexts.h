#pragma once

#include <QMap>
#include <QString>

class QWidget;
class myMainWindow;

// Every text the user can read on a window and on every widget, action and menu in it, shown or
// not: titles, texts, tool tips, combo box items, tab titles, table headers, progress texts.
// Keyed by where the text is, as "Dialog/groupBox/label_5 text": the object names from the
// window down (a class name where there is none) and the property.
// Data are left out: the serial ports the system has, the cells of the tables and the logs.
using VisibleTexts = QMap<QString, QString>;
VisibleTexts visibleTexts(const QWidget& window);

// The texts of the main window and of every dialog it has made, each under its window's name.
VisibleTexts consoleTexts(const myMainWindow& window);

// Whether the text holds a Chinese character or Chinese punctuation.
bool holdsChinese(const QString& text);

// Whether the key names a text of the language menu, whose texts name each language in itself
// in both languages.
bool inLanguageMenu(const QString& key);

// "key: text" of every text that holds Chinese, but the language menu's.
QStringList chineseTexts(const VisibleTexts& texts);
