#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// A site's plan image as a report embeds it: its bytes as a data URL, and its size in pixels,
// read from the file's own header (PNG, JPEG, or SVG's width and height or view box), so that
// the report needs none of Qt's GUI modules.
struct PlanImage {
    QByteArray dataUrl;
    QSize pixels;
};

// The image, or none with the reason in `error`.
std::optional<PlanImage> readPlanImage(const QString& path, QString* error);

// The size of a PNG, JPEG or SVG image from its bytes, and its media type ("image/png").
struct ImageKind {
    QByteArray mediaType;
    QSize pixels;
};
std::optional<ImageKind> imageKindOf(const QByteArray& bytes);
