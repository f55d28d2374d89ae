// What the console checks before it starts: where its answers go and where
// the host keeps its configuration. Each returns false with an error text
// when the console must not start (exit code 2).
#pragma once

#include <QString>

namespace console {

// Standard output is open for writing. Without it, the first descriptor the
// process opens afterwards would take its number and receive the answers.
bool checkStandardOutput(QString* error);

// `dir` is a directory, or is created as one; `*absolute` is its absolute
// path. A file or anything else in its place is refused.
bool prepareConfDir(const QString& dir, QString* absolute, QString* error);

} // namespace console
