#pragma once

#include "recordText.h"
#include "runTables.h"

#include <QByteArray>
#include <QVector>

#include <sqlite3.h>

enum class ExportFormat { Csv, Jsonl };

// The rows of one run table as lines of text, each value as the file stores it: a whole number
// as such, a real as the shortest text that reads back the same double, a time of the console's
// shape in ISO 8601 with milliseconds and the local offset that held then (as `watch` writes it),
// any other text as it is. CSV: a header line of the column names, then one line per row, a
// field between double quotes when it holds a comma, a quote or a line break, an empty field for
// no value. JSON lines: one object per row with the column names as keys, numbers as JSON
// numbers, texts as strings, null for no value (and for a real that is not finite).
class TableRows {
public:
    TableRows(ExportFormat format, const RunTable& table);

    // What comes before the first row: the CSV header line, nothing for JSON lines.
    QByteArray header() const;
    // Appends the statement's current row, whose columns are the table's in order.
    void appendRow(QByteArray& text, sqlite3_stmt* row);

private:
    void appendValue(QByteArray& text, sqlite3_stmt* row, int column);
    void appendReal(QByteArray& text, double value) const;
    void appendText(QByteArray& text, const char* bytes, int size, bool isTime);

    const ExportFormat format;
    const RunTable& table;
    QVector<bool> timeColumns;
    // JSON lines: each column's key with the separator before it, "{\"TIME\":" and ",\"X\":".
    QVector<QByteArray> jsonKeys;
    IsoTimeText isoTime;
};
