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

void appendJsonFloatField(QByteArray& text, const char* key, float value) {
    text.append(key);
    recordText::appendJsonFloat(text, value);
}

void appendJsonIntegerField(QByteArray& text, const char* key, qint64 value) {
    text.append(key);
    appendInteger(text, value);
}

} // namespace

void JsonRecordLines::begin(const char* type, quint16 address, const QString& time) {
    QByteArray& out = restart();
    out.append("{\"type\":\"");
    out.append(type);
    appendJsonIntegerField(out, "\",\"address\":", address);
    out.append(",\"time\":\"");
    if (isoTime.append(out, time)) {
        out.append('"');
    } else {
        out.chop(1);
        recordText::appendJsonString(out, time);
    }
}

const QByteArray& JsonRecordLines::lines(const TargetRecord& record) {
    begin("targets", record.address, record.time);
    text.append(",\"rows\":[");
    for (const TargetRow& row : record.rows) {
        appendJsonIntegerField(text, "{\"stream\":", row.streamNum);
        appendJsonIntegerField(text, ",\"id\":", row.id);
        appendJsonFloatField(text, ",\"x\":", row.x);
        appendJsonFloatField(text, ",\"y\":", row.y);
        appendJsonFloatField(text, ",\"vx\":", row.vx);
        appendJsonFloatField(text, ",\"vy\":", row.vy);
        text.append("},");
    }
    if (!record.rows.isEmpty())
        text.chop(1);
    text.append("]}\n");
    return text;
}

const QByteArray& JsonRecordLines::lines(const StaticsRecord& record) {
    begin("statistics", record.address, record.time);
    text.append(",\"rows\":[");
    for (const StaticsRow& row : record.rows) {
        appendJsonIntegerField(text, "{\"stream\":", row.streamNum);
        if (row.type == kAreaType) {
            appendJsonIntegerField(text, ",\"kind\":\"area\",\"id\":", row.id);
            appendJsonIntegerField(text, ",\"count\":", row.cntIn);
        } else {
            appendJsonIntegerField(text, ",\"kind\":\"line\",\"id\":", row.id);
            appendJsonIntegerField(text, ",\"ccw\":", row.cntIn);
            appendJsonIntegerField(text, ",\"cw\":", row.cntOut);
        }
        text.append("},");
    }
    if (!record.rows.isEmpty())
        text.chop(1);
    text.append("]}\n");
    return text;
}

const QByteArray& JsonRecordLines::lines(const BreathRecord& record) {
    begin("heartbeat", record.address, record.time);
    appendJsonIntegerField(text, ",\"number\":", record.number);
    text.append("}\n");
    return text;
}

QByteArray CsvRecordLines::header() const {
    return QByteArrayLiteral("type,address,time,stream,id,x,y,vx,vy,kind,count,ccw,cw,number\n");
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

void appendCsvFloat(QByteArray& text, float value) {
    text.append(',');
    recordText::appendShortestFloat(text, value);
}

} // namespace

const QByteArray& CsvRecordLines::lines(const TargetRecord& record) {
    beginRecord("targets", record.address, record.time);
    for (const TargetRow& row : record.rows) {
        text.append(rowStart);
        appendInteger(text, row.streamNum);
        text.append(',');
        appendInteger(text, row.id);
        appendCsvFloat(text, row.x);
        appendCsvFloat(text, row.y);
        appendCsvFloat(text, row.vx);
        appendCsvFloat(text, row.vy);
        text.append(",,,,,\n");
    }
    return text;
}

const QByteArray& CsvRecordLines::lines(const StaticsRecord& record) {
    beginRecord("statistics", record.address, record.time);
    for (const StaticsRow& row : record.rows) {
        text.append(rowStart);
        appendInteger(text, row.streamNum);
        text.append(',');
        appendInteger(text, row.id);
        if (row.type == kAreaType) {
            text.append(",,,,,area,");
            appendInteger(text, row.cntIn);
            text.append(",,,\n");
        } else {
            text.append(",,,,,line,,");
            appendInteger(text, row.cntIn);
            text.append(',');
            appendInteger(text, row.cntOut);
            text.append(",\n");
        }
    }
    return text;
}

const QByteArray& CsvRecordLines::lines(const BreathRecord& record) {
    beginRecord("heartbeat", record.address, record.time);
    text.append(rowStart);
    text.append(",,,,,,,,,,");
    appendInteger(text, record.number);
    text.append('\n');
    return text;
}
