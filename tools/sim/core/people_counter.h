#pragma once

#include "area_geometry.h"

#include <QHash>
#include <QVector>

namespace sim {

struct TrackPoint {
    int id = 0;
    QPointF position; // metres
};

struct CountRow {
    ZoneType type = ZoneType::None;
    quint8 number = 0;
    quint32 countIn = 0;  // people inside an area; anticlockwise crossings of a line
    quint32 countOut = 0; // clockwise crossings of a line; always 0 for an area

    bool operator==(const CountRow& other) const {
        return type == other.type && number == other.number && countIn == other.countIn &&
               countOut == other.countOut;
    }
};

// Counts people from their tracked positions.
//
// Area: countIn is the number of people whose position lies inside the quadrilateral.
//
// Trigger line P1 -> P2: a crossing is anticlockwise when the person passes from the right-hand
// side of the direction P1 -> P2 to its left-hand side (seen from above, x to the right and y
// away from the radar), i.e. the ray from P1 to the person turns anticlockwise; the opposite
// crossing is clockwise. With the line width w, a person takes a side only once more than w/2
// away from the line, so walking along it or dithering on it counts nothing; a crossing counts
// when the path between the two sides cuts the segment itself, not its extension.
class PeopleCounter {
public:
    // Changing a zone's geometry restarts its counts; unchanged zones keep theirs.
    void configure(const std::array<AreaGeometry, kZoneCount>& zones,
                   const std::array<quint16, kZoneCount>& lineWidthsDm);
    void update(const QVector<TrackPoint>& people);
    void clear(int number);
    void clearAll();
    // Forgets which side of each line people were on, e.g. after a restart of the radar.
    void forgetPeople();

    // One row per defined area or line, in number order.
    QVector<CountRow> rows() const;

private:
    struct Side {
        int sign = 0; // +1 left of P1 -> P2, -1 right of it
        QPointF where;
    };
    struct Zone {
        AreaGeometry geometry;
        double halfWidth = 0;
        quint32 countIn = 0;
        quint32 countOut = 0;
        QHash<int, Side> sides; // per person, lines only
    };

    void updateArea(Zone& zone, const QVector<TrackPoint>& people);
    void updateLine(Zone& zone, const QVector<TrackPoint>& people);

    std::array<Zone, kZoneCount> zones_;
};

} // namespace sim
