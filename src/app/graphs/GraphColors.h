#pragma once

#include <QRgb>
#include <cstdint>

namespace levora {

// An opaque pixel from a Windows colour value (0x00BBGGRR), the form in which
// the graphs' colours are kept.
constexpr QRgb FromVclColor(std::uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

namespace GraphColor {
constexpr QRgb Navy = FromVclColor(0x800000);        // wave and volume background
constexpr QRgb Teal = FromVclColor(0x808000);        // frames, volume grid, line, marker
constexpr QRgb LightCyan = FromVclColor(0xE0E000);   // left wave, band target line
constexpr QRgb Aqua = FromVclColor(0xFFFF00);        // right wave, right band, level bar
constexpr QRgb DarkCyan = FromVclColor(0xCCCC00);    // left band
constexpr QRgb BandYellow = FromVclColor(0x00F7F7);  // band above its target
constexpr QRgb MeterYellow = FromVclColor(0x00FFFF); // level bar just above the target
constexpr QRgb Red = FromVclColor(0x0000FF);         // far above the target
constexpr QRgb DarkGrey = FromVclColor(0x222222);    // band segment lines
constexpr QRgb Grey = FromVclColor(0x808080);        // level bar segment lines
constexpr QRgb LightGreen = FromVclColor(0x59F280);  // logarithmic volume line
} // namespace GraphColor

} // namespace levora
