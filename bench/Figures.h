// The figures of the benchmark: the plug-in's work and the floor it is
// measured against, each as one function that both the Google Benchmark run
// and the callgrind run call.
#pragma once

#include <QObject>
#include <QString>

#include "Wear.h"

namespace bench {

// The plug-in as the HMI host runs it: loaded with dlopen, CreateAppControl on
// a QQmlEngine's root context, every service up, configuration files in a
// directory of their own, traces filtered out (threshold above every level
// the plug-in uses; the error log stays on standard error). The
// configuration directory is a temporary one unless `confDir` is given.
bool setUp(QString* error, const QString& confDir = QString());
QObject* controller();
QString configDirectory();
QString pluginPath();
void settle();
// Filters every trace out (the threshold of a production head unit).
void quietLog();

// ---- Service event to NOTIFY signal: one burst of `count` events, injected
// on the service's thread without waiting; seconds until the last NOTIFY
// signal of the last event was emitted on the GUI thread. Negative on error.
// Drained bursts (for instruction counts): the GUI thread waits until every
// event of the burst is queued to it, then runs the queued slots, so the
// count does not depend on how the threads were scheduled.
void setDrainedBursts(bool on);
double lockBurst(int count, QString* error);  // common event 18, lock/unlock changed
double soundBurst(int count, QString* error); // sound confirmation of the balance
// The storm's mix: every callback the plug-in registered, round robin, each
// with its fixed payload variants (the storm benchmark's), `count` events in
// all; seconds until the services were idle and the GUI thread had run what
// they queued.
double mixBurst(int count, QString* error);
// Floor: a QObject on a second thread emits a queued signal `count` times; a
// receiver on the GUI thread emits a signal for each.
double floorBurst(int count, QString* error);
// Structural floors: the same queued relay in the shapes of the plug-in's
// paths (two int arguments; two relayed signals per event).
double floorTwoIntsBurst(int count, QString* error);
double floorTwiceBurst(int count, QString* error);

// ---- Write-through setter (iBackground) -------------------------------------
void setterChanged();        // writes a value other than the stored one
void setterUnchanged(int v); // writes `v` again
// Floor: one durable atomic write of the same file (QSaveFile, fsync of the
// file, rename, fsync of the directory), with `content`.
bool durableWrite(const QByteArray& content);
QString settingFilePath();
QByteArray fileContent(); // of settingFilePath()

// ---- Flash wear: what reaches the configuration directory ----------------------
struct WearFigure
{
    wear::Counts plugin; // the plug-in's writes
    wear::Counts floor;  // the smallest durable atomic write of each content the plug-in wrote:
                         // a new file, one write, fdatasync, rename, fsync of the directory
    int steps = 0;       // setter calls
};
// `count` changed iBackground setters.
WearFigure wearSetter(int count);
// The instrument cluster brightness slider (iIPCBrightness) dragged across its
// range, one set per step, the common service answering as the real one; the
// first step moves off the stored value.
WearFigure wearDrag();
constexpr int kDragFrom = 0, kDragTo = 15;

// ---- Trace -------------------------------------------------------------------
void traceFiltered(int i);
void emptyCall(int i); // floor

// ---- Wi-Fi list ----------------------------------------------------------------
// True when the controller has the slot (the Wi-Fi list is built).
bool hasWifiListSlot();
void wifiRebuild(); // slot_wifiListChanged with 500 networks
void modelFill();   // floor: QStandardItemModel with the same 500 x 5 texts
constexpr int kWifiNetworks = 500;

} // namespace bench
