// settings-sim --headless: the scriptable console host.
#pragma once

namespace console {

// argv holds the whole command line (the program name first). Returns the
// process exit code.
int runHeadless(int argc, char** argv);

// The usage text of the command line.
const char* usage();

} // namespace console
