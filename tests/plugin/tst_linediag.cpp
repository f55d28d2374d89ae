// Factory line diagnosis end to end: the tester's requests injected as the
// common service's event 6 on its own thread, the signals the test screens
// see, the vehicle-network clock, and the result payloads that reach the
// service's journal. A controller lives once per process: CTest runs every
// test function (and every data row) in a process of its own.
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "PluginHost.h"
#include "QtMessageCapture.h"
#include "SettingCallbacks.h"
#include "SettingCtrl.h"
#include "SettingLib.h"
#include "SignalRecorder.h"
#include "WifiFixture.h"

using simsvc::Service;
using testhost::names;

namespace {

// A 32-byte payload with 32-bit little-endian values at byte offsets.
QByteArray words(std::initializer_list<std::pair<int, qint32>> fields)
{
    // An offset may be at most 28, so that its four bytes fit into the 32. Bytes that no field
    // names stay zero, and a comparison with a sent payload therefore also proves that the rest of
    // it is zero.
    QByteArray bytes(32, '\0');
    for (const auto& field : fields) {
        for (int i = 0; i < 4; ++i) {
            // The lowest byte goes first, so 300 (0x12C) becomes 2C 01 00 00. The cast to unsigned
            // keeps the shift well defined for negative values: -2 becomes FE FF FF FF.
            bytes[field.first + i] = char((quint32(field.second) >> (8 * i)) & 0xff);
        }
    }
    return bytes;
}

// A payload with raw bytes from `offset` on (the rest zero).
QByteArray bytesAt(int offset, const QByteArray& raw, QByteArray base = QByteArray(32, '\0'))
{
    // `base` lets a caller lay raw bytes over a payload made by words(). The cut to 32 bytes keeps
    // the size fixed when `raw` reaches past the end; 31 bytes from offset 1 just fit.
    base.replace(offset, raw.size(), raw);
    return base.left(32);
}

// The year takes two bytes, low byte first, so 2025 (0x7E9) is E9 07. Month to second follow in
// bytes 2 to 6 and the clock format in byte 7. Values are not checked, which lets canTime_data()
// build impossible dates.
QByteArray timePayload(int year, int month, int day, int hour, int minute, int second, int form)
{
    QByteArray b(32, '\0');
    b[0] = char(year & 0xff);
    b[1] = char((year >> 8) & 0xff);
    b[2] = char(month);
    b[3] = char(day);
    b[4] = char(hour);
    b[5] = char(minute);
    b[6] = char(second);
    b[7] = char(form);
    return b;
}

// The bytes of a recorded app_comm_line_diag_t signal argument.
QByteArray recordBytes(const QVariant& v)
{
    // The type is compared by its registered name before the raw memory is read. Another type
    // gives an empty array, so the comparison with the payload fails without touching foreign
    // memory.
    if (v.userType() != QMetaType::type("app_comm_line_diag_t")) {
        return QByteArray();
    }
    return QByteArray(static_cast<const char*>(v.constData()), 32);
}

// Qt's own message stream, for the checks that nothing secret reaches it.
pluginharness::QtMessageCapture g_qt(pluginharness::QtMessageCapture::Pass::Forward);

} // namespace

