// settings-sim --describe against the controller's own meta-object (the
// white-box build of the plug-in): every property with its type, access and
// NOTIFY signal, every signal and public method with its parameters, in
// declaration order; and the services' part against their tables. Then the
// facts of each property against the real plug-in run by the headless
// console: every stored key changes when the property is set (or when what
// stores it happens), and every service function named is called.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "ChildProcess.h"
#include "SettingCtrl.h"
#include "console/PropertyFacts.h"

namespace {

// Runs the simulator once with --describe on a throwaway configuration directory and parses what
// it prints. A run over 60 seconds, a non-zero exit code or output that is not a JSON object all
// give an empty object, so callers notice failure as missing properties or facts instead of an
// error. storedKeys, events and valueCodes keep the result in a function-local static, so the
// child runs once per test function and not once per data row.
QJsonObject describeOutput()
{
    // Declared before the process so that it is destroyed after it: on a timeout the QProcess
    // destructor ends the child first, and the directory is removed only then.
    QTemporaryDir conf;
    QProcess p;
    // Just standard output is parsed, so diagnostics from the child are dropped here and cannot
    // mix with the JSON.
    p.setStandardErrorFile(QProcess::nullDevice());
    testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH),
                         {QStringLiteral("--describe"), QStringLiteral("--conf-dir"), conf.path()});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Turns a console line from the tables below into an object. Text that is malformed, or whose top
// level is not an object, becomes an empty object without any error, so a typing mistake in a
// table shows up later as a console step that does not do its work.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The compact form contains no line breaks, because JSON escapes those inside strings. runConsole
// depends on that: it sends one command per line. The failure messages use the same form, so a
// failing step can be pasted back into a console.
QByteArray line(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Runs the real plug-in in a headless console on `confDir` (services in
// manual mode) and answers one object per line, in order.
QList<QJsonObject> runConsole(const QString& confDir, const QList<QJsonObject>& lines)
{
    // The whole script is sent before any answer is read, so a command cannot depend on an earlier
    // answer. Timing therefore has to be part of the script, as "wait" and "settle" lines. Answers
    // are matched to commands by position, which is why callers compare the two list sizes before
    // they index.
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH),
                         {QStringLiteral("--headless"), QStringLiteral("--conf-dir"), confDir});
    // An empty list stands for a failure to start as well as for a timeout. The script always has
    // at least its "start" line, so the size comparison in the caller fails in both cases.
    if (!p.waitForStarted(30000))
        return {};
    QByteArray script;
    for (const QJsonObject& l : lines)
        script += line(l) + '\n';
    p.write(script);
    // Closing the channel gives the console end of input after the last command. Without it the
    // child could keep waiting for more lines and waitForFinished would run into its limit. The
    // data already written is still delivered first.
    p.closeWriteChannel();
    // One limit of 120 seconds covers the complete script, whatever timeouts its single "wait"
    // lines carry. A long script such as the one serviceCalls builds has to fit in it as a whole.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed child to be gone, so that the caller's temporary directory is no
        // longer in use when it is removed.
        p.waitForFinished();
        return {};
    }
    QList<QJsonObject> answers;
    // The split leaves an empty piece after the final line break, which is skipped. A line that is
    // not JSON still adds an empty object; its "ok" then reads as false, so the step at that
    // position fails and the answers after it keep their places.
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        if (!l.isEmpty())
            answers << QJsonDocument::fromJson(l).object();
    }
    return answers;
}

// Gives the complete entry of a property (name, type, "secret", "facts" and so on), not just its
// "facts" object, so callers descend one level further themselves. An unknown name gives an empty
// object.
QJsonObject factsOf(const QJsonObject& describe, const QString& property)
{
    for (const QJsonValue& v : describe.value(QStringLiteral("properties")).toArray()) {
        if (v.toObject().value(QStringLiteral("name")).toString() == property)
            return v.toObject();
    }
    return QJsonObject();
}

// How to make the plug-in store each persisted property, and what its keys
// then hold: "key": value for every key the row names. A key the plug-in
// only reads is written into the file before the start ("before") and must
// reach the property ("reads") and survive the drive.
struct StoreDrive
{
    // Must match a property whose row in the facts table has a stored key. It is also the data tag
    // of the test row.
    const char* property;
    // Both parts share one string: the text up to the first line break is the file name, the
    // remainder is the content. "carlink.cfg\n[MobileData]\nmobileDatastatus=0\n" creates
    // carlink.cfg starting with the [MobileData] section.
    const char* before; // file name and its content, or null
    // Console commands run in order, after the keys were checked for not holding their final
    // values. Each one must be answered with ok.
    std::vector<const char*> drive;
    // Key name and the text it holds at the end. The pairs and the keys in the facts row must
    // match in both directions: storedKeys fails on a pair the row does not name and on a row key
    // that has no pair here.
    std::vector<std::pair<const char*, const char*>> keys;
    // Checked right after the start and before the drive, so it shows what came from the file and
    // not what the drive set.
    const char* reads; // the property's value after the start, as JSON, or null
};

// This is 39 bytes long, more than the 32 bytes a Wi-Fi network name can have, so the sWifiAPSSID
// row expects m_aPSsidOverlengthFlag to be 1 and the complete name to be stored. The command in
// that row spells the name out again, and both texts have to stay equal.
const char* const kLongName = "a-hotspot-name-of-forty-bytes-in-length";

// One row for each property with a stored key; oneRowPerProperty compares the names, so a missing,
// extra or repeated row fails. For a written key, choose a value that differs from what a fresh
// start stores, since storedKeys requires the key not to hold it beforehand. Some rows need a
// state first: iIPCBrightness sets 5, switches the answered dayNightStatus to 1 and sets 9, so
// that 5 ends in the day key and 9 in the night key. iHourModeFlag starts from a file with 5, is
// set to 7, and the key must still hold 5.
const StoreDrive kStoreDrives[] = {
    {"iWirelessChargSwitch",
     nullptr,
     {R"({"op":"set","name":"iWirelessChargSwitch","value":0})"},
     {{"m_wirelessChargSwitch", "0"}},
     nullptr},
    {"iFCWSwitch",
     nullptr,
     {R"({"op":"set","name":"iAssistance","value":2})", R"({"op":"call","name":"setFcw","args":[0,1,5]})"},
     {{"m_fcw", "0"}},
     nullptr},
    {"iFCW",
     nullptr,
     {R"({"op":"set","name":"iAssistance","value":2})", R"({"op":"call","name":"setFcw","args":[1,0,5]})"},
     {{"m_fcwlevel", "0"}},
     nullptr},
    {"iAssistance",
     nullptr,
     {R"({"op":"set","name":"iAssistance","value":2})"},
     {{"m_assistance", "2"}},
     nullptr},
    {"iBrightness",
     nullptr,
     {R"({"op":"inject","service":"common","event":"dimming","args":[{"dimming_vehicle_ipc_darkoff":9,"dimmingVehicleDarkoffChange":1}]})",
      R"({"op":"inject","service":"common","event":"dimming","args":[{"dimming_vehicle_ipc_darkon":11,"stat_positionlight":1,"dimmingVehicleDarkonChange":1}]})"},
     {{"m_dimmingVehicleDarkoff", "9"}, {"m_dimmingVehicleDarkon", "11"}},
     nullptr},
    {"iMHUBrightness",
     nullptr,
     {R"({"op":"call","name":"setMHUBrightness","args":[0,7,6]})"},
     {{"m_mhubrightness", "6"}},
     nullptr},
    {"iIPCBrightness",
     nullptr,
     {R"({"op":"set","name":"iIPCBrightness","value":5})",
      R"({"op":"answer","service":"common","fn":"app_common_get_dimming_setting","value":{"dayNightStatus":1}})",
      R"({"op":"set","name":"iIPCBrightness","value":9})"},
     {{"m_dayipcbrightness", "5"}, {"m_nightipcbrightness", "9"}},
     nullptr},
    {"iHUDBrightness",
     nullptr,
     {R"({"op":"set","name":"iHUDBrightness","value":4})",
      R"({"op":"answer","service":"common","fn":"app_common_get_dimming_setting","value":{"dayNightStatus":1}})",
      R"({"op":"set","name":"iHUDBrightness","value":10})"},
     {{"m_dayhudbrightness", "4"}, {"m_nighthudbrightness", "10"}},
     nullptr},
    {"iBackground",
     nullptr,
     {R"({"op":"set","name":"iBackground","value":3})"},
     {{"m_background", "3"}},
     nullptr},
    {"iGpsCaliration",
     nullptr,
     {R"({"op":"set","name":"iGpsCaliration","value":0})"},
     {{"m_gpsCalibration", "0"}},
     nullptr},
    {"iAM_PM", nullptr, {R"({"op":"set","name":"iAM_PM","value":1})"}, {{"m_ampm", "1"}}, nullptr},
    {"iHourMode", nullptr, {R"({"op":"set","name":"iHourMode","value":0})"}, {{"m_hourMode", "0"}}, nullptr},
    {"iHourModeFlag",
     "hmi_setting.conf\n[setup]\nm_hourModeFlag = 5\n",
     {R"({"op":"set","name":"iHourModeFlag","value":7})"},
     {{"m_hourModeFlag", "5"}},
     "5"},
    {"iMon", nullptr, {R"({"op":"set","name":"iMon","value":4})"}, {{"m_month", "4"}}, nullptr},
    {"nAlertofDefaultTime",
     nullptr,
     {R"({"op":"set","name":"nAlertofDefaultTime","value":15})"},
     {{"m_minute", "15"}},
     nullptr},
    {"sWifiAPSSID",
     nullptr,
     {R"({"op":"set","name":"sWifiAPSSID","value":"a-hotspot-name-of-forty-bytes-in-length"})"},
     {{"m_aPSsidOverlengthFlag", "1"}, {"m_aPSsid", kLongName}},
     nullptr},
    {"iwifiswitchflag",
     nullptr,
     {R"({"op":"set","name":"iwifiswitchflag","value":false})"},
     {{"m_wifiswitchflag", "0"}},
     nullptr},
    {"currUsage",
     nullptr,
     {R"({"op":"inject","service":"net","event":"net","args":[14,2,{"text":"1536,x,10240"}]})"},
     {{"currentflow", "1.5GB"}},
     nullptr},
    {"totalUsage",
     nullptr,
     {R"({"op":"inject","service":"net","event":"net","args":[14,2,{"text":"1536,x,10240"}]})"},
     {{"totalflow", "10.0GB"}},
     nullptr},
    {"warningUsage",
     nullptr,
     {R"({"op":"set","name":"warningUsage","value":"800.5"})",
      R"({"op":"inject","service":"net","event":"net","args":[12,2,{"text":"success"}]})"},
     {{"warningvalue", "800.5"}},
     nullptr},
    {"disConnUsage",
     nullptr,
     {R"({"op":"set","name":"disConnUsage","value":"900.0"})",
      R"({"op":"inject","service":"net","event":"net","args":[13,2,{"text":"success"}]})"},
     {{"disconnectvalue", "900.0"}},
     nullptr},
    {"disConnUsageSwitch",
     nullptr,
     {R"({"op":"set","name":"disConnUsageSwitch","value":0})"},
     {{"status", "0"}},
     nullptr},
    {"mobileDataSwitch",
     "carlink.cfg\n[MobileData]\nmobileDatastatus=0\n",
     {R"({"op":"set","name":"mobileDataSwitch","value":1})"},
     {{"mobileDatastatus", "0"}},
     "0"},
    {"iTransfer",
     nullptr,
     {R"({"op":"set","name":"iTransfer","value":0})"},
     {{"m_send2MobileSwitch", "0"}},
     nullptr},
    {"internetDNSSwitch",
     nullptr,
     {R"({"op":"set","name":"internetDNSSwitch","value":1})"},
     {{"m_internetDNSSwitch", "1"}},
     nullptr},
    {"lineDiagIphoneActive",
     nullptr,
     {R"({"op":"call","name":"setLineDiagIphoneActive","args":[false]})"},
     {{"m_LineDiagPhoneLinkActive", "0"}},
     nullptr},
    {"lineDiagAndroidAutoActive",
     nullptr,
     {R"({"op":"call","name":"setLineDiagAndroidAutoActive","args":[false]})"},
     {{"m_LineDiagAndroidAutoActive", "0"}},
     nullptr},
    {"dSOCTemperature",
     nullptr,
     {R"({"op":"answer","service":"common","fn":"app_diag_get_soc_temperature","value":70.25})",
      R"({"op":"inject","service":"common","event":"63","args":[]})"},
     {{"m_socTemp", "70.25"}},
     nullptr},
    {"iNaviPOICount",
     nullptr,
     {R"({"op":"set","name":"iNaviPOICount","value":3})"},
     {{"m_naviPOICount", "3"}},
     nullptr},
};

