/*
 * Builds Home Assistant's MQTT discovery messages as pairs of topic and payload, and returns them
 * without publishing anything itself. One function describes the gateway as a connectivity sensor;
 * another walks the fixed set of entities a radar could have and gives each a config or a removal.
 * Ids and topics come from the small helpers at the top, so that a config, its later removal and
 * the link to the gateway agree on the same strings. Nothing is remembered between calls: an
 * entity that has gone is removed because its empty message is produced every time.
 */
#include "haDiscovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace haDiscovery {

namespace {

const QString kManufacturer = QStringLiteral("Morvik");

QString gatewayId(const Site& site) {
    return QStringLiteral("morvik_") + siteSlug(site.siteName) + QStringLiteral("_gateway");
}

// The radar's name goes in unchanged while the site's name is slugged, so the id is fit for a
// topic only as long as the name keeps to letters, digits, underscore and hyphen.
QString radarId(const Site& site, const QString& radarName) {
    return QStringLiteral("morvik_") + siteSlug(site.siteName) + QLatin1Char('_') + radarName;
}

QString statusTopic(const Site& site) {
    return site.topicPrefix + QStringLiteral("/status");
}

QString radarTopic(const Site& site, const QString& radarName, const char* kind) {
    return site.topicPrefix + QLatin1Char('/') + radarName + QLatin1Char('/') + QLatin1String(kind);
}

// The object id is both a level of the topic and the entity's id in the payload. Changing how it
// is made leaves the retained configs under the old topics, where no removal from here reaches
// them.
QByteArray configTopic(const Site& site, const char* component, const QString& objectId) {
    return (site.discoveryPrefix + QLatin1Char('/') + QLatin1String(component) + QLatin1Char('/') +
            objectId + QStringLiteral("/config"))
        .toUtf8();
}

// The entity's common keys: ids, name, state topic and template, device, availability.
struct Entity {
    const char* component;
    // Must differ between the entities of one radar, as it is all that tells their ids apart.
    QString objectSuffix;
    QString name;
    // The last level of the state topic, such as "counts"; the template below must read a key of
    // the JSON published there.
    const char* stateKind;
    QString valueTemplate;
};

// Holds what all entities of one radar share, built once and copied into every config. It keeps
// references to the site and the radar, so both must outlive it.
class RadarEntities {
public:
    RadarEntities(const Site& site, const RadarDescription& radar)
        : site(site)
        , radar(radar) {
        // via_device must equal the identifier in the gateway's own message, or Home Assistant
        // cannot show the radar as connected through the gateway.
        QJsonObject device{{QStringLiteral("identifiers"), QJsonArray{radarId(site, radar.name)}},
                           {QStringLiteral("name"), radar.name},
                           {QStringLiteral("manufacturer"), kManufacturer},
                           {QStringLiteral("model"), QStringLiteral("people-counting radar")},
                           {QStringLiteral("via_device"), gatewayId(site)}};
        // With no version read the key is left out, rather than showing an empty version.
        if (!radar.firmware.isEmpty())
            device.insert(QStringLiteral("sw_version"), radar.firmware);
        this->device = device;
        availability = QJsonArray{
            QJsonObject{{QStringLiteral("topic"), statusTopic(site)}},
            QJsonObject{{QStringLiteral("topic"), radarTopic(site, radar.name, "availability")}}};
    }

    // The caller passes what is special to the entity in `extra`, taken by value so that it can be
    // completed here. The common keys are inserted last and replace any of the same name.
    Message config(const Entity& entity, QJsonObject extra) const {
        const QString objectId = radarId(site, radar.name) + QLatin1Char('_') + entity.objectSuffix;
        extra.insert(QStringLiteral("unique_id"), objectId);
        extra.insert(QStringLiteral("object_id"), objectId);
        extra.insert(QStringLiteral("name"), entity.name);
        extra.insert(QStringLiteral("state_topic"), radarTopic(site, radar.name, entity.stateKind));
        extra.insert(QStringLiteral("value_template"), entity.valueTemplate);
        extra.insert(QStringLiteral("device"), device);
        extra.insert(QStringLiteral("availability"), availability);
        // With "all", the entity is available while both topics report it so: a gateway that goes
        // offline takes its radars' entities with it, even if a radar's own topic still says
        // online.
        extra.insert(QStringLiteral("availability_mode"), QStringLiteral("all"));
        return {configTopic(site, entity.component, objectId),
                QJsonDocument(extra).toJson(QJsonDocument::Compact)};
    }

