// Shared pieces of the display and date/time tests: a started plug-in with
// the common service attached, a recorder of the controller's signals in
// emission order, and readers of the journal and the settings file.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "PluginHost.h"
#include "SettingCtrl.h"
#include "SettingLib.h"
#include "SettingStore.h"
#include "services/app_common.h"

namespace displaytime {

// Records the names of the controller's signals, in the order they arrive.
class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    explicit SignalRecorder(QObject* target) : m_target(target)
    {
        const QMetaObject* meta = target->metaObject();
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.parameterCount() == 0 &&
                m.enclosingMetaObject() != &QObject::staticMetaObject) {
                QObject::connect(target, m, this, hit);
            }
        }
    }
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }

public slots:
    void hit() { m_names << QString::fromLatin1(m_target->metaObject()->method(senderSignalIndex()).name()); }

private:
    QObject* m_target;
    QStringList m_names;
};

template <class T> QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

inline app_comm_dimming_setting_t dimmingSetting(int dayNight, int v0 = 7, int v1 = 4)
{
    return app_comm_dimming_setting_t{v0, v1, 7, 7, 7, 7, dayNight};
}

// The vehicle's day/night answer of the common service.
inline void answerDayNight(int dayNight, int v0 = 7, int v1 = 4)
{
    QCOMPARE(simsvc::setAnswer(simsvc::Service::Common, "app_common_get_dimming_setting",
                               bytesOf(dimmingSetting(dayNight, v0, v1))),
             QString());
}

// The journaled calls of `fn`, their arguments only.
inline QList<QVariantList> callsOf(const QList<simsvc::Call>& calls, const QString& fn)
{
    QList<QVariantList> out;
    for (const simsvc::Call& c : calls) {
        if (c.fn == fn) {
            out << c.args;
        }
    }
    return out;
}

inline QVariantList ints(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values) {
        out << v;
    }
    return out;
}

inline QVariantList argsAsInts(const QVariantList& args)
{
    QVariantList out;
    for (const QVariant& v : args) {
        out << v.toInt();
    }
    return out;
}

inline hmi_set_time_t timeOf(const QVariant& recordArg)
{
    hmi_set_time_t t{};
    const QByteArray bytes = recordArg.toByteArray();
    std::memcpy(&t, bytes.constData(), std::min<size_t>(sizeof(t), size_t(bytes.size())));
    return t;
}

// A key of section "setup" of hmi_setting.conf as the file holds it (-1000
// when the file lacks it).
inline int storedSetupInt(const char* key, const char* file = "hmi_setting.conf",
                          const char* section = "setup")
{
    _io_conf_inst_t* handle = nullptr;
    CHmiBackUp::openConfigFile(&handle, file, settingstore::defaultContent(file));
    int value = -1000;
    CHmiBackUp::getIntegerValue(handle, section, key, &value);
    CHmiBackUp::ConfigFileRelease(handle);
    return value;
}

inline void writeSetupInt(const char* key, int value)
{
    _io_conf_inst_t* handle = nullptr;
    CHmiBackUp::openConfigFile(&handle, "hmi_setting.conf", settingstore::defaultContent("hmi_setting.conf"));
    CHmiBackUp::setIntegerValue(handle, "setup", key, value);
    CHmiBackUp::ConfigFileRelease(handle);
}

// A started plug-in with every service up, its start-up calls and signals
// consumed.
class Started
{
public:
    bool start(const QString& dir, bool withoutCommonService = false)
    {
        CHmiBackUp::setConfigDirectory(dir);
        simsvc::reset();
        simsvc::setAnswer(simsvc::Service::Common, "app_common_get_LCD_backlight", 4);
        if (withoutCommonService) {
            simsvc::setAnswer(simsvc::Service::Common, "app_common_attach", QVariant::fromValue(nullptr));
        }
        if (!m_plugin.load()) {
            return false;
        }
        m_ctrl = qobject_cast<CSettingCtrl*>(m_plugin.create());
        if (!m_ctrl) {
            return false;
        }
        testhost::settle();
        m_recorder.reset(new SignalRecorder(m_ctrl));
        drain();
        return true;
    }

    // Forgets the journals and the signals recorded so far.
    void drain()
    {
        testhost::settle();
        for (simsvc::Service s :
             {simsvc::Service::Common, simsvc::Service::Sound, simsvc::Service::Wifi, simsvc::Service::Net}) {
            simsvc::takeCalls(s);
        }
        m_recorder->clear();
    }

    // Plays the service's side of an event and lets the GUI thread take it.
    void inject(int event, const QVariantList& args)
    {
        QCOMPARE(simsvc::inject(simsvc::Service::Common, QString::number(event), args), QString());
        testhost::settle();
    }

    CSettingCtrl* ctrl() const { return m_ctrl; }
    CSettingLib* lib() const { return CSettingLib::instance(); }
    QStringList signalNames() const { return m_recorder->names(); }
    void clearSignals() { m_recorder->clear(); }
    QList<simsvc::Call> commonCalls() { return simsvc::takeCalls(simsvc::Service::Common); }
    testhost::LogCapture& log() { return m_log; }

private:
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    CSettingCtrl* m_ctrl = nullptr;
    std::unique_ptr<SignalRecorder> m_recorder;
};

} // namespace displaytime
