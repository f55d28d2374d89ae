// Figures that need a fresh process each time: the warm start of the plug-in,
// the construction of a QQmlEngine, and the resident memory of the console
// host before and after "start".
#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// Entry of the child process (`bench_settings --child MODE CONFDIR`): prints
// the nanoseconds of its figure on standard output.
//   start:  CreateAppControl until the ready callback (the QQmlEngine and the
//           dlopen of the plug-in come before the clock starts)
//   engine: constructing the process's first QQmlEngine
//   prepare: starts the plug-in once and writes a setting, so that CONFDIR
//           holds the configuration files of a started plug-in (prints 0)
// Under callgrind (--instr-atstart=no) only the figure is counted.
int childMain(int argc, char** argv);

// Runs one child and returns its nanoseconds (negative on error).
double runChild(const QString& mode, QString* error);

// Starts `settings-sim --headless`, reads its VmRSS once it answered a first
// command and again once "start" was answered (the console settles first).
bool consoleRss(long* beforeKiB, long* afterKiB, QString* error);

// Time to the first frame: starts `program` with `args` on the offscreen
// platform with the software scene graph and the render loop's frame log on,
// and returns the nanoseconds from just before the start to the first frame
// the render loop reports on standard error (negative on error); with `after`,
// to the first frame reported after a line containing it. The child is ended
// then.
double firstFrame(const QString& program, const QStringList& args, QString* error,
                  const char* after = nullptr);
// The settings window on its sound page (settings-sim, in a fresh copy of the
// configuration directory), and the floor: a QQuickView with one Rectangle.
double firstFrameSettings(QString* error);
double firstFrameFloor(QString* error);
// The whole settings window: the first frame after its vehicle panel and
// event view (made after the first frame) were loaded.
double completeFrameSettings(QString* error);
// A user's screen file (bench/screen/Main.qml) in settings-sim --screens.
double firstFrameScreens(QString* error);
// For the breakdown: the window's style with an ApplicationWindow and a Label.
double firstFrameStyle(QString* error);

} // namespace bench
