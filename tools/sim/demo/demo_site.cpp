// morvik-sim-demo-site DIR [PORT_A PORT_B]: writes a demo site into DIR: a floor plan drawn here
// (plan.png, 16 m by 10 m at 2 cm a pixel) and site.json with two radars at different angles on
// their own loopback TCP links, for `morvik-sim --site DIR/site.json`.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>

namespace {

constexpr double kMetresPerPixel = 0.02;
constexpr int kWidthMetres = 16;
constexpr int kHeightMetres = 10;
constexpr int kPixelsPerMetre = 50;

// The pixel of a site point: the site's (0, 0) is the plan's lower left corner, y runs up.
QPointF pixel(double x, double y) {
    return QPointF(x * kPixelsPerMetre, (kHeightMetres - y) * kPixelsPerMetre);
}

QRectF pixels(double left, double bottom, double width, double height) {
    return QRectF(pixel(left, bottom + height), pixel(left + width, bottom));
}

// A metre grid, the walls with two doors, a corridor and a few tables; no text, so that it
// needs no fonts (and no display).
QImage drawPlan() {
    QImage plan(kWidthMetres * kPixelsPerMetre, kHeightMetres * kPixelsPerMetre,
                QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter painter(&plan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    for (int x = 1; x < kWidthMetres; ++x)
        painter.drawLine(pixel(x, 0), pixel(x, kHeightMetres));
    for (int y = 1; y < kHeightMetres; ++y)
        painter.drawLine(pixel(0, y), pixel(kWidthMetres, y));
    painter.fillRect(pixels(0, 4, kWidthMetres, 2), QColor(240, 236, 220)); // the corridor
    painter.setPen(QPen(QColor(150, 120, 90), 2));
    painter.setBrush(QColor(205, 180, 150));
    for (const QRectF& table : {pixels(3, 7, 2.5, 1.2), pixels(9, 7.5, 2.5, 1.2),
                                pixels(4, 1.2, 1.5, 1.5), pixels(10.5, 1.5, 2, 1)})
        painter.drawRect(table);
    painter.setPen(QPen(QColor(40, 40, 40), 10, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pixels(0, 0, kWidthMetres, kHeightMetres).adjusted(5, 5, -5, -5));
    painter.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(pixel(0, 4.2), pixel(0, 5.8));                       // west door
    painter.drawLine(pixel(kWidthMetres, 4.2), pixel(kWidthMetres, 5.8)); // east door
    return plan;
}

QJsonObject radar(const char* name, quint16 port, double x, double y, double heading, bool mirror) {
    return {
        {"name", name},
        {"link", QStringLiteral("tcp://127.0.0.1:%1").arg(port)},
        {"address", 1},
        {"pose", QJsonObject{{"x", x}, {"y", y}, {"heading_deg", heading}, {"mirror", mirror}}}};
}

QJsonObject demoSite(quint16 portA, quint16 portB) {
    return {{"format", "morvik-site"},
            {"version", 1},
            {"name", "Demo hall"},
            {"plan", QJsonObject{{"image", "plan.png"},
                                 {"metres_per_pixel", kMetresPerPixel},
                                 {"origin_pixel", QJsonArray{0, kHeightMetres * kPixelsPerMetre}}}},
            // One in the south-west corner looking across the hall, one on the east wall looking
            // back along the corridor, mirrored: their views meet in the middle.
            {"radars", QJsonArray{radar("corner", portA, 1.0, 1.0, 40, false),
                                  radar("east-wall", portB, 15.5, 5.0, 180, true)}}};
}

quint16 portArgument(const QStringList& arguments, int index, quint16 fallback) {
    if (arguments.size() <= index)
        return fallback;
    bool ok = false;
    const uint port = arguments.at(index).toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const quint16 portA = portArgument(arguments, 2, 4081);
    const quint16 portB = portArgument(arguments, 3, 4082);
    if (arguments.size() < 2 || arguments.size() > 4 || portA == 0 || portB == 0 ||
        portA == portB) {
        std::fprintf(stderr, "usage: morvik-sim-demo-site DIR [PORT_A PORT_B]\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    QFile site(folder.filePath(QStringLiteral("site.json")));
    if (!folder.mkpath(QStringLiteral(".")) ||
        !drawPlan().save(folder.filePath(QStringLiteral("plan.png"))) ||
        !site.open(QIODevice::WriteOnly) ||
        site.write(QJsonDocument(demoSite(portA, portB)).toJson()) < 0 || !site.flush()) {
        std::fprintf(stderr, "morvik-sim-demo-site: cannot write into %s\n",
                     qPrintable(folder.path()));
        return 1;
    }
    std::printf("%s\n", qPrintable(site.fileName()));
    return 0;
}
