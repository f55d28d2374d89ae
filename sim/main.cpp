// settings-sim: runs the settings plug-in without a head unit, with the
// simulated platform services. Without options it opens the settings
// screens in a window; --headless starts the scriptable console; --attach
// drives the simulated services of another process.
#include "console/Attached.h"
#include "console/CommandLine.h"
#include "console/Headless.h"
#include "console/StartupChecks.h"
#include "window/Window.h"

int main(int argc, char** argv)
{
    console::openStandardStreams();
    cli::Options options;
    const int code = cli::parse(argc, argv, &options);
    if (code >= 0)
        return code;
    if (options.describe)
        return console::runDescribe(options, argc, argv);
    switch (options.mode) {
    case cli::Mode::Console:
        return console::runHeadless(options, argc, argv);
    case cli::Mode::Window:
        return simwindow::runWindow(options, argc, argv);
    case cli::Mode::AttachConsole:
        return console::runAttached(options);
    case cli::Mode::AttachWindow:
        return simwindow::runWindow(options, argc, argv);
    }
    return 2;
}
