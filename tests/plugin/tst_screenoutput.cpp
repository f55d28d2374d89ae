// Screen output test end to end: the tester's picture, end and DID requests
// injected as the common service's events 37, 36 and 35, what the test screen
// sees, and the answers that reach the service. One controller per process:
// CTest runs every test function (and every data row) in a process of its own.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "PluginHost.h"
#include "SignalRecorder.h"

using simsvc::Service;

namespace {

const char* const kSetup = "app_common_can_diagnosis_iocontrol_screen_output_setup_resp";
const char* const kQuit = "app_common_can_diagnosis_iocontrol_screen_output_quit_resp";
const char* const kDids = "app_common_can_diagnosis_dids_set_screen_output_resp";

} // namespace

class ScreenOutputTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;
    int m_errorsBefore = 0;

    QStringList newErrors() const { return m_log.errors().mid(m_errorsBefore); }

    void inject(const char* event, const QVariantList& args = {})
    {
        QCOMPARE(simsvc::inject(Service::Common, event, args), QString());
        testhost::settle();
    }

    // The screen output answers that reached the service, as "function value".
    QStringList answers()
    {
        QStringList out;
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Common)) {
            if (c.fn == kSetup || c.fn == kQuit || c.fn == kDids) {
                out << c.fn + QStringLiteral(" ") + c.args.value(0).toString();
            }
        }
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        CHmiBackUp::setConfigDirectory(m_dir.path());
        simsvc::reset();
        QVERIFY(m_plugin.load());
        if (QTest::currentTestFunction() == QByteArray("withoutCommonService")) {
            simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr));
        }
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        simsvc::takeCalls(Service::Common);
        m_errorsBefore = m_log.errors().size();
    }

    // A picture kind becomes the picture id the screen is told and reads back;
    // an unknown kind is logged and passed on as 255.
    void pictureRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("error");
        QTest::newRow("kind-0") << 0 << 0 << false;
        QTest::newRow("kind-4") << 4 << 4 << false;
        QTest::newRow("kind-6") << 6 << 6 << false;
        QTest::newRow("kind-7") << 7 << 255 << true;
        QTest::newRow("kind-9") << 9 << 255 << true;
        QTest::newRow("kind-negative") << -1 << 255 << true;
    }
    void pictureRequest()
    {
        QFETCH(int, kind);
        QFETCH(int, picture);
        QFETCH(bool, error);
        QSignalSpy changed(m_ctrl, SIGNAL(picChanged(int)));
        inject("37", {kind});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), picture);
        QCOMPARE(m_ctrl->property("iPic").toInt(), picture);
        QCOMPARE(
            newErrors(),
            error ? QStringList{QStringLiteral(
                                    "notifyAppCommonOutPutSetUpCallBack(), iocontrol_screen_output_type = %1")
                                    .arg(kind)}
                  : QStringList());
        QVERIFY(m_log.traces(2011, 2).contains("screen_output_setup_callback()"));
        QVERIFY(m_log.traces(2011, 8).contains(
            QStringLiteral("notifyAppCommonOutPutSetUpCallBack(), PicID = %1").arg(picture)));
        QVERIFY(answers().isEmpty()); // the screen answers, not the plug-in
    }

    // The screen's answer goes to the service unchanged and leaves the picture
    // it shows as it was.
    void pictureAnswer()
    {
        inject("37", {4});
        QVERIFY(m_ctrl->setProperty("iPic", 1));
        QCOMPARE(answers(), QStringList{QString(kSetup) + " 1"});
        QCOMPARE(m_ctrl->property("iPic").toInt(), 4);
        QVERIFY(m_log.traces(2011, 2).contains("CSettingLib::setPic(),iPic = 1"));
        QVERIFY(m_log.traces(2011, 4).contains("CSettingLib::setPic(),iPic = 1"));
    }

    // The two switches decide whether end and DID requests reach the screen
    // or are answered at once with 255.
    void switches_data()
    {
        QTest::addColumn<bool>("monit");    // setMonitType: DID requests to the screen
        QTest::addColumn<bool>("canMonit"); // setCANMonitType: end requests to the screen
        QTest::newRow("both-off") << false << false;
        QTest::newRow("did-on") << true << false;
        QTest::newRow("end-on") << false << true;
        QTest::newRow("both-on") << true << true;
    }
    void switches()
    {
        QFETCH(bool, monit);
        QFETCH(bool, canMonit);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setMonitType", Q_ARG(bool, monit)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setCANMonitType", Q_ARG(bool, canMonit)));
        testhost::SignalRecorder recorder(m_ctrl);

        inject("36");
        inject("35");
        QStringList expectedSignals;
        QStringList expectedAnswers;
        if (canMonit) {
            expectedSignals << "screenOutPutQuitChanged";
        } else {
            expectedAnswers << QString(kQuit) + " 255";
        }
        if (monit) {
            expectedSignals << "didsGetOutPutChanged";
        } else {
            expectedAnswers << QString(kDids) + " 255";
        }
        QCOMPARE(recorder.names(), expectedSignals);
        QCOMPARE(answers(), expectedAnswers);

        // What the screen writes after it was told goes out as it is.
        if (canMonit) {
            m_ctrl->setProperty("iScreenOutPutQuit", 3);
        }
        if (monit) {
            m_ctrl->setProperty("iDidsGetOutPut", 5);
        }
        QStringList written;
        if (canMonit) {
            written << QString(kQuit) + " 3";
        }
        if (monit) {
            written << QString(kDids) + " 5";
        }
        QCOMPARE(answers(), written);
        QCOMPARE(newErrors(), QStringList());
    }

    // The answers are write-only properties without a change signal.
    void writeOnlyAnswers()
    {
        const QMetaObject* meta = m_ctrl->metaObject();
        for (const char* name : {"iScreenOutPutQuit", "iDidsGetOutPut"}) {
            const int index = meta->indexOfProperty(name);
            QVERIFY2(index >= 0, name);
            const QMetaProperty p = meta->property(index);
            QVERIFY(p.isWritable());
            QVERIFY(!p.isReadable());
            QVERIFY(!p.hasNotifySignal());
        }
        const QMetaProperty pic = meta->property(meta->indexOfProperty("iPic"));
        QCOMPARE(QByteArray(pic.notifySignal().methodSignature()), QByteArray("picChanged(int)"));
    }

    // Without the common service nothing is registered and the answers are
    // logged instead of sent.
    void withoutCommonService()
    {
        QVERIFY(simsvc::registered(Service::Common).isEmpty());
        QVERIFY(m_ctrl->setProperty("iPic", 2));
        QVERIFY(m_ctrl->setProperty("iScreenOutPutQuit", 1));
        QVERIFY(m_ctrl->setProperty("iDidsGetOutPut", 1));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "screenOutPutQuitChangedEvent"));
        QCOMPARE(newErrors(), QStringList({"CSettingLib::setPic(), m_AppCommon = 0",
                                           "CSettingLib::setScreenOutPutQuit(), m_AppCommon = 0",
                                           "CSettingLib::setDidsGetOutPut(), m_AppCommon = 0",
                                           "CSettingLib::setScreenOutPutQuit(), m_AppCommon = 0"}));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ScreenOutputTest)
#include "tst_screenoutput.moc"
