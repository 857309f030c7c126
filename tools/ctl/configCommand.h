#pragma once

#include "ctlCommand.h"
#include "radarConfig.h"
#include "radarConfigurator.h"

// config save FILE [--rf] [--force]: the radar's configuration into a new file, or over one with
// --force.
// config diff FILE: the fields in which the radar differs from the file, as a table; exit 1 when
// there are any.
// config apply FILE [--persist] [--rf] [--dry-run]: writes the fields that differ, reads back and
// prints each field's outcome; exit 0 only when every field is verified. A file is checked
// whole before the link opens: a bad one ends the command with exit 2 and nothing sent.
class ConfigCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;

private:
    enum class Action { Save, Diff, Apply };

    void save(CtlContext& context, const RadarConfig& radar);
    void diff(CtlContext& context, const RadarConfig& radar);
    void apply(CtlContext& context, const RadarConfig& radar);
    void reportApplied(CtlContext& context, const QList<RadarConfigurator::FieldResult>& results,
                       const RadarConfig& readBack);

    Action action = Action::Save;
    QString path;
    bool withRf = false;
    bool persist = false;
    bool dryRun = false;
    RadarConfig file;
};
