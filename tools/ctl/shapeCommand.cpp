/*
 * Replaces one shape in a radar's configuration and checks that the radar took it. What can be
 * judged without the radar is settled in parse: the number, the kind, the points in whole
 * decimetres and the width. Then start reads the radar's configuration, write puts the new shape
 * into a copy of it and applies that one key, and the values read back decide the exit code. The
 * members filled by parse carry the request through these callbacks.
 */
#include "shapeCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "morvik_protocol.h"
#include "radarConfigReading.h"
#include "radarConfigurator.h"
#include "shapeGeometry.h"

#include <QCommandLineParser>

#include <cmath>

namespace {

const QString kName = QStringLiteral("shape");
const QString kPointsOption = QStringLiteral("--points");
constexpr int kMinWidthDm = 1;
constexpr int kMaxWidthDm = 30;

// The words that follow --points up to the next option; a negative coordinate starts with "-"
// and is no option, which is why the command line parser does not read them.
QStringList takePointWords(QStringList& words) {
    QStringList points;
    const int at = words.indexOf(kPointsOption);
    if (at < 0)
        return points;
    // Once the option is removed, `at` is the index of the first point, and each takeAt moves the
    // next word into that place. So 3 line --points 0,0 1,0 --width 5 gives the points 0,0 and 1,0
    // and leaves 3 line --width 5 for the parser.
    words.removeAt(at);
    // Only a double dash ends the points, so -1,2 is still taken as one. A number or kind typed
    // straight after the points would be taken as well.
    while (at < words.size() && !words[at].startsWith(QLatin1String("--")))
        points << words.takeAt(at);
    return points;
}

// "X,Y" in metres, finite.
std::optional<QPointF> pointOf(const QString& word) {
    const QStringList parts = word.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool xIsNumber = false;
    bool yIsNumber = false;
    const QPointF point(parts[0].toDouble(&xIsNumber), parts[1].toDouble(&yIsNumber));
    if (!xIsNumber || !yIsNumber || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    return point;
}

} // namespace

QString ShapeCommand::parse(const QStringList& arguments) {
    QStringList words = arguments;
    // Asked before takePointWords removes the option: a --points with nothing after it still
    // counts as given, which the kind none has to refuse.
    const bool pointsGiven = words.contains(kPointsOption);
    const QStringList pointWords = takePointWords(words);
    QCommandLineParser parser;
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("DM"));
    parser.addOption(width);
    if (const QString error = ctlArguments::parseWords(parser, words); !error.isEmpty())
        return error;
    const QStringList values = parser.positionalArguments();
    if (values.size() != 2)
        return QStringLiteral("expected N area|line|none [--points X,Y ...] [--width DM]");
    const auto numberValue =
        ctlArguments::boundedInteger(values[0], 0, RadarConfig::kShapeCount - 1);
    if (!numberValue)
        return ctlArguments::outOfRange(QStringLiteral("the number"), values[0], 0,
                                        RadarConfig::kShapeCount - 1);
    number = *numberValue;
    // The position in this list is cast to ConfigShape::Kind below, so the order must match that
    // enum's values: line is at 1, area at 2.
    static const QStringList kKinds{QStringLiteral("none"), QStringLiteral("line"),
                                    QStringLiteral("area")};
    if (!kKinds.contains(values[1]))
        return QStringLiteral("the kind is area, line or none, not \"%1\"").arg(values[1]);
    shape.kind = ConfigShape::Kind(kKinds.indexOf(values[1]));
    // Clearing a shape ends the parsing here, with no points stored. Options that would have no
    // effect are refused rather than ignored.
    if (shape.kind == ConfigShape::Kind::None)
        return pointsGiven || parser.isSet(width)
                   ? QStringLiteral("none takes no --points and no --width")
                   : QString();
    // Without the option widthDm stays empty, which write later reads as "keep the radar's width".
    if (parser.isSet(width)) {
        widthDm = ctlArguments::boundedInteger(parser.value(width), kMinWidthDm, kMaxWidthDm);
        if (!widthDm)
            return ctlArguments::outOfRange(QStringLiteral("--width"), parser.value(width),
                                            kMinWidthDm, kMaxWidthDm);
    }
    return readPoints(pointWords);
}