// What a WRITE needs to reach the service: the value, and what comes first.
struct WriteSetup
{
    // Compared by name with the property serviceCalls is about to write. A READ of the same
    // property ignores the row.
    const char* property;
    // Any JSON value, scalars included, so a string needs its own quotes: "\"0\"" is the text 0,
    // while "0" is the number.
    const char* value;  // JSON
    // Sent directly before the set command and after the journals were reset for this property.
    const char* before; // a console line, or null
};

// Exceptions to the default values of serviceCalls, which writes "x" to a string, true to a bool
// and 1 to anything else. iBsd and iEba need a selection first, because a write reaches their
// service function under iAssistance 1 and 0 respectively. A newly added writable property needs a
// row here only if its default value does not lead to the calls its facts row names.
const WriteSetup kWriteSetups[] = {
    {"iBsd", "1", R"({"op":"set","name":"iAssistance","value":1})"},
    {"iEba", "1", R"({"op":"set","name":"iAssistance","value":0})"},
    {"handSetAuthType", "\"0\"", nullptr},
    {"iWifiSwitchState", "0", nullptr},
    {"iWifiAPSwitchState", "0", nullptr},
    {"warningUsage", "\"800.5\"", nullptr},
    {"disConnUsage", "\"900.0\"", nullptr},
};

// How to make the plug-in act on each service event a row names, and what
// then shows: the property's NOTIFY signal (or the signal given), and the
// value it then reads where the event sets one. "before" lines run first and
// the signals they cause are dropped. A row with a property applies to that
// property only; one without applies to every property naming the event.
struct EventDrive
{
    // Compared as text with an entry of the facts row, so a number is written as it stands there:
    // "common:27", not 27 alone.
    const char* event;    // "service:event" as the row names it
    // A row that names the property is preferred over a row with null here, whatever their order
    // in the table; see eventDrive.
    const char* property; // null: any property
    // Prepares state, such as an answer a service will give or a value that waits for
    // confirmation. The events test reads off the signals after these lines, so one raised here
    // cannot pass for the result of the event.
    std::vector<const char*> before;
    // Usually the injected event alone. Rows whose event makes the plug-in query a service put the
    // prepared answer first and the event after it, because the answer has to be in place when the
    // query comes.
    std::vector<const char*> drive;
    // With "" the test waits for the value alone, so such a row must give one. A name is given
    // where the effect arrives as a signal other than the NOTIFY, for example
    // netPasswdCheckSuccess for sTboxSMSPasswd.
    const char* signal; // null: the property's NOTIFY; "": none, only the value changes
    // Where this is null, the arrival of the signal is the complete check. The value is waited
    // for, not read once, so it may arrive later than the signal.
    const char* value;  // JSON the property reads afterwards, or null
};

// The string arguments are joined with the raw literals around them, so SOUND_OK("iBalance", "5")
// injects "args":[5,0] with a number, not a quoted text. Just the NOTIFY signal is checked, since
// no value is given.
#define SOUND_OK(prop, response)                                                                             \
    {                                                                                                        \
        "sound:sound", prop, {},                                                                             \
            {R"({"op":"inject","service":"sound","event":"sound","args":[)" response R"(,0]})"}, nullptr,    \
            nullptr                                                                                          \
    }
// The event number is used twice, as "common:22" for the lookup and as the bare number 22 in the
// command, so the two cannot drift apart. The args parameter is the complete JSON array with its
// brackets. Commas inside it do no harm, because the preprocessor sees a string literal as one
// token.
#define COMMON(prop, event, args)                                                                            \
    {                                                                                                        \
        "common:" event, prop, {},                                                                           \
            {R"({"op":"inject","service":"common","event":)" event R"(,"args":)" args "}"}, nullptr, nullptr \
    }
// Each use sets exactly one change flag to 1, so the signal that follows is tied to that flag and
// not to a neighbouring one. For "auto_relock_chg_flag" the record is
// {"lock_unlock_feedback_sts":7,"auto_relock_chg_flag":1}.
#define LOCK_FLAG(prop, flag) COMMON(prop, "18", R"([{"lock_unlock_feedback_sts":7,")" flag R"(":1}])")
// All rows inject the same kRemote array and differ in the value they expect, which gives away the
// position read: 5 is position 0, 8 is position 4, 13 is position 12. iRemoteLight and iRemoteHorn
// both expect 7, so both read position 3. Positions 2 and 9 to 11 hold 90 to 93, which no row
// expects, so a read from one of them fails.
#define REMOTE_AT(prop, value)                                                                               \
    {                                                                                                        \
        "common:40", prop, {}, {kRemote}, nullptr, value                                                     \
    }
// The six clock rows share the kCanTime event and differ in the field they expect back. Its six
// date and time numbers are all different, so a property that read the wrong field would be
// caught.
#define CAN_TIME(prop, value)                                                                                \
    {                                                                                                        \
        "common:6", prop, {}, {kCanTime}, nullptr, value                                                     \
    }

// Positions 0..13 hold distinct values, so each property shows where it reads.
const char* const kRemote =
    R"({"op":"inject","service":"common","event":40,"args":[{"sts":[5,6,90,7,8,9,10,11,12,91,92,93,13,14]}]})";
// The first argument selects the kind of message within event 6: 34 carries the time here, while
// the line test rows send 7 with a "words" list. The date is 29 February of a leap year, so it is
// valid only if the year is taken into account. The key "mounth" is spelled this way in the record
// and has to stay so.
const char* const kCanTime =
    R"({"op":"inject","service":"common","event":6,"args":[34,{"can_time_info":{"year":2024,"mounth":2,"day":29,"hour":12,"minute":30,"second":15,"form":1}}]})";
