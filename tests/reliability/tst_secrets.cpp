// Secrets: every path that carries a Wi-Fi station key, the hotspot password,
// the T-Box password or the line test's Wi-Fi key, run with every trace
// switched on, in the plug-in's process and through the console. None of the
// secrets may appear in a trace, an error line, a Qt message, a journal
// entry, a configuration file or a console answer, neither in clear nor as
// the hex of a record.
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildProcess.h"
#include "PluginHost.h"
#include "QtMessageCapture.h"
#include "WifiFixture.h"
#include "hmi/HostLog.h"

using simsvc::Service;
using wifitest::Recorder;

namespace {

// Each secret once; the wrong key counts as a secret as well.
const QStringList kSecrets{
    QStringLiteral("St4tionKey-0815"), // the station key of "Private"
    QStringLiteral("Wr0ngKey-4711"),   // a wrong key typed for "Private"
    QStringLiteral("H4ndKey-2342"),    // the key of a network added by hand
    QStringLiteral("H0tspotPass-99"),  // the hotspot password
    QStringLiteral("Tb0xPass-6174"),   // the T-Box password
    QStringLiteral("L1neKey-9265"),    // the line test's Wi-Fi key
};
enum
{
    Station,
    Wrong,
    Hand,
    Hotspot,
    Tbox,
    Line
};

QMutex g_mutex; // guards g_journal
QStringList g_journal;
pluginharness::QtMessageCapture g_qt;

QString journalLine(Service service, const simsvc::Call& call)
{
    QString line = simsvc::serviceName(service) + QLatin1Char(' ') + call.fn;
    for (const QVariant& a : call.args) {
        line += QLatin1Char(' ') + a.toString();
        if (a.type() == QVariant::ByteArray) {
            line += QLatin1Char(' ') + QString::fromLatin1(a.toByteArray().toHex());
        }
    }
    return line;
}

// A 32-byte line-diagnosis record with `raw` at `offset`.
QByteArray lineRecord(int offset, const QByteArray& raw)
{
    QByteArray base(32, '\0');
    base.replace(offset, raw.size(), raw);
    return base.left(32);
}

// Where a secret shows in `text`: its index in kSecrets, or -1.
int findSecret(const QString& text)
{
    for (int i = 0; i < kSecrets.size(); ++i) {
        const QByteArray utf8 = kSecrets[i].toUtf8();
        if (text.contains(kSecrets[i]) ||
            text.contains(QString::fromLatin1(utf8.toHex()), Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

// The failure message names the channel and shows the line with the secret
// masked, so that a leak does not reach the test's output either.
QString masked(QString text)
{
    for (const QString& s : kSecrets) {
        text.replace(s, QStringLiteral("<secret>"));
        text.replace(QString::fromLatin1(s.toUtf8().toHex()), QStringLiteral("<secret hex>"),
                     Qt::CaseInsensitive);
    }
    return text.left(300);
}

QStringList leaks(const QString& channel, const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) {
        const int which = findSecret(l);
        if (which >= 0) {
            out << QStringLiteral("%1 shows secret %2: %3").arg(channel).arg(which).arg(masked(l));
        }
    }
    return out;
}

QStringList filesUnder(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) {
            out << it.fileName() + QLatin1String(": ") + QString::fromUtf8(f.readAll());
        }
    }
    return out;
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

class SecretsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;

    void addNetwork(const QString& ssid, const QString& bssid, int auth, const QString& key)
    {
        simsvc::WifiNetwork n;
        n.ssid = ssid;
        n.bssid = bssid;
        n.authType = auth;
        n.signalLevel = -40;
        n.key = key;
        QCOMPARE(simsvc::addVisibleNetwork(n), QString());
    }

    void lineDiag(int request, const QByteArray& record)
    {
        QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("6"), {request, record}), QString());
        testhost::settle();
    }

private slots:
    void initTestCase()
    {
        hmilog::setDefaultThreshold(0);
        hmilog::setStderrEnabled(false); // the capture sees every line; nothing is printed
        g_qt.start();
        simsvc::setJournalListener([](Service service, const simsvc::Call& call) {
            const QString line = journalLine(service, call);
            QMutexLocker lock(&g_mutex);
            g_journal << line;
        });
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
    }

    void cleanupTestCase()
    {
        simsvc::setJournalListener({});
        g_qt.stop();
    }

