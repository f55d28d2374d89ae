/*
 * Inspects the standard descriptors through their open mode, which neither reads nor writes the
 * stream, and makes sure of the configuration directory. Input and error are repaired silently by
 * openOrNull(), while a bad output or directory gives false and a text in `*error`, which is
 * written only then.
 */
#include "console/StartupChecks.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {

// `fd` open for `access` (O_RDONLY or O_WRONLY), on /dev/null when it is not.
void openOrNull(int fd, int access)
{
    // Fails on a closed descriptor. The access mode is a value under a mask, not a set of flags,
    // so it has to be compared.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ((flags & O_ACCMODE) == O_RDWR || (flags & O_ACCMODE) == access))
        return;
    // open() returns the lowest free number, so with `fd` closed it may return `fd` itself;
    // closing that would undo the repair.
    const int null = ::open("/dev/null", access);
    if (null < 0 || null == fd)
        return;
    ::dup2(null, fd);
    ::close(null);
}

} // namespace

void openStandardStreams()
{
    openOrNull(STDIN_FILENO, O_RDONLY);
    openOrNull(STDERR_FILENO, O_WRONLY);
}

bool checkStandardOutput(QString* error)
{
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) {
        *error = QStringLiteral("standard output is closed; the answers would have nowhere to go");
        return false;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        *error = QStringLiteral("standard output is open for reading only; the answers cannot be written");
        return false;
    }
    return true;
}

bool prepareConfDir(const QString& dir, QString* absolute, QString* error)
{
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir()) {
        *error = QStringLiteral("--conf-dir %1 is not a directory").arg(dir);
        return false;
    }
    if (!info.exists() && !QDir().mkpath(dir)) {
        *error = QStringLiteral("--conf-dir %1 cannot be created").arg(dir);
        return false;
    }
    *absolute = QDir(dir).absolutePath();
    return true;
}

} // namespace console