// Day levels changed, and the day/night change: every dimming value moves.
const char* const kDimming =
    R"({"op":"inject","service":"common","event":27,"args":[{"dimming_vehicle_ipc_darkoff":9,"stat_ipc_brightness_offset_darkoff":5,"stat_hud_brightness_offset_darkoff":4,"dimmingVehicleDarkoffChange":1,"dimmingIpcDarkoffChange":1,"dimmingHudDarkoffChange":1,"dayNightStatusChange":1}]})";
// Sets what the service will return; it raises no event by itself, so kScanResults has to follow.
// The two records explain the expected count of 2 and the two model rows. The first record has the
// same ssid and bssid as kConnected, which the currConnSignalLevel row needs to find the connected
// network in the list.
const char* const kScanList =
    R"({"op":"answer","service":"wifi","fn":"zel_wpa_get_wifi_list","value":{"count":2,"records":[{"ssid":"home","bssid":"aa:bb","auth_type":3,"signal_level":6},{"ssid":"*cafe","bssid":"cc:dd","auth_type":0,"signal_level":2}]}})";
// The status the service returns when asked, to be followed by kConnectedEvent. The rows for
// currConnSSID, currConnBSSID and currConnAuthType expect its "home", "aa:bb" and 3, so a change
// here means changing those rows too.
const char* const kConnected =
    R"({"op":"answer","service":"wifi","fn":"zel_wpa_get_wifi_status","value":{"ssid":"home","bssid":"aa:bb","auth_type":3,"signal_level":6}})";
// Carries no list, just the state number; the networks come from the answer prepared in kScanList.
const char* const kScanResults = R"({"op":"inject","service":"wifi","event":"state","args":[49]})";
// Also carries the state number alone, with the details coming from kConnected.
const char* const kConnectedEvent = R"({"op":"inject","service":"wifi","event":"state","args":[7]})";
// Prepares a client count of 2, which is expected back both as iWifiAPConnCount and as the number
// of rows in wifiAPListModel.
const char* const kClientCount =
    R"({"op":"answer","service":"wifi","fn":"zel_wpa_get_station_list_new","value":2})";
// Sent after kClientCount, so that the count is already in place when the plug-in handles the
// event.
const char* const kClientJoined = R"({"op":"inject","service":"wifi","event":"state","args":[45]})";
// Unlike the state events, this one brings its data along, so no answer is prepared. The two list
// entries match the expected two rows and count of 2; station_count stands in the first entry
// only.
const char* const kClientList =
    R"({"op":"inject","service":"wifi","event":"aplist","args":[47,[{"mac":"02:00:00:00:00:01","device_name":"phone","station_count":2},{"mac":"02:00:00:00:00:02","device_name":"tablet"}]]})";
// The figures are turned into GB by dividing by 1024: 1536 / 1024 gives "1.5GB" for currUsage and
// 10240 / 1024 gives "10.0GB" for totalUsage. The middle field is a plain x, which shows that
// neither result comes from it.
const char* const kUsage =
    R"({"op":"inject","service":"net","event":"net","args":[14,2,{"text":"1536,x,10240"}]})";

// The rows answer for the (property, event) pairs of the facts table, and a pair without a row
// makes events() fail. The one row with a null property, common:22, serves each property that
// lists this event. Where two properties come from one answer, their rows use mirrored data:
// iAccon prepares [1,0] and iBeltup [0,1], and both expect 1, so reading the other's position
// would fail. A pair runs in a console of its own, so rows cannot influence each other.
const EventDrive kEventDrives[] = {
    // Sound: each confirmation notifies its values; the audio reset all of them.
    SOUND_OK("iBalance", "5"),
    SOUND_OK("iFader", "6"),
    SOUND_OK("iEqualizer", "19"),
    SOUND_OK("iBand1", "31"),
    SOUND_OK("iBand2", "32"),
    SOUND_OK("iBand3", "33"),
    SOUND_OK("iBand4", "34"),
    SOUND_OK("iBand5", "35"),
    SOUND_OK("iAutoVol", "17"),
    SOUND_OK("iSwtONLimit", "28"),
    SOUND_OK("iNAVIVol", "9"),
    SOUND_OK("iMediaVol", "13"),
    SOUND_OK("iPhoneVol", "12"),
    SOUND_OK("iCarplayvrVol", "36"),
    SOUND_OK("iScrTouchVol", "23"),
    SOUND_OK("iBTAVol", "30"),
    SOUND_OK("iAudiottsVol", "36"),
    SOUND_OK("iEcallVol", "26"),
    SOUND_OK("iVRVol", "9"),
    COMMON(nullptr, "22", "[0]"),

    // Body and comfort.
    COMMON("iEasyentry", "43", "[1]"),
    COMMON("iMemorymode", "44", "[1]"),
    COMMON("iMirrorAutoFold", "13", "[0,1]"),
    COMMON("iDaytimeRunning", "13", "[2,1]"),
    COMMON("iWelcomeLight", "10", "[1]"),
    COMMON("iFollowMeHomeT", "11", "[1,1]"),
    LOCK_FLAG("iDoor", "lock_unlock_chg_flag"),
    LOCK_FLAG("iHorn", "lock_unlock_feedback_chg_flag"),
    LOCK_FLAG("iAutoUnlock", "auto_unlock_chg_flag"),
    LOCK_FLAG("iAutoRelock", "auto_relock_chg_flag"),
    LOCK_FLAG("iSpeedAutoLock", "speed_lock_chg_flag"),
    // The feedback status is reported whether or not its flag is set.
    {"common:18",
     "iRemoteLockSwitch",
     {},
     {R"({"op":"inject","service":"common","event":18,"args":[{"lock_unlock_feedback_sts":2}]})"},
     nullptr,
     "2"},
    COMMON("iETG", "26", "[1]"),
    COMMON("iAmbient", "42", "[1]"),
    COMMON("iWirelessChargSwitch", "38", "[0]"),
    {"common:41",
     "iAccon",
     {R"({"op":"answer","service":"common","fn":"app_common_get_seat_memory_status","value":[1,0]})"},
     {R"({"op":"inject","service":"common","event":41,"args":[{"seat_memory_info":3}]})"},
     nullptr,
     "1"},
    {"common:41",
     "iBeltup",
     {R"({"op":"answer","service":"common","fn":"app_common_get_seat_memory_status","value":[0,1]})"},
     {R"({"op":"inject","service":"common","event":41,"args":[{"seat_memory_info":3}]})"},
     nullptr,
     "1"},
    COMMON("dspeed", "17", "[30.5]"),

    // Driver assistance.
    COMMON("iBsd", "14", "[1]"),
    COMMON("iEba", "24", R"([{"eba_sts":1,"eba_chg_flag":1}])"),
    {"common:24",
     "iFCWSwitch",
     {},
     {R"({"op":"inject","service":"common","event":24,"args":[{"fcw_sts":0,"fcw_chg_flag":1}]})"},
     nullptr,
     "0"},
    {"common:24",
     "iFCW",
     {},
     {R"({"op":"inject","service":"common","event":24,"args":[{"fcw_adjust_sts":1,"fcw_adjust_chg_flag":1}]})"},
     nullptr,
     "1"},

    // Remote-control permissions: the position each one reads.
    REMOTE_AT("iFault", "5"),
    REMOTE_AT("iVehicle", "6"),
    REMOTE_AT("iRemoteLight", "7"),
    REMOTE_AT("iRemoteHorn", "7"),
    REMOTE_AT("iRemoteEngines", "8"),
    REMOTE_AT("iRemoteAir", "9"),
    REMOTE_AT("iRemoteSeat", "10"),
    REMOTE_AT("iRemoteEnginelock", "11"),
    REMOTE_AT("iRemoteDoor", "12"),
    REMOTE_AT("iRemoteWindow", "13"),
    REMOTE_AT("iRemoteSunRoof", "14"),

    // Display.
    {"common:27", "iBrightness", {}, {kDimming}, nullptr, "9"},
    {"common:27", "iDayNightStatus", {}, {kDimming}, nullptr, nullptr},
    {"common:27", "iIPCBrightness", {}, {kDimming}, nullptr, "5"},
    {"common:27", "iHUDBrightness", {}, {kDimming}, nullptr, "4"},
    // A vehicle level change sets the flag; the next backlight-set report clears it.
    {"common:27", "iBriDefaultFlag", {}, {kDimming}, "", "1"},
    {"common:31",
     "iBriDefaultFlag",
     {R"({"op":"set","name":"iBriDefaultFlag","value":1})"},
     {R"({"op":"inject","service":"common","event":31,"args":[6]})"},
     "",
     "0"},
    {"common:31",
     "iMHUBrightness",
     {},
     {R"({"op":"inject","service":"common","event":31,"args":[6]})"},
     nullptr,
     "6"},
    {"common:32",
     "iMHUBrightness",
     {},
     {R"({"op":"inject","service":"common","event":32,"args":[5]})"},
     nullptr,
     "5"},
    COMMON("iHUDangle", "28", "[5]"),

    // Clock: the vehicle-network time.
    CAN_TIME("iYear", "2024"),
    CAN_TIME("iMonth", "2"),
    CAN_TIME("iDay", "29"),
    CAN_TIME("iHour", "12"),
    CAN_TIME("iMinute", "30"),
    CAN_TIME("iSecond", "15"),

    // Wi-Fi station.
    {"wifi:state",
     "iWifiSwitchState",
     {},
     {R"({"op":"inject","service":"wifi","event":"state","args":[2]})"},
     nullptr,
     nullptr},
    {"wifi:state", "iWifiTotalCount", {}, {kScanList, kScanResults}, nullptr, "2"},
    {"wifi:state", "wifiListModel", {}, {kScanList, kScanResults}, nullptr, R"({"rows":2})"},
    {"wifi:state", "currConnState", {}, {kConnected, kConnectedEvent}, nullptr, "true"},
    {"wifi:state", "currConnSSID", {}, {kConnected, kConnectedEvent}, nullptr, R"("home")"},
    {"wifi:state", "currConnBSSID", {}, {kConnected, kConnectedEvent}, nullptr, R"("aa:bb")"},
    {"wifi:state", "currConnAuthType", {}, {kConnected, kConnectedEvent}, nullptr, "3"},
    // The connected network found in a new scan list.
    {"wifi:state",
     "currConnSignalLevel",
     {kConnected, kConnectedEvent},
     {kScanList, kScanResults},
     nullptr,
     "6"},
    {"wifi:state",
     "reqConnSSID",
     {R"({"op":"call","name":"setLineConnWifiInfo","args":["home",1]})"},
     {kScanList, kScanResults},
     nullptr,
     R"("home")"},

    // Hotspot.
    {"wifi:state",
     "iWifiAPSwitchState",
     {},
     {R"({"op":"inject","service":"wifi","event":"state","args":[3]})"},
     nullptr,
     nullptr},
    {"wifi:state",
     "sWifiAPSSID",
     {},
     {R"({"op":"inject","service":"wifi","event":"state","args":[37]})"},
     nullptr,
     nullptr},
    {"wifi:state",
     "sWifiAPPasswd",
     {},
     {R"({"op":"inject","service":"wifi","event":"state","args":[41]})"},
     nullptr,
     nullptr},
    {"wifi:state", "wifiAPListModel", {}, {kClientCount, kClientJoined}, nullptr, R"({"rows":2})"},
    {"wifi:state", "iWifiAPConnCount", {}, {kClientCount, kClientJoined}, nullptr, "2"},
    {"wifi:aplist", "wifiAPListModel", {}, {kClientList}, nullptr, R"({"rows":2})"},
    {"wifi:aplist", "iWifiAPConnCount", {}, {kClientList}, nullptr, "2"},

    // Data usage and the T-Box.
    {"net:net", "currUsage", {}, {kUsage}, nullptr, R"("1.5GB")"},
    {"net:net", "totalUsage", {}, {kUsage}, nullptr, R"("10.0GB")"},
    {"net:net",
     "emergencyInfo",
     {},
     {R"({"op":"inject","service":"net","event":"net","args":[15,2,{"text":"rescue 112"}]})"},
     nullptr,
     R"("rescue 112")"},
    {"net:net",
     "warningUsage",
     {R"({"op":"set","name":"warningUsage","value":"800.5"})"},
     {R"({"op":"inject","service":"net","event":"net","args":[12,2,{"text":"success"}]})"},
     nullptr,
     R"("800.5")"},
    {"net:net",
     "disConnUsage",
     {R"({"op":"set","name":"disConnUsage","value":"900.0"})"},
     {R"({"op":"inject","service":"net","event":"net","args":[13,2,{"text":"success"}]})"},
     nullptr,
     R"("900.0")"},
    // Write-only: the outcome of the check comes as its own signal.
    {"net:net",
     "sTboxSMSPasswd",
     {},
     {R"({"op":"inject","service":"net","event":"net","args":[16,2,{"text":"success"}]})"},
     "netPasswdCheckSuccess",
     nullptr},
    COMMON("iSms", "39", R"([{"msd_sts":1}])"),

    // Line test and screen output test.
    {"common:6",
     "iLineFactstat",
     {},
     {R"({"op":"inject","service":"common","event":6,"args":[7,{"words":[0]}]})"},
     nullptr,
     "1"},
    {"common:37", "iPic", {}, {R"({"op":"inject","service":"common","event":37,"args":[4]})"}, nullptr, "4"},
    // Write-only answers: the request reaches the screen once it is let through.
    {"common:36",
     "iScreenOutPutQuit",
     {R"({"op":"call","name":"setCANMonitType","args":[true]})"},
     {R"({"op":"inject","service":"common","event":36,"args":[]})"},
     "screenOutPutQuitChanged",
     nullptr},
    {"common:35",
     "iDidsGetOutPut",
     {R"({"op":"call","name":"setMonitType","args":[true]})"},
     {R"({"op":"inject","service":"common","event":35,"args":[]})"},
     "didsGetOutPutChanged",
     nullptr},
};

