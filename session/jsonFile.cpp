/*
 * Turns JSON text into an object and reads typed values from it, refusing whatever does not fit.
 * parseObject reports its failure through a return value and an error text, while Reader throws a
 * Refusal, so code using a Reader needs a handler around the whole reading. The typed getters go
 * through required(), which checks presence and type, and child() hands down the path so that a
 * refusal deep in the file still names the full key.
 */
#include "jsonFile.h"

#include <QJsonDocument>

#include <cmath>

namespace jsonFile {

// Also names the expected type in required(), so both halves of that message use the same words.
QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}

std::optional<QJsonObject> parseObject(const QByteArray& json, QString& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const int line = int(json.left(parseError.offset).count('\n')) + 1;
        error = QStringLiteral("the file is not JSON: %1 at line %2")
                    .arg(parseError.errorString())
                    .arg(line);
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = QStringLiteral("the file is not a JSON object");
        return std::nullopt;
    }
    return document.object();
}

// The reader keeps its own object, so one made by child() does not depend on its parent staying
// alive.
Reader::Reader(const QJsonObject& object, const QString& path)
    : object(object)
    , path(path) {}

// Under the path "link", the key "port" is named "link.port"; at the top level the path is empty
// and no dot is put in front.
QString Reader::keyOf(const QString& name) const {
    return path.isEmpty() ? name : path + QLatin1Char('.') + name;
}

void Reader::allowOnly(const QStringList& names) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!names.contains(it.key()))
            throw Refusal{keyOf(it.key()), QStringLiteral("unknown key")};
    }
}

// A key that is present but null counts as a wrong type, "is null, not a number", and not as
// missing.
QJsonValue Reader::required(const QString& name, QJsonValue::Type type) const {
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        throw Refusal{keyOf(name), QStringLiteral("missing")};
    if (value.type() != type)
        throw Refusal{
            // A value built from the type alone serves merely to get that type's name.
            keyOf(name),
            QStringLiteral("is %1, not %2").arg(typeName(value), typeName(QJsonValue(type)))};
    return value;
}

Reader Reader::child(const QString& name) const {
    return Reader(required(name, QJsonValue::Object).toObject(), keyOf(name));
}

int Reader::integer(const QString& name, int low, int high) const {
    return wholeNumber(required(name, QJsonValue::Double).toDouble(), keyOf(name), low, high);
}

double Reader::number(const QString& name) const {
    // JSON has no infinities; a number too large for a double is read as one.
    const double value = required(name, QJsonValue::Double).toDouble();
    if (!std::isfinite(value))
        throw Refusal{keyOf(name), QStringLiteral("is not a finite number")};
    return value;
}

QString Reader::text(const QString& name) const {
    return required(name, QJsonValue::String).toString();
}

bool Reader::boolean(const QString& name) const {
    return required(name, QJsonValue::Bool).toBool();
}

// The format is checked first, so that a file of another kind is refused as such before its
// version is looked at. The version is compared as a double: 1.5 is refused where a conversion to
// int would pass it as 1.
void Reader::formatAndVersion(const QString& format, int version) const {
    if (text(QStringLiteral("format")) != format)
        throw Refusal{keyOf(QStringLiteral("format")), QStringLiteral("is not \"%1\"").arg(format)};
    const double given = required(QStringLiteral("version"), QJsonValue::Double).toDouble();
    if (given != version)
        throw Refusal{
            keyOf(QStringLiteral("version")),
            QStringLiteral("%1 is not a version this program reads (%2)").arg(given).arg(version)};
}

// 3.0 passes and 2.5 does not. An infinity equals its own floor and gets past the first test, but
// the range refuses it. The range must be checked before the conversion, as converting a double
// that does not fit an int is undefined.
int Reader::wholeNumber(double value, const QString& key, int low, int high) {
    if (value != std::floor(value))
        throw Refusal{key, QStringLiteral("%1 is not a whole number").arg(value)};
    if (value < low || value > high)
        throw Refusal{key, QStringLiteral("%1 is outside %2 to %3").arg(value).arg(low).arg(high)};
    return int(value);
}

} // namespace jsonFile
