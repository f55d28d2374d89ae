// Child processes of the tests (a fresh start of the same test binary, the
// simulator) start the way CTest started the test itself: directly, or
// through the emulator that runs a cross-built suite (qemu-user). Without
// it, a cross-built child cannot run at all.
#pragma once

#include "TestLauncher.h" // generated: SETTINGS_TEST_LAUNCHER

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

} // namespace testhost