QString ShapeCommand::readPoints(const QStringList& words) {
    QVector<QPointF> metres;
    for (const QString& word : words) {
        const std::optional<QPointF> point = pointOf(word);
        if (!point)
            return QStringLiteral("a point is X,Y in metres, not \"%1\"").arg(word);
        metres.append(*point);
    }
    const bool area = shape.kind == ConfigShape::Kind::Area;
    const int wanted = area ? 4 : 2;
    // This also catches an area or a line given without --points: the list is then empty and the
    // message counts 0.
    if (metres.size() != wanted)
        return QStringLiteral("%1 has %2 points, not %3")
            .arg(area ? QStringLiteral("an area") : QStringLiteral("a line"))
            .arg(wanted)
            .arg(metres.size());
    for (int i = 0; i < metres.size(); ++i) {
        const QPoint wire(morvik_Protocol::metresToDecimetres(metres[i].x()),
                          morvik_Protocol::metresToDecimetres(metres[i].y()));
        // The limits are those of a signed 16-bit number: 3276.7 m is 32767 dm and fits, 3276.8 m
        // would be 32768 dm and does not. The message counts points from 1 and shows the metres as
        // given.
        if (!shapeGeometry::fitsOnTheWire(wire.x()) || !shapeGeometry::fitsOnTheWire(wire.y()))
            return QStringLiteral("point %1 (%2, %3) is outside -3276.8 to 3276.7 m")
                .arg(i + 1)
                .arg(metres[i].x())
                .arg(metres[i].y());
        // Points are added to what the shape already holds, so parse expects a shape that starts
        // without any.
        shape.pointsDm.append(wire);
    }
    // Judged as the radar will hold it, in whole decimetres.
    const QVector<QPoint>& corners = shape.pointsDm;
    // Testing `area` first keeps a line, which has only two points, from being indexed up to 3.
    // The corners are joined in the order given: 0,0 1,0 1,1 0,1 is a square, while 0,0 1,1 1,0
    // 0,1 crosses itself.
    if (area &&
        !shapeGeometry::isSimpleQuadrilateral(corners[0], corners[1], corners[2], corners[3]))
        return QStringLiteral("the area crosses or touches itself");
    return QString();
}

void ShapeCommand::start(CtlContext& context) {
    readRadarConfig(context, *this, kName, false,
                    [this, &context](const RadarConfig& radar) { write(context, radar); });
}

QString ShapeCommand::key() const {
    return QStringLiteral("shapes[%1]").arg(number);
}

// Takes its own copy of the configuration, since one shape in it is replaced before it is applied.
void ShapeCommand::write(CtlContext& context, RadarConfig radar) {
    ConfigShape& written = radar.shapes[size_t(number)];
    // With no --width and no width told by the radar there is nothing to keep, and the width in
    // `radar` would not be the radar's own. Clearing a shape needs no width and goes on.
    if (!widthDm && shape.kind != ConfigShape::Kind::None &&
        radar.unknown.contains(key() + QStringLiteral(".width_dm"))) {
        context.printError(QStringLiteral("radar %1 did not tell the width of shape %2: give "
                                          "--width (shape)")
                               .arg(context.address)
                               .arg(number));
        emit finished(ctlExit::Refused);
        return;
    }
    // Must come before the assignment below, which overwrites the radar's width. With --width 5
    // over a radar's 10 the shape gets 5; without the option it gets 10.
    if (shape.kind != ConfigShape::Kind::None)
        shape.widthDm = widthDm.value_or(written.widthDm);
    written = shape;
    RadarConfigurator* configurator = makeConfigurator(context, *this, kName);
    connect(configurator, &RadarConfigurator::applied, this,
            [this, &context](const QList<RadarConfigurator::FieldResult>& results,
                             const RadarConfig& readBack) {
                const ConfigShape& held = readBack.shapes[size_t(number)];
                // Only the result for this shape's key counts; both outcomes print what the radar
                // holds after the write, not what was asked.
                for (const RadarConfigurator::FieldResult& result : results) {
                    if (result.key != key())
                        continue;
                    if (RadarConfigurator::allVerified({result})) {
                        context.printProgress(QStringLiteral("radar %1's shape %2 is now %3")
                                                  .arg(context.address)
                                                  .arg(number)
                                                  .arg(held.text()));
                        emit finished(ctlExit::Done);
                        return;
                    }
                    context.printError(QStringLiteral("shape %1 %2: radar %3 holds %4")
                                           .arg(number)
                                           .arg(RadarConfigurator::outcomeText(result.outcome))
                                           .arg(context.address)
                                           .arg(held.text()));
                    emit finished(ctlExit::Refused);
                    return;
                }
            });
    // The whole configuration is passed but a single key named, such as shapes[3] for number 3.
    configurator->apply(radar, {key()}, false);
}
