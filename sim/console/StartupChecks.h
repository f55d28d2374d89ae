// What the console checks before it starts: where its answers go and where
// the host keeps its configuration. Each returns false with an error text
// when the console must not start (exit code 2).
#pragma once

#include <QString>

namespace console {

// Standard input or standard error that is closed, or open only the other
// way, is pointed at /dev/null before anything is opened: else the first
// descriptor the process opens would take its number, so that standard
// input would be read from whatever that is (the console would wait for it
// for ever) and the traces would land there. A closed standard input reads
// as an empty one. Standard output is left to checkStandardOutput().
void openStandardStreams();

// Standard output is open for writing. Without it, the first descriptor the
// process opens afterwards would take its number and receive the answers.
bool checkStandardOutput(QString* error);

// `dir` is a directory, or is created as one; `*absolute` is its absolute
// path. A file or anything else in its place is refused.
bool prepareConfDir(const QString& dir, QString* absolute, QString* error);

} // namespace console
