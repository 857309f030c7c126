/*
 * Turns rows of one run table into CSV or JSON text. The constructor prepares what is the same for
 * every row: which columns hold times, and the JSON keys. appendRow() then walks the columns, and
 * appendValue() picks the form by the type SQLite reports for each value, not for its column.
 */
#include "tableRows.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The columns that hold the console's local times.
bool isTimeColumn(const char* name) {
    for (const char* timeName : {"TIME", "START", "END"})
        if (std::strcmp(name, timeName) == 0)
            return true;
    return false;
}

} // namespace

// The table is kept by reference, so it must outlive this object.
TableRows::TableRows(ExportFormat format, const RunTable& table)
    : format(format)
    , table(table) {
    for (int i = 0; i < table.columns.size(); ++i) {
        const char* name = table.columns[i].name;
        timeColumns << isTimeColumn(name);
        // Names go in unescaped, so a column name must need no JSON escaping.
        jsonKeys << QByteArray(i == 0 ? "{\"" : ",\"") + name + "\":";
    }
}

QByteArray TableRows::header() const {
    if (format == ExportFormat::Jsonl)
        return {};
    QByteArray line;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            line += ',';
        line += table.columns[i].name;
    }
    return line + '\n';
}

void TableRows::appendRow(QByteArray& text, sqlite3_stmt* row) {
    const bool json = format == ExportFormat::Jsonl;
    for (int column = 0; column < table.columns.size(); ++column) {
        if (json)
            text.append(jsonKeys[column]);
        else if (column > 0)
            text.append(',');
        appendValue(text, row, column);
    }
    text.append(json ? "}\n" : "\n");
}

void TableRows::appendValue(QByteArray& text, sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        if (format == ExportFormat::Jsonl)
            text.append("null");
        return;
    case SQLITE_INTEGER:
        recordText::appendInteger(text, sqlite3_column_int64(row, column));
        return;
    case SQLITE_FLOAT:
        appendReal(text, sqlite3_column_double(row, column));
        return;
    default: { // text, or bytes taken as text
        // The text call comes first: it may convert the value, and the byte count must be that of
        // the converted text.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        appendText(text, bytes, sqlite3_column_bytes(row, column), timeColumns[column]);
        return;
    }
    }
}

void TableRows::appendReal(QByteArray& text, double value) const {
    if (format == ExportFormat::Jsonl && !std::isfinite(value)) {
        text.append("null");
        return;
    }
    // The shortest form of a double takes at most 24 characters, so the error code needs no check.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, int(end - digits));
}

void TableRows::appendText(QByteArray& text, const char* bytes, int size, bool isTime) {
    const bool json = format == ExportFormat::Jsonl;
    if (isTime) {
        if (json)
            text.append('"');
        // The opening quote is already in the buffer. When append() returns false the quote is
        // chopped off and the value goes on as ordinary text, which relies on append() having
        // added nothing.
        if (isoTime.append(text, QLatin1String(bytes, size))) {
            if (json)
                text.append('"');
            return;
        }
        if (json)
            text.chop(1);
    }
    const QString value = QString::fromUtf8(bytes, size);
    if (json)
        recordText::appendJsonString(text, value);
    else
        recordText::appendCsvField(text, value);
}
