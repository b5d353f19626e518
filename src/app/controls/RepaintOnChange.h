#pragma once

#include <QWidget>

namespace levora {

// Stores `value` in `field` and repaints `widget`, only when the value changed.
template <typename T> void RepaintOnChange(QWidget& widget, T& field, const T& value) {
    if (field != value) {
        field = value;
        widget.update();
    }
}

} // namespace levora
