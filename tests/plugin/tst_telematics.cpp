// Telematics: data usage, thresholds, mobile data and the T-Box options,
// end to end through the plug-in and the simulated telematics service. A
// controller lives once per process: CTest runs every test function in a
// process of its own.
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "PluginHost.h"
#include "QtMessageCapture.h"
#include "SettingLib.h"

using simsvc::Service;
using testhost::names;

namespace {

// Qt debug stream capture: a password must never show there either.
QVariantMap record(const QString& text)
{
    // Leaves data_len out of the map. Rows that care about the length use the overload below
    // instead.
    return QVariantMap{{QStringLiteral("text"), text}};
}

// The length is passed on as given and need not match the text. With "2048,x,4096", which has 11
// characters, the rows below use 4 to cut it, 4000 to overshoot it and -5 as an impossible value.
QVariantMap record(const QString& text, int dataLen)
{
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("data_len"), dataLen}};
}

} // namespace

// Each test scripts the simulated services and writes its config files first, then creates the
// controller, drives it through its Qt properties and invokable methods, and checks three places:
// the signals, the journal of service calls and the stored files. The controller is known here
// only as a QObject, so its members are looked up by name at run time; a renamed property or
// method breaks these tests when they run, not when they compile.
class TelematicsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function, and before each row of a data-driven one. It
    // only loads the plug-in and leaves create() to the test body, because the tests must write
    // stored values and script service answers before the controller starts and reads them.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
        m_messages.start();
    }

    // Waits for the simulated services before the message capture stops, so that output from work
    // still under way is caught. The result of waitIdle() is not checked, so a wait that fails
    // does not fail the test here.
    void cleanup()
    {
        simsvc::waitIdle();
        m_messages.stop();
    }

    // Message id and response code of the telematics callback -> event id of
    // the bridge signal, with the error lines of unknown ids.
    void translation_data()
    {
        QTest::addColumn<int>("messageId");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("eventId");
        QTest::addColumn<QString>("bridgeError");

        // Code 2 gives each known message id its own success event: 12 to 2, 13 to 3, 14 to 0, 15
        // to 1, 16 to 4. For ids 12, 13 and 15 another code ends in the general 255, while a
        // failed query (14) has an event of its own, 5.
        QTest::newRow("alert-ok") << 12 << 2 << 2 << QString();
        QTest::newRow("alert-net-fail") << 12 << 1 << 255 << QString();
        QTest::newRow("disconnect-ok") << 13 << 2 << 3 << QString();
        QTest::newRow("disconnect-other") << 13 << 0 << 255 << QString();
        QTest::newRow("query-ok") << 14 << 2 << 0 << QString();
        QTest::newRow("query-net-fail") << 14 << 1 << 5 << QString();
        QTest::newRow("query-other") << 14 << 7 << 5 << QString();
        QTest::newRow("emergency-ok") << 15 << 2 << 1 << QString();
        QTest::newRow("emergency-fail") << 15 << 1 << 255 << QString();
        // The password check tells three outcomes apart: code 2 gives event 4, code 1 gives 7, and
        // other codes, here 0 and 5, give 6. The controller turns these into the separate signals
        // that passwordCheck() waits for.
        QTest::newRow("password-ok") << 16 << 2 << 4 << QString();
        QTest::newRow("password-net-fail") << 16 << 1 << 7 << QString();
        QTest::newRow("password-server") << 16 << 0 << 6 << QString();
        QTest::newRow("password-server-5") << 16 << 5 << 6 << QString();
        // The ids 11 and -3 lie outside the known range of 12 to 16. The code is 2 in both rows,
        // so the 255 can only come from the id, and these are the only rows that expect an error
        // line from the bridge.
        QTest::newRow("unknown-11") << 11 << 2 << 255
                                    << QStringLiteral("CSettingLib::notifyAppnetCallBack(), message_id = 11");
        QTest::newRow("unknown-negative")
            << -3 << 2 << 255 << QStringLiteral("CSettingLib::notifyAppnetCallBack(), message_id = -3");
    }
    void translation()
    {
        QFETCH(int, messageId);
        QFETCH(int, code);
        QFETCH(int, eventId);
        QFETCH(QString, bridgeError);

        QObject* ctrl = createAttached();
        // The spy sits on the bridge singleton, not on the controller, so it sees the event id as
        // the bridge emits it. It has to exist before inject(), or the signal could pass
        // uncounted. Only the first argument is read later; the second is a pointer to a response
        // record.
        QSignalSpy events(CSettingLib::instance(), SIGNAL(appnetInfoChanged(int, app_net_response_data*)));
        QCOMPARE(simsvc::inject(Service::Net, "net", {messageId, code, record("x")}), QString());
        // Settling before the count lets a second, unwanted signal arrive too, so the check means
        // exactly one signal and not at least one.
        testhost::settle();
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.at(0).at(0).toInt(), eventId);
        // Rows without a bridge error skip this check; they do not assert that the bridge stayed
        // silent.
        if (!bridgeError.isEmpty()) {
            QVERIFY(m_log.errors().contains(bridgeError));
        }
        const QString ctrlError = QStringLiteral("appnetInfoEvent(), eventid = 255");
        // Checked in both directions: the controller's error line must be there for event 255 and
        // must be absent for the others. The row "alert-net-fail" needs it, while "query-net-fail"
        // with event 5 forbids it.
        QCOMPARE(m_log.errors().contains(ctrlError), eventId == 255);
        // contains() on a string list compares whole entries, so the blank at the end of the
        // expected text is part of the trace line and must stay.
        QVERIFY(
            m_log.traces(2011, 8).contains(QStringLiteral("appnetInfoEvent(), eventid = %1 ").arg(eventId)));
        Q_UNUSED(ctrl);
    }

    // A usage answer: shown texts, stored keys, and thresholds sent only when
    // the plan total changed.
    void usageAnswer_data()
    {
        QTest::addColumn<QByteArray>("storedTotal");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("curr");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QVariantList>("sent"); // warning, disconnect; empty: nothing sent

        const QVariantList none;
        // The fields are megabytes: 1536 / 1024 is shown as 1.5GB and 10240 / 1024 as 10.0GB. The
        // warning threshold is 80 percent of the plan, 0.8 * 10240 = 8192, and the disconnect
        // threshold is the full 10240. The middle field has no effect on the results, so "x" does
        // no harm there.
        QTest::newRow("first-answer") << QByteArray("-1") << QVariant(record("1536,x,10240")) << "1.5GB"
                                      << "10.0GB" << QVariantList{8192.0, 10240.0};
        // The stored "10GB" and the new "10.0GB" differ as text but are the same amount, so the
        // plan counts as unchanged and nothing is sent.
        QTest::newRow("total-unchanged") << QByteArray("10GB") << QVariant(record("1536,x,10240")) << "1.5GB"
                                         << "10.0GB" << none;
        // Falling from 10 GB to zero is a change like any other, so two thresholds of 0.0 go out.
        QTest::newRow("all-zero-after-10-GB") << QByteArray("10GB") << QVariant(record("0,0,0")) << "0.0GB"
                                              << "0.0GB" << QVariantList{0.0, 0.0};
        // Thresholds are rounded to one decimal before they are sent: 0.8 * 2048.4 = 1638.72
        // becomes 1638.7. The usage 100.5 / 1024 = 0.098 is shown as 0.1GB.
        QTest::newRow("fractional") << QByteArray("-1") << QVariant(record("100.5,x,2048.4")) << "0.1GB"
                                    << "2.0GB" << QVariantList{1638.7, 2048.4};
        // Fields that are no numbers count as 0. The stored 1GB then differs from the new total of
        // 0, so zero thresholds are sent.
        QTest::newRow("not-numbers") << QByteArray("1GB") << QVariant(record("abc,def,ghi")) << "0.0GB"
                                     << "0.0GB" << QVariantList{0.0, 0.0};
        // A missing total field counts as 0 as well, while the usage in the first field is still
        // taken.
        QTest::newRow("too-few-fields") << QByteArray("1GB") << QVariant(record("1536")) << "1.5GB"
                                        << "0.0GB" << QVariantList{0.0, 0.0};
        // The stored total is 0GB here, so an answer read as zero is no change and sends nothing.
        // The "not-numbers" row starts from 1GB and does send.
        QTest::newRow("empty-text") << QByteArray("0GB") << QVariant(record("")) << "0.0GB"
                                    << "0.0GB" << none;
        // Infinite and NaN parse as floating-point values, yet they are expected to count as 0 and
        // not to reach the display or the service.
        QTest::newRow("infinite") << QByteArray("0GB") << QVariant(record("inf,x,nan")) << "0.0GB"
                                  << "0.0GB" << none;
        // A negative total is shown and stored as -2.0GB, but no thresholds are derived from it,
        // although it differs from the stored 1GB.
        QTest::newRow("negative-total") << QByteArray("1GB") << QVariant(record("0,x,-2048")) << "0.0GB"
                                        << "-2.0GB" << none;
        // The text is read only within data_len.
        QTest::newRow("cut-by-data-len") << QByteArray("1GB") << QVariant(record("2048,x,4096", 4)) << "2.0GB"
                                         << "0.0GB" << QVariantList{0.0, 0.0};
        // The length claims 4000 bytes for an 11-character text, so reading has to stop at the end
        // of the text. The total 4096 is then read whole and gives 0.8 * 4096 = 3276.8 as the
        // warning threshold.
        QTest::newRow("data-len-beyond-text")
            << QByteArray("-1") << QVariant(record("2048,x,4096", 4000)) << "2.0GB"
            << "4.0GB" << QVariantList{3276.8, 4096.0};
        // A negative length leaves nothing to read, so usage and total both come out as 0.
        QTest::newRow("negative-data-len")
            << QByteArray("1GB") << QVariant(record("2048,x,4096", -5)) << "0.0GB"
            << "0.0GB" << QVariantList{0.0, 0.0};
        // Here the record exists but its text is null; in the next row the record itself is null.
        // Both show zeros, but only the missing record has to leave the "data = 0" error line
        // checked at the end of usageAnswer().
        QTest::newRow("null-text") << QByteArray("1GB")
                                   << QVariant(QVariantMap{{"text", QVariant::fromValue(nullptr)}}) << "0.0GB"
                                   << "0.0GB" << QVariantList{0.0, 0.0};
        QTest::newRow("no-record") << QByteArray("1GB") << QVariant::fromValue(nullptr) << "0.0GB"
                                   << "0.0GB" << QVariantList{0.0, 0.0};
    }
    void usageAnswer()
    {
        QFETCH(QByteArray, storedTotal);
        QFETCH(QVariant, answer);
        QFETCH(QString, curr);
        QFETCH(QString, total);
        QFETCH(QVariantList, sent);

        // Both thresholds must be in the file. With a plan total stored but no thresholds, the
        // controller derives its own at start-up, as startupThresholdsConfirmed() expects. The
        // values 100.0 and 200.0 match no derived value in the rows, so an unwanted overwrite
        // shows.
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=-1\ntotalflow=" + storedTotal +
                                     "\n[InternetWarning]\nwarningvalue=100.0\n"
                                     "[AutoDisconnect]\ndisconnectvalue=200.0\nstatus=1\n");
        QObject* ctrl = createAttached();
        simsvc::takeCalls(Service::Net);
        // The spies are created after the controller has started, so they count only what the
        // injected answer causes.
        QSignalSpy currSpy(ctrl, SIGNAL(currUsageChanged()));
        QSignalSpy totalSpy(ctrl, SIGNAL(totalUsageChanged()));
        QSignalSpy warningSpy(ctrl, SIGNAL(warningUsageChanged()));

        // Message 14 with code 2 is a successful answer to the usage query. No query was made
        // before, so the answer has to be handled on its own.
        QCOMPARE(simsvc::inject(Service::Net, "net", {14, 2, answer}), QString());
        // Only the signal for the total is waited for. The usage count, the properties and the
        // stored keys are then read at once, so they must be up to date when the handling that
        // announces the total is done.
        QTRY_COMPARE(totalSpy.count(), 1);
        QCOMPARE(currSpy.count(), 1);
        QCOMPARE(ctrl->property("currUsage").toString(), curr);
        QCOMPARE(ctrl->property("totalUsage").toString(), total);
        // The file holds the same text as the display, unit included, such as "1.5GB" and not
        // 1536.
        QCOMPARE(stored("carlink.cfg", "InternetUsage", "currentflow"), curr);
        QCOMPARE(stored("carlink.cfg", "InternetUsage", "totalflow"), total);

        QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        // An empty list means that no threshold call at all may be in the journal and that the
        // warning value from the file is still shown.
        if (sent.isEmpty()) {
            QVERIFY(calls.isEmpty());
            QCOMPARE(ctrl->property("warningUsage").toString(), QString("100.0"));
        } else {
            QCOMPARE(names(calls), QStringList({"app_net_flow_alert_set", "app_net_flow_disconnect_set"}));
            // QCOMPARE on doubles allows only a tiny relative difference. A rounding slip such as
            // 1638.72 in place of 1638.7 would still fail.
            QCOMPARE(calls.at(0).args.at(0).toDouble(), sent.at(0).toDouble());
            QCOMPARE(calls.at(1).args.at(0).toDouble(), sent.at(1).toDouble());
            // Shown at once, but stored and announced only on confirmation.
            QCOMPARE(ctrl->property("warningUsage").toString(),
                     QString::number(sent.at(0).toDouble(), 'f', 1));
            // Automatic mode is off and no confirmation is injected, so the file has to keep the
            // old value although the new one is already shown.
            QCOMPARE(stored("carlink.cfg", "InternetWarning", "warningvalue"), QString("100.0"));
        }
        QCOMPARE(warningSpy.count(), 0);
        // An answer can be missing as an invalid variant or as a null pointer. The "null-text" row
        // does not come in here, as its answer is a map.
        if (!answer.isValid() || answer.userType() == QMetaType::Nullptr) {
            QVERIFY(m_log.errors().contains("appnetInfoEvent(), data = 0"));
        }
    }

    // The whole usage path in automatic mode: query, answer, derived
    // thresholds, their confirmations; a second answer with the same plan
    // sends nothing.
    void usageEndToEnd()
    {
        simsvc::setNetDataPlan(1536, 10240);
        // In automatic mode the simulated service answers requests itself, so one
        // getInternetUsage() drives the whole chain. The plan is set first so that the first query
        // already finds it.
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = createAttached();
        QSignalSpy warningSpy(ctrl, SIGNAL(warningUsageChanged()));
        QSignalSpy disconnSpy(ctrl, SIGNAL(disconnUsageChanged()));
        QSignalSpy totalSpy(ctrl, SIGNAL(totalUsageChanged()));

        QVERIFY(QMetaObject::invokeMethod(ctrl, "getInternetUsage"));
        // The warning value is announced only once its confirmation has come back. Waiting for
        // these two signals therefore covers the query, the answer, both threshold calls and their
        // confirmations.
        QTRY_COMPARE(warningSpy.count(), 1);
        QTRY_COMPARE(disconnSpy.count(), 1);
        QCOMPARE(ctrl->property("currUsage").toString(), QString("1.5GB"));
        QCOMPARE(ctrl->property("totalUsage").toString(), QString("10.0GB"));
        QCOMPARE(ctrl->property("warningUsage").toString(), QString("8192.0"));
        QCOMPARE(ctrl->property("disConnUsage").toString(), QString("10240.0"));
        QCOMPARE(stored("carlink.cfg", "InternetWarning", "warningvalue"), QString("8192.0"));
        QCOMPARE(stored("carlink.cfg", "AutoDisconnect", "disconnectvalue"), QString("10240.0"));
        // takeCalls() also empties the journal, so the second half of the test sees only its own
        // calls.
        QCOMPARE(names(simsvc::takeCalls(Service::Net)),
                 QStringList({"app_net_flow_query_request", "app_net_flow_alert_set",
                              "app_net_flow_disconnect_set"}));

        // Only the used amount changes, from 1536 to 2048. The plan stays at 10240, so the second
        // answer must not send thresholds again.
        simsvc::setNetDataPlan(2048, 10240);
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getInternetUsage"));
        // The total is announced for every answer, even when it is the same, which makes its
        // second signal a usable sign that the answer was handled. The settle() after it gives a
        // wrongly sent threshold time to reach the journal before the list is compared.
        QTRY_COMPARE(totalSpy.count(), 2);
        testhost::settle();
        QCOMPARE(ctrl->property("currUsage").toString(), QString("2.0GB"));
        QCOMPARE(names(simsvc::takeCalls(Service::Net)), QStringList({"app_net_flow_query_request"}));
        QCOMPARE(warningSpy.count(), 1);
    }

    // Thresholds derived at start-up from the stored plan total go to the
    // service once it is attached; its confirmations store and announce them.
    void startupThresholdsConfirmed()
    {
        // Only the plan total is stored, no thresholds. 2.0GB is 2048 MB, so the start-up derives
        // 0.8 * 2048 = 1638.4 for the warning and 2048.0 for the disconnect value.
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=-1\ntotalflow=2.0GB\n");
        // This state holds the telematics attach back until startProcess() below. For the same
        // reason the test calls create() directly: createAttached() would wait for a registration
        // that cannot come yet and then abort.
        simsvc::setProcessState("app-net", 1);
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        // The derived values are shown before the service is attached; only storing and announcing
        // them waits for the confirmation.
        QCOMPARE(ctrl->property("warningUsage").toString(), QString("1638.4"));
        QCOMPARE(ctrl->property("disConnUsage").toString(), QString("2048.0"));
        // The spies must be in place before startProcess(), since the attach sets off the sending
        // and the confirmations.
        QSignalSpy warningSpy(ctrl, SIGNAL(warningUsageChanged()));
        QSignalSpy disconnSpy(ctrl, SIGNAL(disconnUsageChanged()));
        QCOMPARE(simsvc::startProcess("app-net"), QString());
        QTRY_COMPARE(warningSpy.count(), 1);
        QTRY_COMPARE(disconnSpy.count(), 1);
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        // Nothing was taken from the journal before, so it starts with the attach and the
        // registration. The thresholds follow them, which is why their arguments are read at
        // positions 2 and 3.
        QCOMPARE(names(calls), QStringList({"app_net_attach", "app_net_register_callback",
                                            "app_net_flow_alert_set", "app_net_flow_disconnect_set"}));
        QCOMPARE(calls.at(2).args.at(0).toDouble(), 1638.4);
        QCOMPARE(calls.at(3).args.at(0).toDouble(), 2048.0);
        QCOMPARE(stored("carlink.cfg", "InternetWarning", "warningvalue"), QString("1638.4"));
        QCOMPARE(stored("carlink.cfg", "AutoDisconnect", "disconnectvalue"), QString("2048.0"));
    }

    // Only the start-up's thresholds wait for the service: one that QML sets
    // while it is not attached writes its error line and is never sent, and
    // the kept start-up value it replaces is not sent either.
    void userThresholdBeforeAttach()
    {
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=-1\ntotalflow=2.0GB\n");
        simsvc::setProcessState("app-net", 1);
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        // setProperty() returning true only shows that the property exists and accepts a value of
        // this type. What the setter made of the value has to be checked separately, here by its
        // error line.
        QVERIFY(ctrl->setProperty("warningUsage", QString("100.0")));
        QVERIFY(m_log.errors().contains("setWarningUsage(), m_AppNet = 0"));
        QCOMPARE(simsvc::startProcess("app-net"), QString());
        testhost::settle();
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        // The list has no app_net_flow_alert_set: neither the user's 100.0 nor the derived 1638.4
        // may go out. The disconnect threshold was not touched, so its start-up value 2048.0 is
        // still sent.
        QCOMPARE(names(calls),
                 QStringList({"app_net_attach", "app_net_register_callback", "app_net_flow_disconnect_set"}));
        QCOMPARE(calls.at(2).args.at(0).toDouble(), 2048.0);
        // The value that was not sent stays on display; the failed send does not bring the derived
        // one back.
        QCOMPARE(ctrl->property("warningUsage").toString(), QString("100.0"));
    }

    // The kept start-up thresholds leave from the GUI thread, after the
    // attach on the process manager's thread has returned; a threshold set
    // in between is the one the service keeps.
    void keptThresholdNeverOverwritesNewer()
    {
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=-1\ntotalflow=2.0GB\n");
        simsvc::setProcessState("app-net", 1);
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        QCOMPARE(simsvc::startProcess("app-net"), QString());
        // waitIdle() must stand here and not settle(). The attach has to finish while the GUI
        // thread has not yet sent the kept thresholds, which the journal check below confirms with
        // only two calls.
        QVERIFY(simsvc::waitIdle());
        QCOMPARE(names(simsvc::takeCalls(Service::Net)),
                 QStringList({"app_net_attach", "app_net_register_callback"}));
        QVERIFY(ctrl->setProperty("warningUsage", QString("700.0")));
        testhost::settle();
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        // There is exactly one warning call, and it carries the newer 700.0. The kept 1638.4 must
        // neither come before it nor follow it, while the untouched disconnect value still leaves
        // as 2048.0.
        QCOMPARE(names(calls), QStringList({"app_net_flow_alert_set", "app_net_flow_disconnect_set"}));
        QCOMPARE(calls.at(0).args.at(0).toDouble(), 700.0);
        QCOMPARE(calls.at(1).args.at(0).toDouble(), 2048.0);
    }

    // Every attach stores the handle it gets: after a failed one the
    // telematics requests write their error line instead of going out.
    void reattachWithoutService()
    {
        QObject* ctrl = createAttached();
        // Makes sure that there was a handle at first, so that the null found later shows a
        // replaced handle and not one that never existed.
        QVERIFY(CSettingLib::instance()->netHandle());
        // The scripted null is meant for the next attach, which startSettingApp triggers, so it is
        // set only after the first attach has succeeded.
        QCOMPARE(simsvc::setAnswer(Service::Net, "app_net_attach", QVariant::fromValue(nullptr)), QString());
        QVERIFY(QMetaObject::invokeMethod(ctrl, "startSettingApp"));
        testhost::settle();
        // A failed attach must not be followed by a callback registration, so the attach stands
        // alone in the journal.
        QCOMPARE(names(simsvc::takeCalls(Service::Net)), QStringList({"app_net_attach"}));
        QCOMPARE(CSettingLib::instance()->netHandle(), app_net_handle_t(nullptr));
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getInternetUsage"));
        QVERIFY(ctrl->setProperty("disConnUsage", QString("300.0")));
        QVERIFY(m_log.errors().contains("getInternetUsage(), m_AppNet = 0"));
        QVERIFY(m_log.errors().contains("setDisConnUsage(), m_AppNet = 0"));
        QVERIFY(simsvc::takeCalls(Service::Net).isEmpty());
    }

    // A threshold text that is no finite number is refused with an error
    // line: nothing sent, the shown and stored values unchanged.
    void thresholdNotANumber_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        // The texts cover three kinds of refusal: words for NaN and infinity that a number parser
        // may accept, a number too large for a double (1e400), and text that holds no number at
        // all.
        QTest::newRow("warning-nan") << QByteArray("warningUsage") << "nan";
        QTest::newRow("warning-inf") << QByteArray("warningUsage") << "inf";
        QTest::newRow("disconnect-minus-inf") << QByteArray("disConnUsage") << "-inf";
        QTest::newRow("disconnect-1e400") << QByteArray("disConnUsage") << "1e400";
        QTest::newRow("warning-words") << QByteArray("warningUsage") << "lots";
        QTest::newRow("disconnect-empty") << QByteArray("disConnUsage") << "";
    }
    void thresholdNotANumber()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        writeFile("carlink.cfg", "[InternetWarning]\nwarningvalue=100.0\n"
                                 "[AutoDisconnect]\ndisconnectvalue=200.0\nstatus=1\n");
        // With automatic mode on, a threshold that slipped through would be confirmed and then
        // stored, so the checks of the stored values can really fail.
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = createAttached();
        const QString before = ctrl->property(property.constData()).toString();
        QVERIFY(ctrl->setProperty(property.constData(), text));
        testhost::settle();
        const QString setter = property == "warningUsage" ? "setWarningUsage()" : "setDisConnUsage()";
        // The error line quotes the refused text unchanged and names the setter that refused it.
        QVERIFY(m_log.errors().contains(QStringLiteral("%1, value = %2").arg(setter, text)));
        QVERIFY(simsvc::takeCalls(Service::Net).isEmpty());
        QCOMPARE(ctrl->property(property.constData()).toString(), before);
        QCOMPARE(stored("carlink.cfg", "InternetWarning", "warningvalue"), QString("100.0"));
        QCOMPARE(stored("carlink.cfg", "AutoDisconnect", "disconnectvalue"), QString("200.0"));
    }

    // The bridge's last response record holds its own copy of the text
    // (readable after the service's record is gone) with the length copied.
    void lastResponseIsOwnCopy()
    {
        createAttached();
        // The longer first answer comes before the shorter "success", so that leftovers of the
        // first would show up in the second. Its length of 11 cuts the text to "Pannenhilfe".
        QCOMPARE(simsvc::inject(Service::Net, "net", {15, 2, record("Pannenhilfe 0800", 11)}), QString());
        QCOMPARE(simsvc::inject(Service::Net, "net", {12, 2, record("success", 4096)}), QString());
        testhost::settle();
        QVERIFY(simsvc::waitIdle());
        int dataLen = 0;
        QCOMPARE(CSettingLib::instance()->lastAppnetText(&dataLen), QByteArray("success"));
        // The record reports the length of what was copied, 7 for "success", and not the 4096 that
        // the service claimed.
        QCOMPARE(dataLen, 7);
    }

    // A threshold set by the user is stored and announced only when the
    // service confirms it with exactly "success" and code 2.
    void thresholdConfirmation_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("messageId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("confirmed");

        // Only four things together count as a confirmation: the message id of the same threshold,
        // code 2, a readable record and exactly this word. The rows below break one of them at a
        // time.
        QTest::newRow("warning-success")
            << QByteArray("warningUsage") << 12 << 2 << QVariant(record("success")) << true;
        QTest::newRow("warning-Success")
            << QByteArray("warningUsage") << 12 << 2 << QVariant(record("Success")) << false;
        QTest::newRow("warning-success-code-1")
            << QByteArray("warningUsage") << 12 << 1 << QVariant(record("success")) << false;
        // The length of 3 leaves "suc", so the check has to respect data_len and not compare the
        // full text behind it.
        QTest::newRow("warning-success-cut")
            << QByteArray("warningUsage") << 12 << 2 << QVariant(record("success", 3)) << false;
        QTest::newRow("warning-success-trailing")
            << QByteArray("warningUsage") << 12 << 2 << QVariant(record("success ")) << false;
        QTest::newRow("warning-no-record")
            << QByteArray("warningUsage") << 12 << 2 << QVariant::fromValue(nullptr) << false;
        QTest::newRow("disconnect-success")
            << QByteArray("disConnUsage") << 13 << 2 << QVariant(record("success")) << true;
        QTest::newRow("disconnect-fail")
            << QByteArray("disConnUsage") << 13 << 2 << QVariant(record("fail")) << false;
        QTest::newRow("disconnect-null-text")
            << QByteArray("disConnUsage") << 13 << 2
            << QVariant(QVariantMap{{"text", QVariant::fromValue(nullptr)}}) << false;
        // Id 12 confirms the warning threshold. The same good answer must not confirm a disconnect
        // threshold that is still waiting.
        QTest::newRow("disconnect-on-warning-id")
            << QByteArray("disConnUsage") << 12 << 2 << QVariant(record("success")) << false;
    }
    void thresholdConfirmation()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, messageId);
        QFETCH(int, code);
        QFETCH(QVariant, answer);
        QFETCH(bool, confirmed);

        QObject* ctrl = createAttached();
        const bool warning = property == "warningUsage";
        const char* section = warning ? "InternetWarning" : "AutoDisconnect";
        const char* key = warning ? "warningvalue" : "disconnectvalue";
        QSignalSpy spy(ctrl, warning ? SIGNAL(warningUsageChanged()) : SIGNAL(disconnUsageChanged()));

        QVERIFY(ctrl->setProperty(property.constData(), QString("512.5")));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        // The journal is read right after the setter without waiting, so the call must go out
        // within the setter itself. The size check ends the test before at(0) could be used on an
        // empty list.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).fn, QString(warning ? "app_net_flow_alert_set" : "app_net_flow_disconnect_set"));
        QCOMPARE(calls.at(0).args.at(0).toDouble(), 512.5);
        QCOMPARE(ctrl->property(property.constData()).toString(), QString("512.5"));
        // The new value is already shown, but the change signal has to wait for the answer
        // injected below.
        QCOMPARE(spy.count(), 0);

        QCOMPARE(simsvc::inject(Service::Net, "net", {messageId, code, answer}), QString());
        testhost::settle();
        QCOMPARE(spy.count(), confirmed ? 1 : 0);
        // Not confirmed: never stored (no file yet, or the default -1).
        const QString value = stored("carlink.cfg", section, key);
        if (confirmed) {
            QCOMPARE(value, QString("512.5"));
        } else {
            QVERIFY2(value == "<missing>" || value == "-1", qPrintable(value));
        }
        // Holds for confirmed and refused rows alike: a missing or wrong answer does not bring the
        // earlier value back to the display.
        QCOMPARE(ctrl->property(property.constData()).toString(), QString("512.5"));
    }

    // The password check answered each way by the simulated service, with the
    // two flags; the password never reaches a log, the journal or qDebug.
    void passwordCheck()
    {
        const QString password = QStringLiteral("Tb0x-s3cret!");
        simsvc::setNetAccountPassword(password);
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = createAttached();
        QSignalSpy success(ctrl, SIGNAL(netPasswdCheckSuccess()));
        QSignalSpy failed(ctrl, SIGNAL(netPasswdCheckFailed()));
        QSignalSpy netFailed(ctrl, SIGNAL(netPasswdCheckNetFailed()));
        QSignalSpy server(ctrl, SIGNAL(netServerAccessError()));

        // These are the values before any check has run. getPasswdOrNetFail turns true for a wrong
        // password and false for a network failure; getServerAccessStatus starts true and drops
        // with the first server error.
        QCOMPARE(callBool(ctrl, "getPasswdOrNetFail"), false);
        QCOMPARE(callBool(ctrl, "getServerAccessStatus"), true);

        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", password));
        QTRY_COMPARE(success.count(), 1);
        QCOMPARE(callBool(ctrl, "getPasswdOrNetFail"), false);

        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", QStringLiteral("wrong")));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(callBool(ctrl, "getPasswdOrNetFail"), true);

        // A success does not clear the kind of the last failure.
        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", password));
        QTRY_COMPARE(success.count(), 2);
        QCOMPARE(callBool(ctrl, "getPasswdOrNetFail"), true);

        // The forced code replaces the service's own comparison, so the right password now fails
        // as well. Code 1 becomes event 7, the network failure, and sets the flag back from true
        // to false.
        simsvc::setNetPasswordCheckCode(1);
        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", password));
        QTRY_COMPARE(netFailed.count(), 1);
        QCOMPARE(callBool(ctrl, "getPasswdOrNetFail"), false);
        QCOMPARE(callBool(ctrl, "getServerAccessStatus"), true);

        // Code 4 is neither 2 nor 1, so it takes the path for other codes to event 6, the server
        // error.
        simsvc::setNetPasswordCheckCode(4);
        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", password));
        QTRY_COMPARE(server.count(), 1);
        QCOMPARE(callBool(ctrl, "getServerAccessStatus"), false);

        // The server status never comes back while the plug-in runs.
        simsvc::setNetPasswordCheckCode(2);
        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", password));
        QTRY_COMPARE(success.count(), 3);
        QCOMPARE(callBool(ctrl, "getServerAccessStatus"), false);
        // The failure counts are checked once more at the end, so a later answer that also raised
        // one of the earlier signals would show here.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(netFailed.count(), 1);
        QCOMPARE(server.count(), 1);

        // The journal is expected to hold the mask in place of the password, and comparing the
        // whole list also rules out a second argument.
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Net)) {
            if (c.fn == QLatin1String("app_net_security_password_check")) {
                QCOMPARE(c.args, QVariantList({QStringLiteral("***")}));
            }
        }
        assertNeverShown(password);
        // The search is for a plain substring, so any captured log or debug line with the word
        // "wrong" in it fails this test, even when it has nothing to do with the password.
        assertNeverShown(QStringLiteral("wrong"));
    }

    // The password check and every telematics request without an attached
    // service: the error line and nothing sent; iReceive reads 1.
    void telematicsDetached()
    {
        // The attach answers null, so the callback is never registered and createAttached() would
        // abort after its wait. That is why this test creates the controller directly.
        simsvc::setAnswer(Service::Net, "app_net_attach", QVariant::fromValue(nullptr));
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = m_plugin.create();
        testhost::settle();
        // Drops the failed attach from the journal, so that the empty journal checked below speaks
        // for the requests alone.
        simsvc::takeCalls(Service::Net);
        QSignalSpy anyAnswer(CSettingLib::instance(), SIGNAL(appnetInfoChanged(int, app_net_response_data*)));

        QVERIFY(QMetaObject::invokeMethod(ctrl, "getInternetUsage"));
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getEmergencyData"));
        QVERIFY(ctrl->setProperty("sTboxSMSPasswd", QStringLiteral("pw-detached")));
        QVERIFY(ctrl->setProperty("iReceive", 0));
        // Reading the property also asks the service, so this line produces the "getReceive()"
        // error that the loop below looks for.
        QCOMPARE(ctrl->property("iReceive").toInt(), 1);
        testhost::settle();

        const QStringList errors = m_log.errors();
        for (const char* fn : {"getInternetUsage()", "getEmergencyData()", "setTboxSMSPasswd()",
                               "setReceive()", "getReceive()"}) {
            // The function name is passed on as the failure message, so a failed run tells which
            // request left no error line.
            QVERIFY2(errors.contains(QStringLiteral("%1, m_AppNet = 0").arg(fn)), fn);
        }
        QVERIFY(simsvc::takeCalls(Service::Net).isEmpty());
        QCOMPARE(anyAnswer.count(), 0);
        assertNeverShown(QStringLiteral("pw-detached"));
    }

    // Emergency contact information, shown as the service sends it.
    void emergencyInfo()
    {
        // The text has a comma and a character that takes several bytes in UTF-8. It must not be
        // split at the comma like a usage answer, nor cut by mixing up characters and bytes.
        const QString contact = QString::fromUtf8("Notruf 112 \xE2\x98\x8E, Pannenhilfe +49 89 1234");
        simsvc::setNetEmergencyContact(contact);
        simsvc::setAutoMode(Service::Net, true);
        QObject* ctrl = createAttached();
        QSignalSpy spy(ctrl, SIGNAL(emergencyInfoChanged()));
        // The information is not fetched at start-up, although the service would answer in
        // automatic mode; it comes only on request.
        QCOMPARE(ctrl->property("emergencyInfo").toString(), QString());
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getEmergencyData"));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(ctrl->property("emergencyInfo").toString(), contact);
    }

    // Answers arriving faster than the GUI thread handles them: each one
    // keeps its own text until it was handled.
    void answersQueuedBeforeHandling()
    {
        QObject* ctrl = createAttached();
        connect(ctrl, SIGNAL(emergencyInfoChanged()), this, SLOT(recordEmergency()));
        // recordEmergency() reads through this pointer, so it must be set before the first answer
        // is handled.
        m_ctrl = ctrl;
        // The loop does not go back to the event loop, so the 40 answers pile up before the GUI
        // thread handles the first. If they shared one text buffer, the early ones would show a
        // later contact.
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(
                simsvc::inject(Service::Net, "net", {15, 2, record(QStringLiteral("contact %1").arg(i))}),
                QString());
        }
        testhost::settle();
        QTRY_COMPARE(m_emergency.size(), 40);
        // Checks the order as well as the texts: entry i must be "contact i", with none lost,
        // doubled or overtaken.
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(m_emergency.at(i), QStringLiteral("contact %1").arg(i));
        }
    }

    // Send-to-car switch: read from the service every time; a change is
    // announced only when the service took it.
    void receiveSwitch_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("announced");

        // The result 0 means that the service took the change; 1 and 3 are refusals. An invalid
        // variant leaves the call without a scripted result, which must not pass for success
        // unless the service runs in automatic mode.
        QTest::newRow("taken") << false << QVariant(0) << true;
        QTest::newRow("refused") << false << QVariant(1) << false;
        QTest::newRow("refused-3") << false << QVariant(3) << false;
        QTest::newRow("no-result-written") << false << QVariant() << false;
        QTest::newRow("automatic") << true << QVariant() << true;
    }
    void receiveSwitch()
    {
        QFETCH(bool, automatic);
        QFETCH(QVariant, result);
        QFETCH(bool, announced);

        simsvc::setAutoMode(Service::Net, automatic);
        QObject* ctrl = createAttached();
        QSignalSpy spy(ctrl, SIGNAL(receiveChanged()));
        QCOMPARE(ctrl->property("iReceive").toInt(), 1); // preset kept without an answer
        // The getter is fixed at 1, the opposite of the value set below. In the manual rows
        // iReceive must therefore read 1 even after a successful change to 0, which shows that the
        // value comes from the service and not from memory.
        simsvc::setAnswer(Service::Net, "app_net_send2car_switch_get", 1);
        if (result.isValid()) {
            simsvc::setAnswer(Service::Net, "app_net_send2car_switch_set", result);
        }
        simsvc::takeCalls(Service::Net);
        // In automatic mode the simulated service has to report its own state, so the fixed answer
        // is removed. After the switch is set to 0, the property then reads 0.
        if (automatic) {
            simsvc::clearAnswer(Service::Net, "app_net_send2car_switch_get");
        }
        QVERIFY(ctrl->setProperty("iReceive", 0));
        testhost::settle();
        QCOMPARE(spy.count(), announced ? 1 : 0);
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Net);
        QCOMPARE(names(calls), QStringList({"app_net_send2car_switch_set"}));
        QCOMPARE(calls.at(0).args, QVariantList({0}));
        QCOMPARE(ctrl->property("iReceive").toInt(), automatic ? 0 : 1);
    }

    // Emergency-message switch through the common service; no change signal
    // of its own; a missing common handle reads 1.
    void smsSwitch()
    {
        QObject* ctrl = createAttached();
        QSignalSpy spy(ctrl, SIGNAL(smsChanged()));
        // The answer 0 differs from the 1 that is read when there is no common service, so it can
        // only have come from the service.
        simsvc::setAnswer(Service::Common, "app_common_get_urgency_note_status", 0);
        QCOMPARE(ctrl->property("iSms").toInt(), 0);
        simsvc::takeCalls(Service::Common);
        QVERIFY(ctrl->setProperty("iSms", 1));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(calls), QStringList({"app_common_set_urgency_note_switch"}));
        QCOMPARE(calls.at(0).args, QVariantList({1}));
        testhost::settle();
        QCOMPARE(spy.count(), 0);
    }

    // Without a handle, reading has to give 1 and writing has to be dropped, each with its own
    // error line.
    void smsWithoutCommonService()
    {
        simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr));
        QObject* ctrl = m_plugin.create();
        testhost::settle();
        simsvc::takeCalls(Service::Common);
        QCOMPARE(ctrl->property("iSms").toInt(), 1);
        QVERIFY(ctrl->setProperty("iSms", 0));
        QVERIFY(m_log.errors().contains("getSms(), m_AppCommon = 0"));
        QVERIFY(m_log.errors().contains("setSms(), m_AppCommon = 0"));
        // Only the two urgency calls are ruled out, as both names contain this word; other calls
        // to the common service are not judged.
        QVERIFY(names(simsvc::takeCalls(Service::Common)).filter("urgency").isEmpty());
    }

    // Stored switches: written through and announced at once; the keyboard
    // flags are kept in memory only.
    void storedSwitches()
    {
        QObject* ctrl = createAttached();
        QSignalSpy transfer(ctrl, SIGNAL(transferChanged()));
        QSignalSpy dns(ctrl, SIGNAL(internetDNSSwitchChanged()));
        QSignalSpy disconn(ctrl, SIGNAL(disconnUsageSwitchChanged()));
        QSignalSpy keyboard(ctrl, SIGNAL(tboxKeyboardChanged()));
        QSignalSpy vehicleKeyboard(ctrl, SIGNAL(tBoxVehicleKeybordChanged()));
        // No config file exists yet, so these three are the defaults: 1, 0 and 1. The values set
        // further down are their opposites.
        QCOMPARE(ctrl->property("iTransfer").toInt(), 1);
        QCOMPARE(ctrl->property("internetDNSSwitch").toInt(), 0);
        QCOMPARE(ctrl->property("disConnUsageSwitch").toInt(), 1);

        QVERIFY(ctrl->setProperty("iTboxKeyboard", 1));
        QVERIFY(ctrl->setProperty("iTboxKeyboard", 1));
        QVERIFY(ctrl->setProperty("tBoxVehicleKeybord", 1));
        QCOMPARE(keyboard.count(), 2); // always emitted
        QCOMPARE(vehicleKeyboard.count(), 1);
        QCOMPARE(ctrl->property("iTboxKeyboard").toInt(), 1);
        QCOMPARE(ctrl->property("tBoxVehicleKeybord").toInt(), 1);
        // This check has to come before the stored switches are set, since those create files. It
        // shows that the keyboard flags, and the reading of defaults above, leave none behind.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());

        QVERIFY(ctrl->setProperty("iTransfer", 0));
        QVERIFY(ctrl->setProperty("internetDNSSwitch", 1));
        QVERIFY(ctrl->setProperty("disConnUsageSwitch", 0));
        QCOMPARE(transfer.count(), 1);
        QCOMPARE(dns.count(), 1);
        QCOMPARE(disconn.count(), 1);
        QCOMPARE(ctrl->property("iTransfer").toInt(), 0);
        QCOMPARE(ctrl->property("internetDNSSwitch").toInt(), 1);
        QCOMPARE(ctrl->property("disConnUsageSwitch").toInt(), 0);
        // The switches go to two files: transfer and DNS to hmi_setting.conf, the disconnect
        // switch to carlink.cfg.
        QCOMPARE(stored("hmi_setting.conf", "setup", "m_send2MobileSwitch"), QString("0"));
        QCOMPARE(stored("hmi_setting.conf", "setup", "m_internetDNSSwitch"), QString("1"));
        QCOMPARE(stored("carlink.cfg", "AutoDisconnect", "status"), QString("0"));
        QCOMPARE(stored("hmi_setting.conf", "setup", "m_tboxsmsSwitch"), QString("<missing>"));

        // The stored switch is read again on request.
        writeStored("carlink.cfg", "AutoDisconnect", "status", 1);
        // The controller still holds 0 while the file now says 1. The request has to read the file
        // again, take over the value and announce it, which makes it the second signal.
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getDisConnSwitch"));
        QCOMPARE(disconn.count(), 2);
        QCOMPARE(ctrl->property("disConnUsageSwitch").toInt(), 1);
    }

    // Stored values come back on the next start.
    void storedSwitchesAtStart()
    {
        // The files must be there before the controller is created. Their values are the opposite
        // of the defaults 1, 0, 1 and 1, so a value that was not read cannot pass.
        writeFile("hmi_setting.conf", "[setup]\nm_send2MobileSwitch = 0\nm_internetDNSSwitch = 1\n");
        writeFile("carlink.cfg", "[AutoDisconnect]\nstatus=0\n[MobileData]\nmobileDatastatus=0\n");
        QObject* ctrl = createAttached();
        QCOMPARE(ctrl->property("iTransfer").toInt(), 0);
        QCOMPARE(ctrl->property("internetDNSSwitch").toInt(), 1);
        QCOMPARE(ctrl->property("disConnUsageSwitch").toInt(), 0);
        QCOMPARE(ctrl->property("mobileDataSwitch").toInt(), 0);
        // The keyboard flags have no entry in the files and begin at 0 on each start.
        QCOMPARE(ctrl->property("iTboxKeyboard").toInt(), 0);
        QCOMPARE(ctrl->property("tBoxVehicleKeybord").toInt(), 0);
    }

    // The mobile-data switch is kept in memory until the stored value is
    // read again.
    void mobileDataSwitch()
    {
        QObject* ctrl = createAttached();
        QSignalSpy spy(ctrl, SIGNAL(mobileDataSwitchChanged()));
        QCOMPARE(ctrl->property("mobileDataSwitch").toInt(), 1);
        QVERIFY(ctrl->setProperty("mobileDataSwitch", 0));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ctrl->property("mobileDataSwitch").toInt(), 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        // Nothing was stored, so reading again falls back to the default 1 and overwrites the 0
        // held in memory. This is also announced, as the second signal.
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getMobileSwitch"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(ctrl->property("mobileDataSwitch").toInt(), 1);
    }

    // Stored plan total: shown total and its integer MB value.
    void totalUsageDate_data()
    {
        QTest::addColumn<QByteArray>("total");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("mb");

        // The unit is converted on reading: 512 MB is shown as 0.5GB, 2.0GB gives 2048 MB, and
        // 1048576 KB / 1024 gives 1024 MB. The stored -1 stands for no known plan and gives "--"
        // and 0.
        QTest::newRow("512MB") << QByteArray("512MB") << "0.5GB" << 512;
        QTest::newRow("2-0GB") << QByteArray("2.0GB") << "2.0GB" << 2048;
        QTest::newRow("1048576KB") << QByteArray("1048576KB") << "1.0GB" << 1024;
        QTest::newRow("never") << QByteArray("-1") << "--" << 0;
    }
    void totalUsageDate()
    {
        QFETCH(QByteArray, total);
        QFETCH(QString, shown);
        QFETCH(int, mb);

        writeFile("carlink.cfg", "[InternetUsage]\ntotalflow=" + total + "\n");
        QObject* ctrl = createAttached();
        QCOMPARE(ctrl->property("totalUsage").toString(), shown);
        // Starts at -1, which none of the rows expects, so a call that returned nothing could not
        // pass for the valid result 0.
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(ctrl, "getotalUsageDate", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, mb);
    }

    // DNS requests leave the controller as worker requests and reach the
    // network manager on the worker's thread; the answer comes back to QML
    // through the worker's relayed signal. The screen's own DNS text and
    // switch are plain members.
    void dnsRequests()
    {
        QCOMPARE(simsvc::setAnswer(Service::Wifi, "zel_net_get_dns_value", QStringLiteral("9.9.9.9")),
                 QString());
        QObject* ctrl = createAttached();
        // createAttached() waits only for the telematics service. The network manager registers on
        // its own, and a DNS request sent before that could miss it.
        QTRY_VERIFY(simsvc::registered(Service::Wifi).contains("state"));
        QSignalSpy get(ctrl, SIGNAL(getInternetDNSSignal()));
        QSignalSpy set(ctrl, SIGNAL(setInternetDNSSignal(QString)));
        QSignalSpy text(ctrl, SIGNAL(sDNSChanged()));
        QSignalSpy answer(ctrl, SIGNAL(internetDNSChanged(QString)));

        QVERIFY(QMetaObject::invokeMethod(ctrl, "getInternetDNS"));
        // Counted without waiting, because the controller emits its request signal inside the
        // call. The answer further down comes from another thread and has to be waited for.
        QCOMPARE(get.count(), 1);
        QVERIFY(QMetaObject::invokeMethod(ctrl, "setInternetDNS", Q_ARG(QString, QStringLiteral("8.8.4.4"))));
        QCOMPARE(set.count(), 1);
        QCOMPARE(set.at(0).at(0).toString(), QString("8.8.4.4"));
        QVERIFY(m_log.traces(2002, 8).contains("getInternetDNS()"));
        QVERIFY(m_log.traces(2002, 2).contains("setInternetDNS(),internetDNS = 8.8.4.4"));

        QTRY_COMPARE(answer.count(), 1);
        QCOMPARE(answer.at(0).at(0).toString(), QString("9.9.9.9"));
        // Polling uses peekCalls(), which leaves the journal as it is. takeCalls() would empty it
        // on each try and lose the earlier get call that is checked next.
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_net_set_dns_value"));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Wifi);
        QStringList dnsCalls = names(calls).filter("dns");
        // Other network calls may be in the journal, so it is filtered down to the DNS ones. Their
        // order has to follow the order of the two requests.
        QCOMPARE(dnsCalls, QStringList({"zel_net_get_dns_value", "zel_net_set_dns_value"}));
        for (const simsvc::Call& c : calls) {
            if (c.fn == "zel_net_set_dns_value") {
                QCOMPARE(c.args.value(0).toString(), QString("8.8.4.4"));
            }
        }

        QVERIFY(ctrl->setProperty("sDNS", QStringLiteral("1.1.1.1")));
        QVERIFY(ctrl->setProperty("sDNS", QStringLiteral("1.1.1.1")));
        // Setting the same text twice gives two signals, as the setter does not compare with the
        // old value.
        QCOMPARE(text.count(), 2);
        QCOMPARE(ctrl->property("sDNS").toString(), QString("1.1.1.1"));
        testhost::settle();
        // The text member must not start a DNS request; only setInternetDNS does that.
        QVERIFY(names(simsvc::takeCalls(Service::Wifi)).filter("dns").isEmpty());
    }

