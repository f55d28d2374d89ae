// Configuration files of the plug-in: default contents, the write-through
// helpers and the start-up loader.
#include "SettingStore.h"

#include <cstring>

#include "SettingCtrl.h"
#include "SettingLib.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HmiLog.h"

// clang-format off
const char* const CSettingCtrl::setting_def_content =
    "[setup]\n"
    "m_background = 0\n"
    "m_ampm = 0\n"
    "m_hourMode = 1\n"
    "m_hourModeFlag = 0\n"
    "m_gpsCalibration = 1\n"
    "m_eba = 0\n"
    "m_fcw = 1\n"
    "m_fcwlevel = 2\n"
    "m_month = 1\n"
    "m_minute = 1\n"
    "m_rlight = 1\n"
    "m_rhorn = 1\n"
    "m_rengines = 1\n"
    "m_rair = 1\n"
    "m_rseat = 1\n"
    "m_renginelock = 1\n"
    "m_rdoor = 1\n"
    "m_rfault = 1\n"
    "m_rvehicle = 1\n"
    "m_send2MobileSwitch = 1\n"
    "m_connectedDevicesFrom = 0\n"
    "m_dimmingVehicleDarkoff = 7\n"
    "m_dimmingVehicleDarkon = 4\n"
    "m_dayipcbrightness = 7\n"
    "m_nightipcbrightness = 7\n"
    "m_dayhudbrightness = 7\n"
    "m_nighthudbrightness = 7\n"
    "m_internetDNSSwitch = 0\n"
    "m_naviSelect1 = 0\n"
    "m_naviSelect2 = 0\n"
    "m_naviSelect3 = 0\n"
    "m_naviSelect4 = 0\n"
    "m_naviSelect5 = 0\n"
    "m_naviSelect6 = 0\n"
    "m_naviPOI1 = \n"
    "m_naviPOI2 = \n"
    "m_naviPOI3 = \n"
    "m_naviPOI4 = \n"
    "m_naviPOI5 = \n"
    "m_naviPOI6 = \n"
    "m_naviPOICount = 0\n"
    "m_wirelessChargSwitch = 1\n"
    "m_pSleepFlag = 0\n"
    "m_wifiConfig = 0\n"
    "m_wifiAPConfig = 1\n"
    "m_aPSsidOverlengthFlag = 0\n"
    "m_mcuHighTime = \n"
    "m_mcuHighTmpStatus = 1\n"
    "m_mduHighTmpStatus = 0\n"
    "m_mduHighTmpTime = \n"
    "m_aboxAutotime = 0\n"
    "m_socHighTmpTime = \n"
    "m_socTemp = \n"
    "m_aboxWifiName=\n"
    "m_aboxWifiPw=\n"
    "m_currentZone = 90\n"
    "m_currentgoalZone = 90\n"
    "m_LineDiagPhoneLinkActive = 1\n"
    "m_LineDiagAndroidAutoActive = 1\n"
    "m_BTPowerState = 0\n"
    "m_mhubrightness = 4\n"
    "m_wifiswitchflag = 1\n"
    "m_currYear = 2018\n"
    "m_currMonth = 1\n"
    "m_currDay = 1\n"
    "m_currHour = 0\n"
    "m_currMinute = 0\n"
    "m_currSecond = 0\n";

// Repeats m_hourMode and m_ampm with the same defaults as the setup file (1 and 0), so two freshly
// created files agree. A change to one default has to be made in both texts, because the loader
// reads this file later and its values replace the others.
const char* const CSettingCtrl::hmi_mini_get_data_content =
    "[diag]\n"
    "m_mduUpdateFlag = 0\n"
    "[hmi_mini_get_data.conf]\n"
    "m_hourMode = 1\n"
    "m_ampm = 0\n"
    " \n";

// The usage figures start as -1 and are loaded as text, while "status" and "mobileDatastatus" are
// loaded as integers.
const char* const CSettingCtrl::net_def_content =
    "[AccountList]\n"
    "name0=\n"
    "name1=\n"
    "name2=\n"
    "name3=\n"
    "name4=\n"
    "name5=\n"
    "name6=\n"
    "name7=\n"
    "name8=\n"
    "name9=\n"
    "\n"
    "[LoginFailInfo]\n"
    "locktime=19691231000000\n"
    "failcount=0\n"
    "[AutoLoginSet]\n"
    "state=\n"
    "[MobileData]\n"
    "mobileDatastatus=1\n"
    "[InternetUsage]\n"
    "currentflow=-1\n"
    "totalflow=-1\n"
    "[InternetWarning]\n"
    "warningvalue=-1\n"
    "[AutoDisconnect]\n"
    "disconnectvalue=-1\n"
    "status=1\n";
