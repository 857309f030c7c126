#pragma once

#include "languageNames.h"

#include <QString>
#include <QVector>

// The report's own words in either language, by name: the template's headings and labels and the
// texts the code puts together. A table rather than the console's translation catalogue, because
// a report's language is an argument of its writing, not the language of the process writing it
// (the console may switch while a report is written on another thread, and morvik-ctl loads no
// catalogue), and because it keeps each word beside its translation.
class ReportTexts {
public:
    explicit ReportTexts(Language language)
        : language_(language) {}

    Language language() const { return language_; }
    // The text named `key` (qFatal for a name the table lacks: a fault of the code).
    QString operator()(const char* key) const;

    struct Entry {
        const char* key;
        const char* chinese;
        const char* english;
    };
    // Every entry, in the table's order.
    static QVector<Entry> entries();

private:
    Language language_;
};
