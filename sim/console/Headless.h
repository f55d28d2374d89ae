// settings-sim --headless: the scriptable console host.
#pragma once

namespace cli {
struct Options;
}

namespace console {

// `options` as parsed from the whole command line; argc/argv go to the
// application object. Returns the process exit code.
int runHeadless(const cli::Options& options, int argc, char** argv);

} // namespace console
