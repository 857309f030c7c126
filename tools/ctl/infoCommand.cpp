#include "infoCommand.h"

#include "anlyMorvikData.h"
#include "ctlArguments.h"
#include "ctlExit.h"
#include "morvik_protocol.h"
#include "morvik_records.h"
#include "radarExchange.h"
#include "radarSession.h"

#include <QCommandLineParser>

namespace {

const QByteArray kVersionCode = QByteArray::fromHex("0b00");
const QList<QByteArray> kValueReads{QByteArray::fromHex("8000"), QByteArray::fromHex("8200"),
                                    QByteArray::fromHex("8400"), QByteArray::fromHex("1402")};

QList<QByteArray> infoReads(int address) {
    QList<QByteArray> frames{morvik_Protocol::frame_getVersion(address)};
    for (const QByteArray& command : kValueReads)
        frames.append(morvik_Protocol::frame_ReaedFactor(address, command));
    for (int number = 0; number < RadarInfo::kZoneCount; ++number)
        frames.append(morvik_Protocol::frame_area(address, number));
    for (int number = 0; number < RadarInfo::kZoneCount; ++number)
        frames.append(morvik_Protocol::frame_getLineWidth(address, number));
    return frames;
}

} // namespace

QString InfoCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments but --json");
    json = parser.isSet(jsonOption);
    return QString();
}

void InfoCommand::start(CtlContext& context) {
    info.address = context.address;
    // The version reply is not decoded: it is taken from the frames as they arrive.
    connect(context.protocol(), &morvik_Protocol::frame_get, this, &InfoCommand::takeFrame);
    const processMorvikData* decoder = context.session->decoder();
    connect(decoder, &processMorvikData::factorRcv, this, &InfoCommand::takeFactor);
    connect(decoder, &processMorvikData::areaOrLineRcv, this, &InfoCommand::takeZone);
    auto* exchange = new RadarExchange(*context.session, this);
    connect(
        exchange, &RadarExchange::finished, this,
        [this, &context](int exitCode, const QString& error) { report(context, exitCode, error); });
    const int address = context.address;
    if (!exchange->send({morvik_Protocol::frame_StopOutput(address)}, infoReads(address)))
        report(context, ctlExit::Unreachable, QStringLiteral("the link has closed"));
}

void InfoCommand::takeFrame(const QByteArray& frame) {
    if (frame.mid(8, 2) == kVersionCode)
        info.version = frame.mid(10, frame.size() - 12);
}

void InfoCommand::takeFactor(const FactorRecord& record) {
    const QString& command = record.command;
    if (command == QLatin1String("8000"))
        info.targetTime = quint16(record.value.toUInt());
    else if (command == QLatin1String("8200"))
        info.statisticsTime = quint16(record.value.toUInt());
    else if (command == QLatin1String("8400"))
        info.heartbeatTime = quint16(record.value.toUInt());
    else if (command == QLatin1String("1402"))
        info.sensitivity = int(record.value.toUInt());
    else if (command == QLatin1String("1602")) {
        // The area or line number, then the width as unsigned 16-bit little-endian.
        const QByteArray bytes = record.value.toByteArray();
        if (bytes.size() != 3 || quint8(bytes.at(0)) >= RadarInfo::kZoneCount)
            return;
        info.zones[quint8(bytes.at(0))].widthDm = quint8(bytes.at(1)) | quint8(bytes.at(2)) << 8;
    }
}

// Only areas and lines that exist are reported; the others stay "none".
void InfoCommand::takeZone(const AreaLineRecord& record) {
    if (record.number >= RadarInfo::kZoneCount)
        return;
    RadarInfo::Zone& zone = info.zones[record.number];
    zone.type = record.type;
    zone.points = record.points;
}

void InfoCommand::report(CtlContext& context, int exitCode, const QString& error) {
    if (exitCode == ctlExit::Done)
        context.printData(json ? info.toJson() : info.toText());
    else
        context.printError(error + QStringLiteral(" (info)"));
    emit finished(exitCode);
}
