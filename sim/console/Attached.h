// settings-sim --attach PATH --headless: the console against the simulated
// services of another process, through their control channel. The
// services' operations go there and are answered there; the controller's
// operations are answered with an error, for the plug-in is in the other
// process.
#pragma once

namespace cli {
struct Options;
}

namespace console {

// Returns the process exit code: 0 at the end of input or after "quit", 1
// when the channel cannot be reached or breaks.
int runAttached(const cli::Options& options);

} // namespace console
