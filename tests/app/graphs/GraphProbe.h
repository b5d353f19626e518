#pragma once

#include "app/graphs/GraphColors.h"

#include <QImage>
#include <string>

namespace levora::testing {

// The graphs' colours by name, so that a failed probe says what it saw.
inline std::string ColorName(QRgb pixel) {
    using namespace GraphColor;
    switch (pixel) {
    case Navy:
        return "navy";
    case Teal:
        return "teal";
    case LightCyan:
        return "light cyan";
    case Aqua:
        return "aqua";
    case DarkCyan:
        return "dark cyan";
    case BandYellow:
        return "band yellow";
    case MeterYellow:
        return "meter yellow";
    case Red:
        return "red";
    case DarkGrey:
        return "dark grey";
    case Grey:
        return "grey";
    case LightGreen:
        return "light green";
    case 0xFF000000u:
        return "background";
    default:
        return "other";
    }
}

inline std::string ColorAt(const QImage& image, int x, int y) {
    return ColorName(image.pixel(x, y));
}

// A bitmap as the box would hand it over: its background already painted.
inline QImage BlankBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

struct Probe {
    int X;
    int Y;
    std::string Color;
};

} // namespace levora::testing
