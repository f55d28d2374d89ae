// The command line of settings-sim, for the window and the console alike:
// one table of options (CommandLine.cpp) drives the parser, the check of
// which options fit the chosen mode, and the usage text.
#pragma once

#include <QString>
#include <QStringList>

namespace cli {

// What the command line runs.
enum class Mode
{
    Window,        // the settings screens (ours or --screens) in a window
    Console,       // --headless: the scriptable console
    AttachWindow,  // --attach PATH: vehicle panel and event view of another process
    AttachConsole, // --attach PATH --headless: the console against another process
};

struct Options
{
    Mode mode = Mode::Window;
    bool headless = false;
    bool autoMode = false; // --auto (console)
    bool manual = false;   // --manual (window)
    bool fresh = false;    // --fresh (window)
    bool strict = false;   // --strict (console): exit 1 at the first error answer
    bool describe = false; // --describe: the interface description, then exit
    QString confDir;
    QString record; // --record FILE (console, window)
    QString plugin;
    QString page;
    QString screenshot;
    QString screens; // a QML file, or a directory with a Main.qml
    QString attach;  // socket path of another process's simulated services
    QStringList late;
};

// Parses the whole command line (argv[0] is the program). Returns -1 when
// the program goes on with `out` filled in; otherwise the exit code after
// the usage went out: 0 for --help (standard output), 2 for an unknown or
// misplaced option, a missing value or a stray argument (standard error,
// with the usage).
int parse(int argc, char** argv, Options* out);

// The usage text, generated from the option table.
QString usage();

} // namespace cli
