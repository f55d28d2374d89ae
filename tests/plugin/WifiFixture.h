// Shared pieces of the Wi-Fi tests: records in the network manager's layout,
// a recorder of the controller's signals in emission order, and the wait for
// the Wi-Fi worker to have handled everything queued before.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <cstring>

#include "PluginHost.h"
#include "services/zel_net.h"

namespace wifitest {

inline QByteArray bss(const QByteArray& ssid, const QByteArray& bssid, int auth, int level)
{
    wpa_bss_info_t r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.bssid, bssid.constData(), size_t(qMin(bssid.size(), int(sizeof r.bssid))));
    r.signal_level = level;
    r.auth_type = auth;
    std::memcpy(r.ssid, ssid.constData(), size_t(qMin(ssid.size(), int(sizeof r.ssid))));
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

inline QByteArray station(const QByteArray& mac, const QByteArray& name, int count)
{
    station_info_t r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.mac, mac.constData(), size_t(qMin(mac.size(), int(sizeof r.mac))));
    std::memcpy(r.device_name, name.constData(), size_t(qMin(name.size(), int(sizeof r.device_name))));
    r.station_count = count;
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

inline QVariantMap recordArray(const QList<QByteArray>& records, int count = -1)
{
    QVariantList list;
    for (const QByteArray& r : records) {
        list << r;
    }
    QVariantMap map{{"records", list}};
    if (count >= 0) {
        map.insert("count", count);
    }
    return map;
}

// Records the names of every signal the controller emits, in order.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(QObject* target)
    {
        const QMetaObject* meta = target->metaObject();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("onSignal()"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.name() != "destroyed" &&
                m.name() != "objectNameChanged" && m.name() != "sSIDChanged" &&
                m.name() != "getWifiAPSSIDSingal") {
                QObject::connect(target, m, this, slot);
            }
        }
    }
    QStringList names;
    int count(const char* name) const { return names.count(QString::fromLatin1(name)); }
    void clear() { names.clear(); }

private slots:
    void onSignal()
    {
        names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }
};

inline QString rowText(QObject* model, int row, int column)
{
    QString text;
    QMetaObject::invokeMethod(model, "text", Q_RETURN_ARG(QString, text), Q_ARG(int, row),
                              Q_ARG(int, column));
    return text;
}

inline int rows(QObject* model)
{
    return model->property("count").toInt();
}

inline QStringList column(QObject* model, int col)
{
    QStringList out;
    for (int r = 0; r < rows(model); ++r) {
        out << rowText(model, r, col);
    }
    return out;
}

// Waits until the worker has run everything queued so far and the GUI thread
// has taken every answer: the worker handles its requests in order, so the
// answer to a hotspot name read queued now comes after all of them. The read
// has no effect but the sSIDChanged signal, which the recorder leaves out.
inline void flushWorker(QObject* ctrl)
{
    QSignalSpy name(ctrl, SIGNAL(sSIDChanged(QString)));
    QVERIFY(ctrl->property("sWifiAPSSID").isValid());
    QVERIFY(name.wait(10000));
    testhost::settle();
}

// The journal of the network manager without the reads of flushWorker().
inline QList<simsvc::Call> wifiCalls()
{
    QList<simsvc::Call> out;
    for (const simsvc::Call& c : simsvc::takeCalls(simsvc::Service::Wifi)) {
        if (c.fn != QLatin1String("zel_net_ap_get_ssid")) {
            out << c;
        }
    }
    return out;
}

} // namespace wifitest
