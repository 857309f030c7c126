#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Home Assistant's MQTT discovery for the gateway and its radars: retained messages under
// <discovery prefix>/<component>/<object id>/config that make each radar a device with its
// entities, without any YAML. Ids are made of the site's and the radar's names, so that two
// gateways of two sites on one broker never share one.
namespace haDiscovery {

// What a radar has that becomes entities.
struct RadarDescription {
    QString name;     // the radar's name in the site, [A-Za-z0-9_-]
    QString firmware; // its version answer; empty when not read
    // The zone numbers holding an area and those holding a trigger line.
    QList<int> areas;
    QList<int> lines;
};

// The zone numbers a radar has; an entity for any other is removed.
constexpr int kZoneCount = 6;

// One discovery message; an empty payload removes the entity.
struct Message {
    QByteArray topic;
    QByteArray payload;
};

struct Site {
    QString discoveryPrefix; // "homeassistant" unless told otherwise
    QString topicPrefix;     // the gateway's topic prefix, PREFIX
    QString siteName;        // the site file's name
    QString version;         // the gateway's own version
};

// The part of every id that names the site: its name in lower case with every run of other
// characters than [a-z0-9] turned into one underscore ("Hall B, floor 2" -> "hall_b_floor_2").
QString siteSlug(const QString& siteName);

// The gateway's own device: its connectivity, read from PREFIX/status.
Message gatewayMessage(const Site& site);
// The radar's device with its people, reports per second, and each zone's entities: its areas'
// counts and occupancy, its lines' two directions; an empty config for each zone entity it no
// longer has.
QList<Message> radarMessages(const Site& site, const RadarDescription& radar);

// The JSON object of PREFIX/<name>/counts that the entities read: "people" the targets of the
// latest whole report, "area_N" the people in area N, "line_N_ccw" and "line_N_cw" the
// crossings of line N; PREFIX/<name>/diagnostics holds "reports_per_second".
QString areaKey(int zone);
QString lineKey(int zone, bool clockwise);

} // namespace haDiscovery