    // The id and component must come out exactly as in config(), since the empty payload clears
    // the retained message of that one topic.
    Message removal(const Entity& entity) const {
        const QString objectId = radarId(site, radar.name) + QLatin1Char('_') + entity.objectSuffix;
        return {configTopic(site, entity.component, objectId), {}};
    }

private:
    const Site& site;
    const RadarDescription& radar;
    QJsonObject device;
    QJsonArray availability;
};

// The key "area_3" gives "{{ value_json.area_3 }}".
QString countsTemplate(const QString& key) {
    return QStringLiteral("{{ value_json.") + key + QStringLiteral(" }}");
}

// The area's count and occupancy, with their configs or their removals.
void appendArea(QList<Message>& messages, const RadarEntities& entities, int zone, bool present) {
    // Both entities read this one number, so count and occupancy cannot disagree: 0 gives OFF, 1
    // or more gives ON.
    const QString key = areaKey(zone);
    const Entity count{"sensor", QStringLiteral("area_%1_count").arg(zone),
                       QStringLiteral("Area %1 count").arg(zone), "counts", countsTemplate(key)};
    const Entity occupancy{"binary_sensor", QStringLiteral("area_%1_occupancy").arg(zone),
                           QStringLiteral("Area %1 occupancy").arg(zone), "counts",
                           QStringLiteral("{{ 'ON' if value_json.") + key +
                               QStringLiteral(" > 0 else 'OFF' }}")};
    // The removals go out even if the area never existed; clearing a topic that holds nothing is
    // harmless and spares keeping a record of earlier zones.
    if (!present) {
        messages << entities.removal(count) << entities.removal(occupancy);
        return;
    }
    messages << entities.config(count,
                                {{QStringLiteral("state_class"), QStringLiteral("measurement")}})
             << entities.config(occupancy,
                                {{QStringLiteral("device_class"), QStringLiteral("occupancy")}});
}

// The line's two directions, with their configs or their removals.
void appendLine(QList<Message>& messages, const RadarEntities& entities, int zone, bool present) {
    for (const bool clockwise : {false, true}) {
        const QString direction =
            clockwise ? QStringLiteral("clockwise") : QStringLiteral("anticlockwise");
        // The id spells the direction out while the JSON key is short: for zone 2 clockwise, the
        // entity line_2_clockwise reads value_json.line_2_cw.
        const Entity crossings{"sensor", QStringLiteral("line_%1_%2").arg(zone).arg(direction),
                               QStringLiteral("Line %1 %2").arg(zone).arg(direction), "counts",
                               countsTemplate(lineKey(zone, clockwise))};
        // Crossings are a running total. With total_increasing, Home Assistant takes a drop as a
        // restarted counter and goes on adding, where "measurement" would treat the value as a
        // momentary reading.
        if (present)
            messages << entities.config(
                crossings, {{QStringLiteral("state_class"), QStringLiteral("total_increasing")}});
        else
            messages << entities.removal(crossings);
    }
}

} // namespace

// " (Büro 7) " becomes "_b_ro_7_" after the replacement and "b_ro_7" once trimmed. A name without
// any usable character shrinks to nothing and yields "site", so that ids never have an empty part.
QString siteSlug(const QString& siteName) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString slug = siteName.toLower().replace(others, QStringLiteral("_"));
    while (slug.startsWith(QLatin1Char('_')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('_')))
        slug.chop(1);
    return slug.isEmpty() ? QStringLiteral("site") : slug;
}

// Whoever publishes the counts must take the keys from here and from lineKey(), as the templates
// do; a key spelled otherwise leaves the entity without a value.
QString areaKey(int zone) {
    return QStringLiteral("area_%1").arg(zone);
}

QString lineKey(int zone, bool clockwise) {
    return QStringLiteral("line_%1_%2").arg(zone).arg(clockwise ? "cw" : "ccw");
}

// Carries no availability list, unlike the radars' entities: the status topic is this sensor's
// state, so an offline gateway shows as disconnected rather than unavailable.
Message gatewayMessage(const Site& site) {
    const QString id = gatewayId(site);
    const QJsonObject device{
        {QStringLiteral("identifiers"), QJsonArray{id}},
        {QStringLiteral("name"), QStringLiteral("Morvik gateway ") + site.siteName},
        {QStringLiteral("manufacturer"), kManufacturer},
        {QStringLiteral("model"), QStringLiteral("morvik-ctl gateway")},
        {QStringLiteral("sw_version"), site.version}};
    const QJsonObject config{{QStringLiteral("unique_id"), id},
                             {QStringLiteral("object_id"), id},
                             {QStringLiteral("name"), QStringLiteral("Gateway")},
                             {QStringLiteral("device_class"), QStringLiteral("connectivity")},
                             {QStringLiteral("entity_category"), QStringLiteral("diagnostic")},
                             {QStringLiteral("state_topic"), statusTopic(site)},
                             {QStringLiteral("payload_on"), QStringLiteral("online")},
                             {QStringLiteral("payload_off"), QStringLiteral("offline")},
                             {QStringLiteral("device"), device}};
    return {configTopic(site, "binary_sensor", id),
            QJsonDocument(config).toJson(QJsonDocument::Compact)};
}

// The list has the same length for any radar: 2 fixed entities plus 4 for each of 6 zones, 26
// messages, whether configs or removals.
QList<Message> radarMessages(const Site& site, const RadarDescription& radar) {
    const RadarEntities entities(site, radar);
    QList<Message> messages;
    messages << entities.config({"sensor", QStringLiteral("people"), QStringLiteral("People"),
                                 "counts", countsTemplate(QStringLiteral("people"))},
                                {{QStringLiteral("state_class"), QStringLiteral("measurement")}});
    messages << entities.config({"sensor", QStringLiteral("reports_per_second"),
                                 QStringLiteral("Reports per second"), "diagnostics",
                                 QStringLiteral("{{ value_json.reports_per_second }}")},
                                {{QStringLiteral("state_class"), QStringLiteral("measurement")},
                                 {QStringLiteral("entity_category"), QStringLiteral("diagnostic")},
                                 {QStringLiteral("unit_of_measurement"), QStringLiteral("1/s")}});
    // Walks the zones that can exist rather than those the radar lists, which is what produces the
    // removals. A listed number outside 0 to 5 is ignored.
    for (int zone = 0; zone < kZoneCount; ++zone) {
        appendArea(messages, entities, zone, radar.areas.contains(zone));
        appendLine(messages, entities, zone, radar.lines.contains(zone));
    }
    return messages;
}

} // namespace haDiscovery
