// The site file: read and checked as a whole before any link is opened.

#include "siteFile.h"

#include "jsonFile.h"
#include "radarConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace {

using jsonFile::Reader;
using jsonFile::Refusal;
using jsonFile::typeName;

const QString kFormat = QStringLiteral("morvik-site");
constexpr int kVersion = 1;
// SiteLink matches a report to its radar by a 16-bit address, so a larger one could not be
// matched.
constexpr int kMaxAddress = 65535;

// A file the site names, relative to the site file's folder; it must exist.
QString existingFile(const Reader& reader, const QString& name, const QString& folder) {
    const QString given = reader.text(name);
    if (given.isEmpty())
        throw Refusal{reader.keyOf(name), QStringLiteral("is empty")};
    // An absolute path is kept as given; only a relative one is joined to the folder.
    const QString path = QDir(folder).absoluteFilePath(given);
    // isFile() is false for a folder as well as for a missing path, so both are refused here.
    if (!QFileInfo(path).isFile())
        throw Refusal{reader.keyOf(name), QStringLiteral("\"%1\" is no file").arg(path)};
    return QDir::cleanPath(path);
}

SitePlan readPlan(const Reader& plan, const QString& folder) {
    plan.allowOnly({QStringLiteral("image"), QStringLiteral("metres_per_pixel"),
                    QStringLiteral("origin_pixel")});
    SitePlan result;
    result.imagePath = existingFile(plan, QStringLiteral("image"), folder);
    result.metresPerPixel = plan.number(QStringLiteral("metres_per_pixel"));
    // pixelOf divides by this scale: zero would leave no finite pixel, and a negative scale would
    // turn both axes round.
    if (result.metresPerPixel <= 0)
        throw Refusal{plan.keyOf(QStringLiteral("metres_per_pixel")),
                      QStringLiteral("%1 is not above 0").arg(result.metresPerPixel)};
    const QString originKey = plan.keyOf(QStringLiteral("origin_pixel"));
    const QJsonArray origin =
        plan.required(QStringLiteral("origin_pixel"), QJsonValue::Array).toArray();
    // Exactly two numbers are taken: [120] and ["120", 80] are both refused. The pixel is not
    // compared with the image's size, so the origin may lie outside the picture.
    if (origin.size() != 2 || !origin.at(0).isDouble() || !origin.at(1).isDouble())
        throw Refusal{originKey, QStringLiteral("a pixel is a list [x, y] of two numbers")};
    result.originPixel = QPointF(origin.at(0).toDouble(), origin.at(1).toDouble());
    return result;
}

SitePose readPose(const Reader& pose) {
    pose.allowOnly({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("heading_deg"),
                    QStringLiteral("mirror")});
    SitePose result;
    result.x = pose.number(QStringLiteral("x"));
    result.y = pose.number(QStringLiteral("y"));
    result.headingDeg = pose.number(QStringLiteral("heading_deg"));
    // Without the key, `mirror` keeps the value SitePose gives it.
    if (pose.has(QStringLiteral("mirror")))
        result.mirror = pose.boolean(QStringLiteral("mirror"));
    return result;
}

QString readName(const Reader& radar) {
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString name = radar.text(QStringLiteral("name"));
    // An empty name fails too, since the pattern needs at least one character.
    if (!kName.match(name).hasMatch())
        throw Refusal{radar.keyOf(QStringLiteral("name")),
                      QStringLiteral("\"%1\" is not made of A-Z, a-z, 0-9, _ and - only (it "
                                     "names MQTT topics and entity ids)")
                          .arg(name)};
    return name;
}

QString readConfigPath(const Reader& radar, const QString& folder) {
    const QString path = existingFile(radar, QStringLiteral("config"), folder);
    // The configuration is loaded only to learn whether it is good; what was read is dropped and
    // the path alone is kept, so whoever uses it later has to load the file again.
    const ConfigLoad load = loadConfigFile(path);
    if (!load.error.isEmpty())
        throw Refusal{radar.keyOf(QStringLiteral("config")), load.error};
    return path;
}

SiteRadar readRadar(const Reader& radar, const QString& folder) {
    radar.allowOnly({QStringLiteral("name"), QStringLiteral("link"), QStringLiteral("address"),
                     QStringLiteral("pose"), QStringLiteral("config")});
    SiteRadar result;
    result.name = readName(radar);
    result.link = radar.text(QStringLiteral("link"));
    // The URL is parsed here without opening anything. The text stays in `link` for messages,
    // while the parsed form is what linkKey and the connection work with.
    const LinkUrlReading url = readLinkUrl(result.link);
    if (!url.error.isEmpty())
        throw Refusal{radar.keyOf(QStringLiteral("link")), url.error};
    result.url = url.url;
    result.address = radar.integer(QStringLiteral("address"), 0, kMaxAddress);
    result.pose = readPose(radar.child(QStringLiteral("pose")));
    if (radar.has(QStringLiteral("config")))
        result.configPath = readConfigPath(radar, folder);
    return result;
}

