// Restart tests: a test function that must see the configuration files the
// way a fresh start of the head unit sees them runs in a new process of the
// same test binary, on the same configuration directory, started the way the
// test itself was (ChildProcess.h).
#pragma once

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testhost {

inline const char* freshProcessVariable()
{
    return "SETTINGS_TEST_RESTART_DIR";
}

// The configuration directory handed to this process by its parent test, or
// empty when the process was not started as a restart.
inline QString restartDirectory()
{
    return qEnvironmentVariable(freshProcessVariable());
}

// Runs `function` of this binary in a new process on `dir`; true when it passed.
// Its output is forwarded to this process's output.
inline bool runAfterRestart(const QString& function, const QString& dir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(freshProcessVariable()), dir);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    startChild(child, QCoreApplication::applicationFilePath(), {function});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace testhost
