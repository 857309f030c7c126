/*
 * Turns each record into text in one reused buffer: both writers empty it, append to it and return
 * a reference to it. The JSON writer builds one object per record, with begin() for the common
 * fields and rowsLine() for the rows. The CSV writer prepares the common fields once in rowStart
 * and copies them in front of each row. Rows go through a Cursor, which checks no bounds, so the
 * room reserved beforehand must cover everything put into it.
 */
#include "recordLines.h"

using recordText::appendInteger;

std::unique_ptr<RecordLines> RecordLines::make(Format format) {
    if (format == Format::Csv)
        return std::make_unique<CsvRecordLines>();
    return std::make_unique<JsonRecordLines>();
}

QByteArray& RecordLines::restart() {
    // resize keeps the allocation that clear would give back.
    text.resize(0);
    return text;
}

namespace {

// A trigger line is any row that is not an area, as the run database files it.
constexpr quint8 kAreaType = 2;

// The most that one row takes in either format, numbers at their longest, besides the CSV line's
// start: keys and separators are under 60 bytes, two integers and four floats under 104.
constexpr int kRowRoom = 164;

} // namespace

// Leaves the object open: the caller adds the remaining fields, each with a leading comma, and the
// closing brace.
void JsonRecordLines::begin(const char* type, quint16 address, const QString& time) {
    QByteArray& out = restart();
    out.append("{\"type\":\"");
    out.append(type);
    out.append("\",\"address\":");
    appendInteger(out, address);
    out.append(",\"time\":\"");
    if (isoTime.append(out, time)) {
        out.append('"');
    } else {
        // The failed append wrote nothing, so the last byte is still the opening quote; it comes
        // off because appendJsonString writes its own.
        out.chop(1);
        recordText::appendJsonString(out, time);
    }
}

template <typename Row, typename PutRow>
const QByteArray& JsonRecordLines::rowsLine(const char* type, quint16 address, const QString& time,
                                            const QVector<Row>& rows, PutRow putRow) {
    begin(type, address, time);
    // The share beyond the rows' own covers the "rows" key and the closing brackets, so a record
    // without rows has room too: 164 bytes for no rows, 492 for two.
    recordText::Cursor out(text, (rows.size() + 1) * kRowRoom);
    out.put(",\"rows\":[");
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out.put(',');
        out.put("{\"stream\":");
        out.putInteger(rows[i].streamNum);
        putRow(out, rows[i]);
        out.put('}');
    }
    out.put("]}\n");
    // Cuts the text back to what was written; without this the line would be followed by the
    // unused part of the reserved room.
    out.done();
    return text;
}

const QByteArray& JsonRecordLines::lines(const TargetRecord& record) {
    return rowsLine("targets", record.address, record.time, record.rows,
                    [](recordText::Cursor& out, const TargetRow& row) {
                        out.put(",\"id\":");
                        out.putInteger(row.id);
                        out.put(",\"x\":");
                        out.putJsonMillimetres(row.x);
                        out.put(",\"y\":");
                        out.putJsonMillimetres(row.y);
                        out.put(",\"vx\":");
                        out.putJsonMillimetres(row.vx);
                        out.put(",\"vy\":");
                        out.putJsonMillimetres(row.vy);
                    });
}

const QByteArray& JsonRecordLines::lines(const StaticsRecord& record) {
    return rowsLine("statistics", record.address, record.time, record.rows,
                    [](recordText::Cursor& out, const StaticsRow& row) {
                        if (row.type == kAreaType) {
                            out.put(",\"kind\":\"area\",\"number\":");
                            out.putInteger(row.id);
                            out.put(",\"count\":");
                            out.putInteger(row.cntIn);
                        } else {
                            out.put(",\"kind\":\"line\",\"number\":");
                            out.putInteger(row.id);
                            out.put(",\"ccw\":");
                            // A line uses both counters, cntIn as ccw and cntOut as cw, while an
                            // area reports cntIn alone as its count.
                            out.putInteger(row.cntIn);
                            out.put(",\"cw\":");
                            out.putInteger(row.cntOut);
                        }
                    });
}

const QByteArray& JsonRecordLines::lines(const BreathRecord& record) {
    begin("heartbeat", record.address, record.time);
    text.append(",\"number\":");
    appendInteger(text, record.number);
    text.append("}\n");
    return text;
}

QByteArray CsvRecordLines::header() const {
    return QByteArrayLiteral("type,address,time,stream,id,x,y,vx,vy,kind,number,count,ccw,cw\n");
}

void CsvRecordLines::beginRecord(const char* type, quint16 address, const QString& time) {
    restart();
    rowStart.resize(0);
    rowStart.append(type);
    rowStart.append(',');
    appendInteger(rowStart, address);
    rowStart.append(',');
    if (!isoTime.append(rowStart, time))
        recordText::appendCsvField(rowStart, time);
    rowStart.append(',');
}

namespace {

void putCsvMillimetres(recordText::Cursor& out, float value) {
    // The comma goes out whatever follows: putMillimetres writes nothing for a value that is not
    // finite, so the field is then empty and the later columns keep their places.
    out.put(',');
    out.putMillimetres(value);
}

} // namespace

const QByteArray& CsvRecordLines::lines(const TargetRecord& record) {
    beginRecord("targets", record.address, record.time);
    for (const TargetRow& row : record.rows) {
        text.append(rowStart);
        // Made anew for each row, because the cursor holds a raw pointer into the buffer and the
        // append above may move it. Its done() must also come before the next append, which would
        // otherwise land behind the unused room.
        recordText::Cursor out(text, kRowRoom);
        out.putInteger(row.streamNum);
        out.put(',');
        out.putInteger(row.id);
        putCsvMillimetres(out, row.x);
        putCsvMillimetres(out, row.y);
        putCsvMillimetres(out, row.vx);
        putCsvMillimetres(out, row.vy);
        // Leaves kind, number, count, ccw and cw empty. Three commas in rowStart, five before id,
        // x, y, vx and vy, and these five make the header's 13.
        out.put(",,,,,\n");
        out.done();
    }
    return text;
}

const QByteArray& CsvRecordLines::lines(const StaticsRecord& record) {
    beginRecord("statistics", record.address, record.time);
    for (const StaticsRow& row : record.rows) {
        text.append(rowStart);
        recordText::Cursor out(text, kRowRoom);
        out.putInteger(row.streamNum);
        if (row.type == kAreaType) {
            out.put(",,,,,,area,");
            out.putInteger(row.id);
            out.put(',');
            out.putInteger(row.cntIn);
            out.put(",,\n");
        } else {
            out.put(",,,,,,line,");
            out.putInteger(row.id);
            out.put(",,");
            out.putInteger(row.cntIn);
            out.put(',');
            out.putInteger(row.cntOut);
            out.put('\n');
        }
        out.done();
    }
    return text;
}

const QByteArray& CsvRecordLines::lines(const BreathRecord& record) {
    beginRecord("heartbeat", record.address, record.time);
    text.append(rowStart);
    // Seven commas after the three of rowStart skip stream to kind and put the value in the number
    // column.
    text.append(",,,,,,,");
    appendInteger(text, record.number);
    text.append(",,,\n");
    return text;
}