// clang-format on

namespace settingstore {

const char* const kSettingFile = "hmi_setting.conf";
// Also the name of the section inside that file, which is why callers pass it twice, once as file
// and once as section.
const char* const kMiniFile = "hmi_mini_get_data.conf";
const char* const kNetFile = "carlink.cfg";
const char* const kSetup = "setup";

// The name has to match exactly, without a path. The helpers below pass the result on to the
// accessor as it is, so a new configuration file needs its own branch here to get default content.
const char* defaultContent(const char* fileName)
{
    if (!fileName) {
        return nullptr;
    }
    if (std::strcmp(fileName, kSettingFile) == 0) {
        return CSettingCtrl::setting_def_content;
    }
    if (std::strcmp(fileName, kMiniFile) == 0) {
        return CSettingCtrl::hmi_mini_get_data_content;
    }
    if (std::strcmp(fileName, kNetFile) == 0) {
        return CSettingCtrl::net_def_content;
    }
    return nullptr;
}

// The handle is the caller's own variable, filled by the open and null again on return, so one
// member can serve many calls in turn but not two at once. An empty list still opens and releases
// the file.
bool write(_io_conf_inst_t*& handle, const char* fileName, std::initializer_list<Value> values)
{
    CHmiBackUp::openConfigFile(&handle, fileName, defaultContent(fileName));
    bool taken = true;
    for (const Value& v : values) {
        int rc;
        if (v.isText) {
            // Kept in a local so that the bytes behind constData() live until the call has
            // returned.
            const QByteArray utf8 = v.text.toUtf8();
            rc = CHmiBackUp::setStringValue(handle, v.section, v.key, utf8.constData());
        } else {
            rc = CHmiBackUp::setIntegerValue(handle, v.section, v.key, v.number);
        }
        // Stops at the first refusal. With three values and the second refused, the first has
        // already been given to the accessor, the third is not, and the result is false.
        if (rc != 0) {
            taken = false;
            break;
        }
    }
    // The release also runs after a refusal, otherwise the handle would stay open. Its result is
    // taken before the two are combined: written directly behind "taken &&", the call would be
    // skipped after a refusal.
    const bool written = CHmiBackUp::ConfigFileRelease(handle) == 0;
    handle = nullptr;
    return taken && written;
}

// Works on its own copy, so the caller's bytes stay as they were. For example, "aé" is the three
// bytes 61 C3 A9. With maxBytes 2 the first byte to drop is A9, a continuation byte, so the cut
// moves back to C3 and "a" is left.
QByteArray cutUtf8(QByteArray utf8, int maxBytes)
{
    const int zero = utf8.indexOf('\0');
    if (zero >= 0) {
        utf8.truncate(zero);
    }
    // Besides the early return, this ensures that the index maxBytes lies inside the text when the
    // loop below reads it.
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    // Index of the first byte that is dropped. If a character starts there, the cut already lies
    // between two characters and the loop does not run.
    int end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.left(end);
}

// Drops the result of write(); a caller that has to know whether the value was stored calls
// write() itself.
void writeInt(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key, int value)
{
    write(handle, fileName, {Value(section, key, value)});
}

void writeText(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key,
               const QString& value)
{
    write(handle, fileName, {Value(section, key, value)});
}

int readInt(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key, int preset)
{
    // The accessor writes through the pointer, and its return code is not looked at. Setting the
    // preset beforehand is what makes a missing key return it.
    int value = preset;
    CHmiBackUp::openConfigFile(&handle, fileName, defaultContent(fileName));
    CHmiBackUp::getIntegerValue(handle, section, key, &value);
    CHmiBackUp::ConfigFileRelease(handle);
    handle = nullptr;
    return value;
}

QString readText(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key,
                 int bufferSize)
{
    // A size of 0 or less becomes one byte. The buffer starts out zeroed, and QByteArray keeps a
    // further zero behind its last byte, so the conversion below finds an end even if the whole
    // buffer was filled.
    QByteArray buffer(bufferSize > 0 ? bufferSize : 1, '\0');
    CHmiBackUp::openConfigFile(&handle, fileName, defaultContent(fileName));
    CHmiBackUp::getStringValue(handle, section, key, buffer.data(), static_cast<size_t>(buffer.size()));
    CHmiBackUp::ConfigFileRelease(handle);
    handle = nullptr;
    return QString::fromUtf8(buffer.constData());
}

} // namespace settingstore

