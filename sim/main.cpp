// settings-sim: runs the settings plug-in without a head unit, with the
// simulated platform services. Without options it opens the settings
// screens in a window; --headless starts the scriptable console.
#include <cstdio>
#include <cstring>

#include "console/Headless.h"
#include "window/Window.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            return console::runHeadless(argc, argv);
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(simwindow::usage(), stdout);
            std::fputs(console::usage(), stdout);
            return 0;
        }
    }
    return simwindow::runWindow(argc, argv);
}
