#pragma once

#include <QPointF>

// Where a radar stands in its site: its position in metres in site coordinates, the heading of
// its y axis (the direction it looks) in degrees counter-clockwise from the site's x axis, and
// whether it is mounted mirrored (its x axis reversed). A radar's own coordinates have x to its
// right and y away from it, seen from above.
struct SitePose {
    double x = 0;
    double y = 0;
    double headingDeg = 90;
    bool mirror = false;

    // A point in the radar's coordinates, in metres, in the site's.
    QPointF toSite(const QPointF& radarPoint) const;
    // A point in the site's coordinates, in the radar's: the inverse of toSite().
    QPointF toRadar(const QPointF& sitePoint) const;

private:
    // The radar's axes as unit vectors in the site's.
    QPointF xAxis() const;
    QPointF yAxis() const;
};
