/*
 * Keeps the process-wide default draw style in one function-local static, which is replaced and
 * copied out whole.
 */
#include "annotation/shapes/FODrawStyle.h"

namespace {

FODrawStyle& DefaultDrawStyle() {
    static FODrawStyle style;
    return style;
}

} // namespace

void FOSetDefaultDrawStyle(FODrawStyle style) {
    DefaultDrawStyle() = std::move(style);
}

void FOGetDefaultDrawStyle(FODrawStyle& style) {
    style = DefaultDrawStyle();
}
