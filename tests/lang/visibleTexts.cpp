/*
 * Gathers the texts of a live widget tree into one sorted map and picks out those that hold
 * Chinese. A walk over the QObject children builds a path of names and hands each widget or action
 * it meets to a collector, which writes through a single insertion point that drops empty texts
 * and keeps keys apart. The walk of one window stops at other windows, so the console-wide
 * collection walks those separately and merges the results.
 */
#include "visibleTexts.h"

#include "myMainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class TextCollector {
public:
    explicit TextCollector(VisibleTexts& texts)
        : texts(texts) {}

    void collectWidget(const QWidget& widget, const QString& path) {
        if (widget.isWindow())
            add(path, "windowTitle", widget.windowTitle());
        add(path, "toolTip", widget.toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            add(path, "text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            add(path, "text", button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
            add(path, "title", group->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
            add(path, "placeholder", edit->placeholderText());
        // The special value text is what a spin box shows in place of its minimum, so it is
        // readable text although the value is a number.
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
            add(path, "specialValue", spin->specialValueText());
        if (const auto* bar = qobject_cast<const QProgressBar*>(&widget))
            add(path, "text", bar->text());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(path, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            collectItems(*combo, path);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget))
            collectHeaders(*view, path);
        if (const auto* menu = qobject_cast<const QMenu*>(&widget))
            add(path, "title", menu->title());
    }

    // An action without a tool tip of its own reports one that Qt derives from its text, so a
    // single untranslated text can show up under both keys.
    void collectAction(const QAction& action, const QString& path) {
        add(path, "text", action.text());
        add(path, "toolTip", action.toolTip());
    }

private:
    // The first text under a key keeps the plain form, and later ones get a number before the
    // property: "Dialog/label text", then "Dialog/label#2 text", then "Dialog/label#3 text". Empty
    // texts return before the numbering, so they use up no number.
    void add(const QString& path, const QString& property, const QString& text) {
        if (text.isEmpty())
            return;
        QString key = path + QLatin1Char(' ') + property;
        // Siblings may share a name; they are told apart by their order.
        for (int twin = 2; texts.contains(key); ++twin)
            key = path + QStringLiteral("#%1 ").arg(twin) + property;
        texts.insert(key, text);
    }

    void collectItems(const QComboBox& combo, const QString& path) {
        // The ports the system happens to have are data.
        if (combo.objectName() == QLatin1String("comb_SerialPort"))
            return;
        for (int i = 0; i < combo.count(); ++i)
            add(path, QStringLiteral("item %1").arg(i), combo.itemText(i));
    }

    // Only the horizontal header is read; cells are data. A view without a model has no columns to
    // ask for.
    void collectHeaders(const QAbstractItemView& view, const QString& path) {
        const QAbstractItemModel* model = view.model();
        if (!model)
            return;
        for (int column = 0; column < model->columnCount(); ++column)
            add(path, QStringLiteral("header %1").arg(column),
                model->headerData(column, Qt::Horizontal).toString());
    }

    // Refers to the caller's map, which must outlive the collector.
    VisibleTexts& texts;
};

QString nameOf(const QObject& object) {
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className())
                                         : object.objectName();
}

// Depth first. A child that is neither widget nor action adds no text, but its name still goes
// into the path and its own children are visited. Menus count as windows in Qt, hence the
// exception that keeps them under their parent's path.
void walk(const QObject& object, const QString& path, TextCollector& collector) {
    for (const QObject* child : object.children()) {
        const QString childPath = path + QLatin1Char('/') + nameOf(*child);
        if (const auto* widget = qobject_cast<const QWidget*>(child)) {
            // A window of its own is walked as one.
            if (widget->isWindow() && !qobject_cast<const QMenu*>(widget))
                continue;
            collector.collectWidget(*widget, childPath);
        } else if (const auto* action = qobject_cast<const QAction*>(child)) {
            collector.collectAction(*action, childPath);
        }
        walk(*child, childPath, collector);
    }
}

} // namespace

VisibleTexts visibleTexts(const QWidget& window) {
    VisibleTexts texts;
    TextCollector collector(texts);
    const QString path = nameOf(window);
    collector.collectWidget(window, path);
    walk(window, path, collector);
    return texts;
}

// findChildren() searches the whole tree, so a dialog owned by another dialog is found too. Menus
// are passed over here because walk() has already collected them in place.
VisibleTexts consoleTexts(const myMainWindow& window) {
    VisibleTexts texts = visibleTexts(window);
    for (const QWidget* dialog : window.findChildren<QWidget*>()) {
        if (!dialog->isWindow() || qobject_cast<const QMenu*>(dialog))
            continue;
        const VisibleTexts own = visibleTexts(*dialog);
        for (auto text = own.cbegin(); text != own.cend(); ++text)
            texts.insert(text.key(), text.value());
    }
    return texts;
}

// Matches the tool bar itself and everything below it, since the name may stand anywhere in the
// path.
bool inLanguageMenu(const QString& key) {
    return key.contains(QLatin1String("/languageToolBar"));
}

QStringList chineseTexts(const VisibleTexts& texts) {
    QStringList chinese;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        if (holdsChinese(text.value()) && !inLanguageMenu(text.key()))
            chinese << text.key() + QStringLiteral(": ") + text.value();
    }
    return chinese;
}

// The ranges are CJK symbols and punctuation, the unified ideographs, and the full-width and
// half-width forms. A lone full-width colon (U+FF1A) therefore counts, while accented Latin
// letters do not. The pattern is built once and reused.
bool holdsChinese(const QString& text) {
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(chinese);
}
