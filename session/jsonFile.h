#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// Reading a JSON file that is checked whole before anything is done with it, refused with one
// reason that names the key: a radar's configuration file, a site file.
namespace jsonFile {

// A refusal: the key it names and why. Reading stops at the first one.
struct Refusal {
    QString key;
    QString reason;
};

// "a number", "a text", ... for a refusal's reason; "missing" for an undefined value.
QString typeName(const QJsonValue& value);

// The file's object, or none with the reason in `error` ("the file is not JSON: ... at line 3").
std::optional<QJsonObject> parseObject(const QByteArray& json, QString& error);

// Reads the parts of one JSON object, each under its key's full name.
class Reader {
public:
    Reader(const QJsonObject& object, const QString& path);

    QString keyOf(const QString& name) const;
    // Refuses keys other than these.
    void allowOnly(const QStringList& names) const;
    bool has(const QString& name) const { return object.contains(name); }
    QJsonValue required(const QString& name, QJsonValue::Type type) const;
    // The object under the key, its keys named below it.
    Reader child(const QString& name) const;
    int integer(const QString& name, int low, int high) const;
    // A finite number.
    double number(const QString& name) const;
    QString text(const QString& name) const;
    bool boolean(const QString& name) const;
    // Refuses a file whose "format" is not `format` or whose "version" is not `version`.
    void formatAndVersion(const QString& format, int version) const;

    static int wholeNumber(double value, const QString& key, int low, int high);

private:
    QJsonObject object;
    QString path;
};

} // namespace jsonFile
