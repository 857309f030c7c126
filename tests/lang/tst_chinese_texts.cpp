// In Chinese, the console's default, every text of every window is the one the console has always
// shown: data/chinese_texts.txt holds them as the windows showed them before the console could
// speak English. A tool tip may now also name the shortcut, and the language menu is new.

#include "appTestSupport.h"
#include "everyWindow.h"
#include "textSnapshot.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString kToolTip = QStringLiteral(" toolTip");

// A tool tip that names a shortcut after `text`: "参数 (Ctrl+3)".
bool namesShortcutAfter(const QString& toolTip, const QString& text) {
    static const QRegularExpression shortcut(QStringLiteral("^(.*) \\([^()]+\\)$"));
    const QRegularExpressionMatch match = shortcut.match(toolTip);
    return match.hasMatch() && !text.isEmpty() && match.captured(1) == text;
}

QString textBeside(const VisibleTexts& texts, const QString& toolTipKey) {
    return texts.value(toolTipKey.chopped(kToolTip.size()) + QStringLiteral(" text"));
}

QStringList changesFrom(const VisibleTexts& before, const VisibleTexts& now) {
    QStringList changes;
    for (auto old = before.cbegin(); old != before.cend(); ++old) {
        const QString current = now.value(old.key());
        const bool toolTipWithShortcut =
            old.key().endsWith(kToolTip) && namesShortcutAfter(current, old.value());
        if (current != old.value() && !toolTipWithShortcut)
            changes << old.key() + QStringLiteral(": \"") + old.value() +
                           QStringLiteral("\" became \"") + current + QLatin1Char('"');
    }
    for (auto added = now.cbegin(); added != now.cend(); ++added) {
        if (before.contains(added.key()) || inLanguageMenu(added.key()))
            continue;
        if (added.key().endsWith(kToolTip) &&
            namesShortcutAfter(added.value(), textBeside(now, added.key())))
            continue;
        changes << added.key() + QStringLiteral(": new \"") + added.value() + QLatin1Char('"');
    }
    return changes;
}

} // namespace

class tst_chinese_texts : public WindowTest {
    Q_OBJECT

private slots:
    void everyTextIsTodays();
};

void tst_chinese_texts::everyTextIsTodays() {
    const VisibleTexts before =
        readTextSnapshot(QStringLiteral(MORVIK_LANG_TEST_DATA "/chinese_texts.txt"));
    QVERIFY(before.size() > 100);
    openEveryWindow(*window);
    const QStringList changes = changesFrom(before, consoleTexts(*window));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_chinese_texts)
#include "tst_chinese_texts.moc"
