// Host side of the HMI log: thresholds and capture (not for plug-ins).
#pragma once

#include <QString>
#include <functional>

namespace hmilog {

struct Line
{
    enum Kind { Debug, Error };
    Kind kind = Debug;
    int module = 0;            // traces only
    int level = 0;             // traces only
    QString tag;               // errors only ("HMI")
    QString severity;          // errors only ("LOG_ERR")
    QString text;              // the formatted message, trailing line feed removed
    qint64 msecsSinceEpoch = 0;
    quint64 threadId = 0;
};

// A trace is written to standard error when its level is at least the
// module's threshold. The default threshold is 8 (ordinary traces and data
// errors); a threshold of 0 writes everything, a very high one nothing.
void setDefaultThreshold(int level);
void setThreshold(int module, int level);
int threshold(int module);

// Errors are always written; standard error output of traces and errors can be
// switched off altogether (the capture still sees every line).
void setStderrEnabled(bool enabled);

// The capture sees every trace and error, whatever the thresholds. The hook is
// called on the thread that logs, under the logger's lock: keep it short.
using CaptureHook = std::function<void(const Line&)>;
void setCaptureHook(CaptureHook hook); // an empty hook ends the capture

} // namespace hmilog
