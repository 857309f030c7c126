#include "radarColors.h"

#include "colorTable.h"

#include <array>

namespace {

// Hues far apart on the colour wheel: red, blue, green, orange, purple, teal.
constexpr std::array<int, kRadarFamilies> kFamilyHues{0, 215, 120, 30, 285, 175};
constexpr int kShadeSteps = 4;
constexpr int kShadeStride = 40; // of value and saturation, out of 255
constexpr int kHueSpread = 8;    // degrees either side of the family's hue

} // namespace

QColor trackColor(int family, int id) {
    if (family < 0)
        return QColor(color_list[size_t(id) % color_list.size()]);
    const int hue = kFamilyHues[size_t(family) % kFamilyHues.size()];
    const int value = 255 - (id % kShadeSteps) * kShadeStride;
    const int saturation = 255 - (id / kShadeSteps % kShadeSteps) * kShadeStride;
    const int hueShift = (id / (kShadeSteps * kShadeSteps) % 3 - 1) * kHueSpread;
    return QColor::fromHsv((hue + hueShift + 360) % 360, saturation, value);
}

QColor radarFamilyColor(int family) {
    return trackColor(family, 0);
}
