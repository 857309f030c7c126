/*
 * Vertices in metres are turned into the radar's whole decimetres, or rejected as a whole with a
 * text that the caller can pass to the error box. The texts are looked up in the parameter
 * dialog's translation context, so another window shows the same wording.
 */
#include "shapeRules.h"

#include "MessageBoxes.h"
#include "morvik_protocol.h"
#include "shapeGeometry.h"

#include <QCoreApplication>

namespace shapeRules {

// The texts are the parameter dialog's own, translated as they are there.

std::optional<QVector<QPoint>> toDecimetres(const QVector<QPointF>& metres, QString* refusal) {
    QVector<QPoint> decimetres;
    for (int i = 0; i < metres.size(); ++i) {
        const QPoint wire(morvik_Protocol::metresToDecimetres(metres.at(i).x()),
                          morvik_Protocol::metresToDecimetres(metres.at(i).y()));
        // The check runs on the converted integers, the very units that are sent. The first misfit
        // ends the loop, and index 0 is reported as point 1.
        if (!shapeGeometry::fitsOnTheWire(wire.x()) || !shapeGeometry::fitsOnTheWire(wire.y())) {
            if (refusal)
                *refusal = QCoreApplication::translate(
                               "QmyParmDialog",
                               "点%1超出范围（-3276.8 至 3276.7 米），无法设置，请重新绘制")
                               .arg(i + 1);
            return std::nullopt;
        }
        decimetres.append(wire);
    }
    // An empty input gives an empty list, not a refusal.
    return decimetres;
}

QString selfCrossingText() {
    return QCoreApplication::translate("QmyParmDialog",
                                       "四边形区域自相交，无法设置，请重新输入坐标点");
}

void refuse(QWidget* parent, const QString& text) {
    MessageBoxes::critical(parent, QCoreApplication::translate("QmyParmDialog", "错误"), text);
}

} // namespace shapeRules