#undef SOUND_OK
#undef COMMON
#undef LOCK_FLAG
#undef REMOTE_AT
#undef CAN_TIME

// Finds the row for a pair in one pass. A row naming the property returns at once; the first row
// without a property is remembered and used only if the loop ends without a better one. So a
// special case can be added anywhere in the table, even below the general row. Null means that
// neither exists. The pointer refers to the static table and stays valid.
const EventDrive* eventDrive(const QString& property, const QString& event)
{
    const EventDrive* any = nullptr;
    for (const EventDrive& d : kEventDrives) {
        // Both "service:event" texts have to be equal in full, so common:3 does not match
        // common:31.
        if (event != QLatin1String(d.event))
            continue;
        if (d.property && property == QLatin1String(d.property))
            return &d;
        // Keeps the first general row if several exist for one event, and goes on searching, since
        // a row for this very property may still follow.
        if (!d.property && !any)
            any = &d;
    }
    return any;
}

// Where a value code selects a branch, a script that shows it: the answer of
// the last line holds `result` under `field` (null: every line succeeds).
struct CodeCheck
{
    // Together with the code this forms a label such as "iPic 255", which must occur once in the
    // checks: valueCodesCovered compares sorted lists and a repeated entry makes them differ.
    const char* property;
    // Kept as JSON text because the type counts: "0" in quotes (handSetAuthType) and the bare
    // number 0 (iAssistance) are different codes. valueCodesCovered compares this text literally,
    // so it has to be in compact form.
    const char* code; // the value as the row gives it, as JSON
    // Run after a start and a reset in a fresh console. Each line must succeed, and the order
    // matters because the field below is looked up in the answer of the last one.
    std::vector<const char*> lines;
    // The member of the last answer to compare: "value" for a get or call, "calls" for a journal
    // query.
    const char* field;
    // Not used when the field is null. The row then proves its point through a final "wait" line,
    // which succeeds only if the expected call or signal was seen.
    const char* result; // JSON
};

// The code is what iPic reads, and kind is the number sent in the event. They are equal for 0 to
// 6; the last use sends 9 and expects 255, so an event number outside the named ones shows up as
// 255.
#define PICTURE(code, kind)                                                                                  \
    {                                                                                                        \
        "iPic", code,                                                                                        \
            {R"({"op":"inject","service":"common","event":37,"args":[)" kind "]}",                           \
             R"({"op":"get","name":"iPic"})"},                                                               \
            "value", code                                                                                    \
    }
// Reads the property without doing anything before, and expects the placeholder text "--". It
// holds only because each check starts on an empty configuration directory, where no stored value
// can replace the placeholder.
#define FRESH(prop)                                                                                          \
    {                                                                                                        \
        prop, R"("--")", {R"({"op":"get","name":")" prop R"("})"}, "value", R"("--")"                        \
    }