public slots:
    // Reads the property while the signal is being delivered, so it records what QML would see at
    // that moment. It is a public slot because QtTest runs private slots as tests.
    void recordEmergency() { m_emergency << m_ctrl->property("emergencyInfo").toString(); }

private:
    // Creates the controller and waits until the telematics service is attached.
    QObject* createAttached()
    {
        // QVERIFY cannot be used here, since it returns without a value and this function returns
        // a pointer. A missing controller or a service not registered within 10 seconds therefore
        // ends the process through qFatal().
        QObject* ctrl = m_plugin.create();
        if (!ctrl ||
            !QTest::qWaitFor([] { return simsvc::registered(Service::Net).contains("net"); }, 10000)) {
            qFatal("controller not created or telematics service not attached");
        }
        testhost::settle();
        // Removes the calls made during start-up, so that tests see only the calls they cause
        // themselves. Tests that check the attach itself use create() directly.
        simsvc::takeCalls(Service::Net);
        return ctrl;
    }

    // Calls an invokable method by name and hands back its bool. A method that is missing or has
    // another return type stops the process, so it cannot pass for a plain false.
    static bool callBool(QObject* ctrl, const char* method)
    {
        bool value = false;
        if (!QMetaObject::invokeMethod(ctrl, method, Q_RETURN_ARG(bool, value))) {
            qFatal("%s missing", method);
        }
        return value;
    }

    // A failed check in here returns only from this helper. QtTest records the failure, but the
    // calling test goes on with its next line.
    void assertNeverShown(const QString& secret)
    {
        for (const hmilog::Line& l : m_log.lines()) {
            QVERIFY2(!l.text.contains(secret), "a password reached the log");
        }
        for (const QString& m : m_messages.messages()) {
            QVERIFY2(!m.contains(secret), "a password reached the debug stream");
        }
        for (Service s : {Service::Net, Service::Common, Service::Wifi, Service::Sound}) {
            // Only peeks, so the journals stay as they are for later checks. Arguments are
            // compared in their text form.
            for (const simsvc::Call& c : simsvc::peekCalls(s)) {
                for (const QVariant& a : c.args) {
                    QVERIFY2(!a.toString().contains(secret), "a password reached a journal");
                }
            }
        }
    }

    QString stored(const char* file, const char* section, const char* key)
    {
        // A missing file gives the same "<missing>" as a missing key, so callers cannot tell the
        // two apart.
        if (!QFile::exists(m_dir.filePath(QString::fromLatin1(file)))) {
            return QStringLiteral("<missing>");
        }
        _io_conf_inst_t* inst = nullptr;
        // The file is opened by its bare name, while the check above looks in m_dir. The two match
        // because init() loads the plug-in with that directory.
        CHmiBackUp::openConfigFile(&inst, file, "");
        char buffer[200] = {};
        const int rc = CHmiBackUp::getStringValue(inst, section, key, buffer, sizeof buffer);
        // The instance is released before the result is looked at, so it is freed whether or not
        // the key was found. The text is already in the local buffer by then.
        CHmiBackUp::ConfigFileRelease(inst);
        return rc == 0 ? QString::fromUtf8(buffer) : QStringLiteral("<missing>");
    }

    // Changes a stored value behind the controller's back while it is running, so that a test can
    // tell a fresh read of the file from a value kept in memory.
    void writeStored(const char* file, const char* section, const char* key, int value)
    {
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, file, "");
        CHmiBackUp::setIntegerValue(inst, section, key, value);
        CHmiBackUp::ConfigFileRelease(inst);
    }

    void writeFile(const QString& name, const QByteArray& content)
    {
        // WriteOnly truncates, so the content replaces an earlier file. The file is closed when f
        // goes out of scope, so the data is written out before the caller creates the controller.
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Members are destroyed in reverse order, so the directory and the log capture outlive the
    // plug-in, which may still use them while it is unloaded.
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    pluginharness::QtMessageCapture m_messages;
    QStringList m_emergency;
    // Not owned; set only by answersQueuedBeforeHandling() for the slot recordEmergency().
    QObject* m_ctrl = nullptr;
};

// Creates a QCoreApplication without a GUI, which is enough for the signals, timers and queued
// calls used here.
QTEST_GUILESS_MAIN(TelematicsTest)
#include "tst_telematics.moc"