QVector<SiteRadar> readRadars(const Reader& site, const QString& folder) {
    const QString key = site.keyOf(QStringLiteral("radars"));
    const QJsonArray list = site.required(QStringLiteral("radars"), QJsonValue::Array).toArray();
    if (list.isEmpty())
        throw Refusal{key, QStringLiteral("the site has no radar")};
    QVector<SiteRadar> radars;
    QSet<QString> names;
    // Holds link key and address together, such as "serial:COM3#1". Address 1 may therefore occur
    // again on another link, but not twice on one, where the two radars' reports could not be told
    // apart.
    QSet<QString> places;
    for (int i = 0; i < list.size(); ++i) {
        // The position goes into the key, so a refusal within the third radar begins with
        // "radars[2]".
        const QString radarKey = key + QStringLiteral("[%1]").arg(i);
        if (!list.at(i).isObject())
            throw Refusal{radarKey,
                          QStringLiteral("is %1, not an object").arg(typeName(list.at(i)))};
        const Reader reader(list.at(i).toObject(), radarKey);
        const SiteRadar radar = readRadar(reader, folder);
        if (names.contains(radar.name))
            throw Refusal{reader.keyOf(QStringLiteral("name")),
                          QStringLiteral("\"%1\" names another radar already").arg(radar.name)};
        // Built from the parsed URL and not from its text, so two spellings that give the same key
        // still count as one link.
        const QString place = linkKey(radar.url) + QStringLiteral("#%1").arg(radar.address);
        if (places.contains(place))
            throw Refusal{reader.keyOf(QStringLiteral("address")),
                          QStringLiteral("another radar has address %1 on %2 already")
                              .arg(radar.address)
                              .arg(radar.link)};
        // Recorded only after both checks, otherwise a radar would be found to clash with itself.
        names.insert(radar.name);
        places.insert(place);
        radars.append(radar);
    }
    return radars;
}

Site readSite(const QJsonObject& object, const QString& folder) {
    const Reader site(object, QString());
    site.allowOnly({QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("name"),
                    QStringLiteral("plan"), QStringLiteral("radars")});
    site.formatAndVersion(kFormat, kVersion);
    Site result;
    result.name = site.text(QStringLiteral("name"));
    // A site without a plan is accepted and leaves `plan` empty, so users of it must test the
    // optional first.
    if (site.has(QStringLiteral("plan")))
        result.plan = readPlan(site.child(QStringLiteral("plan")), folder);
    result.radars = readRadars(site, folder);
    return result;
}

} // namespace

QPointF SitePlan::pixelOf(const QPointF& sitePoint) const {
    // Y is negated because site y grows upwards and image rows downwards. With the origin at pixel
    // (100, 400) and 0.05 metres to a pixel, the point (2, 3) gives (100 + 40, 400 - 60), which is
    // (140, 340).
    return originPixel + QPointF(sitePoint.x(), -sitePoint.y()) / metresPerPixel;
}

// SiteConnections groups radars by this key and readRadars looks for address clashes with it, so
// both must go on using the same one. The prefix keeps a TCP client and a TCP server with equal
// host and port apart.
QString linkKey(const LinkUrl& url) {
    switch (url.kind) {
    case LinkUrl::Kind::Serial:
        // The device alone decides: two serial URLs that name the same device share a connection
        // whatever else they hold, and that connection is opened with the first radar's URL.
        return QStringLiteral("serial:") + url.device;
    case LinkUrl::Kind::TcpClient:
        return QStringLiteral("tcp://%1:%2").arg(url.host, url.port);
    case LinkUrl::Kind::TcpServer:
        return QStringLiteral("tcp-server://%1:%2").arg(url.host, url.port);
    // Leaves the switch for the return below it, so that the function ends in a return on every
    // path. Having no default lets a compiler warn when a new kind is not handled.
    case LinkUrl::Kind::Udp:
        break;
    }
    return QStringLiteral("udp://%1:%2").arg(url.host, url.port);
}

SiteLoad parseSite(const QByteArray& json, const QString& folder) {
    QString error;
    const std::optional<QJsonObject> object = jsonFile::parseObject(json, error);
    if (!object)
        return {{}, error};
    // The read functions throw at the first thing they refuse, and this is where that becomes an
    // error text. A partly filled site is discarded, so the caller gets either a whole site or an
    // empty one with a reason.
    try {
        return {readSite(*object, folder), QString()};
    } catch (const Refusal& refusal) {
        return {{}, refusal.key + QStringLiteral(": ") + refusal.reason};
    }
}

SiteLoad loadSiteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(path, file.errorString())};
    // The folder is made absolute, so the paths kept in the site do not depend on the working
    // directory later on.
    SiteLoad load = parseSite(file.readAll(), QFileInfo(path).absolutePath());
    // Set even when the site was refused, so test `error` and not `path` to learn whether the load
    // succeeded. After parseSite alone the path stays empty.
    load.site.path = QFileInfo(path).absoluteFilePath();
    return load;
}
