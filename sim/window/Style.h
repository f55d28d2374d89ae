// How the settings window looks when it opens: its controls' style and its
// size. A library of its own (Qt Quick Controls 2 only), so that the
// benchmarks draw what the window draws without a copy of these settings.
#pragma once

#include <QSize>

namespace simwindow {

// The controls' style of the window and of its tests: Fusion, which draws
// every control (switch knobs, button backgrounds) with plain rectangles and
// gradients, so the software renderer shows the same as OpenGL. Call before
// the first QML engine is made.
void applyStyle();

// The window's size when it opens, as Main.qml sets it (the drawing test
// checks that they agree).
QSize windowSize();

} // namespace simwindow
