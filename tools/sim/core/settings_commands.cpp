/*
 * Answers the commands that read or write the radar's settings. answerSettingsCommand looks the
 * code up in two tables, one for single 16-bit values and one for lists of floats, and then tries
 * the line width and geometry codes. The function it picks tells read from write, checks the
 * payload and returns or stores the value. Writes are checked in full before settings is touched,
 * so a refused one leaves no partial change.
 */
#include "settings_commands.h"

#include "byte_order.h"
#include "radar_frame.h"
#include "report_time.h"

#include <cmath>

namespace sim {
namespace {

// Ties the two command codes of a 16-bit setting to its field and to the check a write must pass.
// Another setting of this kind needs only a new row in kWordParameters.
struct WordParameter {
    quint16 read;
    quint16 write;
    quint16 RadarSettings::*field;
    bool (*accepts)(quint16);
};

bool isReportTimeCode(quint16 code) {
    // Asks whether there is a period, not whether it is above zero: code 0 gives period 0 and must
    // be accepted, as it switches the report off.
    return reportPeriodMs(code).has_value();
}

bool isSensitivity(quint16 value) {
    return value <= kMaxSensitivity;
}

const WordParameter kWordParameters[] = {
    {command::ReadTargetPeriod, command::WriteTargetPeriod, &RadarSettings::targetPeriodCode,
     isReportTimeCode},
    {command::ReadStatisticsPeriod, command::WriteStatisticsPeriod,
     &RadarSettings::statisticsPeriodCode, isReportTimeCode},
    {command::ReadHeartbeatPeriod, command::WriteHeartbeatPeriod,
     &RadarSettings::heartbeatPeriodCode, isReportTimeCode},
    {command::ReadSensitivity, command::WriteSensitivity, &RadarSettings::sensitivity,
     isSensitivity},
};

struct RfTable {
    quint16 read;
    quint16 write;
    QVector<float> RfTables::*values;
};

const RfTable kRfTables[] = {
    {command::ReadProfileCfg, command::WriteProfileCfg, &RfTables::profile},
    {command::ReadCfarCfg, command::WriteCfarCfg, &RfTables::cfar},
    {command::ReadFrameCfg, command::WriteFrameCfg, &RfTables::frame},
};

// The code must be one of the parameter's two, because whatever is not the read code is handled as
// a write.
Reply answerWord(const WordParameter& parameter, quint16 code, const QByteArray& payload,
                 RadarSettings& settings) {
    if (code == parameter.read) {
        if (!payload.isEmpty())
            return nakReply();
        QByteArray value;
        appendU16(value, settings.*parameter.field);
        return {code, value};
    }
    // The size is tested first, so that readU16 finds its two bytes.
    if (payload.size() != 2 || !parameter.accepts(readU16(payload, 0)))
        return nakReply();
    settings.*parameter.field = readU16(payload, 0);
    return ackReply();
}

Reply answerRfTable(const RfTable& table, quint16 code, const QByteArray& payload,
                    RadarSettings& settings) {
    QVector<float>& values = settings.rf.*table.values;
    if (code == table.read) {
        if (!payload.isEmpty())
            return nakReply();
        QByteArray encoded;
        for (const float value : values)
            appendF32(encoded, value);
        return {code, encoded};
    }
    // The present length of the list fixes the length of a write: three values take exactly 12
    // bytes. A write can therefore never change the number of values.
    if (payload.size() != 4 * values.size())
        return nakReply();
    // Collected apart from the settings, so that an infinity or NaN in the last value still leaves
    // all the old ones in place.
    QVector<float> written;
    for (int offset = 0; offset < payload.size(); offset += 4) {
        written.append(readF32(payload, offset));
        if (!std::isfinite(written.last()))
            return nakReply();
    }
    values = written;
    return ackReply();
}

Reply answerLineWidth(quint16 code, const QByteArray& payload, RadarSettings& settings) {
    const bool read = code == command::ReadLineWidth;
    // The size test also makes sure that payload[0] exists. A read carries the zone number alone,
    // a write adds a 16-bit width, hence 1 or 3 bytes.
    if (payload.size() != (read ? 1 : 3) || quint8(payload[0]) >= kZoneCount)
        return nakReply();
    const quint8 number = quint8(payload[0]);
    if (read) {
        QByteArray value;
        appendU8(value, number);
        appendU16(value, settings.lineWidthsDm[number]);
        return {code, value};
    }
    const quint16 width = readU16(payload, 1);
    // Both limits are themselves allowed.
    if (width < kMinLineWidthDm || width > kMaxLineWidthDm)
        return nakReply();
    settings.lineWidthsDm[number] = width;
    return ackReply();
}

Reply answerGeometry(quint16 code, const QByteArray& payload, RadarSettings& settings) {
    if (code == command::ReadGeometry) {
        if (payload.size() != 1 || quint8(payload[0]) >= kZoneCount)
            return nakReply();
        const quint8 number = quint8(payload[0]);
        return {code, encodeGeometry(number, settings.zones[number])};
    }
    const std::optional<NumberedGeometry> written = decodeGeometry(payload);
    if (!written)
        return nakReply();
    // The number is used as an index without a further check, so this relies on decodeGeometry to
    // return only numbers that fit zones.
    settings.zones[written->number] = written->geometry;
    return ackReply();
}

} // namespace

Reply ackReply() {
    return {command::Ack, {}};
}

Reply nakReply() {
    return {command::Nak, {}};
}

std::optional<Reply> answerSettingsCommand(quint16 code, const QByteArray& payload,
                                           RadarSettings& settings) {
    for (const WordParameter& parameter : kWordParameters) {
        if (code == parameter.read || code == parameter.write)
            return answerWord(parameter, code, payload, settings);
    }
    for (const RfTable& table : kRfTables) {
        if (code == table.read || code == table.write)
            return answerRfTable(table, code, payload, settings);
    }
    if (code == command::ReadLineWidth || code == command::WriteLineWidth)
        return answerLineWidth(code, payload, settings);
    if (code == command::ReadGeometry || code == command::WriteGeometry)
        return answerGeometry(code, payload, settings);
    // Differs from nakReply: the caller learns that the code belongs to no setting, not that a
    // setting was refused.
    return std::nullopt;
}

} // namespace sim