// The tests drive the controller from both ends: inject() plays the tester's requests, and invoked
// methods play the screens. They then look at signals, log lines, properties, the settings file
// and the calls journalled for the common service.
class LineDiagTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;
    // Number of error lines already logged when init() has finished. Start-up may log errors of
    // its own, and newErrors() leaves these out so that the tests can compare with an exact list.
    int m_errorsBefore = 0;

    QStringList newErrors() const { return m_log.errors().mid(m_errorsBefore); }

    // The simulation answers with an empty string when it could deliver the event. settle() then
    // gives the event time to pass from the service's thread to the controller, so callers can
    // check signals right after this returns. A failed QCOMPARE leaves this helper only, not the
    // calling test.
    void inject(int request, const QByteArray& payload)
    {
        QCOMPARE(simsvc::inject(Service::Common, "6", {request, payload}), QString());
        testhost::settle();
    }

    // The line-diagnosis results that reached the service, as (request id, payload).
    QList<QPair<int, QByteArray>> sentResults()
    {
        // Takes the calls out of the journal, including those of other functions, which are
        // dropped. A test that still needs the other calls has to read them first, and a second
        // call here returns only what was sent since.
        QList<QPair<int, QByteArray>> out;
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Common)) {
            if (c.fn == QLatin1String("app_common_line_diag_func")) {
                out << qMakePair(c.args.value(0).toInt(), c.args.value(1).toByteArray());
            }
        }
        return out;
    }

    // Read anew on each call, so a test can compare the contents before and after a step. A file
    // that does not exist yet reads as empty text.
    QString settingFile() const
    {
        QFile f(m_dir.filePath("hmi_setting.conf"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // Runs once, before the first init(), so Qt messages from loading the plug-in and starting the
    // controller are captured as well.
    void initTestCase() { g_qt.start(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        CHmiBackUp::setConfigDirectory(m_dir.path());
        simsvc::reset();
        QVERIFY(m_plugin.load());
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        // Two tests need the simulated services to behave differently from the very start. The
        // switch sits after reset() and before create(), so it is in force when the controller
        // attaches to the services.
        if (function == QLatin1String("withoutCommonService")) {
            // A null handle as the answer to the attach call makes the controller run without its
            // common service.
            simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr));
        } else if (function == QLatin1String("wifiLineTest")) {
            simsvc::setAutoMode(Service::Wifi, true);
        }
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        // Calls made during start-up are thrown away and the error count is taken last, so each
        // test sees only what it caused itself.
        simsvc::takeCalls(Service::Common);
        m_errorsBefore = m_log.errors().size();
    }

    // The intake's callbacks are registered at their places in the table, and
    // every connection of the line diagnosis and the screen output test is made.
    void registration()
    {
        const QStringList events = simsvc::registered(Service::Common);
        for (const char* e : {"6", "35", "36", "37"}) {
            QVERIFY2(events.contains(e), e);
        }
        QList<int> order;
        for (const settingcallbacks::CommonCallback& c : settingcallbacks::commonCallbacks()) {
            order << c.eventId;
        }
        const int eba = order.indexOf(24);
        QVERIFY(eba >= 0);
        // Checks neighbours, not just presence: event 6 must directly follow event 24 in the
        // table. The index is tested first because indexOf() gives -1 for an absent event.
        QCOMPARE(order.mid(eba, 2), QList<int>({24, 6}));
        const int memory = order.indexOf(44);
        QVERIFY(memory >= 0);
        QCOMPARE(order.mid(memory, 5), QList<int>({44, 37, 36, 35, 40}));
        const QStringList errors = m_log.errors();
        // Rows 1 and 17 and the block from 61 to 75, seventeen in all.
        QList<int> rows{1, 17};
        for (int r = 61; r <= 75; ++r) {
            rows << r;
        }
        for (int r : rows) {
            // This is the line logged for a row that could not be connected. The whole error log
            // is searched and not newErrors(), because the connections are made during start-up,
            // before the count was taken.
            const QString line = QStringLiteral("CSettingCtrl::CSettingCtrl(), connection %1 = 0").arg(r);
            QVERIFY2(!errors.contains(line), qPrintable(line));
        }
    }

    // Request id and payload to the signal the screens see and its event code.
    void dispatch_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QByteArray>("payload");
        // Compared as a complete list, so an extra signal, an absent one or a changed order fails
        // the row. An empty list means that the request must not cause any controller signal.
        QTest::addColumn<QStringList>("signalNames"); // every controller signal, in order
        QTest::addColumn<QByteArray>("codeSignal");   // the one carrying the code, or empty
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error"); // the error line, or empty for none

        const QStringList req{"lineDiagReqInfo"};
        // Kept as the SIGNAL() string because dispatch() hands it to QSignalSpy at run time. Rows
        // without a coded signal leave the column empty and put -1 into the code column, which is
        // then not looked at.
        const QByteArray reqSig = SIGNAL(lineDiagReqInfo(int));
        const QString none;
        auto track = [](int type, int sts) { return words({{0, type}, {4, sts}}); };
        QTest::newRow("track-241-240") << 0 << track(241, 240) << req << reqSig << 13 << none;
        QTest::newRow("track-241-241") << 0 << track(241, 241) << req << reqSig << 14 << none;
        QTest::newRow("track-240-240") << 0 << track(240, 240) << req << reqSig << 15 << none;
        QTest::newRow("track-240-241") << 0 << track(240, 241) << req << reqSig << 16 << none;
        QTest::newRow("track-242-240") << 0 << track(242, 240) << req << reqSig << 17 << none;
        QTest::newRow("track-242-241") << 0 << track(242, 241) << req << reqSig << 18 << none;
        // A known type with an unknown status gives code 255 but no error line. An unknown type,
        // as in the next row, gives 255 and an error.
        QTest::newRow("track-241-7") << 0 << track(241, 7) << req << reqSig << 255 << none;
        QTest::newRow("track-9") << 0 << track(9, 240) << req << reqSig << 255
                                 << "notifyAppCommonLineDiagCallBack(), info.audio_track_chg.type = 9";

        auto source = [](int s) { return words({{0, s}}); };
        // For 240 to 248 the code is the source minus 238, so 243 gives 5. Source 251 lies outside
        // that run and has its own code 64.
        QTest::newRow("source-240") << 1 << source(240) << req << reqSig << 2 << none;
        QTest::newRow("source-243") << 1 << source(243) << req << reqSig << 5 << none;
        QTest::newRow("source-248") << 1 << source(248) << req << reqSig << 10 << none;
        QTest::newRow("source-251") << 1 << source(251) << req << reqSig << 64 << none;
        // Values just outside the accepted ones: 249 and 250 lie in the gap before 251, while 239
        // and 252 are the outer neighbours. They are still announced, with 255, and logged.
        for (int s : {249, 250, 239, 252}) {
            QTest::newRow(qPrintable(QStringLiteral("source-%1").arg(s)))
                << 1 << source(s) << req << reqSig << 255
                << QStringLiteral("notifyAppCommonLineDiagCallBack(), info.src_chg_rst.source_id = %1")
                       .arg(s);
        }
        QTest::newRow("request-3") << 3 << QByteArray(32, '\0') << req << reqSig << 33 << none;

        QTest::newRow("audio-1-0") << 4 << track(1, 0) << req << reqSig << 19 << none;
        QTest::newRow("audio-1-1") << 4 << track(1, 1) << req << reqSig << 20 << none;
        QTest::newRow("audio-2-0") << 4 << track(2, 0) << req << reqSig << 21 << none;
        QTest::newRow("audio-2-1") << 4 << track(2, 1) << req << reqSig << 22 << none;
        QTest::newRow("audio-1-5") << 4 << track(1, 5) << req << reqSig << 255 << none;
        QTest::newRow("audio-3") << 4 << track(3, 0) << req << reqSig << 255
                                 << "notifyAppCommonLineDiagCallBack(), info.audio_sts_chg.type = 3";

        // The numbering runs against the value here: 0 gives 12 and 1 gives 11. results_data() has
        // the same pairs in the other direction.
        QTest::newRow("mute-0") << 5 << source(0) << req << reqSig << 12 << none;
        QTest::newRow("mute-1") << 5 << source(1) << req << reqSig << 11 << none;
        QTest::newRow("mute-2") << 5 << source(2) << req << reqSig << 255
                                << "notifyAppCommonLineDiagCallBack(), info.mute_swi.swi = 2";
        QTest::newRow("mic-0") << 6 << source(0) << req << reqSig << 28 << none;
        QTest::newRow("mic-1") << 6 << source(1) << req << reqSig << 29 << none;
        QTest::newRow("mic-2") << 6 << source(2) << req << reqSig << 30 << none;
        // Shows that the field is read as a signed number, since the error line must say -1.
        QTest::newRow("mic-negative") << 6 << source(-1) << req << reqSig << 255
                                      << "notifyAppCommonLineDiagCallBack(), info.mic_codec.swi = -1";

        // The factory requests carry no code. They emit their own signal first and then the change
        // of the stored state; a value other than 0 and 1 is dropped without signal or error.
        QTest::newRow("factory-open")
            << 7 << source(0) << QStringList{"lineDiagFactOpen", "lineFactstatChanged"} << QByteArray() << -1
            << none;
        QTest::newRow("factory-close")
            << 7 << source(1) << QStringList{"lineDiagFactClose", "lineFactstatChanged"} << QByteArray() << -1
            << none;
        QTest::newRow("factory-2") << 7 << source(2) << QStringList() << QByteArray() << -1 << none;
        QTest::newRow("request-8") << 8 << QByteArray(32, '\0') << req << reqSig << 39 << none;
        // The name starts at byte 1 of the payload, not at byte 0. The key of request 10 is laid
        // out the same way, while the address of request 152 starts at byte 0.
        QTest::newRow("search-wifi") << 9 << bytesAt(1, "LineAP") << QStringList{"lineDiagSearchwifiInfo"}
                                     << QByteArray(SIGNAL(lineDiagSearchwifiInfo(int, app_comm_line_diag_t)))
                                     << 40 << none;
        QTest::newRow("wifi-key") << 10 << bytesAt(1, "k3y-of-the-line")
                                  << QStringList{"lineDiagPSWConectWifiInfo"}
                                  << QByteArray(SIGNAL(lineDiagPSWConectWifiInfo(int, app_comm_line_diag_t)))
                                  << 41 << none;

        const QStringList car{"lineDiagCarChangedInfo"};
        const QByteArray carSig = SIGNAL(lineDiagCarChangedInfo(int, app_comm_line_diag_t));
        // Car types 1 to 10 map to the type plus 42, so 5 gives 47. Types 0 and 11 are the nearest
        // ones outside the range; the signal still goes out with 255.
        QTest::newRow("car-1") << 11 << source(1) << car << carSig << 43 << none;
        QTest::newRow("car-5") << 11 << source(5) << car << carSig << 47 << none;
        QTest::newRow("car-10") << 11 << source(10) << car << carSig << 52 << none;
        QTest::newRow("car-0") << 11 << source(0) << car << carSig << 255
                               << "notifyAppCommonLineDiagCallBack(), info.car_type_convert.car_type = 0";
        QTest::newRow("car-11") << 11 << source(11) << car << carSig << 255
                                << "notifyAppCommonLineDiagCallBack(), info.car_type_convert.car_type = 11";

        // Six requests in a row follow one rule, request plus 41: 12 gives 53 and 17 gives 58.
        for (int r = 12; r <= 17; ++r) {
            QTest::newRow(qPrintable(QStringLiteral("request-%1").arg(r)))
                << r << QByteArray(32, '\0') << req << reqSig << r + 41 << none;
        }
        QTest::newRow("request-18-0") << 18 << source(0) << req << reqSig << 59 << none;
        QTest::newRow("request-18-1") << 18 << source(1) << req << reqSig << 60 << none;
        // Unlike most requests with an unexpected value, this one produces neither code 255 nor an
        // error line.
        QTest::newRow("request-18-2") << 18 << source(2) << QStringList() << QByteArray() << -1 << none;

        const QByteArray displaySig = SIGNAL(lineDiagReqDisplayInfo(int, app_comm_line_diag_t));
        QTest::newRow("display-48") << 48 << source(7) << QStringList{"lineDiagReqDisplayInfo"} << displaySig
                                    << 38 << none;
        // Request 49 serves two checks, told apart by the first value. With 16 it gives code 35
        // and the display signal alone. With 0 it gives code 34, and the temperature check adds
        // its two signals.
        QTest::newRow("display-49-16")
            << 49 << source(16) << QStringList{"lineDiagReqDisplayInfo"} << displaySig << 35 << none;
        QTest::newRow("display-49-0")
            << 49 << source(0)
            << QStringList{"lineDiagReqDisplayInfo", "mcuHighTmpChange", "iMcuHighTmpStatusChanged"}
            << displaySig << 34 << none;
        QTest::newRow("request-144") << 144 << QByteArray(32, '\0') << req << reqSig << 23 << none;
        QByteArray digits(32, '\0');
        // Fills bytes 1 to 13 with 1 to 9, 0, 1, 2, 3. Byte 0 is not part of the number, as
        // dialDigits() shows.
        for (int i = 1; i <= 13; ++i) {
            digits[i] = char(i % 10);
        }
        QTest::newRow("dial-146") << 146 << digits << QStringList{"lineDiagReqDialInfo"}
                                  << QByteArray(SIGNAL(lineDiagReqDialInfo(int, app_comm_line_diag_t))) << 27
                                  << none;
        QTest::newRow("request-147") << 147 << QByteArray(32, '\0') << req << reqSig << 31 << none;
        QTest::newRow("request-148") << 148 << QByteArray(32, '\0') << req << reqSig << 32 << none;
        QTest::newRow("request-149") << 149 << QByteArray(32, '\0') << req << reqSig << 1 << none;
        QTest::newRow("mac-152") << 152 << bytesAt(0, "11:22:33:44:55:66")
                                 << QStringList{"lineDiagReqMACInfo"}
                                 << QByteArray(SIGNAL(lineDiagReqMACInfo(int, app_comm_line_diag_t))) << 24
                                 << none;
        QTest::newRow("request-155") << 155 << QByteArray(32, '\0') << req << reqSig << 61 << none;
        QTest::newRow("iphone-156") << 156 << source(3) << QStringList{"lineDiagiphoneactivedInfo"}
                                    << QByteArray(
                                           SIGNAL(lineDiagiphoneactivedInfo(int, app_comm_line_diag_t)))
                                    << 62 << none;
        QTest::newRow("android-157") << 157 << source(4) << QStringList{"lineDiagandriodactiveInfo"}
                                     << QByteArray(
                                            SIGNAL(lineDiagandriodactiveInfo(int, app_comm_line_diag_t)))
                                     << 63 << none;

        // Ids that no request uses, among them gaps inside the known range and a negative one.
        // They must not reach the screens; the error line is the only effect checked besides the
        // entry traces.
        for (int r : {2, 19, 33, 35, 150, -1}) {
            QTest::newRow(qPrintable(
                QStringLiteral("unknown-%1").arg(r < 0 ? QStringLiteral("negative") : QString::number(r))))
                << r << QByteArray(32, '\0') << QStringList() << QByteArray() << -1
                << QStringLiteral("notifyAppCommonLineDiagCallBack(), id = %1").arg(r);
        }
    }
    void dispatch()
    {
        QFETCH(int, request);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, signalNames);
        QFETCH(QByteArray, codeSignal);
        QFETCH(int, code);
        QFETCH(QString, error);

        // The recorder and the spy have to exist before the request goes in, otherwise they would
        // not see its signals.
        testhost::SignalRecorder recorder(m_ctrl);
        std::unique_ptr<QSignalSpy> spy;
        if (!codeSignal.isEmpty()) {
            spy = std::make_unique<QSignalSpy>(m_ctrl, codeSignal.constData());
            QVERIFY(spy->isValid());
        }
        inject(request, payload);

        QCOMPARE(recorder.names(), signalNames);
        if (spy) {
            QCOMPARE(spy->count(), 1);
            QCOMPARE(spy->at(0).at(0).toInt(), code);
            // Signals with two arguments carry the record next to the code. Those with one have
            // nothing more to compare.
            if (spy->at(0).size() == 2) {
                QCOMPARE(recordBytes(spy->at(0).at(1)), payload); // forwarded unchanged
            }
        }
        // An exact comparison, so a row that expects no error also fails on an unrelated error
        // line logged during the request.
        QCOMPARE(newErrors(), error.isEmpty() ? QStringList() : QStringList{error});
        const QString first = QStringLiteral("notifyAppCommonLineDiagCallBack(), id = %1").arg(request);
        // The two traces differ in the blank after the comma as well as in their category, so both
        // texts have to match to the character.
        QVERIFY(m_log.traces(2003, 2).contains(first));
        QVERIFY(m_log.traces(2011, 4).contains(
            QStringLiteral("notifyAppCommonLineDiagCallBack(),id = %1").arg(request)));
        // Nothing here is answered by itself.
        QVERIFY(sentResults().isEmpty());
    }

    // Text fields end at their first zero byte, or with the payload.
    void payloadTexts_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("trace");
        // 31 letters from byte 1 fill the payload to its last byte, leaving no room for a
        // terminating zero. The text must then end with the payload and not run on into the memory
        // behind it.
        const QByteArray name31(31, 'N');
        QTest::newRow("name-unterminated") << 9 << bytesAt(1, name31)
                                           << "notifyAppCommonLineDiagCallBack(), "
                                              "info.assigned_wifi_name.wifi_name = " +
                                                  QString(name31);
        // The length is given explicitly because the literal contains a zero, where a plain
        // conversion would stop. Only "Line" may appear in the trace, although "Rest" is in the
        // payload too.
        QTest::newRow("name-terminated") << 9 << bytesAt(1, QByteArray("Line\0Rest", 9))
                                         << "notifyAppCommonLineDiagCallBack(), "
                                            "info.assigned_wifi_name.wifi_name = Line";
        const QByteArray mac32(32, 'M');
        QTest::newRow("mac-unterminated")
            << 152 << mac32
            << "notifyAppCommonLineDiagCallBack(), info.device_pair_id_sts.mac_id = " + QString(mac32);
        // An address of zeros still has its trace line, with nothing after the equals sign.
        QTest::newRow("mac-empty") << 152 << QByteArray(32, '\0')
                                   << "notifyAppCommonLineDiagCallBack(), info.device_pair_id_sts.mac_id = ";
    }
    void payloadTexts()
    {
        QFETCH(int, request);
        QFETCH(QByteArray, payload);
        QFETCH(QString, trace);
        inject(request, payload);
        // On failure the message lists the traces that were written, so the difference can be seen
        // at once.
        QVERIFY2(m_log.traces(2003).contains(trace), qPrintable(m_log.traces(2003).join('\n')));
    }

    // The dial digits are traced one by one, as numbers.
    void dialDigits()
    {
        QByteArray digits(32, '\0');
        // Bytes 0 and 14 hold 99 and 77, just outside the digits. If the loop under test ran one
        // too far on either side, the count of 13 or the first and last line would no longer fit.
        digits[0] = char(99);
        for (int i = 1; i <= 13; ++i) {
            // Raw values up to 13 are used on purpose: written as characters they would be control
            // codes, so "= 13" proves that they are printed as numbers.
            digits[i] = char(i);
        }
        digits[14] = char(77);
        inject(146, digits);
        const QStringList traces = m_log.traces(2005);
        QStringList dial;
        for (const QString& t : traces) {
            if (t.startsWith(QLatin1String("notifyAppCommonLineDiagCallBack(), info.data["))) {
                dial << t;
            }
        }
        QCOMPARE(dial.size(), 13);
        QCOMPARE(dial.first(), QString("notifyAppCommonLineDiagCallBack(), info.data[1] = 1"));
        QCOMPARE(dial.last(), QString("notifyAppCommonLineDiagCallBack(), info.data[13] = 13"));
    }

    // The vehicle-network time: what is taken, what is refused, and the clock
    // format that comes with it.
    void canTime_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        // The format is announced only when it changes. A row can thus be accepted and still
        // expect -1.
        QTest::addColumn<int>("formSignal"); // formchanged argument, or -1 for none

        QTest::newRow("leap-day-form-1") << timePayload(2024, 2, 29, 12, 0, 0, 1) << true << 1;
        // The date is checked against the calendar: 29 February passes for 2024 but not for 2023.
        QTest::newRow("no-leap-day") << timePayload(2023, 2, 29, 12, 0, 0, 1) << false << -1;
        QTest::newRow("century-no-leap") << timePayload(2100, 2, 29, 12, 0, 0, 1) << false << -1;
        QTest::newRow("feb-28") << timePayload(2023, 2, 28, 23, 59, 59, 1) << true << 1;
        // Midnight on 1 January 2018 counts as a clock that was never set. The next row shows that
        // only this exact second is refused, not the whole day.
        QTest::newRow("unset-clock") << timePayload(2018, 1, 1, 0, 0, 0, 1) << false << -1;
        QTest::newRow("one-second-later") << timePayload(2018, 1, 1, 0, 0, 1, 1) << true << 1;
        // Format 0 equals the one stored at the start, so nothing is announced. Format 2 is not
        // announced either, but in both rows the time itself is still taken.
        QTest::newRow("form-0-unchanged") << timePayload(2025, 6, 15, 8, 30, 0, 0) << true << -1;
        QTest::newRow("form-2") << timePayload(2025, 6, 15, 8, 30, 0, 2) << true << -1;
        QTest::newRow("month-0") << timePayload(2025, 0, 15, 8, 30, 0, 1) << false << -1;
        QTest::newRow("month-13") << timePayload(2025, 13, 15, 8, 30, 0, 1) << false << -1;
        QTest::newRow("day-0") << timePayload(2025, 5, 0, 8, 30, 0, 1) << false << -1;
        QTest::newRow("day-32") << timePayload(2025, 5, 32, 8, 30, 0, 1) << false << -1;
        QTest::newRow("may-31") << timePayload(2025, 5, 31, 8, 30, 0, 1) << true << 1;
        // The four months with 30 days each get a row with day 31. May 31 and November 30 are the
        // counterparts that must pass.
        QTest::newRow("april-31") << timePayload(2025, 4, 31, 8, 30, 0, 1) << false << -1;
        QTest::newRow("june-31") << timePayload(2025, 6, 31, 8, 30, 0, 1) << false << -1;
        QTest::newRow("september-31") << timePayload(2025, 9, 31, 8, 30, 0, 1) << false << -1;
        QTest::newRow("november-31") << timePayload(2025, 11, 31, 8, 30, 0, 1) << false << -1;
        QTest::newRow("november-30") << timePayload(2025, 11, 30, 8, 30, 0, 1) << true << 1;
        QTest::newRow("hour-24") << timePayload(2025, 5, 1, 24, 0, 0, 1) << false << -1;
        QTest::newRow("minute-60") << timePayload(2025, 5, 1, 8, 60, 0, 1) << false << -1;
        QTest::newRow("second-60") << timePayload(2025, 5, 1, 8, 0, 60, 1) << false << -1;
        // The last second before 2018 and the first after 2037 are both refused, while the last
        // second of 2037 is taken. Together with the rows for 1 January 2018 they mark both ends
        // of the accepted years.
        QTest::newRow("year-2017") << timePayload(2017, 12, 31, 23, 59, 59, 1) << false << -1;
        QTest::newRow("year-2038") << timePayload(2038, 1, 1, 0, 0, 0, 1) << false << -1;
        QTest::newRow("year-2037-end") << timePayload(2037, 12, 31, 23, 59, 59, 1) << true << 1;
    }
    void canTime()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        QFETCH(int, formSignal);
        QSignalSpy form(m_ctrl, SIGNAL(formchanged(int)));
        QSignalSpy year(m_ctrl, SIGNAL(yearChanged()));
        QSignalSpy diagTime(m_ctrl, SIGNAL(diagIpcTimeChanged(int, int, int, int, int, int)));
        const int yearBefore = m_ctrl->property("iYear").toInt();
        inject(APP_COMM_CAN_TIME_INFO, payload);

        // The bytes are made unsigned before they are joined. The low byte of 2025 is 0xE9, which
        // as a signed char would be -23 and spoil the result.
        const int y = quint8(payload[0]) | quint8(payload[1]) << 8;
        QList<simsvc::Call> times;
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Common)) {
            if (c.fn == QLatin1String("app_common_set_time")) {
                times << c;
            }
        }
        const QString closing = QStringLiteral("notifyAppCommonLineDiagCallBack(),id = 34");
        if (accepted) {
            QCOMPARE(times.size(), 1);
            // The first seven bytes go to the service as they came, but the eighth, which held the
            // clock format, must be zero.
            QCOMPARE(times.at(0).args.value(0).toByteArray(), payload.left(7) + QByteArray(1, '\0'));
            QCOMPARE(times.at(0).args.value(1).toInt(), 1); // a time taken from the vehicle
            QCOMPARE(year.count(), 1);
            QCOMPARE(diagTime.count(), 1);
            QCOMPARE(diagTime.at(0).at(0).toInt(), y);
            QCOMPARE(diagTime.at(0).at(1).toInt(), int(payload[2]));
            QCOMPARE(diagTime.at(0).at(5).toInt(), int(payload[6]));
            QCOMPARE(m_ctrl->property("iYear").toInt(), y);
            QVERIFY(m_log.traces(2011, 4).contains(closing));
        } else {
            // A refused time has to leave no mark: no call to the service, no signal, the old year
            // in the property and no closing trace.
            QVERIFY(times.isEmpty());
            QCOMPARE(year.count(), 0);
            QCOMPARE(m_ctrl->property("iYear").toInt(), yearBefore);
            QVERIFY(!m_log.traces(2011, 4).contains(closing));
        }
        QCOMPARE(form.count(), formSignal < 0 ? 0 : 1);
        if (formSignal >= 0) {
            QCOMPARE(form.at(0).at(0).toInt(), formSignal);
        }
        // Holds for refused rows as well: a bad vehicle time is dropped without an error line.
        QCOMPARE(newErrors(), QStringList());
    }

    // While a factory reset or a system update runs, the vehicle time still
    // reaches the clock page, but the system clock is left alone.
    void canTimeDuringResetOrUpdate_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("update") << false;
    }
    void canTimeDuringResetOrUpdate()
    {
        QFETCH(bool, reset);
        if (reset) {
            // The two states are set in different ways, one through a property and the other
            // through an invokable method, but must have the same effect on the time.
            QVERIFY(m_ctrl->setProperty("iVehicleResetFlag", 1));
        } else {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSocMcuUpdateFlag", Q_ARG(int, 1)));
        }
        // Setting the flag may itself cause calls to the service. They are removed here so that
        // the check after the injection sees only what the time caused.
        simsvc::takeCalls(Service::Common);
        QSignalSpy form(m_ctrl, SIGNAL(formchanged(int)));
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2026, 3, 4, 5, 6, 7, 1));
        QVERIFY(!names(simsvc::takeCalls(Service::Common)).contains("app_common_set_time"));
        // The controller's own clock has moved on to the injected time although no call went to
        // the service.
        QCOMPARE(m_ctrl->property("iYear").toInt(), 2026);
        QCOMPARE(m_ctrl->property("iMinute").toInt(), 6);
        QCOMPARE(form.count(), 1);

        // Once the flag is cleared the system clock follows again.
        if (reset) {
            QVERIFY(m_ctrl->setProperty("iVehicleResetFlag", 0));
        } else {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSocMcuUpdateFlag", Q_ARG(int, 0)));
        }
        simsvc::takeCalls(Service::Common);
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2026, 3, 4, 5, 7, 0, 1));
        // An exact list: setting the clock is the one call that the second time causes.
        QCOMPARE(names(simsvc::takeCalls(Service::Common)), QStringList{"app_common_set_time"});
    }

    // Results: event code and arguments to request id and payload, byte for byte.
    void results_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QVariantList>("args");
        // The request id under which the result must reach the service. Rows with -1 expect no
        // call at all and have an empty payload.
        QTest::addColumn<int>("request"); // -1: refused
        QTest::addColumn<QByteArray>("payload");

        const QByteArray r = "setLineDiagResult";
        auto row = [&r](const char* tag, int code, int result, int request, const QByteArray& payload) {
            QTest::newRow(tag) << r << QVariantList{code, result} << request << payload;
        };
        row("result-1", 1, 7, 149, words({{0, 7}}));
        for (int code = 2; code <= 10; ++code) {
            // The reverse of the source mapping in dispatch_data(): the payload repeats the source
            // as code plus 238, so code 2 sends 240 and code 10 sends 248, with the result behind
            // it.
            QTest::newRow(qPrintable(QStringLiteral("result-%1").arg(code)))
                << r << QVariantList{code, 1} << 1 << words({{0, code + 238}, {4, 1}});
        }
        row("result-64", 64, 0, 1, words({{0, 251}, {4, 0}}));
        row("result-11", 11, 1, 5, words({{0, 1}, {4, 1}}));
        row("result-12", 12, 1, 5, words({{0, 0}, {4, 1}}));
        // The code is unfolded again into the type and status that the request came with. The
        // result follows at offset 8, so code 13 with result 2 sends 241, 240, 2.
        row("result-13", 13, 2, 0, words({{0, 241}, {4, 240}, {8, 2}}));
        row("result-14", 14, 2, 0, words({{0, 241}, {4, 241}, {8, 2}}));
        row("result-15", 15, 2, 0, words({{0, 240}, {4, 240}, {8, 2}}));
        row("result-16", 16, 2, 0, words({{0, 240}, {4, 241}, {8, 2}}));
        row("result-17", 17, 2, 0, words({{0, 242}, {4, 240}, {8, 2}}));
        row("result-18", 18, 2, 0, words({{0, 242}, {4, 241}, {8, 2}}));
        row("result-19", 19, 1, 4, words({{0, 1}, {4, 0}, {8, 1}}));
        row("result-20", 20, 1, 4, words({{0, 1}, {4, 1}, {8, 1}}));
        row("result-21", 21, 1, 4, words({{0, 2}, {4, 0}, {8, 1}}));
        row("result-22", 22, 1, 4, words({{0, 2}, {4, 1}, {8, 1}}));
        row("result-24", 24, 1, 152, words({{0, 1}}));
        // Codes 25 and 26 share request 145, whose payload holds just the result. The receiver
        // cannot tell the two codes apart except by that value.
        row("result-25", 25, 1, 145, words({{0, 1}}));
        row("result-26", 26, 0, 145, words({{0, 0}}));
        row("result-27", 27, 1, 146, words({{0, 1}}));
        row("result-28", 28, 1, 6, words({{0, 0}, {4, 1}}));
        row("result-29", 29, 1, 6, words({{0, 1}, {4, 1}}));
        row("result-30", 30, 1, 6, words({{0, 2}, {4, 1}}));
        row("result-31", 31, 1, 147, words({{0, 1}}));
        row("result-32", 32, 1, 148, words({{0, 1}}));
        row("result-33", 33, 1, 3, words({{0, 1}}));
        row("result-39", 39, 1, 8, words({{0, 0}, {4, 1}}));
        // The two Wi-Fi answers put the result at different offsets, 12 for request 9 and 20 for
        // request 10. Everything before it is zero.
        row("result-40", 40, 1, 9, words({{8, 0}, {12, 1}}));
        row("result-41", 41, 1, 10, words({{16, 0}, {20, 1}}));
        row("result-42", 42, 1, 11, words({{0, 1}}));
        row("result-55", 55, 1, 14, words({{0, 1}}));
        row("result-56", 56, 1, 15, words({{0, 1}}));
        row("result-57", 57, 1, 16, words({{0, 1}}));
        row("result-59", 59, 1, 18, words({{4, 1}}));
        row("result-60", 60, 0, 18, words({{4, 0}}));
        row("result-61", 61, 1, 155, words({{0, 1}}));
        row("result-62", 62, 1, 156, words({{4, 1}}));
        row("result-63", 63, 1, 157, words({{4, 1}}));
        row("result-negative", 1, -2, 149, words({{0, -2}}));
        // Codes that this method must not send. 23, 34 and 35 are valid codes, but belong to other
        // methods tested below.
        for (int code : {0, 23, 34, 35, 38, 43, 58, 65, 255, -1}) {
            QTest::newRow(qPrintable(QStringLiteral("result-refused-%1").arg(code)))
                << r << QVariantList{code, 1} << -1 << QByteArray();
        }

        QTest::newRow("info-35") << QByteArray("setLineDiagResultInfo") << QVariantList{35, 1} << 49
                                 << words({{8, 1}});
        QTest::newRow("info-refused-34")
            << QByteArray("setLineDiagResultInfo") << QVariantList{34, 1} << -1 << QByteArray();
        // The display value is cut to one byte, so 0x1A5 arrives as A5 in byte 0. The result stays
        // a full 32-bit number at offset 8.
        QTest::newRow("display-34") << QByteArray("setLineDiagDisplayResultInfo")
                                    << QVariantList{34, 0x1A5, 1} << 49
                                    << bytesAt(0, QByteArray(1, char(0xA5)), words({{8, 1}}));
        QTest::newRow("display-refused-35")
            << QByteArray("setLineDiagDisplayResultInfo") << QVariantList{35, 1, 1} << -1 << QByteArray();
        // The code decides the first field: 36 sends 0 and 37 sends 1, the same values that open
        // and close factory mode in request 7. The result comes after it.
        QTest::newRow("factory-36") << QByteArray("setLineDiagFactoryResultInfo") << QVariantList{36, 1} << 7
                                    << words({{0, 0}, {4, 1}});
        QTest::newRow("factory-37") << QByteArray("setLineDiagFactoryResultInfo") << QVariantList{37, 0} << 7
                                    << words({{0, 1}, {4, 0}});
        QTest::newRow("factory-refused-7")
            << QByteArray("setLineDiagFactoryResultInfo") << QVariantList{7, 0} << -1 << QByteArray();
        // The result is a 32-bit number at offset 0, but the two coordinates are only 16 bits
        // wide, at offsets 4 and 6. The large and the negative value show how they are cut.
        QByteArray position = words({{0, 1}});
        position[4] = char(0x70); // 70000 - 65536 = 4464 = 0x1170
        position[5] = char(0x11);
        position[6] = char(0xfe); // -2 as 16 bits: 65534
        position[7] = char(0xff);
        QTest::newRow("position-54") << QByteArray("setLineDiagLongitudeANDLatitudeResultInfo")
                                     << QVariantList{54, 1, 70000, -2} << 13 << position;
        QTest::newRow("position-refused-53") << QByteArray("setLineDiagLongitudeANDLatitudeResultInfo")
                                             << QVariantList{53, 1, 1, 1} << -1 << QByteArray();
        QTest::newRow("position-result-54") << QByteArray("setLineDiagLongitudeANDLatitudeResult")
                                            << QVariantList{54, 3} << 13 << words({{0, 3}});
        QTest::newRow("position-result-refused-13") << QByteArray("setLineDiagLongitudeANDLatitudeResult")
                                                    << QVariantList{13, 3} << -1 << QByteArray();
        // The largest int marks an axis that was not read and is sent as -1, while other values,
        // negative ones included, pass unchanged. The next row does this for all three axes.
        QTest::newRow("acceleration-53")
            << QByteArray("setLineDiagACCELERATIONResultInfo") << QVariantList{53, 1, 2147483647, -5, 7} << 12
            << words({{0, 1}, {4, -1}, {8, -5}, {12, 7}});
        QTest::newRow("acceleration-all-unread") << QByteArray("setLineDiagACCELERATIONResultInfo")
                                                 << QVariantList{53, 0, 2147483647, 2147483647, 2147483647}
                                                 << 12 << words({{0, 0}, {4, -1}, {8, -1}, {12, -1}});
        QTest::newRow("acceleration-refused-54") << QByteArray("setLineDiagACCELERATIONResultInfo")
                                                 << QVariantList{54, 1, 0, 0, 0} << -1 << QByteArray();
        // The first number is cut to its low byte, so 0x101 arrives as 01 in byte 0, directly
        // followed by the six address bytes.
        QTest::newRow("mac-23") << QByteArray("setLineDiagCARMACAddressInfo")
                                << QVariantList{23, 0x101, QByteArray("\xa1\xb2\xc3\xd4\xe5\xf6", 6)} << 144
                                << bytesAt(0, QByteArray("\x01\xa1\xb2\xc3\xd4\xe5\xf6", 7));
        QTest::newRow("mac-refused-24") << QByteArray("setLineDiagCARMACAddressInfo")
                                        << QVariantList{24, 1, QByteArray(6, 'x')} << -1 << QByteArray();
        // The second number has a single byte at offset 4, so 300 is sent as 44.
        QTest::newRow("satellite") << QByteArray("setNaviSatellite") << QVariantList{1, 300} << 17
                                   << bytesAt(4, QByteArray(1, char(300 & 0xff)), words({{0, 1}}));
    }
    void results()
    {
        QFETCH(QByteArray, method);
        QFETCH(QVariantList, args);
        QFETCH(int, request);
        QFETCH(QByteArray, payload);

        // A local copy that lives until the end of the function, because the controller receives
        // only a bare pointer into it.
        QByteArray address = args.value(2).toByteArray();
        bool invoked = false;
        const char* m = method.constData();
        // An argument that the row does not have reads as 0, so the lambda never indexes past the
        // end of the list.
        auto i = [&args](int n) { return args.value(n).toInt(); };
        // invokeMethod() finds a method by the names of its argument types. The methods with three
        // or more arguments, or with long or pointer ones, therefore need a call of their own; the
        // rest share the last branch.
        if (method == "setLineDiagDisplayResultInfo") {
            invoked =
                QMetaObject::invokeMethod(m_ctrl, m, Q_ARG(int, i(0)), Q_ARG(int, i(1)), Q_ARG(int, i(2)));
        } else if (method == "setLineDiagLongitudeANDLatitudeResultInfo") {
            invoked = QMetaObject::invokeMethod(m_ctrl, m, Q_ARG(int, i(0)), Q_ARG(int, i(1)),
                                                Q_ARG(long, long(i(2))), Q_ARG(long, long(i(3))));
        } else if (method == "setLineDiagACCELERATIONResultInfo") {
            invoked = QMetaObject::invokeMethod(m_ctrl, m, Q_ARG(int, i(0)), Q_ARG(int, i(1)),
                                                Q_ARG(int, i(2)), Q_ARG(int, i(3)), Q_ARG(int, i(4)));
        } else if (method == "setLineDiagCARMACAddressInfo") {
            uint8* bytes = reinterpret_cast<uint8*>(address.data());
            invoked = QMetaObject::invokeMethod(m_ctrl, m, Q_ARG(int, i(0)), Q_ARG(int, i(1)),
                                                Q_ARG(uint8*, bytes));
        } else {
            invoked = QMetaObject::invokeMethod(m_ctrl, m, Q_ARG(int, i(0)), Q_ARG(int, i(1)));
        }
        // False when no method has this name and these argument types, which separates a wrong
        // call from a refused code.
        QVERIFY(invoked);

        const QList<QPair<int, QByteArray>> sent = sentResults();
        const QString where = QString::fromLatin1(method) + QStringLiteral("()");
        if (request < 0) {
            QVERIFY(sent.isEmpty());
            // A refusal is logged with the name of the called method and the refused code, and
            // nothing else may be logged.
            QCOMPARE(newErrors(), QStringList{where + QStringLiteral(", id = %1").arg(i(0))});
            return;
        }
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).first, request);
        // Compared as hex, so that a failure prints readable bytes in place of zeros and control
        // characters.
        QCOMPARE(sent.at(0).second.toHex(), payload.toHex());
        QCOMPARE(newErrors(), QStringList());
        // Exactly one trace with this beginning, so a result that was sent twice or logged twice
        // would be noticed.
        QVERIFY(m_log.traces(2011, 8).filter(where + QStringLiteral(", m_AppCommon = ")).size() == 1);
    }

    // A missing address is refused with an error; nothing is sent.
    void macAddressMissing()
    {
        // The code is the valid one for this method, so the refusal can only come from the null
        // address.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagCARMACAddressInfo", Q_ARG(int, 23),
                                          Q_ARG(int, 1), Q_ARG(uint8*, nullptr)));
        QVERIFY(sentResults().isEmpty());
        QCOMPARE(newErrors(), QStringList{"setLineDiagCARMACAddressInfo(), address = 0"});
    }

    // Without the common service nothing is registered or sent: each result
    // method and the vehicle time log the missing handle.
    void withoutCommonService()
    {
        QVERIFY(simsvc::registered(Service::Common).isEmpty());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagResult", Q_ARG(int, 5), Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviSatellite", Q_ARG(int, 1), Q_ARG(int, 3)));
        // Code 23 is not valid for this method, and its error line names the code. This shows that
        // an unknown code is still reported as such when there is no service.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagResult", Q_ARG(int, 23), Q_ARG(int, 1)));
        const QStringList errors = newErrors();
        QVERIFY(errors.contains("setLineDiagResult(), m_AppCommon = 0"));
        QVERIFY(errors.contains("setNaviSatellite(), m_AppCommon = 0"));
        QVERIFY(errors.contains("setLineDiagResult(), id = 23"));

        // The time still reaches the clock page (white box: no callback can be injected).
        QSignalSpy year(m_ctrl, SIGNAL(yearChanged()));
        app_comm_line_diag_t info;
        const QByteArray bytes = timePayload(2030, 1, 2, 3, 4, 5, 1);
        // Copies the payload over the whole record. The record must not be larger than the 32
        // bytes that timePayload() returns.
        std::memcpy(&info, bytes.constData(), sizeof(info));
        // Calls the library's handler directly with the same arguments that an injected event
        // would lead to.
        CSettingLib::instance()->notifyAppCommonLineDiagCallBack(APP_COMM_CAN_TIME_INFO, info, nullptr);
        // The signal may arrive through the event loop, so the check keeps processing events for
        // up to ten seconds instead of looking once.
        QTRY_COMPARE_WITH_TIMEOUT(year.count(), 1, 10000);
        QCOMPARE(m_ctrl->property("iYear").toInt(), 2030);
        QVERIFY(newErrors().contains("notifyAppCommonLineDiagCallBack(), m_AppCommon = 0"));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());
    }

    // Factory mode: open and close from the tester, any value from QML, and
    // the screens' answers.
    void factoryMode()
    {
        QCOMPARE(m_ctrl->property("iLineFactstat").toInt(), 0);
        testhost::SignalRecorder recorder(m_ctrl);
        // The tester's value and the property differ by one: 0 opens and sets the property to 1, 1
        // closes and sets it to 2. The traces show the tester's value.
        inject(7, words({{0, 0}}));
        QCOMPARE(m_ctrl->property("iLineFactstat").toInt(), 1);
        QVERIFY(m_log.traces(2011, 8).contains("lineDiagFactOpenEvent(), m_lineFactOp = 0"));
        inject(7, words({{0, 1}}));
        QCOMPARE(m_ctrl->property("iLineFactstat").toInt(), 2);
        QVERIFY(m_log.traces(2011, 8).contains("lineDiagFactCloseEvent(), m_lineFactOp = 1"));
        // The property takes a number that no tester request produces and stores it as it is.
        QVERIFY(m_ctrl->setProperty("iLineFactstat", 9));
        QCOMPARE(m_ctrl->property("iLineFactstat").toInt(), 9);
        // Five signals for three steps. Each tester request emits its own signal and then the
        // change, while the write from QML emits just the change.
        QCOMPARE(recorder.names(),
                 QStringList({"lineDiagFactOpen", "lineFactstatChanged", "lineDiagFactClose",
                              "lineFactstatChanged", "lineFactstatChanged"}));
        QVERIFY(sentResults().isEmpty());
    }

    // Two equal formats in a row are announced once; an event other than 0 is
    // refused and leaves the stored format alone.
    void clockFormatRepeats()
    {
        QSignalSpy form(m_ctrl, SIGNAL(formchanged(int)));
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 5, 1));
        // Only the second differs from the first payload, so the time is new but the format is
        // not.
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 6, 1));
        QCOMPARE(form.count(), 1);
        QCOMPARE(form.at(0).at(0).toInt(), 1);

        // Format 0 differs from the stored 1, so it would be announced if event 5 were taken.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "lineDiagVent", Q_ARG(int, 5), Q_ARG(int, 0)));
        QCOMPARE(newErrors(), QStringList{"lineDiagVent(), eventID = 5"});
        QCOMPARE(form.count(), 1);
        // Sending 1 again stays silent, which proves that the refused call did not overwrite the
        // stored format.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "lineDiagVent", Q_ARG(int, 0), Q_ARG(int, 1)));
        QCOMPARE(form.count(), 1); // still 1 stored
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "lineDiagVent", Q_ARG(int, 0), Q_ARG(int, 0)));
        QCOMPARE(form.count(), 2);
        QCOMPARE(form.at(1).at(0).toInt(), 0);
    }

    // After a pseudo-sleep exit the format waits for the real 2500 ms timer,
    // which announces the one stored last, once.
    void clockFormatDeferredAfterSleep()
    {
        auto sleepOut = reinterpret_cast<void (*)()>(m_plugin.symbol("settingCtrl_host_ign_pSleepOut"));
        QVERIFY(sleepOut);
        QSignalSpy form(m_ctrl, SIGNAL(formchanged(int)));
        sleepOut();
        QVERIFY(m_log.traces(2011, 8).contains("ign_pSleepOut ign_pSleepOut m_pSleepOutTimer->start()"));
        // The format changes three times, to 1, 0 and 1 again, and none of the changes may be
        // announced while the timer runs. The count of 0 below relies on the three injections
        // being through before the 2500 ms are up.
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 5, 1));
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 6, 0));
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 7, 1));
        QCOMPARE(form.count(), 0);
        // Returns as soon as the signal comes; the 15 seconds are only the upper limit. The count
        // afterwards shows that the three stored changes led to one announcement.
        QVERIFY(form.wait(15000));
        QCOMPARE(form.count(), 1);
        QCOMPARE(form.at(0).at(0).toInt(), 1);

        // The timer is over: the next change is announced at once.
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2025, 1, 2, 3, 4, 8, 0));
        QCOMPARE(form.count(), 2);
        QCOMPARE(form.at(1).at(0).toInt(), 0);
    }

    // The MCU high-temperature check of request 49: a status 0 is reported
    // and written down with its time, any other status is normal.
    void mcuHighTemperature_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("status"); // getMcuHighTmpStatus afterwards
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<bool>("written");
        const QStringList reported{"lineDiagReqDisplayInfo", "mcuHighTmpChange", "iMcuHighTmpStatusChanged"};
        QTest::newRow("high") << words({{0, 0}}) << 0 << reported << true;
        QTest::newRow("normal-3") << words({{0, 3}}) << 1 << reported << false;
        // The lowest byte of 0x100 is zero, yet the status counts as normal. The check must
        // therefore look at more than the first byte.
        QTest::newRow("normal-second-byte") << words({{0, 0x100}}) << 1 << reported << false;
        // 16 asks for the display check, so the temperature status keeps its normal value 1 and
        // neither of its signals appears.
        QTest::newRow("display-check-16")
            << words({{0, 16}}) << 1 << QStringList{"lineDiagReqDisplayInfo"} << false;
    }
    void mcuHighTemperature()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, status);
        QFETCH(QStringList, signalNames);
        QFETCH(bool, written);
        // Sets the clock first, so the controller has a time to write down. The file is read only
        // after this step, which leaves request 49 as the one possible reason for a difference.
        inject(APP_COMM_CAN_TIME_INFO, timePayload(2027, 8, 9, 14, 5, 0, 1));
        const QString fileBefore = settingFile();
        QSignalSpy change(m_ctrl, SIGNAL(mcuHighTmpChange(int)));
        testhost::SignalRecorder recorder(m_ctrl);
        inject(49, payload);
        QCOMPARE(recorder.names(), signalNames);
        // Starts at -1, which no row expects, so a call that returned nothing could not pass by
        // accident.
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getMcuHighTmpStatus", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, status);
        // Rows that expect only the display signal have no entry in this spy, and reading its
        // first one would go out of range.
        if (signalNames.size() > 1) {
            QCOMPARE(change.at(0).at(0).toInt(), status);
        }
        const QString file = settingFile();
        if (written) {
            QString when;
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "highTimeChange", Q_RETURN_ARG(QString, when)));
            QVERIFY(!when.isEmpty());
            // The time in the file must be the same text that the screens get from
            // highTimeChange().
            QVERIFY2(file.contains("m_mcuHighTime = " + when), qPrintable(file));
            QVERIFY(file.contains("m_mcuHighTmpStatus = 0"));
        } else {
            QCOMPARE(file, fileBefore);
        }
    }

    // A code other than 34 reaching the check directly does nothing.
    void mcuCheckOtherCode()
    {
        testhost::SignalRecorder recorder(m_ctrl);
        app_comm_line_diag_t info;
        // A zeroed record has status 0, which under code 34 would be reported as high. With it,
        // only the code 38 can be what holds the check back.
        std::memset(&info, 0, sizeof(info));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "lineMcuTempCheck", Q_ARG(int, 38),
                                          Q_ARG(app_comm_line_diag_t, info)));
        QCOMPARE(recorder.names(), QStringList());
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getMcuHighTmpStatus", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 1);
    }

    // The projection flags are stored and announced, but the screens always
    // read true.
    void projectionFlags()
    {
        QCOMPARE(m_ctrl->property("lineDiagIphoneActive").toBool(), true);
        QCOMPARE(m_ctrl->property("lineDiagAndroidAutoActive").toBool(), true);
        QSignalSpy iphone(m_ctrl, SIGNAL(lineDiagIphoneActiveChanged()));
        QSignalSpy android(m_ctrl, SIGNAL(lineDiagAndroidAutoActiveChanged()));
        auto setIphone =
            reinterpret_cast<void (*)(int)>(m_plugin.symbol("settingCtrl_host_setLineDiagIphoneActive"));
        auto setAndroid =
            reinterpret_cast<void (*)(int)>(m_plugin.symbol("settingCtrl_host_setLineDiagAndroidAutoActive"));
        // symbol() results are checked before the first call, as both are called through plain
        // function pointers.
        QVERIFY(setIphone && setAndroid);
        setIphone(0);
        QCOMPARE(iphone.count(), 1);
        // The change shows in the settings file, while the property read next still says true.
        QVERIFY(settingFile().contains("m_LineDiagPhoneLinkActive = 0"));
        QCOMPARE(m_ctrl->property("lineDiagIphoneActive").toBool(), true);
        // Called directly on the class, because this changer is not in the meta-object and
        // invokeMethod() could not find it. The checks at the end of the function keep it that
        // way.
        static_cast<CSettingCtrl*>(m_ctrl)->setLineDiagAndroidAutoActive(false);
        QCOMPARE(android.count(), 1);
        QVERIFY(settingFile().contains("m_LineDiagAndroidAutoActive = 0"));
        QCOMPARE(m_ctrl->property("lineDiagAndroidAutoActive").toBool(), true);
        // The host passes an int, and a value other than 0 counts as true: 5 is written to the
        // file as 1.
        setAndroid(5);
        QCOMPARE(android.count(), 2);
        QVERIFY(settingFile().contains("m_LineDiagAndroidAutoActive = 1"));
        // Neither changer is part of the QML interface.
        const QMetaObject* meta = m_ctrl->metaObject();
        QCOMPARE(meta->indexOfMethod("setLineDiagIphoneActive(bool)"), -1);
        QCOMPARE(meta->indexOfMethod("setLineDiagAndroidAutoActive(bool)"), -1);
        QCOMPARE(meta->indexOfMethod("ign_pSleepOut()"), -1);
    }

    // The line test's Wi-Fi steps end to end: the assigned network is looked
    // for, found and joined with the key of request 10, and both results go
    // back. The key reaches no trace, error, Qt message or journal.
    void wifiLineTest()
    {
        const QByteArray key = "Line-Key-4711";
        simsvc::WifiNetwork n;
        n.ssid = "LineAP";
        n.bssid = "02:00:00:00:00:47";
        n.authType = 3;
        n.signalLevel = -42;
        n.key = QString::fromLatin1(key);
        QCOMPARE(simsvc::addVisibleNetwork(n), QString());
        // The Wi-Fi callbacks may be registered some time after start-up. Waiting for "state"
        // makes sure that the scan and the connection below are reported back.
        QTRY_VERIFY_WITH_TIMEOUT(simsvc::registered(Service::Wifi).contains("state"), 10000);
        testhost::settle();

        QSignalSpy search(m_ctrl, SIGNAL(lineDiagSearchwifiInfo(int, app_comm_line_diag_t)));
        inject(9, bytesAt(1, "LineAP"));
        QCOMPARE(search.count(), 1);
        const QByteArray record = recordBytes(search.at(0).at(1));
        // Skips the first byte of the record and reads up to the first zero, the way the name was
        // laid out by bytesAt().
        const QString ssid = QString::fromUtf8(record.mid(1).constData());
        QCOMPARE(ssid, QString("LineAP"));

        // The screen arms the Wi-Fi hook and scans.
        QSignalSpy ok(m_ctrl, SIGNAL(lineConnSSIDCheckOK()));
        // The spy above is in place before the scan starts, so a quick answer is not lost.
        QVERIFY(
            QMetaObject::invokeMethod(m_ctrl, "setLineConnWifiInfo", Q_ARG(QString, ssid), Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getWifiList"));
        QVERIFY(ok.wait(10000));
        QCOMPARE(m_ctrl->property("reqConnSSID").toString(), QString("LineAP"));
        // Answers request 9 on behalf of the screen. Results are never sent by themselves, so each
        // of the two Wi-Fi steps needs its own call.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagResult", Q_ARG(int, 40), Q_ARG(int, 1)));

        QSignalSpy keyed(m_ctrl, SIGNAL(lineDiagPSWConectWifiInfo(int, app_comm_line_diag_t)));
        inject(10, bytesAt(1, key));
        QCOMPARE(keyed.count(), 1);
        QCOMPARE(keyed.at(0).at(0).toInt(), 41);
        const QString received = QString::fromUtf8(recordBytes(keyed.at(0).at(1)).mid(1).constData());
        QSignalSpy connected(m_ctrl, SIGNAL(wifiConnectOK()));
        // Joins with the text taken from the signal and not with the constant, so the key has gone
        // the whole way through the record.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, received)));
        QVERIFY(connected.wait(10000));
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString("LineAP"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setLineDiagResult", Q_ARG(int, 41), Q_ARG(int, 1)));
        // Lets the worker finish first, so log lines and calls still on their way are there when
        // the search begins.
        wifitest::flushWorker(m_ctrl);

        // Nowhere in clear, nor as the hex of the payload.
        const QString clear = QString::fromLatin1(key);
        // A payload dumped as hex digits would hide the key from a plain text search, so that form
        // is searched for too, in either case.
        const QString hexKey = QString::fromLatin1(key.toHex());
        for (const hmilog::Line& l : m_log.lines()) {
            QVERIFY2(!l.text.contains(clear), qPrintable(l.text));
            QVERIFY2(!l.text.contains(hexKey, Qt::CaseInsensitive), qPrintable(l.text));
        }
        for (const QString& m : g_qt.messages()) {
            QVERIFY2(!m.contains(clear), qPrintable(m));
        }
        for (Service s : {Service::Common, Service::Wifi}) {
            // Peeks and does not take, because sentResults() below still needs the journal of the
            // common service.
            for (const simsvc::Call& c : simsvc::peekCalls(s)) {
                for (const QVariant& a : c.args) {
                    // Each argument is looked at as text and as raw bytes, since a payload need
                    // not convert to readable text. A failure names just the function, not the
                    // argument.
                    QVERIFY2(!a.toString().contains(clear), qPrintable(c.fn));
                    QVERIFY2(!a.toByteArray().contains(key), qPrintable(c.fn));
                }
            }
        }

        const QList<QPair<int, QByteArray>> sent = sentResults();
        // Two results and no more, in the order of the steps. The offsets 12 and 20 are those of
        // codes 40 and 41 in results_data().
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).first, 9);
        QCOMPARE(sent.at(0).second, words({{12, 1}}));
        QCOMPARE(sent.at(1).first, 10);
        QCOMPARE(sent.at(1).second, words({{20, 1}}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(LineDiagTest)
#include "tst_linediag.moc"
