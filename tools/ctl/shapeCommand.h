#pragma once

#include "ctlCommand.h"
#include "radarConfig.h"

#include <optional>

// shape N area|line|none [--points X,Y ...] [--width DM]: writes one area or trigger line of the
// radar, or clears it, with the checks of the parameter dialog's editor (four corners of an area
// that does not cross itself, two ends of a line, every coordinate within the radar's signed 16
// bits of decimetres, a width of 1 to 30 dm), so that a change needs no configuration file.
// The radar's configuration is read first (a width left out stays the radar's), the shape is
// written in setting mode and read back; done only when the radar holds it.
class ShapeCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;

private:
    QString readPoints(const QStringList& words);
    void write(CtlContext& context, RadarConfig radar);
    QString key() const;

    int number = 0;
    ConfigShape shape;
    std::optional<int> widthDm;
};
