// settings-sim without --headless: the settings screens in a window, with
// the vehicle panel and the event view.
#pragma once

namespace simwindow {

// argv holds the whole command line. Returns the process exit code.
int runWindow(int argc, char** argv);

const char* usage();

// True when a window can be shown: a display, a Wayland display or a
// platform named by QT_QPA_PLATFORM (offscreen, for example).
bool haveDisplay();

} // namespace simwindow
