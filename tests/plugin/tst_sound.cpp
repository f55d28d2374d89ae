// Sound page against the simulated sound and common services: pass-through
// getters and setters, the confirmation mapping, the equalizer mapping, the
// voice-control volume, the touch tone and the audio and radio reset.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "PluginHost.h"
#include "SignalRecorder.h"
#include "services/app_common.h"

using simsvc::Service;
using testhost::names;

namespace {

// Expected arguments of one app_sound_set_param_value call, parameter id first and value second.
// The result has two elements even for value 0, so it can't be mistaken for the empty list that
// stands for "nothing sent" in voiceControlVolume.
QVariantList paramCall(int id, int value)
{
    return QVariantList{id, value};
}

// Drops the two notifications that the sound checks don't count. The others keep their order and
// their repeats, so a comparison with an exact list still catches a signal that comes twice or out
// of turn.
QStringList soundNotifies(const QStringList& all)
{
    QStringList out;
    for (const QString& s : all) {
        if (s != QLatin1String("setRegisteCallbackFinish") && s != QLatin1String("mhuBrightnessChanged")) {
            out << s;
        }
    }
    return out;
}

} // namespace

class SoundTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. A failed QVERIFY
    // here returns early, and the test function is then not run, so the tests can use m_ctrl and
    // m_rec without checking them.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        // Creating the controller can already call the services. Taking those calls off the record
        // lets the tests count calls and read index 0 as their own.
        simsvc::takeCalls(Service::Sound);
        simsvc::takeCalls(Service::Common);
        // Attached after the event loop has settled, so signals emitted during start-up are not in
        // the record. A new recorder is built before the one from the previous row is destroyed.
        m_rec = std::make_unique<testhost::SignalRecorder>(m_ctrl);
    }

    // A confirmation's response code selects the signals QML re-reads, in order.
    void confirmationMapping_data()
    {
        // The response codes are a numbering apart from the parameter ids in setterRoundTrip_data:
        // fader is written as parameter 5 but confirmed with 6, band3 is written as 28 but
        // confirmed with 33, while bass is 7 in both.
        QTest::addColumn<int>("response");
        QTest::addColumn<QStringList>("signalNames");
        QTest::newRow("balance") << 5 << QStringList{"balanceChanged"};
        QTest::newRow("fader") << 6 << QStringList{"faderChanged"};
        QTest::newRow("treble") << 8 << QStringList{"trebleChanged"};
        QTest::newRow("middle") << 22 << QStringList{"middleChanged"};
        QTest::newRow("bass") << 7 << QStringList{"bassChanged"};
        QTest::newRow("equalizer") << 19 << QStringList{"equalizerChanged"};
        QTest::newRow("autovol") << 17 << QStringList{"volSpeedCompensationChanged"};
        QTest::newRow("touch tone") << 23 << QStringList{"scrTouchVolChanged"};
        QTest::newRow("limit") << 28 << QStringList{"swtONLimitChanged"};
        // Navigation and audio TTS are written through the same parameter 9, and the voice volume
        // sends it too, so one confirmation has to refresh three properties. The voice volume also
        // sends parameter 31, which is why the carplay vr row lists vrVolChanged again.
        QTest::newRow("navi/tts") << 9 << QStringList{"nAVIVolChanged", "audiottsVolChanged", "vrVolChanged"};
        QTest::newRow("phone") << 12 << QStringList{"phoneVolChanged"};
        QTest::newRow("media") << 13 << QStringList{"mediaVolChanged"};
        QTest::newRow("bta") << 30 << QStringList{"btaVolChanged"};
        // A known code with nothing to re-read: no signal, and no error line either. That sets it
        // apart from 99 below, which gives no signal but is logged.
        QTest::newRow("response 10") << 10 << QStringList{};
        QTest::newRow("band1") << 31 << QStringList{"band1Changed"};
        QTest::newRow("band2") << 32 << QStringList{"band2Changed"};
        QTest::newRow("band3") << 33 << QStringList{"band3Changed"};
        QTest::newRow("band4") << 34 << QStringList{"band4Changed"};
        QTest::newRow("band5") << 35 << QStringList{"band5Changed"};
        QTest::newRow("ecall") << 26 << QStringList{"ecallVolChanged"};
        QTest::newRow("carplay vr") << 36
                                    << QStringList{"vrVolChanged", "carplayvrVolChanged",
                                                   "audiottsVolChanged"};
        QTest::newRow("unknown") << 99 << QStringList{};
    }
    // The second value injected is the result: 0 is success, anything tried here besides that is
    // 1. Taking the record after the first half empties it, so the second comparison sees just
    // what the failed result caused.
    void confirmationMapping()
    {
        QFETCH(int, response);
        QFETCH(QStringList, signalNames);
        QCOMPARE(simsvc::inject(Service::Sound, "sound", {response, 0}), QString());
        testhost::settle();
        QCOMPARE(soundNotifies(m_rec->take()), signalNames);
        // The line carries the response code, so an error logged for another row can't satisfy or
        // spoil this check.
        const bool logged =
            m_log.errors().contains(QStringLiteral("notifyAppSoundCallBack, response = %1").arg(response));
        QCOMPARE(logged, response == 99);

        // The same code with a failed result changes nothing on screen.
        QCOMPARE(simsvc::inject(Service::Sound, "sound", {response, 1}), QString());
        testhost::settle();
        QCOMPARE(soundNotifies(m_rec->take()), QStringList());
    }

    // Every pass-through property: the write sends the parameter and emits
    // nothing; the service's confirmation emits the NOTIFY signal, and the
    // property then reads the new value.
    void setterRoundTrip_data()
    {
        // Two rows may share a parameter, as navi and audiotts do with 9; they differ in the
        // property written and in the signal waited for.
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("notify");
        QTest::newRow("balance") << "iBalance" << 4 << "balanceChanged";
        QTest::newRow("fader") << "iFader" << 5 << "faderChanged";
        QTest::newRow("autovol") << "iAutoVol" << 15 << "volSpeedCompensationChanged";
        QTest::newRow("limit") << "iSwtONLimit" << 22 << "swtONLimitChanged";
        QTest::newRow("navi") << "iNAVIVol" << 9 << "nAVIVolChanged";
        QTest::newRow("media") << "iMediaVol" << 13 << "mediaVolChanged";
        QTest::newRow("phone") << "iPhoneVol" << 12 << "phoneVolChanged";
        QTest::newRow("carplay") << "iCarplayvrVol" << 31 << "carplayvrVolChanged";
        QTest::newRow("bta") << "iBTAVol" << 25 << "btaVolChanged";
        QTest::newRow("audiotts") << "iAudiottsVol" << 9 << "audiottsVolChanged";
        QTest::newRow("ecall") << "iEcallVol" << 21 << "ecallVolChanged";
        QTest::newRow("band1") << "iBand1" << 26 << "band1Changed";
        QTest::newRow("band5") << "iBand5" << 30 << "band5Changed";
    }
    // Works in two phases. The first write gets no confirmation, which shows that the setter
    // itself stays silent; then auto mode lets the simulated service confirm the second write, and
    // the signal and the new value must follow.
    void setterRoundTrip()
    {
        QFETCH(QString, property);
        QFETCH(int, param);
        QFETCH(QString, notify);
        // Kept in a variable because setProperty() and property() take a plain char pointer, which
        // is valid as long as this array lives.
        const QByteArray name = property.toLatin1();

        // The values 3 and 11 differ from each other and from the presets 0 and 7, so reading 11
        // at the end can't be a leftover of the first write or a default.
        QVERIFY(m_ctrl->setProperty(name.constData(), 3));
        const QList<simsvc::Call> sent = simsvc::takeCalls(Service::Sound);
        QCOMPARE(names(sent), QStringList{"app_sound_set_param_value"});
        QCOMPARE(sent.at(0).args, paramCall(param, 3));
        testhost::settle();
        QVERIFY(!m_rec->names().contains(notify));

        simsvc::setAutoMode(Service::Sound, true);
        // Empties the record so that the count below covers the second write alone.
        m_rec->take();
        QVERIFY(m_ctrl->setProperty(name.constData(), 11));
        // Looks for one name instead of comparing the whole list, because a single confirmation
        // can emit several signals: parameter 9 brings three.
        QTRY_VERIFY(m_rec->names().contains(notify));
        QCOMPARE(m_rec->names().count(notify), 1);
        QCOMPARE(m_ctrl->property(name.constData()).toInt(), 11);
    }

    // Without answers QML reads the presets.
    void presets()
    {
        // Nothing has been written and no answer has been set at this point, so these reads show
        // what the page displays until the sound service supplies values.
        for (const char* p : {"iBalance", "iFader", "iBand1", "iBand2", "iBand3", "iBand4", "iBand5"}) {
            QCOMPARE(m_ctrl->property(p).toInt(), 7);
        }
        for (const char* p :
             {"iEqualizer", "iAutoVol", "iSwtONLimit", "iNAVIVol", "iMediaVol", "iPhoneVol", "iAboxVol",
              "iCarplayvrVol", "iScrTouchVol", "iBTAVol", "iAudiottsVol", "iEcallVol", "iVRVol"}) {
            QCOMPARE(m_ctrl->property(p).toInt(), 0);
        }
        for (const char* m : {"getTreble", "getMiddle", "getBass"}) {
            // Starts at a value that is not a valid result here, so 14 must have come from the
            // call. The three tone values are reached as invokable methods, not as properties.
            int v = -1;
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, m, Q_RETURN_ARG(int, v)));
            QCOMPARE(v, 14);
        }
        QCOMPARE(m_ctrl->property("bSoundBackVisible").toBool(), false);
    }

    // Presets 4 and 5 swap between the setting and the report; anything
    // outside 0..6 becomes 6 with an error log.
    void equalizerMapping_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("read"); // what getEqualizer() returns when the service reports `value`
        QTest::addColumn<bool>("error");
        for (int i = 0; i <= 6; ++i) {
            // What the getter makes of a reported value: 4 reads as 5, 5 reads as 4, and 3 stays
            // 3. The swap is on the reading side alone, so the value sent equals the value set for
            // all of 0..6.
            const int read = i == 4 ? 5 : i == 5 ? 4 : i;
            QTest::addRow("%d", i) << i << i << read << false;
        }
        // Out of range in both directions: setting 7 sends 6, and a reported 7 reads as 6. The
        // value 6 itself is valid and passes without an error line.
        QTest::newRow("7") << 7 << 6 << 6 << true;
        QTest::newRow("-1") << -1 << 6 << 6 << true;
    }
    // Checks the two directions apart from each other: first what a write sends, then what a read
    // returns for a raw value put in as the service's answer. No confirmation links them here;
    // equalizerSwapEndToEnd covers the full circle.
    void equalizerMapping()
    {
        QFETCH(int, value);
        QFETCH(int, sent);
        QFETCH(int, read);
        QFETCH(bool, error);
        QVERIFY(m_ctrl->setProperty("iEqualizer", value));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Sound);
        QCOMPARE(calls.size(), 1);
        // Parameter 0 is the equalizer.
        QCOMPARE(calls.at(0).args, paramCall(0, sent));
        QCOMPARE(m_log.errors().contains(QStringLiteral("setEqualizer(), iEq = %1").arg(value)), error);

        QCOMPARE(simsvc::setAnswer(Service::Sound, "app_sound_get_eq", value), QString());
        // The new answer shows at once, without an injected event or a wait, because the getter
        // asks the service at the time of the read.
        QCOMPARE(m_ctrl->property("iEqualizer").toInt(), read);
        QCOMPARE(m_log.errors().contains(QStringLiteral("getEqualizer(), iEq = %1").arg(value)), error);
    }

    // The service reports presets 4 and 5 swapped and the getter maps them
    // back (see equalizerMapping): every preset set reads back as set.
    void equalizerSwapEndToEnd()
    {
        // With auto mode the service confirms and stores each write. Setting 4 sends 4, the
        // service then reports 5, and the getter turns this back into 4; if either swap were
        // removed alone, the read would give 5.
        simsvc::setAutoMode(Service::Sound, true);
        QSignalSpy changed(m_ctrl, SIGNAL(equalizerChanged()));
        for (int preset : {4, 5, 3, 6, 0}) {
            QVERIFY(m_ctrl->setProperty("iEqualizer", preset));
            QTRY_COMPARE(changed.count(), 1);
            // The spy counts on from its last value, so without this the wait for exactly one
            // signal would fail at the second preset.
            changed.clear();
            QCOMPARE(m_ctrl->property("iEqualizer").toInt(), preset);
        }
    }

    // Voice control: the flag names the source; only 0..30 is taken.
    void voiceControlVolume_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QVariantList>("expected"); // param id, value; empty: nothing sent
        QTest::newRow("navi 0") << 0 << 0 << paramCall(9, 0);
        // Media, bta, phone and carplay send the value plus 2, so the top value 30 goes out as 32.
        // The navi row sends its 0 unchanged.
        QTest::newRow("media 30") << 30 << 1 << paramCall(13, 32);
        QTest::newRow("bta") << 10 << 2 << paramCall(25, 12);
        QTest::newRow("phone") << 5 << 3 << paramCall(12, 7);
        QTest::newRow("carplay") << 1 << 4 << paramCall(31, 3);
        // Three ways to be refused: a flag beyond 4, and a value just above and just below the
        // range. Nothing is sent, not even a clamped value.
        QTest::newRow("unknown flag") << 5 << 5 << QVariantList{};
        QTest::newRow("31") << 31 << 1 << QVariantList{};
        QTest::newRow("-1") << -1 << 0 << QVariantList{};
    }
    void voiceControlVolume()
    {
        QFETCH(int, value);
        QFETCH(int, flag);
        QFETCH(QVariantList, expected);
        // The volume comes first and the source flag second; both are plain ints, so swapped
        // arguments would still be accepted.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setVRCtrlVol", Q_ARG(int, value), Q_ARG(int, flag)));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Sound);
        if (expected.isEmpty()) {
            QVERIFY(calls.isEmpty());
        } else {
            QCOMPARE(calls.size(), 1);
            QCOMPARE(calls.at(0).fn, QString("app_sound_set_param_value"));
            QCOMPARE(calls.at(0).args, expected);
        }
        testhost::settle();
        // Sending alone must not notify QML; that is left to the service's confirmation, which is
        // not played here.
        QCOMPARE(soundNotifies(m_rec->take()), QStringList());
    }

    // The voice volume is both the navigation/TTS and the CarPlay voice volume.
    void voiceVolumeSendsBoth()
    {
        QVERIFY(m_ctrl->setProperty("iVRVol", 8));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Sound);
        // One write becomes two calls with the same value, parameter 9 before parameter 31. Unlike
        // setVRCtrlVol, this path adds no offset.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).args, paramCall(9, 8));
        QCOMPARE(calls.at(1).args, paramCall(31, 8));
    }

    // A band write moves the tone controls at once; the band itself only on
    // confirmation. The tone invokables and the speed volume pass through.
    void bandAndTone()
    {
        QVERIFY(m_ctrl->setProperty("iBand3", 9));
        // Read without letting the event loop run, so the three signals must be emitted inside the
        // write itself. The order bass, treble, middle is part of the check.
        QCOMPARE(m_rec->take(), (QStringList{"bassChanged", "trebleChanged", "middleChanged"}));
        QCOMPARE(simsvc::takeCalls(Service::Sound).at(0).args, paramCall(28, 9));
        // Response 33 is the confirmation of band3, and it brings the band's own signal without
        // repeating the tone signals.
        QCOMPARE(simsvc::inject(Service::Sound, "sound", {33, 0}), QString());
        testhost::settle();
        QCOMPARE(m_rec->take(), QStringList{"band3Changed"});

        // The four arguments differ, so a call sent with another control's parameter or in another
        // order shows up in the comparisons below. The speed volume uses parameter 24, not the 15
        // behind iAutoVol.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setTreble", Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setMiddle", Q_ARG(int, 2)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setBass", Q_ARG(int, 3)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSpeedvol", Q_ARG(int, 4)));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Sound);
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.at(0).args, paramCall(8, 1));
        QCOMPARE(calls.at(1).args, paramCall(17, 2));
        QCOMPARE(calls.at(2).args, paramCall(7, 3));
        QCOMPARE(calls.at(3).args, paramCall(24, 4));
        QCOMPARE(m_rec->take(), QStringList());

        // This flag is held by the plug-in: the signal and the new value are there at once, with
        // no confirmation from a service.
        QVERIFY(m_ctrl->setProperty("bSoundBackVisible", true));
        QCOMPARE(m_rec->take(), QStringList{"soundBackChanged"});
        QCOMPARE(m_ctrl->property("bSoundBackVisible").toBool(), true);
    }

    // Touch tone: the sound service gets the value, the common service the
    // abox record with word 2 inverted for 0 and 1 and untouched otherwise.
    void touchTone_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("word");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 0;
        // The third row expects the 7 that the test puts into the record beforehand, which shows
        // that the word was left alone and not set to some default.
        QTest::newRow("2 keeps the service's word") << 2 << 7;
    }
    void touchTone()
    {
        QFETCH(int, value);
        QFETCH(int, word);
        // The words start at 5 and 7, values that the inversion can't produce, so an untouched
        // word can be told from a written one.
        app_comm_abox_setting_status_t init{};
        init.item[0] = 5;
        init.item[APP_COMM_ABOX_ITEM_BEEP] = 7;
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_init_set_abox_status_struct",
                                   QByteArray(reinterpret_cast<const char*>(&init), sizeof(init))),
                 QString());
        QVERIFY(m_ctrl->setProperty("iScrTouchVol", value));
        const QList<simsvc::Call> sound = simsvc::takeCalls(Service::Sound);
        QCOMPARE(names(sound), QStringList{"app_sound_set_beep_setting"});
        QCOMPARE(sound.at(0).args, QVariantList{value});
        const QList<simsvc::Call> common = simsvc::takeCalls(Service::Common);
        // The order matters: the first call fills the record with the service's present settings
        // and the second sends it back with the beep word changed. Sent without the first, the
        // record would lose the other words, which the check of item 0 guards.
        QCOMPARE(names(common), (QStringList{"app_common_init_set_abox_status_struct",
                                             "app_common_set_abox_setting_status"}));
        const QByteArray sent = common.at(1).args.at(0).toByteArray();
        // Must come before the copy below. QCOMPARE leaves the function on a mismatch, so memcpy
        // doesn't read past a record that came too short.
        QCOMPARE(sent.size(), int(sizeof(app_comm_abox_setting_status_t)));
        app_comm_abox_setting_status_t record;
        memcpy(&record, sent.constData(), sizeof(record));
        QCOMPARE(record.item[0], 5);
        QCOMPARE(int(record.item[APP_COMM_ABOX_ITEM_BEEP]), word);
    }

    // The speed volume table holds indexes 0..28; others are refused.
    void speedVolumeTable()
    {
        // Both ends of the table are filled before the refused indexes are tried and are read back
        // after them, so a bad write of 77 that landed on the first or last entry would be
        // noticed.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSpevol", Q_ARG(int, 28), Q_ARG(int, 9)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSpevol", Q_ARG(int, 0), Q_ARG(int, 4)));
        for (int bad : {29, -1, 1000000}) {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSpevol", Q_ARG(int, bad), Q_ARG(int, 77)));
            // A refused read returns 0. Starting from -1 shows that the method really returned it.
            int v = -1;
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getSpevol", Q_RETURN_ARG(int, v), Q_ARG(int, bad)));
            QCOMPARE(v, 0);
            QVERIFY(m_log.errors().contains(QStringLiteral("setSpevol(), index = %1").arg(bad)));
            QVERIFY(m_log.errors().contains(QStringLiteral("getSpevol(), index = %1").arg(bad)));
        }
        int v = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getSpevol", Q_RETURN_ARG(int, v), Q_ARG(int, 28)));
        QCOMPARE(v, 9);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getSpevol", Q_RETURN_ARG(int, v), Q_ARG(int, 0)));
        QCOMPARE(v, 4);
        // The table lives in the plug-in; filling and reading it sends nothing to the sound
        // service.
        QVERIFY(simsvc::takeCalls(Service::Sound).isEmpty());
    }

    // Audio reset, end to end: the request, then the service's answer makes
    // QML re-read every sound value.
    void audioReset()
    {
        simsvc::setAutoMode(Service::Common, true);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMediaRecovery"));
        QCOMPARE(names(simsvc::takeCalls(Service::Common)), QStringList{"app_common_req_common_reset"});
        // band5Changed is the last signal of the sequence, so its arrival means the rest has been
        // emitted; settling afterwards gives any surplus signal time to show.
        QTRY_VERIFY(m_rec->names().contains("band5Changed"));
        testhost::settle();
        // The first name belongs to the request and the second to the service's answer; the values
        // follow only after that. The comparison is exact, so a signal added to the reset or moved
        // within it has to be changed here too.
        const QStringList expected{"mediaresetReq",      "audioresetSucess", "volSpeedCompensationChanged",
                                   "swtONLimitChanged",  "nAVIVolChanged",   "mediaVolChanged",
                                   "phoneVolChanged",    "aboxVolChanged",   "carplayvrVolChanged",
                                   "scrTouchVolChanged", "balanceChanged",   "faderChanged",
                                   "trebleChanged",      "middleChanged",    "bassChanged",
                                   "equalizerChanged",   "btaVolChanged",    "band1Changed",
                                   "band2Changed",       "band3Changed",     "band4Changed",
                                   "band5Changed"};
        QCOMPARE(m_rec->take(), expected);

        // Two answers other than success yield one signal between them, and neither makes QML
        // re-read the sound values.
        QCOMPARE(simsvc::inject(Service::Common, "22", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "22", {2}), QString());
        testhost::settle();
        QCOMPARE(m_rec->take(), QStringList{"audioresetFailed"});
    }

    // Unlike the audio reset, a successful radio reset emits its result signal and no value
    // signals. An answer other than 0 or 1 is passed over silently.
    void radioReset_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("signalNames");
        QTest::newRow("success") << 0 << QStringList{"radioresetSucess"};
        QTest::newRow("failure") << 1 << QStringList{"radioresetFailed"};
        QTest::newRow("other") << 2 << QStringList{};
    }
    void radioReset()
    {
        QFETCH(int, value);
        QFETCH(QStringList, signalNames);
        QCOMPARE(simsvc::inject(Service::Common, "23", {value}), QString());
        testhost::settle();
        QCOMPARE(m_rec->take(), signalNames);
    }

    // Without the common service the reset request and the abox record are
    // logged and skipped; the sound service still gets the touch tone.
    void withoutCommonService()
    {
        // A fresh registration that fails leaves the bridge without a handle.
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr)),
                 QString());
        // Starting again makes the plug-in attach anew and meet the null answer, so the answer has
        // to be in place first. The calls made by this second start are then taken off the record
        // before the real checks.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "startSettingApp"));
        testhost::settle();
        simsvc::takeCalls(Service::Common);
        simsvc::takeCalls(Service::Sound);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMediaRecovery"));
        QVERIFY(m_ctrl->setProperty("iScrTouchVol", 1));
        QVERIFY(m_log.errors().contains("requestMediaRecovery(), m_AppCommon = 0"));
        QVERIFY(m_log.errors().contains("setScrTouchVol(), m_AppCommon = 0"));
        // Filling the abox record still happens without a handle. What is skipped is sending it,
        // and the reset request.
        QCOMPARE(names(simsvc::takeCalls(Service::Common)),
                 QStringList{"app_common_init_set_abox_status_struct"});
        QCOMPARE(names(simsvc::takeCalls(Service::Sound)), QStringList{"app_sound_set_beep_setting"});
    }

    // The abox volume steps have no service behind them: they are traced,
    // and an unknown step is logged.
    void aboxVolumeSteps()
    {
        // Steps 0 and 1 are known and leave the two traces checked below; 3 is the unknown one and
        // leads to the error line.
        QCOMPARE(simsvc::inject(Service::Common, "68", {0}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "68", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "68", {3}), QString());
        testhost::settle();
        const QStringList traces = m_log.traces(2011, 8);
        QVERIFY(traces.contains("setAboxVol(), iAboxVol = 4"));
        QVERIFY(traces.contains("setAboxVol(), iAboxVol = 2"));
        QVERIFY(m_log.errors().contains("CSettingLib::notifyAppCommonAboxSoundCallBack(), sound_sts = 3"));
        QVERIFY(simsvc::takeCalls(Service::Sound).isEmpty());
        // The steps are not remembered: after volumes 4 and 2 have been traced, the property still
        // reads its preset.
        QCOMPARE(m_ctrl->property("iAboxVol").toInt(), 0);
    }

private:
    // Members are destroyed in reverse order, so the recorder goes before the plug-in whose
    // controller it watches, and the temporary directory outlives the plug-in that was loaded with
    // its path.
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    // Set anew by init() and not deleted by this class.
    QObject* m_ctrl = nullptr;
    std::unique_ptr<testhost::SignalRecorder> m_rec;
};

// Runs the tests with a QCoreApplication, which supplies the event loop for queued signals without
// needing a display.
QTEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
