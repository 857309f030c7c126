#pragma once

#include "radarConfig.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct AreaLineRecord;
struct FactorRecord;

// The radar's answer to the version command (0B00) as it is shown and recorded: the payload is
// not decoded, so it is text when every byte is printable ASCII, else its bytes in hex ("01 FF").
// Nothing for a frame that is no version answer.
std::optional<QString> versionAnswerText(const QByteArray& frame);

// One radar's configuration put together from its answers as they come, whoever asked: the
// decoder's records of report periods, sensitivity, widths, areas and lines (and the RF tables
// when wanted), and two answers the decoder does not turn into records, the version and an area
// or line number that holds nothing. It knows which fields have been answered: the others keep
// their defaults and are named by unknownFields().
class ConfigAssembly {
public:
    explicit ConfigAssembly(int address = 0, bool withRf = false);

    // Each returns whether the configuration, or what is known of it, changed.
    bool takeFrame(const QByteArray& frame);
    bool takeFactor(const FactorRecord& record);
    bool takeShape(const AreaLineRecord& record);
    // A configuration read whole (or what its `unknown` list leaves known) in the place of
    // everything taken before.
    bool takeConfig(const RadarConfig& read);

    // Carries no `unknown` list: see unknownFields().
    const RadarConfig& config() const { return assembled; }
    // The configuration with unknownFields() as its `unknown` list, as a file of it records it.
    RadarConfig withUnknownFields() const;
    bool knows(const QString& field) const { return known.contains(field); }
    // Every field not answered yet, in file order: "firmware", "report_times.targets", ...,
    // "sensitivity", "shapes[N]", "shapes[N].width_dm", and "rf.profile", ... when wanted.
    QStringList unknownFields() const;

private:
    bool learn(const QString& field);
    bool takeWidth(const QByteArray& bytes);
    bool takeTable(const QString& field, const QVector<float>& values);
    bool takeEmptyShape(const QByteArray& frame);
    bool clearShape(int number);

    RadarConfig assembled;
    QSet<QString> known;
};
