// Child processes of the tests (a fresh start of the same test binary, the
// simulator) start the way CTest started the test itself: directly, or
// through the emulator that runs a cross-built suite (qemu-user). Without
// it, a cross-built child cannot run at all.
#pragma once

#include "TestLauncher.h" // generated: SETTINGS_TEST_LAUNCHER

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testhost {

// The emulator and its own arguments, empty for a native build.
inline QStringList childLauncher()
{
    QStringList launcher;
    for (const char* part : SETTINGS_TEST_LAUNCHER) {
        if (*part)
            launcher << QString::fromLocal8Bit(part);
    }
    return launcher;
}

// The launcher as the start of a shell command line ("exec " + this +
// program ...): each word quoted, a space after each; empty natively.
inline QString shellLauncher()
{
    QString words;
    for (QString word : childLauncher()) {
        word.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        words += QLatin1Char('\'') + word + QLatin1String("' ");
    }
    return words;
}

// Sets `process` up to run `program` with `arguments`, through the launcher.
inline void setChildProgram(QProcess& process, const QString& program, const QStringList& arguments = {})
{
    QStringList launcher = childLauncher();
    if (launcher.isEmpty()) {
        process.setProgram(program);
        process.setArguments(arguments);
        return;
    }
    process.setProgram(launcher.takeFirst());
    process.setArguments(launcher << program << arguments);
}

// QProcess::start(program, arguments), through the launcher.
inline void startChild(QProcess& process, const QString& program, const QStringList& arguments = {})
{
    setChildProgram(process, program, arguments);
    process.start();
}

// Closes the child's standard input and waits up to `msecs` for it to end:
// its exit code, -1 when it crashed or did not end (it is killed then).
inline int finishChild(QProcess& process, int msecs)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(msecs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Runs `program` to its end with `input` on its standard input: its exit
// code as finishChild() gives it, -2 when it did not start. Its output stays
// in `process` to be read.
inline int runChild(QProcess& process, const QString& program, const QStringList& arguments,
                    const QByteArray& input, int msecs)
{
    startChild(process, program, arguments);
    if (!process.waitForStarted(msecs))
        return -2;
    process.write(input);
    return finishChild(process, msecs);
}

} // namespace testhost