// Each row picks a situation in which its code gives a different result from its siblings. For
// iWifiSwitchState 0 the prepared state is [1,1] and the call must be [0,1]: the station goes off
// and the hotspot stays on. That a call does not happen cannot be waited for, so iGpsCaliration 1
// lets things settle and then requires the journal for app_common_set_time to be empty.
const CodeCheck kCodeChecks[] = {
    // The clock text follows the format: 13:05 stays in 24-hour form, becomes 01:05 in 12-hour form.
    {"iHourMode",
     "0",
     {R"({"op":"set","name":"iHourMode","value":0})", R"({"op":"set","name":"iHour","value":13})",
      R"({"op":"set","name":"iMinute","value":5})", R"({"op":"call","name":"homestatebartimechangeset"})"},
     "value",
     R"("13:05")"},
    {"iHourMode",
     "1",
     {R"({"op":"set","name":"iHourMode","value":1})", R"({"op":"set","name":"iHour","value":13})",
      R"({"op":"set","name":"iMinute","value":5})", R"({"op":"call","name":"homestatebartimechangeset"})"},
     "value",
     R"("01:05")"},
    // Day reads the day level (7 by default), night the night level (4).
    {"iDayNightStatus",
     "0",
     {R"({"op":"answer","service":"common","fn":"app_common_get_dimming_setting","value":{"dayNightStatus":0}})",
      R"({"op":"get","name":"iBrightness"})"},
     "value",
     "7"},
    {"iDayNightStatus",
     "1",
     {R"({"op":"answer","service":"common","fn":"app_common_get_dimming_setting","value":{"dayNightStatus":1}})",
      R"({"op":"get","name":"iBrightness"})"},
     "value",
     "4"},
    // Station on from all off, station off while on; the hotspot likewise.
    {"iWifiSwitchState",
     "0",
     {R"({"op":"answer","service":"wifi","fn":"zel_net_get_total_on_off_state","value":[1,1]})",
      R"({"op":"set","name":"iWifiSwitchState","value":0})",
      R"({"op":"wait","service":"wifi","call":"zel_net_total_on_off","args":[0,1]})"},
     nullptr,
     nullptr},
    {"iWifiSwitchState",
     "1",
     {R"({"op":"answer","service":"wifi","fn":"zel_net_get_total_on_off_state","value":[0,1]})",
      R"({"op":"set","name":"iWifiSwitchState","value":1})",
      R"({"op":"wait","service":"wifi","call":"zel_net_total_on_off","args":[1,1]})"},
     nullptr,
     nullptr},
    {"iWifiAPSwitchState",
     "0",
     {R"({"op":"answer","service":"wifi","fn":"zel_net_get_total_on_off_state","value":[1,1]})",
      R"({"op":"set","name":"iWifiAPSwitchState","value":0})",
      R"({"op":"wait","service":"wifi","call":"zel_net_total_on_off","args":[1,0]})"},
     nullptr,
     nullptr},
    {"iWifiAPSwitchState",
     "1",
     {R"({"op":"answer","service":"wifi","fn":"zel_net_get_total_on_off_state","value":[1,0]})",
      R"({"op":"set","name":"iWifiAPSwitchState","value":1})",
      R"({"op":"wait","service":"wifi","call":"zel_net_total_on_off","args":[1,1]})"},
     nullptr,
     nullptr},
    // The selected function is the one a WRITE reaches.
    {"iAssistance",
     "0",
     {R"({"op":"set","name":"iAssistance","value":0})", R"({"op":"set","name":"iEba","value":1})",
      R"({"op":"wait","service":"common","call":"app_common_set_eba_switch","args":[1]})"},
     nullptr,
     nullptr},
    {"iAssistance",
     "1",
     {R"({"op":"set","name":"iAssistance","value":1})", R"({"op":"set","name":"iBsd","value":0})",
      R"({"op":"wait","service":"common","call":"app_common_set_bsd_switch","args":[0]})"},
     nullptr,
     nullptr},
    {"iAssistance",
     "2",
     {R"({"op":"set","name":"iAssistance","value":2})", R"({"op":"call","name":"setFcw","args":[1,1,5]})",
      R"({"op":"wait","service":"common","call":"app_common_fcw_setting","args":[1,1]})"},
     nullptr,
     nullptr},
    // The manual clock is sent only with the GPS time off.
    {"iGpsCaliration",
     "0",
     {R"({"op":"set","name":"iGpsCaliration","value":0})",
      R"({"op":"call","name":"setCurrentTime","args":[2024,3,4,5,6]})",
      R"({"op":"wait","service":"common","call":"app_common_set_time"})"},
     nullptr,
     nullptr},
    {"iGpsCaliration",
     "1",
     {R"({"op":"set","name":"iGpsCaliration","value":1})",
      R"({"op":"call","name":"setCurrentTime","args":[2024,3,4,5,6]})", R"({"op":"settle"})",
      R"({"op":"calls","service":"common","fn":"app_common_set_time"})"},
     "calls",
     "[]"},
    // The vehicle does not answer.
    {"iBsd",
     "4",
     {R"({"op":"inject","service":"common","event":14,"args":[4]})",
      R"({"op":"wait","signal":"bsdTimeout"})"},
     nullptr,
     nullptr},
    {"iEba",
     "4",
     {R"({"op":"inject","service":"common","event":24,"args":[{"eba_sts":4,"eba_chg_flag":1}]})",
      R"({"op":"wait","signal":"ebaTimeout"})"},
     nullptr,
     nullptr},
    // An open network is added at once.
    {"handSetAuthType",
     R"("0")",
     {R"({"op":"set","name":"handSetAuthType","value":"0"})",
      R"({"op":"wait","service":"wifi","call":"zel_net_manual_add_net"})"},
     nullptr,
     nullptr},
    {"iLineFactstat", "0", {R"({"op":"get","name":"iLineFactstat"})"}, "value", "0"},
    {"iLineFactstat",
     "1",
     {R"({"op":"inject","service":"common","event":6,"args":[7,{"words":[0]}]})",
      R"({"op":"get","name":"iLineFactstat"})"},
     "value",
     "1"},
    {"iLineFactstat",
     "2",
     {R"({"op":"inject","service":"common","event":6,"args":[7,{"words":[1]}]})",
      R"({"op":"get","name":"iLineFactstat"})"},
     "value",
     "2"},
    {"iIpcTimeState", "0", {R"({"op":"get","name":"iIpcTimeState"})"}, "value", "0"},
    // An unanswered cluster time is all zero, so it is refused.
    {"iIpcTimeState",
     "1",
     {R"({"op":"call","name":"requestIPCDateTime"})", R"({"op":"get","name":"iIpcTimeState"})"},
     "value",
     "1"},
    PICTURE("0", "0"),
    PICTURE("1", "1"),
    PICTURE("2", "2"),
    PICTURE("3", "3"),
    PICTURE("4", "4"),
    PICTURE("5", "5"),
    PICTURE("6", "6"),
    PICTURE("255", "9"),
    // Nothing received or stored yet.
    FRESH("currUsage"),
    FRESH("totalUsage"),
    FRESH("warningUsage"),
    FRESH("disConnUsage"),
};

#undef PICTURE
#undef FRESH

// Codes that no behaviour of the plug-in tells apart: they are stored or
// shown as they are.
const char* const kCodesNotObservable[] = {"currConnAuthType 0", "disConnUsageSwitch 0",
                                           "disConnUsageSwitch 1"};
} // namespace

