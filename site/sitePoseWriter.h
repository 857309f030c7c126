#pragma once

#include "sitePose.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Writing radars' poses back into their site file. Only the text of each radar's "pose" value is
// replaced; every other byte of the file (the other keys and values, their order, the spacing and
// line breaks) stays as it was.

// The site file's text with the pose of radar i replaced by poses[i] (x and y to the centimetre,
// the heading to a tenth of a degree) where it differs from the pose written there, or an empty
// array and `error` set when the text is not a site whose radars match the poses.
QByteArray withPoses(const QByteArray& siteText, const QVector<SitePose>& poses, QString* error);
// Replaces the poses in the file at `path`, checked as a site file before it is written (and
// written whole or not at all); the error, empty when it was written.
QString saveSitePoses(const QString& path, const QVector<SitePose>& poses);
