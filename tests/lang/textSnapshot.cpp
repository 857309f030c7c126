/*
 * Turns a map of texts into lines and back. Both directions share one table of escapes, so a text
 * with tabs or line breaks still takes a single line. Keys are written as they are and must hold
 * neither.
 */
#include "textSnapshot.h"

#include <QFile>

namespace {

// The backslash pair stays first: escaped() applies the pairs in order and would otherwise double
// the backslashes just written for the others.
const QList<QPair<QString, QString>>& escapes() {
    static const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("\\"), QStringLiteral("\\\\")},
        {QStringLiteral("\n"), QStringLiteral("\\n")},
        {QStringLiteral("\r"), QStringLiteral("\\r")},
        {QStringLiteral("\t"), QStringLiteral("\\t")}};
    return pairs;
}

// Goes from left to right, so an escaped backslash followed by n does not turn into a line break.
QString unescaped(const QString& text) {
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QString escape = text.mid(i, 2);
        for (const auto& [character, written] : escapes()) {
            if (written == escape)
                plain += character;
        }
        ++i;
    }
    return plain;
}

QString escaped(QString text) {
    for (const auto& [character, written] : escapes())
        text.replace(character, written);
    return text;
}

} // namespace

VisibleTexts readTextSnapshot(const QString& path) {
    VisibleTexts texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Skips the empty piece after the last line break too.
        if (tab > 0)
            texts.insert(line.left(tab), unescaped(line.mid(tab + 1)));
    }
    return texts;
}

QByteArray textSnapshot(const VisibleTexts& texts) {
    QByteArray snapshot;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        snapshot += (text.key() + QLatin1Char('\t') + escaped(text.value())).toUtf8() + '\n';
    return snapshot;
}