// Compares three things: the JSON that a child process prints, the meta-object and facts table
// compiled into this test, and the behaviour of the plug-in in headless consoles. QtTest runs the
// private slots as tests, and a slot ending in _data supplies the rows for the slot of the same
// name. Tests share no console state, as each script gets a new process and a temporary directory.
class TestDescribe : public QObject
{
    Q_OBJECT

private slots:
    // Starts the child itself instead of using describeOutput, so that a timeout, a bad exit code
    // and a JSON error are reported as separate failures. After that the output is compared by
    // position, which makes the declaration order part of what is checked.
    void agreesWithTheMetaObject()
    {
        QTemporaryDir conf;
        QVERIFY(conf.isValid());
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice());
        testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH),
                             {QStringLiteral("--describe"), QStringLiteral("--conf-dir"), conf.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QJsonParseError error;
        const QJsonObject d = QJsonDocument::fromJson(p.readAllStandardOutput(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        // The static meta-object is enough for names, types and signatures, so no controller has
        // to be created in this process.
        const QMetaObject& meta = CSettingCtrl::staticMetaObject;
        QCOMPARE(d.value(QStringLiteral("className")).toString(), QString::fromLatin1(meta.className()));
        const QJsonArray properties = d.value(QStringLiteral("properties")).toArray();
        // Counting from the offset leaves out the inherited properties, such as objectName from
        // QObject. Checking the size first also means that the positions used in the loop exist.
        QCOMPARE(properties.size(), meta.propertyCount() - meta.propertyOffset());
        // Meta-object indexes include the base classes, while the JSON list starts at 0 with the
        // class's own first property; subtracting the offset converts one into the other.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty mp = meta.property(i);
            const QJsonObject o = properties.at(i - meta.propertyOffset()).toObject();
            QCOMPARE(o.value(QStringLiteral("name")).toString(), QString::fromLatin1(mp.name()));
            QCOMPARE(o.value(QStringLiteral("type")).toString(), QString::fromLatin1(mp.typeName()));
            QCOMPARE(o.value(QStringLiteral("read")).toBool(), mp.isReadable());
            QCOMPARE(o.value(QStringLiteral("write")).toBool(), mp.isWritable());
            // A property without a NOTIFY signal is expected to give an empty text. Since
            // toString() on an absent member is empty as well, the output may also leave "notify"
            // out.
            QCOMPARE(o.value(QStringLiteral("notify")).toString(),
                     mp.hasNotifySignal() ? QString::fromLatin1(mp.notifySignal().name()) : QString());
        }
        QStringList signalSignatures, methodSignatures;
        // Splits the class's own methods into two lists. Signals are taken first; of the rest just
        // the public ones count, so private and protected slots must not appear in the output. A
        // mismatch in either list after a change to the class usually means the output no longer
        // follows the declarations.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            if (m.methodType() == QMetaMethod::Signal)
                signalSignatures << QString::fromLatin1(m.methodSignature());
            else if (m.access() == QMetaMethod::Public)
                methodSignatures << QString::fromLatin1(m.methodSignature());
        }
        // Collects the signatures in the order of the output and does not sort them, so that the
        // comparisons below also fail when the order differs.
        auto signatures = [&d](const char* key) {
            QStringList out;
            for (const QJsonValue& v : d.value(QLatin1String(key)).toArray())
                out << v.toObject().value(QStringLiteral("signature")).toString();
            return out;
        };
        QCOMPARE(signatures("signals"), signalSignatures);
        QCOMPARE(signatures("methods"), methodSignatures);
        // Parameters by name and type, e.g. the sound result slot.
        for (const QJsonValue& v : d.value(QStringLiteral("methods")).toArray()) {
            const QJsonObject m = v.toObject();
            // Looking the method up by its full signature settles the parameter types, and picks
            // the right one among overloads. What remains to be compared below is the number of
            // parameters and their names.
            const int index =
                meta.indexOfMethod(m.value(QStringLiteral("signature")).toString().toLatin1().constData());
            // indexOfMethod gives -1 for an unknown signature, and the method fetched with that
            // index would be invalid.
            QVERIFY(index >= 0);
            const QMetaMethod mm = meta.method(index);
            const QJsonArray params = m.value(QStringLiteral("params")).toArray();
            QCOMPARE(params.size(), mm.parameterCount());
            for (int k = 0; k < params.size(); ++k)
                QCOMPARE(params.at(k).toObject().value(QStringLiteral("name")).toString(),
                         QString::fromLatin1(mm.parameterNames().at(k)));
        }

        // The services: the dimming event with its record, a record answer.
        const QJsonObject common =
            d.value(QStringLiteral("services")).toObject().value(QStringLiteral("common")).toObject();
        // Records that the event was seen at all. Without it, a list lacking event 27 would skip
        // the comparisons in the loop and the test would still pass.
        bool dimming = false;
        for (const QJsonValue& v : common.value(QStringLiteral("events")).toArray()) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("event")).toString() == QLatin1String("27")) {
                QCOMPARE(e.value(QStringLiteral("name")).toString(), QStringLiteral("APP_COMM_EVT_DIMMING"));
                QCOMPARE(e.value(QStringLiteral("args"))
                             .toArray()
                             .at(0)
                             .toObject()
                             .value(QStringLiteral("record"))
                             .toString(),
                         QStringLiteral("app_comm_dimming_mhu_callback_t"));
                dimming = true;
            }
        }
        QVERIFY(dimming);
        // Looks only for the presence of record descriptions; their contents are not compared
        // here.
        QVERIFY(!d.value(QStringLiteral("services"))
                     .toObject()
                     .value(QStringLiteral("records"))
                     .toArray()
                     .isEmpty());
    }

    // The table behind "facts": one row per property, each naming a real one;
    // what the rows name exists in the services' tables.
    void oneRowPerProperty()
    {
        // Works in two halves. First the compiled table is matched with the meta-object, then the
        // printed facts are checked for references that lead nowhere and for fields their kind
        // requires. The last step ties the table to kStoreDrives, so that a property gaining a
        // stored key cannot be left out of the storedKeys test.
        const QMetaObject& meta = CSettingCtrl::staticMetaObject;
        QSet<QString> names;
        for (int i = 0; i < console::propertyFactsCount(); ++i) {
            const QString name = QString::fromLatin1(console::propertyFactsAt(i).name);
            // Comparing with the offset rejects two cases at once: -1 for a name that does not
            // exist, and a lower index for a property inherited from a base class.
            QVERIFY2(meta.indexOfProperty(console::propertyFactsAt(i).name) >= meta.propertyOffset(),
                     qPrintable(name + QStringLiteral(" is not a property")));
            QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" has two rows")));
            names.insert(name);
        }
        // The rows so far are real properties and no name occurs twice, so an equal count means
        // that every property has its row. A property added to the class without a row fails here.
        QCOMPARE(names.size(), meta.propertyCount() - meta.propertyOffset());

        const QJsonObject d = describeOutput();
        QCOMPARE(d.value(QStringLiteral("properties")).toArray().size(), names.size());
        const QJsonObject services = d.value(QStringLiteral("services")).toObject();
        // Looks up a {"service", "fn"} or {"service", "event"} pair in the description of that
        // service: listKey selects the list to search and field the member to compare. For service
        // "common" and event "27" it searches the "events" list of common. An unknown service
        // gives an empty list and therefore false.
        auto known = [&services](const QJsonObject& pair, const char* listKey, const char* field) {
            const QJsonObject service =
                services.value(pair.value(QStringLiteral("service")).toString()).toObject();
            const QString wanted = pair.value(QLatin1String(field)).toString();
            for (const QJsonValue& v : service.value(QLatin1String(listKey)).toArray()) {
                if (v.toObject().value(QLatin1String(field)).toString() == wanted)
                    return true;
            }
            return false;
        };
        // The complete set of allowed kinds. A new kind has to be added here, and the conditions
        // at the end of the loop should say what it requires.
        const QStringList kinds{QStringLiteral("pass-through"), QStringLiteral("cached"),
                                QStringLiteral("persisted"), QStringLiteral("fixed")};
        // The only files a stored key may live in. A key moved to another file has to have that
        // file listed here.
        const QStringList files{QStringLiteral("hmi_setting.conf"), QStringLiteral("hmi_mini_get_data.conf"),
                                QStringLiteral("carlink.cfg")};
        for (const QJsonValue& v : d.value(QStringLiteral("properties")).toArray()) {
            const QJsonObject p = v.toObject();
            const QString name = p.value(QStringLiteral("name")).toString();
            const QJsonObject f = p.value(QStringLiteral("facts")).toObject();
            QVERIFY2(!f.isEmpty(), qPrintable(name));
            const QString kind = f.value(QStringLiteral("kind")).toString();
            QVERIFY2(kinds.contains(kind), qPrintable(name));
            // Both lists hold service functions, so one check serves them; a name misspelled in
            // the table is reported together with its property.
            for (const char* list : {"reads", "writes"}) {
                for (const QJsonValue& c : f.value(QLatin1String(list)).toArray())
                    QVERIFY2(known(c.toObject(), "functions", "fn"),
                             qPrintable(name + QLatin1Char(' ') +
                                        c.toObject().value(QStringLiteral("fn")).toString()));
            }
            for (const QJsonValue& e : f.value(QStringLiteral("events")).toArray())
                QVERIFY2(known(e.toObject(), "events", "event"),
                         qPrintable(name + QLatin1Char(' ') +
                                    e.toObject().value(QStringLiteral("event")).toString()));
            const QJsonArray stored = f.value(QStringLiteral("stored")).toArray();
            for (const QJsonValue& k : stored)
                QVERIFY2(files.contains(k.toObject().value(QStringLiteral("file")).toString()),
                         qPrintable(name));
            // A persisted value has its key; a pass-through one reaches a service;
            // a cached one names its member.
            if (kind == QLatin1String("persisted"))
                QVERIFY2(!stored.isEmpty(), qPrintable(name));
            // Either direction is enough, because a property may be read from a service without
            // being written to it, or the reverse.
            if (kind == QLatin1String("pass-through"))
                QVERIFY2(!f.value(QStringLiteral("reads")).toArray().isEmpty() ||
                             !f.value(QStringLiteral("writes")).toArray().isEmpty(),
                         qPrintable(name));
            // A persisted value is held in a member too, so it needs both this entry and the
            // stored key required above.
            if (kind == QLatin1String("cached") || kind == QLatin1String("persisted"))
                QVERIFY2(!f.value(QStringLiteral("members")).toArray().isEmpty(), qPrintable(name));
            // A property that cannot be read has no READ to call a service function, so functions
            // listed as its reads would be a contradiction in the row.
            if (p.value(QStringLiteral("read")).toBool() == false)
                QVERIFY2(f.value(QStringLiteral("reads")).toArray().isEmpty(), qPrintable(name));
        }
        // The drives of storedKeys cover every property with a key.
        QStringList withKeys, driven;
        for (int i = 0; i < console::propertyFactsCount(); ++i) {
            // A file in the first slot is the sign that the row has a stored key; a property with
            // several keys still counts once.
            if (console::propertyFactsAt(i).stored[0].file)
                withKeys << QString::fromLatin1(console::propertyFactsAt(i).name);
        }
        for (const StoreDrive& s : kStoreDrives)
            driven << QString::fromLatin1(s.property);
        // The two tables are free to use different orders, so the names are sorted first. Repeated
        // names remain in the lists, so two drives for one property fail as well.
        withKeys.sort();
        driven.sort();
        QCOMPARE(driven, withKeys);
    }

    // End to end, one fresh configuration directory per property: what the
    // table says is stored lands in that file, section and key. A key the
    // plug-in only reads reaches the property and is left as it was.
    void storedKeys_data()
    {
        // The rows carry just an index into kStoreDrives, which avoids having to register the
        // struct as a metatype. The property name is the tag, so a single property can be run from
        // the command line.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(sizeof(kStoreDrives) / sizeof(kStoreDrives[0])); ++i)
            QTest::newRow(kStoreDrives[i].property) << i;
    }
    // Builds one script in four steps: start, check the state before, drive the property, check
    // the state after. The console answers in the same order, and the index lists decide which
    // answers have to be ok and which must not be.
    void storedKeys()
    {
        QFETCH(int, index);
        const StoreDrive& drive = kStoreDrives[index];
        static const QJsonObject d = describeOutput();
        const QJsonObject property = factsOf(d, QString::fromLatin1(drive.property));
        // For a property marked secret, the failure messages below leave out the command and the
        // answer, since both could contain the value.
        const bool secret = property.value(QStringLiteral("secret")).toBool();
        const QJsonArray stored =
            property.value(QStringLiteral("facts")).toObject().value(QStringLiteral("stored")).toArray();
        // The row and the drive name the same keys.
        for (const auto& k : drive.keys) {
            // First direction of the match: a key in the drive must be one the facts row names.
            // The other direction follows where the script is built, when a row key finds no value
            // in the drive.
            bool named = false;
            for (const QJsonValue& v : stored)
                named =
                    named || v.toObject().value(QStringLiteral("key")).toString() == QLatin1String(k.first);
            QVERIFY2(named, k.first);
        }

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString conf = dir.filePath(QStringLiteral("conf"));
        // The directory is made here and not left to the console, because the file from "before"
        // has to be in it when the plug-in starts.
        QVERIFY(QDir().mkpath(conf));
        if (drive.before) {
            const QByteArray before(drive.before);
            // For "hmi_setting.conf\n[setup]\n..." the name is everything left of this position,
            // and the content begins one character after it, so the separating line break is not
            // written.
            const int nl = before.indexOf('\n');
            // The file object lives in this block only. It is closed and its data flushed at the
            // closing brace, well before the console is started and reads it.
            QFile f(QDir(conf).filePath(QString::fromLatin1(before.left(nl))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before.mid(nl + 1));
        }
        QList<QJsonObject> lines{parse(R"({"op":"start"})")};
        // Positions in the script, taken from lines.size() just before a line is appended. Record
        // the position first and append second; the other way round the lists would point at the
        // following line.
        QList<int> mustFail, mustPass;
        // Builds a check of one key from the file, section and key given by the facts row, so a
        // wrong location in the table makes the check fail. The expected value is sent as text,
        // whatever the type of the property.
        auto expectKey = [&](const QJsonObject& key, const char* value) {
            return QJsonObject{{QStringLiteral("op"), QStringLiteral("expect")},
                               {QStringLiteral("file"), key.value(QStringLiteral("file"))},
                               {QStringLiteral("section"), key.value(QStringLiteral("section"))},
                               {QStringLiteral("key"), key.value(QStringLiteral("key"))},
                               {QStringLiteral("value"), QString::fromUtf8(value)}};
        };
        // Null means the drive has no value for this key. The first use below turns that into a
        // failure, so the second loop can pass the result on without checking it again.
        auto valueFor = [&drive](const QJsonObject& key) -> const char* {
            for (const auto& k : drive.keys) {
                if (key.value(QStringLiteral("key")).toString() == QLatin1String(k.first))
                    return k.second;
            }
            return nullptr;
        };
        // QJsonDocument takes an object or an array at the top level, so a scalar is wrapped in
        // brackets and taken out again: "5" becomes [5] and then the number 5. The other tables
        // with JSON values are read in the same way.
        if (drive.reads) {
            mustPass << lines.size();
            lines << QJsonObject{
                {QStringLiteral("op"), QStringLiteral("expect")},
                {QStringLiteral("property"), QString::fromLatin1(drive.property)},
                {QStringLiteral("value"),
                 QJsonDocument::fromJson(QByteArray("[") + drive.reads + "]").array().at(0)}};
        }
        // The check before the drive. It goes through the keys of the facts row, not those of the
        // drive, so it also finds a key that was added to the row but not to kStoreDrives.
        for (const QJsonValue& k : stored) {
            const char* value = valueFor(k.toObject());
            QVERIFY2(value, qPrintable(k.toObject().value(QStringLiteral("key")).toString()));
            // Written keys do not hold the value yet; a read-only one already does.
            (k.toObject().value(QStringLiteral("written")).toBool() ? mustFail : mustPass) << lines.size();
            lines << expectKey(k.toObject(), value);
        }
        for (const char* l : drive.drive) {
            mustPass << lines.size();
            lines << parse(l);
        }
        // Lets work that the drive set off come to rest before the files are looked at, as a value
        // may be stored only after the command was answered.
        lines << parse(R"({"op":"settle"})");
        // The same checks as before the drive, now all required to pass. For a written key,
        // failing first and passing now shows that the drive stored it; for a read-only key,
        // passing both times shows that the drive left it alone.
        for (const QJsonValue& k : stored) {
            mustPass << lines.size();
            lines << expectKey(k.toObject(), valueFor(k.toObject()));
        }
        const QList<QJsonObject> answers = runConsole(conf, lines);
        // Has to come before any access by index: a console that did not start or ran too long
        // gives an empty list.
        QCOMPARE(answers.size(), lines.size());
        QVERIFY2(answers.at(0).value(QStringLiteral("ok")).toBool(), "start");
        for (int i : mustPass) {
            const bool ok = answers.at(i).value(QStringLiteral("ok")).toBool();
            // On failure the message shows the command and the console's own error text, which is
            // usually enough to repeat the step by hand.
            QVERIFY2(ok, secret ? "a stored value differs (not shown: a secret)"
                                : qPrintable(QString::fromUtf8(line(lines.at(i))) + QStringLiteral(" -> ") +
                                             answers.at(i).value(QStringLiteral("error")).toString()));
        }
        // A check that already passed before the drive would make the later pass meaningless. If
        // this fails after a default has changed, give the drive another value.
        for (int i : mustFail)
            QVERIFY2(!answers.at(i).value(QStringLiteral("ok")).toBool(),
                     secret ? "a key held the value before"
                            : qPrintable(QString::fromUtf8(line(lines.at(i)))));
    }

    // End to end, one fresh console per (property, event) pair the table
    // lists: the event, with a payload the plug-in acts on, makes the
    // property's NOTIFY signal arrive, and where it sets a value the property
    // then reads it.
    void events_data()
    {
        // The pairs come from the facts table and not from kEventDrives, so an event added to a
        // property's row gets a test at once, and that test fails until a drive for it exists.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("event");
        for (int i = 0; i < console::propertyFactsCount(); ++i) {
            const console::PropertyFacts& f = console::propertyFactsAt(i);
            // A property that no event changes has a null pointer here and contributes no rows.
            if (!f.events)
                continue;
            // The table holds the events as one text separated by spaces, so "common:31 common:32"
            // makes two rows for the property. Doubled spaces do not create an empty event.
            for (const QString& e :
                 QString::fromLatin1(f.events).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QByteArray tag = QByteArray(f.name) + ' ' + e.toLatin1();
                QTest::newRow(tag.constData()) << QString::fromLatin1(f.name) << e;
            }
        }
    }
    // Builds the script in the order start, preparation, clearing of old signals, event, waits.
    // The order is what makes the result meaningful: a signal that arrives after the clearing was
    // caused by the lines of the drive.
    void events()
    {
        QFETCH(QString, property);
        QFETCH(QString, event);
        const EventDrive* drive = eventDrive(property, event);
        QVERIFY2(drive, "no drive for this event");
        static const QJsonObject d = describeOutput();
        const QJsonObject p = factsOf(d, property);
        QVERIFY(!p.isEmpty());
        const bool secret = p.value(QStringLiteral("secret")).toBool();
        // A null in the drive falls back to the property's own NOTIFY, whereas "" stays empty and
        // switches the signal check off.
        const QString signal =
            drive->signal ? QString::fromLatin1(drive->signal) : p.value(QStringLiteral("notify")).toString();
        // Guards against a row that would pass without proving anything: no signal, because it is
        // "" or the property has no NOTIFY, and no value either.
        QVERIFY2(!signal.isEmpty() || drive->value, "nothing to check");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QList<QJsonObject> lines{parse(R"({"op":"start"})")};
        for (const char* l : drive->before)
            lines << parse(l);
        // What the start and the preparation caused is not the event's.
        lines << parse(R"({"op":"settle"})") << parse(R"({"op":"signals"})");
        for (const char* l : drive->drive)
            lines << parse(l);
        // The wait comes after the event lines and not before them, as the console works through
        // its input in order; it covers signals that arrive with some delay.
        if (!signal.isEmpty())
            lines << QJsonObject{{QStringLiteral("op"), QStringLiteral("wait")},
                                 {QStringLiteral("signal"), signal},
                                 {QStringLiteral("timeout"), 20000}};
        // When both are given, the signal is awaited first and the value second. For
        // iBriDefaultFlag the signal is empty, so this wait is the only check.
        if (drive->value)
            lines << QJsonObject{
                {QStringLiteral("op"), QStringLiteral("wait")},
                {QStringLiteral("property"), property},
                {QStringLiteral("value"),
                 QJsonDocument::fromJson(QByteArray("[") + drive->value + "]").array().at(0)},
                {QStringLiteral("timeout"), 20000}};
        // No file has to be in place beforehand, so the path is passed on without creating the
        // directory, unlike in storedKeys.
        const QList<QJsonObject> answers = runConsole(dir.filePath(QStringLiteral("conf")), lines);
        QCOMPARE(answers.size(), lines.size());
        // Every step counts, the start and the preparation included. A failed preparation is thus
        // reported as such and does not appear as a missing signal.
        for (int i = 0; i < answers.size(); ++i) {
            const bool ok = answers.at(i).value(QStringLiteral("ok")).toBool();
            QVERIFY2(ok, secret ? "a step failed (not shown: a secret)"
                                : qPrintable(QString::fromUtf8(line(lines.at(i))) + QStringLiteral(" -> ") +
                                             answers.at(i).value(QStringLiteral("error")).toString()));
        }
    }

    // Each value code the table gives, where the plug-in acts on it, shown
    // by what it selects; every other code is listed as not observable.
    void valueCodes_data()
    {
        // The tag joins property and code, as in "iWifiSwitchState 0", because one property has a
        // row for each of its codes.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(sizeof(kCodeChecks) / sizeof(kCodeChecks[0])); ++i)
            QTest::newRow(qPrintable(QString::fromLatin1(kCodeChecks[i].property) + QLatin1Char(' ') +
                                     QString::fromUtf8(kCodeChecks[i].code)))
                << i;
    }
    // First makes sure that the facts row lists the code, then runs the script that shows its
    // effect. A check for a code that was removed from the table fails in the first part, without
    // a console being started.
    void valueCodes()
    {
        QFETCH(int, index);
        const CodeCheck& c = kCodeChecks[index];
        static const QJsonObject d = describeOutput();
        const QJsonArray codes = factsOf(d, QString::fromLatin1(c.property))
                                     .value(QStringLiteral("facts"))
                                     .toObject()
                                     .value(QStringLiteral("codes"))
                                     .toArray();
        // Parsed to a typed JSON value, so the comparison below tells the text "0" from the number
        // 0.
        const QJsonValue code = QJsonDocument::fromJson(QByteArray("[") + c.code + "]").array().at(0);
        bool listed = false;
        for (const QJsonValue& v : codes)
            listed = listed || v.toObject().value(QStringLiteral("value")) == code;
        QVERIFY2(listed, "the row does not give this code");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The reset follows the start so that service calls made while starting are not taken for
        // calls made by the script. The iGpsCaliration check for an empty journal depends on this.
        QList<QJsonObject> lines{parse(R"({"op":"start"})"), parse(R"({"op":"reset"})")};
        for (const char* l : c.lines)
            lines << parse(l);
        const QList<QJsonObject> answers = runConsole(dir.filePath(QStringLiteral("conf")), lines);
        QCOMPARE(answers.size(), lines.size());
        for (int i = 0; i < answers.size(); ++i)
            QVERIFY2(answers.at(i).value(QStringLiteral("ok")).toBool(),
                     qPrintable(QString::fromUtf8(line(lines.at(i))) + QStringLiteral(" -> ") +
                                answers.at(i).value(QStringLiteral("error")).toString()));
        // The expected result can be any JSON type. For "[]" the wrapped text is [[]], whose first
        // element is the empty array that the "calls" answer must equal; for "7" it is the number
        // 7.
        if (c.field)
            QCOMPARE(answers.last().value(QLatin1String(c.field)),
                     QJsonDocument::fromJson(QByteArray("[") + c.result + "]").array().at(0));
    }

    // Every code of the table is either checked above or listed as one that
    // nothing tells apart.
    void valueCodesCovered()
    {
        // Needs no console, only the description. It forces a decision for each new code in the
        // facts table: write a check in kCodeChecks, or add it to kCodesNotObservable.
        const QJsonObject d = describeOutput();
        QStringList given, covered;
        for (const QJsonValue& v : d.value(QStringLiteral("properties")).toArray()) {
            const QJsonObject p = v.toObject();
            // Writes the code back as JSON text so that it can be compared with the text in
            // kCodeChecks. The value goes through an array and the two brackets are cut off: [255]
            // becomes 255, and ["--"] becomes "--" with its quotes kept.
            for (const QJsonValue& c :
                 p.value(QStringLiteral("facts")).toObject().value(QStringLiteral("codes")).toArray())
                given << p.value(QStringLiteral("name")).toString() + QLatin1Char(' ') +
                             QString::fromUtf8(
                                 QJsonDocument(QJsonArray{c.toObject().value(QStringLiteral("value"))})
                                     .toJson(QJsonDocument::Compact))
                                 .mid(1)
                                 .chopped(1);
        }
        for (const CodeCheck& c : kCodeChecks)
            covered << QString::fromLatin1(c.property) + QLatin1Char(' ') + QString::fromUtf8(c.code);
        // These entries already have the form "property code", so they are used as they are and
        // must follow the same spelling.
        for (const char* n : kCodesNotObservable)
            covered << QString::fromLatin1(n);
        given.sort();
        covered.sort();
        // Equal sorted lists mean agreement in both directions: a code without a check, a check
        // without a code, and a code that is both checked and listed as not observable all fail.
        QCOMPARE(covered, given);
    }

    // Every service function a row names is called: a READ of each readable
    // property, a WRITE of each writable one, each followed by a wait for the
    // functions of its row in the services' journals.
    void serviceCalls()
    {
        // Unlike the other end-to-end tests, this one uses a single console for all properties,
        // and the entire script shares the 120 seconds of runConsole. The resets between
        // operations keep the journal of one from satisfying the waits of the next.
        const QJsonObject d = describeOutput();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QList<QJsonObject> lines{parse(R"({"op":"start"})"), parse(R"({"op":"reset"})")};
        // Holds a readable label for each script line. This list, the script and the secret marks
        // run in parallel and are read with the same index at the end.
        QStringList what;
        what << QStringLiteral("start") << QStringLiteral("reset");
        QList<bool> secrets{false, false};
        // The one way to append after the first two lines. It extends the three lists together;
        // adding to the script directly would shift each later label and secret mark.
        auto add = [&](const QJsonObject& l, const QString& label, bool secret) {
            lines << l;
            what << label;
            secrets << secret;
        };
        for (const QJsonValue& v : d.value(QStringLiteral("properties")).toArray()) {
            const QJsonObject p = v.toObject();
            const QString name = p.value(QStringLiteral("name")).toString();
            const bool secret = p.value(QStringLiteral("secret")).toBool();
            const QJsonObject f = p.value(QStringLiteral("facts")).toObject();
            // Reads are handled before writes, so a READ is tested before this property's own
            // WRITE can have changed anything.
            for (const char* list : {"reads", "writes"}) {
                const QJsonArray calls = f.value(QLatin1String(list)).toArray();
                // Without named functions there is nothing to wait for, so the property is not
                // touched in this direction.
                if (calls.isEmpty())
                    continue;
                // The two list names differ in their first letter, which is enough to tell them
                // apart.
                const bool write = list[0] == 'w';
                // The default value depends on the declared type: "x" for QString, true for bool
                // and 1 for the rest. It is computed for a READ too, but not used there.
                QJsonValue value = p.value(QStringLiteral("type")).toString() == QLatin1String("QString")
                                       ? QJsonValue(QStringLiteral("x"))
                                   : p.value(QStringLiteral("type")).toString() == QLatin1String("bool")
                                       ? QJsonValue(true)
                                       : QJsonValue(1);
                for (const WriteSetup& w : kWriteSetups) {
                    if (write && name == QLatin1String(w.property)) {
                        value = QJsonDocument::fromJson(QByteArray("[") + w.value + "]").array().at(0);
                        // The preparation goes in ahead of the set command that is added below the
                        // loop. It is marked as not secret because it writes to another property.
                        if (w.before)
                            add(parse(w.before), name + QStringLiteral(" (before)"), false);
                    }
                }
                add(write ? QJsonObject{{QStringLiteral("op"), QStringLiteral("set")},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("value"), value}}
                          : QJsonObject{{QStringLiteral("op"), QStringLiteral("get")},
                                        {QStringLiteral("name"), name}},
                    name + (write ? QStringLiteral(" WRITE") : QStringLiteral(" READ")), secret);
                // One wait for each function, so when a property names several and one is not
                // called, the label of the failing line says which.
                for (const QJsonValue& c : calls) {
                    const QJsonObject call = c.toObject();
                    add(QJsonObject{{QStringLiteral("op"), QStringLiteral("wait")},
                                    {QStringLiteral("service"), call.value(QStringLiteral("service"))},
                                    {QStringLiteral("call"), call.value(QStringLiteral("fn"))},
                                    {QStringLiteral("timeout"), 20000}},
                        name + (write ? QStringLiteral(" WRITE calls ") : QStringLiteral(" READ calls ")) +
                            call.value(QStringLiteral("fn")).toString(),
                        secret);
                }
                // What else the operation called does not reach the next one.
                add(parse(R"({"op":"reset"})"), QStringLiteral("reset"), false);
            }
        }
        const QList<QJsonObject> answers = runConsole(dir.filePath(QStringLiteral("conf")), lines);
        QCOMPARE(answers.size(), lines.size());
        for (int i = 0; i < answers.size(); ++i) {
            const bool ok = answers.at(i).value(QStringLiteral("ok")).toBool();
            // For a secret property the label alone is shown. It names the property, the direction
            // and the function, which is enough to find the row without giving away the value.
            QVERIFY2(ok, secrets.at(i) ? qPrintable(what.at(i))
                                       : qPrintable(what.at(i) + QStringLiteral(": ") +
                                                    answers.at(i).value(QStringLiteral("error")).toString()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDescribe)
#include "tst_describe.moc"