    // Every path in the plug-in's own process.
    void inProcess()
    {
        addNetwork("Private", "02:aa:00:00:00:01", 3, kSecrets[Station]);
        addNetwork("Closed", "02:aa:00:00:00:02", 4, kSecrets[Hand]);
        addNetwork("LineAP", "02:aa:00:00:00:03", 3, kSecrets[Line]);
        simsvc::setNetAccountPassword(kSecrets[Tbox]);
        simsvc::setAutoModeAll(true);
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        QTRY_VERIFY_WITH_TIMEOUT(simsvc::registered(Service::Wifi).contains("state"), 10000);
        testhost::settle();
        Recorder rec(m_ctrl);

        // Station: a wrong key, then the right one.
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Private"), Q_ARG(QString, "3"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, kSecrets[Wrong]));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("wifiConnectNGByErrorKey"), 1, 10000);
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, kSecrets[Station]));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("wifiConnectOK"), 1, 10000);

        // A network added by hand with its key.
        m_ctrl->setProperty("handSetSSID", QString("Closed"));
        m_ctrl->setProperty("handSetAuthType", QString("4"));
        m_ctrl->setProperty("handSetPasswd", kSecrets[Hand]);
        QMetaObject::invokeMethod(m_ctrl, "requestHandSet");
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("wifiConnectOK"), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_ctrl->property("currConnSSID").toString(), QString("Closed"), 10000);

        // The hotspot password, set and read back.
        QSignalSpy password(m_ctrl, SIGNAL(aPPasswordChanged(QString)));
        m_ctrl->setProperty("sWifiAPPasswd", kSecrets[Hotspot]);
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("wifiAPPasswdChanged"), 1, 10000);
        password.clear();
        m_ctrl->property("sWifiAPPasswd");
        QVERIFY(password.wait(10000));
        QVERIFY(password.last().first().toString() == kSecrets[Hotspot]); // no QCOMPARE: it would print it

        // The T-Box password: a wrong one, then the right one.
        QSignalSpy checked(m_ctrl, SIGNAL(netPasswdCheckSuccess()));
        QSignalSpy refused(m_ctrl, SIGNAL(netPasswdCheckFailed()));
        QVERIFY(m_ctrl->setProperty("sTboxSMSPasswd", kSecrets[Wrong]));
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, 10000);
        QVERIFY(m_ctrl->setProperty("sTboxSMSPasswd", kSecrets[Tbox]));
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 10000);

        // The line test: the assigned network is looked for, then joined with
        // the key of request 10.
        lineDiag(9, lineRecord(1, "LineAP"));
        QSignalSpy found(m_ctrl, SIGNAL(lineConnSSIDCheckOK()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineConnWifiInfo", Q_ARG(QString, "LineAP"),
                                          Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getWifiList"));
        QVERIFY(found.wait(10000));
        QSignalSpy keyed(m_ctrl, SIGNAL(lineDiagPSWConectWifiInfo(int, app_comm_line_diag_t)));
        lineDiag(10, lineRecord(1, kSecrets[Line].toUtf8()));
        QCOMPARE(keyed.count(), 1);
        // The screens do get the key: the search below finds it there, in hex.
        const QVariant record = keyed.first().at(1);
        const QByteArray bytes(static_cast<const char*>(record.constData()), 32);
        QCOMPARE(findSecret(QString::fromLatin1(bytes.toHex())), int(Line));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, kSecrets[Line]));
        QTRY_COMPARE_WITH_TIMEOUT(m_ctrl->property("currConnSSID").toString(), QString("LineAP"), 10000);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagResult", Q_ARG(int, 41), Q_ARG(int, 1)));
        wifitest::flushWorker(m_ctrl);

        // Every channel, the whole session.
        QStringList traces, errors;
        for (const hmilog::Line& l : m_log.lines()) {
            (l.kind == hmilog::Line::Error ? errors : traces) << l.text;
        }
        QVERIFY(traces.size() > 100); // the most verbose level really was on
        QStringList found2;
        {
            QMutexLocker lock(&g_mutex);
            QVERIFY(!g_journal.isEmpty());
            found2 << leaks("Qt message", g_qt.messages()) << leaks("journal", g_journal);
        }
        found2 << leaks("trace", traces) << leaks("error log", errors)
               << leaks("configuration file", filesUnder(m_dir.path()));
        QVERIFY2(found2.isEmpty(), qPrintable(found2.join('\n')));
    }

    // The same paths through the console; every answer and everything it
    // writes to standard error is searched.
    void console()
    {
        QTemporaryDir conf;
        QVERIFY(conf.isValid());
        QProcess sim;
        testhost::setChildProgram(sim,
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/settings-sim"),
                                  {"--headless", "--auto", "--conf-dir", conf.path()});
        sim.start();
        QVERIFY(sim.waitForStarted(10000));

        auto op = [](const char* name, QJsonObject fields = {}) {
            fields.insert(QStringLiteral("op"), QLatin1String(name));
            return fields;
        };
        auto call = [&](const char* name, const QJsonArray& args = {}) {
            return op("call", {{"name", QLatin1String(name)}, {"args", args}});
        };
        auto set = [&](const char* name, const QString& value) {
            return op("set", {{"name", QLatin1String(name)}, {"value", value}});
        };
        auto vehicle = [&](const char* action, const QJsonArray& args) {
            return op("vehicle", {{"action", QLatin1String(action)}, {"args", args}});
        };
        auto settle = [&](int ms) { return op("settle", {{"ms", ms}}); };
        auto hex = [](const QByteArray& b) { return QString::fromLatin1(b.toHex()); };
        auto lineDiag = [&](int request, const QByteArray& record) {
            return op("inject",
                      {{"service", "common"}, {"event", 6}, {"args", QJsonArray{request, hex(record)}}});
        };

        QList<QJsonObject> script{
            vehicle("addNetwork", {"Private", "02:aa:00:00:00:01", 3, -40, kSecrets[Station]}),
            vehicle("addNetwork", {"Closed", "02:aa:00:00:00:02", 4, -40, kSecrets[Hand]}),
            vehicle("addNetwork", {"LineAP", "02:aa:00:00:00:03", 3, -40, kSecrets[Line]}),
            vehicle("netAccountPassword", {kSecrets[Tbox]}),
            op("start"),
            settle(300),
            call("setConnWifiInfo", {"Private", "3"}),
            call("reqConnWifi", {kSecrets[Wrong]}),
            settle(300),
            call("reqConnWifi", {kSecrets[Station]}),
            settle(300),
            set("handSetSSID", "Closed"),
            set("handSetAuthType", "4"),
            set("handSetPasswd", kSecrets[Hand]),
            op("get", {{"name", "handSetPasswd"}}),
            call("requestHandSet"),
            settle(300),
            set("sWifiAPPasswd", kSecrets[Hotspot]),
            settle(300),
            op("get", {{"name", "sWifiAPPasswd"}}),
            settle(300),
            set("sTboxSMSPasswd", kSecrets[Wrong]),
            settle(100),
            set("sTboxSMSPasswd", kSecrets[Tbox]),
            settle(100),
            lineDiag(9, lineRecord(1, "LineAP")),
            call("setLineConnWifiInfo", {"LineAP", 1}),
            call("getWifiList"),
            settle(500),
            lineDiag(10, lineRecord(1, kSecrets[Line].toUtf8())),
            call("reqConnWifi", {kSecrets[Line]}),
            settle(500),
            op("signals"),
            op("log"),
            op("dump"),
            op("model", {{"name", "wifiListModel"}}),
            op("calls", {{"service", "wifi"}}),
            op("calls", {{"service", "common"}}),
            op("calls", {{"service", "net"}}),
            op("calls", {{"service", "sound"}}),
            vehicle("wifiState", {}),
            op("file", {{"name", "hmi_setting.conf"}}),
            op("file", {{"name", "hmi_mini_get_data.conf"}}),
            op("file", {{"name", "carlink.cfg"}}),
            op("quit"),
        };
        QByteArray input;
        for (const QJsonObject& o : script) {
            input += json(o);
        }
        sim.write(input);
        sim.closeWriteChannel();
        QVERIFY(sim.waitForFinished(120000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        const QList<QByteArray> answers = sim.readAllStandardOutput().split('\n');
        const QString err = QString::fromUtf8(sim.readAllStandardError());

        // One good answer per command: the paths really ran.
        QStringList lines, refusals;
        for (const QByteArray& a : answers) {
            if (a.isEmpty()) {
                continue;
            }
            lines << QString::fromUtf8(a);
            const QJsonObject o = QJsonDocument::fromJson(a).object();
            if (!o.value(QStringLiteral("ok")).toBool()) {
                refusals << masked(QString::fromUtf8(a));
            }
        }
        QCOMPARE(lines.size(), script.size());
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join('\n')));
        const QString signalsAnswer = lines.at(script.size() - 13);
        QVERIFY2(signalsAnswer.contains("wifiConnectNGByErrorKey") &&
                     signalsAnswer.contains("wifiConnectOK") &&
                     signalsAnswer.contains("netPasswdCheckSuccess") &&
                     signalsAnswer.contains("lineDiagPSWConectWifiInfo"),
                 "the console did not run every path");

        QStringList found = leaks("console answer", lines);
        found << leaks("console standard error", err.split('\n'))
              << leaks("console configuration file", filesUnder(conf.path()));
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }
};

QTEST_MAIN(SecretsTest)
#include "tst_secrets.moc"
