// settings-sim without --headless: the settings screens in a window, with
// the vehicle panel and the event view.
#pragma once

namespace cli {
struct Options;
}
#include <QImage>
#include <QStringList>

#include "window/Style.h"

class QQuickWindow;

namespace simwindow {

// `options` as parsed from the whole command line; argc/argv go to the
// application object (Qt's own -platform and -style among them). Returns
// the process exit code.
int runWindow(const cli::Options& options, int argc, char** argv);

// True when a window can be shown: a display, a Wayland display or a
// platform named by QT_QPA_PLATFORM (offscreen, for example).
bool haveDisplay();

// The options of the "Fresh car" restart: those given (without the program),
// less --conf-dir, --screenshot and --record with their values, plus --fresh.
QStringList freshCarArguments(const QStringList& args);

// The window as drawn: what --screenshot saves.
QImage grab(QQuickWindow* window);

} // namespace simwindow
