// settings-sim --headless: the scriptable console host.
#pragma once

#include <QByteArray>

namespace cli {
struct Options;
}

namespace console {

// `options` as parsed from the whole command line; argc/argv go to the
// application object. Returns the process exit code.
int runHeadless(const cli::Options& options, int argc, char** argv);

// settings-sim --describe: starts the plug-in (services in manual mode,
// nothing else runs), prints the "describe" answer as indented JSON (without
// "ok") to standard output. Exit 0, or 1 when the plug-in cannot start.
int runDescribe(const cli::Options& options, int argc, char** argv);

// Under --strict: true when `answer` (one answer line) is an error, which
// then goes to standard error with the input line's number.
bool strictFailure(const QByteArray& answer, int lineNumber);

} // namespace console
