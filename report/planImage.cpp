/*
 * Tells an image's media type and pixel size from its bytes and packs the file into a base64 data
 * URL. readPlanImage reads the whole file and asks imageKindOf, which tries PNG, JPEG and SVG in
 * turn; each reader answers none for bytes that are not its format, which passes them on to the
 * next. Pixel data is never decoded, so only the headers have to make sense.
 */
#include "planImage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// The caller checks beforehand that `at + count` lies within the bytes; `count` is at most 4, or
// the leading bytes are shifted out.
quint32 bigEndian(const QByteArray& bytes, int at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The header's first chunk, IHDR, holds the width and the height.
std::optional<QSize> pngSize(const QByteArray& bytes) {
    // 24 bytes cover the 8 of the signature, the chunk's length and type of 4 each, and the width
    // and height of 4 each, at offsets 16 and 20.
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.size() < 24 || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    return QSize(int(bigEndian(bytes, 16, 4)), int(bigEndian(bytes, 20, 4)));
}

// The segments are walked to the first start of frame (SOF0 to SOF15 but DHT, JPG and DAC),
// which holds the height and the width.
std::optional<QSize> jpegSize(const QByteArray& bytes) {
    if (!bytes.startsWith("\xff\xd8"))
        return std::nullopt;
    int at = 2;
    // Four bytes are needed for a segment's marker and length; a truncated file ends the walk
    // without a size.
    while (at + 4 <= bytes.size() && quint8(bytes.at(at)) == 0xff) {
        const quint8 marker = quint8(bytes.at(at + 1));
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        const int length = int(bigEndian(bytes, at + 2, 2));
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        // After marker and length comes one byte of sample precision, then the height at 5 and the
        // width at 7, two bytes each.
        if (startOfFrame && at + 9 <= bytes.size())
            return QSize(int(bigEndian(bytes, at + 7, 2)), int(bigEndian(bytes, at + 5, 2)));
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// A length in pixels: a number with "px" or no unit.
std::optional<double> svgLength(QStringView text) {
    static const QRegularExpression length(QStringLiteral("^\\s*([0-9.]+)\\s*(px)?\\s*$"));
    const QRegularExpressionMatch match = length.match(text.toString());
    bool ok = false;
    const double value = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
    return ok && value > 0 ? std::optional<double>(value) : std::nullopt;
}

// The root element's width and height, or else its view box's.
std::optional<QSize> svgSize(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd() && !xml.readNextStartElement()) {
    }
    if (xml.hasError() || xml.name() != QLatin1String("svg"))
        return std::nullopt;
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto width = svgLength(attributes.value(QLatin1String("width")));
    const auto height = svgLength(attributes.value(QLatin1String("height")));
    // Both must be plain lengths. With one missing or given as "100%", the view box decides: "0 0
    // 800 600" gives 800 by 600.
    if (width && height)
        return QSize(qRound(*width), qRound(*height));
    const QStringList box =
        attributes.value(QLatin1String("viewBox"))
            .toString()
            .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (box.size() != 4)
        return std::nullopt;
    const int boxWidth = qRound(box[2].toDouble());
    const int boxHeight = qRound(box[3].toDouble());
    return boxWidth > 0 && boxHeight > 0 ? std::optional<QSize>(QSize(boxWidth, boxHeight))
                                         : std::nullopt;
}

} // namespace

std::optional<ImageKind> imageKindOf(const QByteArray& bytes) {
    if (const auto size = pngSize(bytes))
        return ImageKind{"image/png", *size};
    if (const auto size = jpegSize(bytes))
        return ImageKind{"image/jpeg", *size};
    if (const auto size = svgSize(bytes))
        return ImageKind{"image/svg+xml", *size};
    return std::nullopt;
}

std::optional<PlanImage> readPlanImage(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto kind = imageKindOf(bytes);
    // isEmpty() also turns away a side of zero or less, such as an SVG width of 0.4 that rounds to
    // 0.
    if (!kind || kind->pixels.isEmpty()) {
        *error = QStringLiteral("%1: not a PNG, JPEG or SVG image of a known size").arg(path);
        return std::nullopt;
    }
    return PlanImage{"data:" + kind->mediaType + ";base64," + bytes.toBase64(), kind->pixels};
}