using namespace settingstore;

// Runs the load directly in the calling thread, so the members are set when it returns.
void CSettingCtrl::getFileData()
{
    getFileDataRun();
}

namespace {

// Text buffers of the loader: zeroed, one byte kept for the terminator.
struct TextBuffer
{
    explicit TextBuffer(int size) : bytes(size, '\0') {}
    char* data() { return bytes.data(); }
    size_t size() const { return static_cast<size_t>(bytes.size()); }
    QString text() const { return QString::fromUtf8(bytes.constData()); }
    QByteArray bytes;
};

} // namespace

// Opens one file after another through the shared m_confInst, so each open has to be released
// before the next. Integers go straight into the members, which keep their earlier value when a
// key is missing. Texts and flags go through locals and are taken over once their file is closed.
void CSettingCtrl::getFileDataRun()
{
    zel_debug_log(2011, 8, "%s\n", "getFileData()");

    TextBuffer poi[6] = {TextBuffer(200), TextBuffer(200), TextBuffer(200),
                         TextBuffer(200), TextBuffer(200), TextBuffer(200)};
    TextBuffer apSsid(200);
    // Read as integers and turned into flags afterwards. They start at 1, so a file without these
    // keys leaves the three functions switched on.
    int phoneLinkFlag = 1;
    int androidAutoFlag = 1;
    int wifiSwitchFlag = 1;

    CHmiBackUp::openConfigFile(&m_confInst, kSettingFile, setting_def_content);
    // Inside this method the two lambdas hide the settingstore functions of the same name. They
    // use the handle that is open at that moment and neither open nor release it, so the whole
    // list below costs a single open.
    auto readInt = [this](const char* key, int* value) {
        CHmiBackUp::getIntegerValue(m_confInst, kSetup, key, value);
    };
    auto readText = [this](const char* key, TextBuffer& buffer) {
        CHmiBackUp::getStringValue(m_confInst, kSetup, key, buffer.data(), buffer.size());
    };
    // Provisional, like m_hourMode below: the clock file read further down replaces both if it
    // holds them.
    readInt("m_ampm", &m_ampm);
    readInt("m_hourMode", &m_hourMode);
    readInt("m_hourModeFlag", &m_hourModeFlag);
    readInt("m_eba", &m_eba);
    readInt("m_fcw", &m_fcw);
    readInt("m_fcwlevel", &m_fcwlevel);
    readInt("m_background", &m_background);
    readInt("m_month", &m_month);
    readInt("m_minute", &m_minute);
    readInt("m_send2MobileSwitch", &m_send2MobileSwitch);
    readInt("m_gpsCalibration", &m_gpsCalibration);
    readInt("m_dimmingVehicleDarkoff", &m_dimmingVehicleDarkoff);
    readInt("m_dimmingVehicleDarkon", &m_dimmingVehicleDarkon);
    readInt("m_dayipcbrightness", &m_dayipcbrightness);
    readInt("m_nightipcbrightness", &m_nightipcbrightness);
    readInt("m_dayhudbrightness", &m_dayhudbrightness);
    readInt("m_nighthudbrightness", &m_nighthudbrightness);
    readInt("m_internetDNSSwitch", &m_internetDNSSwitch);
    readInt("m_naviSelect1", &m_naviSelect1);
    readInt("m_naviSelect2", &m_naviSelect2);
    readInt("m_naviSelect3", &m_naviSelect3);
    readInt("m_naviSelect4", &m_naviSelect4);
    readInt("m_naviSelect5", &m_naviSelect5);
    readInt("m_naviSelect6", &m_naviSelect6);
    readText("m_naviPOI1", poi[0]);
    readText("m_naviPOI2", poi[1]);
    readText("m_naviPOI3", poi[2]);
    readText("m_naviPOI4", poi[3]);
    readText("m_naviPOI5", poi[4]);
    readText("m_naviPOI6", poi[5]);
    readInt("m_naviPOICount", &m_naviPOICount);
    readInt("m_wirelessChargSwitch", &m_wirelessChargSwitch);
    readInt("m_pSleepFlag", &m_pSleepFlag);
    readInt("m_wifiConfig", &m_wifiConfig);
    readInt("m_wifiAPConfig", &m_wifiAPConfig);
    readInt("m_aPSsidOverlengthFlag", &m_aPSsidOverlengthFlag);
    // The default content has no line for this key, so a freshly created file has no name to read
    // and the zeroed buffer is what gets converted.
    readText("m_aPSsid", apSsid);
    readInt("m_aboxAutotime", &m_aboxAutotime);
    readInt("m_LineDiagPhoneLinkActive", &phoneLinkFlag);
    readInt("m_LineDiagAndroidAutoActive", &androidAutoFlag);
    readInt("m_BTPowerState", &m_BTPowerState);
    // Also absent from the default content: with a fresh file the member keeps the value it had
    // before the load.
    readInt("m_BTAutoSwitchState", &m_BTAutoSwitchState);
    readInt("m_wifiswitchflag", &wifiSwitchFlag);
    // Exactly 1 switches it on, whereas the two line flags below accept anything but 0. A stored 2
    // would mean off here and on there.
    m_wifiswitchflag = (wifiSwitchFlag == 1);
    CHmiBackUp::ConfigFileRelease(m_confInst);
    m_confInst = nullptr;

    // The handle was released above, so the remaining key of the same file needs an open of its
    // own.
    CHmiBackUp::openConfigFile(&m_confInst, kSettingFile, setting_def_content);
    readInt("m_mhubrightness", &m_mhubrightness);
    CHmiBackUp::ConfigFileRelease(m_confInst);
    m_confInst = nullptr;

    // Has to come after the setup file, since the later read decides. With m_hourMode 1 in the
    // setup file and 0 here, the member ends up as 0.
    CHmiBackUp::openConfigFile(&m_confInst, kMiniFile, hmi_mini_get_data_content);
    CHmiBackUp::getIntegerValue(m_confInst, kMiniFile, "m_ampm", &m_ampm);
    CHmiBackUp::getIntegerValue(m_confInst, kMiniFile, "m_hourMode", &m_hourMode);
    CHmiBackUp::ConfigFileRelease(m_confInst);
    m_confInst = nullptr;

    m_lineDiagIphoneActive = (phoneLinkFlag != 0);
    m_lineDiagAndroidAutoActive = (androidAutoFlag != 0);
    // The keys count from 1 and the array from 0, so m_naviSelect1 goes to index 0 and
    // m_naviSelect6 to index 5.
    m_naviFavourite[0] = m_naviSelect1;
    m_naviFavourite[1] = m_naviSelect2;
    m_naviFavourite[2] = m_naviSelect3;
    m_naviFavourite[3] = m_naviSelect4;
    m_naviFavourite[4] = m_naviSelect5;
    m_naviFavourite[5] = m_naviSelect6;

    m_naviPOI1 = poi[0].text();
    m_naviPOI2 = poi[1].text();
    m_naviPOI3 = poi[2].text();
    m_naviPOI4 = poi[3].text();
    m_naviPOI5 = poi[4].text();
    m_naviPOI6 = poi[5].text();
    m_aPSsid = apSsid.text();

    // Sent after the clock and Bluetooth members have their final values and the handle is null
    // again, so a directly connected slot that reads them back gets the loaded state. The usage
    // values follow later and are not yet loaded here.
    emit hourModeChanged();
    emit btPowerSettingStateChanged();
    emit btAutoSwitchInitStateChanged();

    // Zeroed buffers of 100 bytes; the figures stay text, so the default arrives as the string
    // "-1".
    TextBuffer currentFlow(100), totalFlow(100), warningValue(100), disconnectValue(100);
    CHmiBackUp::openConfigFile(&m_confInst, kNetFile, net_def_content);
    CHmiBackUp::getStringValue(m_confInst, "InternetUsage", "currentflow", currentFlow.data(),
                               currentFlow.size());
    CHmiBackUp::getStringValue(m_confInst, "InternetUsage", "totalflow", totalFlow.data(), totalFlow.size());
    CHmiBackUp::getStringValue(m_confInst, "InternetWarning", "warningvalue", warningValue.data(),
                               warningValue.size());
    CHmiBackUp::getStringValue(m_confInst, "AutoDisconnect", "disconnectvalue", disconnectValue.data(),
                               disconnectValue.size());
    CHmiBackUp::getIntegerValue(m_confInst, "AutoDisconnect", "status", &m_disconnUsageSwitch);
    CHmiBackUp::getIntegerValue(m_confInst, "MobileData", "mobileDatastatus", &m_mobileDataSwitch);
    CHmiBackUp::ConfigFileRelease(m_confInst);
    m_confInst = nullptr;
    m_currUsage = currentFlow.text();
    m_totalUsage = totalFlow.text();
    m_warningUsage = warningValue.text();
    m_disConnUsage = disconnectValue.text();

    // Comes last, when the four usage texts and both switches have been taken over from the
    // network file.
    computeUsageValues();
}
