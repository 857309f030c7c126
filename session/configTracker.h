#pragma once

#include "configAssembly.h"
#include "runFacts.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

#include <optional>

struct AreaLineRecord;
struct FactorRecord;
class RadarSession;

// What the run knows of each radar's configuration, put together from every answer the session
// decodes, whoever asked for it (the burst at link open, the parameter dialog's reads, a
// configuration saved or compared, morvik-ctl's reads): version, report periods, sensitivity,
// areas and lines with their widths. Whenever what it knows of a radar changes, it announces it
// as a RADAR_CONFIG row, whose text is a configuration file naming the fields not known yet.
// Lives on the session's thread.
class ConfigTracker : public QObject {
    Q_OBJECT
public:
    explicit ConfigTracker(QObject* parent = nullptr);

    // Takes the answers the session decodes from now on.
    void follow(const RadarSession& session);
    // What is known of a radar, its unknown fields named; none before its first answer.
    std::optional<RadarConfig> config(quint16 address) const;

public slots:
    void takeFrame(const QByteArray& frame);
    void takeFactor(const FactorRecord& record);
    void takeShape(const AreaLineRecord& record);

signals:
    void changed(const RadarConfigRow& row);

private:
    // Hands the answer of a radar to its assembly; a radar is tracked from its first answer
    // that tells something of its configuration.
    template <typename Take> void take(quint16 address, Take taking);

    QMap<quint16, ConfigAssembly> assemblies;
};
