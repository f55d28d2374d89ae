/*
 * Holds a read-only table that tells, for each listed QML property, where its value comes from,
 * which service calls a READ or WRITE makes, which events refresh it and which configuration keys
 * keep it. The macros expand into rows of one constant array, and the same strings serve as a
 * small text format: spaces separate items, colons split service from name, semicolons split
 * codes. Callers find a row by name or walk the rows by index, then pass it to the JSON function,
 * which parses those strings on each call. Nothing here talks to a service or opens a
 * configuration file.
 */
#include "console/PropertyFacts.h"

#include <QJsonArray>
#include <QStringList>
#include <cstring>

namespace console {

namespace {

// Kinds: where a READ takes the value from.
const char* const kPass = "pass-through"; // asks a service on every READ (or a WRITE only sends)
// Rows of this kind leave the stored-key column empty, so a restart loses the value. They may
// still name service calls or events: iVehicleResetFlag stores its value and also sends a request,
// and the currConn... members are filled from Wi-Fi events.
const char* const kCached = "cached";     // a member of the controller, in memory only
// Each row of this kind lists at least one key, but a key alone does not make a row this kind:
// sWifiAPSSID is a pass-through that also keeps its long name in a file. Being persisted does not
// promise a full round trip either. iAssistance writes its key without reading it back, and
// iHourModeFlag reads its key without writing it.
const char* const kStored = "persisted";  // a member that is also kept in a configuration file
// Fixed concerns the value, not the signal. iAboxVol still lists common event 22, and the NOTIFY
// of naviEmptyStr is emitted only to make bindings read again. A key may stand in such a row too,
// as with lineDiagIphoneActive, where the flag under the key is kept apart from the value QML
// reads.
const char* const kFixed = "fixed";       // never changes

// Expands to two initialisers, the file and the section of a stored key, so an entry adds just the
// key, the written flag and the "when" text. {SETUP, "m_fcw", true, "..."} therefore fills five
// fields. It has to be a macro, because a constant could not supply two fields with a comma
// between them.
#define SETUP "hmi_setting.conf", "setup"
// Again file and section, here with the same text for both. The two rows that use it, iAM_PM and
// iHourMode, list it after their SETUP entry, which matches the load order: this file is read
// second, so its value wins at start-up.
#define MINI "hmi_mini_get_data.conf", "hmi_mini_get_data.conf"
// Expands to the file only, unlike the two macros above, because the keys in this file are spread
// over several sections. An entry must name its section itself, as in {NET, "InternetUsage",
// "currentflow", true, "..."}. Exchanging NET for SETUP without dropping or adding the section
// shifts the fields that follow.
#define NET "carlink.cfg"

// Sound values: every READ asks the sound service, a WRITE sends one
// parameter, and the NOTIFY signal follows the service's confirmation. The
// audio reset (common event 22) re-announces most of them.
#define SOUND(prop, getter, param, response, reset)                                                          \
    {                                                                                                        \
        prop, kPass, nullptr, "sound:" getter, "sound:app_sound_set_param_value",                            \
            reset ? "sound:sound common:22" : "sound:sound",                                                 \
            "the sound service keeps it; a WRITE sends parameter " param                                     \
            ", the NOTIFY follows the service's confirmation (response " response ")",                       \
            {}, nullptr                                                                                      \
    }

// A QML flag: stored and announced by its setter, nothing else touches it.
#define FLAG(prop, member)                                                                                   \
    {                                                                                                        \
        prop, kCached, member, nullptr, nullptr, nullptr,                                                    \
            "a value QML keeps here: the setter stores it and emits", {}, nullptr                            \
    }

// The common service's vehicle options: READ asks, WRITE sends, a
// notification makes QML read again.
#define VEHICLE(prop, getter, setter, events, how)                                                           \
    {                                                                                                        \
        prop, kPass, nullptr, "common:" getter, "common:" setter, events, how, {}, nullptr                   \
    }

// The arguments field and flag must be string literals, since they are joined to the text around
// them at compile time. LOCK("iDoor", "lock_unlock_sts", "20") yields a description that begins
// with "field lock_unlock_sts of" and ends with "offset 20 is 1". The writes column names two
// calls in the order they happen, get before set: the service takes the five values together, so a
// WRITE of one has to fetch the other four first or it would have nothing to send for them.
#define LOCK(prop, field, flag)                                                                              \
    {                                                                                                        \
        prop, kPass, nullptr, "common:app_common_get_lock_setting",                                          \
            "common:app_common_get_lock_setting common:app_common_set_lock_setting", "common:18",            \
            "field " field " of the common service's lock setting; a WRITE reads the four other values and " \
            "sends all five; notified when the lock notification's change flag at offset " flag " is 1",     \
            {}, nullptr                                                                                      \
    }

// The reads column stays null although getRemote() asks a service, because that column covers what
// a property READ does, and a READ here just returns the member. The refreshing call is named in
// the description instead. The position argument is joined into the text, so it has to be a string
// literal such as "12", not the number 12.
#define REMOTE(prop, member, position)                                                                       \
    {                                                                                                        \
        prop, kCached, member, nullptr, nullptr, "common:40",                                                \
            "position " position " of the remote-control permissions, refreshed by getRemote() "             \
            "(app_common_get_remote_setting_sts) and by the remote-permission notification",                 \
            {}, nullptr                                                                                      \
    }

// Used for the date parts and the seconds, which a zone change does not set. The writes column is
// null because setting one of these properties changes the controller's member alone; whoever
// needs the service to learn the time has to look for another path than the property.
#define CLOCK(prop, member)                                                                                  \
    {                                                                                                        \
        prop, kCached, member, nullptr, nullptr, "common:6",                                                 \
            "the clock page's value: its setter, an accepted cluster time (requestIPCDateTime) or the "      \
            "vehicle-network time (line-diagnosis request 34) set it; not sent to the service",              \
            {}, nullptr                                                                                      \
    }

// Differs from CLOCK only in its description, and serves iHour and iMinute, the two values
// setTimeZoneMin() also changes. That path emits nothing, so a QML binding on the hour or minute
// keeps showing the earlier value until some other path emits or the property is read again. Keep
// the two macros in step when the shared part of the text changes.
#define CLOCK_SHIFTED(prop, member)                                                                          \
    {                                                                                                        \
        prop, kCached, member, nullptr, nullptr, "common:6",                                                 \
            "the clock page's value: its setter, an accepted cluster time (requestIPCDateTime), the "        \
            "vehicle-network time (line-diagnosis request 34) or a zone change (setTimeZoneMin(), which "    \
            "emits nothing) set it; not sent to the service",                                                \
            {}, nullptr                                                                                      \
    }

// Both the kind and the member are given: the value is a real member of the controller, but it is
// built once, so there is no event to name and no key to store. The JSON for such a row has empty
// reads, writes and events arrays.
#define PICKER(prop, member)                                                                                 \
    {                                                                                                        \
        prop, kFixed, member, nullptr, nullptr, nullptr, "a fixed picker list built at start-up", {},        \
            nullptr                                                                                          \
    }

// Each row gives, in this order: name, kind, members, reads, writes, events, description, stored
// keys, codes. Initialisers match by position, so an unused column needs its nullptr or {}. Reads,
// writes and events hold "service:name" items separated by spaces; members are plain names
// separated by spaces; codes are "value=meaning" items separated by semicolons, so a meaning must
// not contain one. The last SOUND argument picks the events text: true for iBalance gives
// "sound:sound common:22", false for iEcallVol gives "sound:sound". Row order is the order in
// which the index functions deliver the rows.
const PropertyFacts kFacts[] = {
    // ---- Sound ----
    SOUND("iBalance", "app_sound_get_balance", "4", "5", true),
    SOUND("iFader", "app_sound_get_fader", "5", "6", true),
    {"iEqualizer",
     kPass,
     nullptr,
     "sound:app_sound_get_eq",
     "sound:app_sound_set_param_value",
     "sound:sound common:22",
     "the sound service keeps the preset; a WRITE sends parameter 0 (0 to 6, others as 6), a READ maps "
     "the service's 4 and 5 to 5 and 4; notified on response 19",
     {},
     nullptr},
    SOUND("iBand1", "app_sound_get_eq_band_1", "26", "31", true),
    SOUND("iBand2", "app_sound_get_eq_band_2", "27", "32", true),
    SOUND("iBand3", "app_sound_get_eq_band_3", "28", "33", true),
    SOUND("iBand4", "app_sound_get_eq_band_4", "29", "34", true),
    SOUND("iBand5", "app_sound_get_eq_band_5", "30", "35", true),
    FLAG("bSoundBackVisible", "m_soundBackVisible"),
    SOUND("iAutoVol", "app_sound_get_autovol", "15", "17", true),
    SOUND("iSwtONLimit", "app_sound_get_limit_vol", "22", "28", true),
    SOUND("iNAVIVol", "app_sound_get_navitts_vol", "9", "9", true),
    SOUND("iMediaVol", "app_sound_get_ent_vol", "13", "13", true),
    SOUND("iPhoneVol", "app_sound_get_hft_talk_vol", "12", "12", true),
    {"iAboxVol",
     kFixed,
     nullptr,
     nullptr,
     nullptr,
     "common:22",
     "no service keeps it: it always reads 0 and a WRITE is only traced",
     {},
     nullptr},
    SOUND("iCarplayvrVol", "app_sound_get_carplay_vr_vol", "31", "36", true),
    {"iScrTouchVol",
     kPass,
     nullptr,
     "sound:app_sound_get_beep_setting",
     "sound:app_sound_set_beep_setting common:app_common_init_set_abox_status_struct "
     "common:app_common_set_abox_setting_status",
     "sound:sound common:22",
     "the sound service keeps the touch tone; a WRITE also tells the common service in the abox "
     "record; notified on response 23",
     {},
     nullptr},
    SOUND("iBTAVol", "app_sound_get_bta_vol", "25", "30", true),
    SOUND("iAudiottsVol", "app_sound_get_navitts_vol", "9", "9 or 36", false),
    SOUND("iEcallVol", "app_sound_get_icallecall_vol", "21", "26", false),
    SOUND("iVRVol", "app_sound_get_navitts_vol", "9 and then parameter 31", "9 or 36", false),

    // ---- Body and comfort ----
    VEHICLE("iEasyentry", "app_common_get_easy_entry_car_setting", "app_common_set_easy_entry_car_setting",
            "common:43", "the common service keeps it; notified by the easy-entry notification"),
    VEHICLE("iMemorymode", "app_common_get_memory_mode_setting", "app_common_set_memory_mode_setting",
            "common:44", "the common service keeps it; notified by the memory-mode notification"),
    VEHICLE("iMirrorAutoFold", "app_common_get_mirror_fold_status", "app_common_set_mirror_fold_switch",
            "common:13", "the common service keeps it; notified by the vehicle mode notification, id 0"),
    VEHICLE("iDaytimeRunning", "app_common_get_daytime_light_status", "app_common_set_daytime_light_switch",
            "common:13", "the common service keeps it; notified by the vehicle mode notification, id 2"),
    VEHICLE("iWelcomeLight", "app_common_get_welcome_light", "app_common_set_welcome_light", "common:10",
            "the common service keeps it; notified by the welcome-light notification"),
    VEHICLE("iFollowMeHomeT", "app_common_get_followmehome_time", "app_common_set_followmehome_time",
            "common:11", "the common service keeps it; notified by the follow-me-home notification"),
    LOCK("iDoor", "lock_unlock_sts", "20"),
    LOCK("iHorn", "lock_unlock_feedback_sts", "21"),
    LOCK("iAutoUnlock", "auto_unlock_sts", "22"),
    LOCK("iAutoRelock", "auto_relock_sts", "23"),
    LOCK("iSpeedAutoLock", "speed_lock_sts", "24"),
    VEHICLE("iETG", "app_common_get_rcv_fks_sensor_status", "app_common_set_fks_sensor_switch", "common:26",
            "the FKS sensor switch, kept by the common service; notified by the FKS notification"),
    VEHICLE("iAmbient", "app_common_get_ambient_light_status", "app_common_set_ambient_light_switch",
            "common:42", "the common service keeps it; notified by the ambient-light notification"),
    {"iWirelessChargSwitch",
     kPass,
     "m_wirelessChargSwitch",
     "common:app_common_get_wireless_charging_status",
     "common:app_common_set_wireless_charging_switch",
     "common:38",
     "a READ asks the common service; a WRITE and a wireless-charging report of 0 or 1 also keep the "
     "value in the member (getWirelessChargSwitch()) and under its key",
     {{SETUP, "m_wirelessChargSwitch", true,
       "WRITE, setWirelessChargFlag() and a report of 0 or 1; read at start-up"}},
     nullptr},
    {"iRemoteLockSwitch",
     kCached,
     "m_remoteLockSwitch",
     nullptr,
     nullptr,
     "common:18",
     "the lock notification's feedback status, when it is 0 to 3",
     {},
     nullptr},
    {"iAccon",
     kCached,
     "m_accon",
     nullptr,
     nullptr,
     "common:41",
     "the seat-memory switch as last reported: getseatmemoryswitch() and the seat-memory notification "
     "query app_common_get_seat_memory_status; set with setseatmemoryswitch()",
     {},
     nullptr},
    {"iBeltup",
     kCached,
     "m_beltup",
     nullptr,
     nullptr,
     "common:41",
     "the seat-memory switch as last reported: getseatmemoryswitch() and the seat-memory notification "
     "query app_common_get_seat_memory_status; set with setseatmemoryswitch()",
     {},
     nullptr},
    {"dspeed",
     kPass,
     nullptr,
     "common:app_common_get_car_speed",
     nullptr,
     "common:17",
     "the vehicle speed as the common service answers it (an unsigned 16-bit value); notified by the "
     "speed notification",
     {},
     nullptr},

    // ---- Driver assistance ----
    {"iBsd",
     kPass,
     nullptr,
     "common:app_common_get_bsd_status",
     "common:app_common_set_bsd_switch",
     "common:14",
     "the common service keeps it; a WRITE is sent only while iAssistance is 1 (and sets icurrBsd); "
     "notified by the blind-spot notification, whose status 4 gives bsdTimeout instead",
     {},
     "4=no answer from the vehicle"},
    {"iEba",
     kPass,
     nullptr,
     "common:app_common_get_eba_status",
     "common:app_common_set_eba_switch",
     "common:24",
     "the common service keeps it; a WRITE is sent only while iAssistance is 0 (and sets icurrEba); "
     "notified by the EBA/FCW notification, whose EBA status 4 gives ebaTimeout instead",
     {},
     "4=no answer from the vehicle"},
    {"icurrBsd",
     kCached,
     "m_currBsd",
     nullptr,
     nullptr,
     nullptr,
     "the blind-spot value last requested on the page (WRITE of iBsd)",
     {},
     nullptr},
    {"icurrEba",
     kCached,
     "m_currEba",
     nullptr,
     nullptr,
     nullptr,
     "the EBA value last requested on the page (WRITE of iEba)",
     {},
     nullptr},
    {"iCurrFcwlevel",
     kCached,
     "m_currFcwlevel",
     nullptr,
     nullptr,
     nullptr,
     "a level QML keeps here: the setter stores it and emits nothing",
     {},
     nullptr},
    {"iFCWSwitch",
     kStored,
     "m_fcw",
     nullptr,
     nullptr,
     "common:24",
     "the FCW switch as last reported by the vehicle (status 0 or 1 of the EBA/FCW notification; 4 gives "
     "fcwStatusTimeout); loaded from the key, which setFcw() writes with the requested value",
     {{SETUP, "m_fcw", true, "setFcw() while iAssistance is 2; read at start-up"}},
     nullptr},
    {"iFCW",
     kStored,
     "m_fcwlevel",
     nullptr,
     nullptr,
     "common:24",
     "the FCW warning level (0 to 2) as last reported by the vehicle (4 gives fcwInfoTimeout); loaded "
     "from the key, which setFcw() writes with the requested level",
     {{SETUP, "m_fcwlevel", true, "setFcw() while iAssistance is 2; read at start-up"}},
     nullptr},
    {"iAssistance",
     kStored,
     "m_assistance",
     nullptr,
     nullptr,
     nullptr,
     "the function the page edits; the setter stores it, writes the key and emits; it starts at 0 on "
     "every start (the key is not read back)",
     {{SETUP, "m_assistance", true, "WRITE; not read back"}},
     "0=EBA;1=BSD;2=FCW"},
    FLAG("iWarningYes", "m_warningYes"),
    FLAG("bDriverBackVisible", "m_driverBackVisible"),

    // ---- Remote-control permissions ----
    REMOTE("iRemoteLight", "m_rlight", "3"),
    REMOTE("iRemoteHorn", "m_rhorn", "3"),
    REMOTE("iRemoteEngines", "m_rengines", "4"),
    REMOTE("iRemoteAir", "m_rair", "5"),
    REMOTE("iRemoteSeat", "m_rseat", "6"),
    REMOTE("iRemoteEnginelock", "m_renginelock", "7"),
    REMOTE("iRemoteDoor", "m_rdoor", "8"),
    REMOTE("iRemoteWindow", "m_rwindow", "12"),
    REMOTE("iRemoteSunRoof", "m_rsunroof", "13"),
    REMOTE("iFault", "m_rfault", "0"),
    REMOTE("iVehicle", "m_rvehicle", "1"),

    // ---- Display ----
    {"iBrightness",
     kStored,
     "m_dimmingVehicleDarkoff m_dimmingVehicleDarkon",
     "common:app_common_get_dimming_setting",
     "common:app_common_get_dimming_setting common:app_common_set_dimming_setting",
     "common:27",
     "the vehicle dimming level of the current half of the day (the READ asks the day/night status); a "
     "WRITE sends the level and the vehicle's dimming notification stores it (0 to 15)",
     {{SETUP, "m_dimmingVehicleDarkoff", true,
       "dimming notification, day level (position light off); read at start-up"},
      {SETUP, "m_dimmingVehicleDarkon", true,
       "dimming notification, night level (position light on); read at start-up"}},
     nullptr},
    {"iMHUBrightness",
     kStored,
     "m_mhubrightness",
     nullptr,
     nullptr,
     "common:31 common:32",
     "the head unit's backlight step (0 to 8): setMHUBrightness() stores it and writes the key; the "
     "backlight reports and getMHUBrightnessOnce() (app_common_get_LCD_backlight) refresh the member only",
     {{SETUP, "m_mhubrightness", true, "setMHUBrightness(); read at start-up"}},
     nullptr},
    {"iDayNightStatus",
     kPass,
     nullptr,
     "common:app_common_get_dimming_setting",
     nullptr,
     "common:27",
     "the common service's dimming setting, asked on every READ (other values than 0 and 1 read as 0); "
     "notified when the dimming notification reports a day/night change",
     {},
     "0=day (position light off);1=night (position light on)"},
    {"iIPCBrightness",
     kStored,
     "m_dayipcbrightness m_nightipcbrightness",
     "common:app_common_get_dimming_setting",
     "common:app_common_get_dimming_setting common:app_common_set_dimming_setting",
     "common:27",
     "the cluster brightness offset of the current half of the day (3 to 11); a WRITE stores it at once "
     "and sends it, the dimming notification stores what the vehicle reports",
     {{SETUP, "m_dayipcbrightness", true,
       "WRITE by day, dimming notification (day offset); read at start-up"},
      {SETUP, "m_nightipcbrightness", true,
       "WRITE at night, dimming notification (night offset); read at start-up"}},
     nullptr},
    {"iHUDBrightness",
     kStored,
     "m_dayhudbrightness m_nighthudbrightness",
     "common:app_common_get_dimming_setting",
     "common:app_common_get_dimming_setting common:app_common_set_dimming_setting",
     "common:27",
     "the head-up display brightness offset of the current half of the day (3 to 11); a WRITE stores it "
     "at once and sends it, the dimming notification stores what the vehicle reports",
     {{SETUP, "m_dayhudbrightness", true,
       "WRITE by day, dimming notification (day offset); read at start-up"},
      {SETUP, "m_nighthudbrightness", true,
       "WRITE at night, dimming notification (night offset); read at start-up"}},
     nullptr},
    {"iHUDangle",
     kPass,
     nullptr,
     "common:app_common_get_rcv_stat_hud_level",
     nullptr,
     "common:28",
     "the head-up display angle (0 to 20) as the common service answers it; set with setHUDangle(); "
     "notified by the angle notification",
     {},
     nullptr},
    {"iBackground",
     kStored,
     "m_background",
     nullptr,
     nullptr,
     nullptr,
     "the background number; the setter stores it and writes the key, setBackgroundForMirrorlink() "
     "writes it again until the file holds it",
     {{SETUP, "m_background", true, "WRITE, setBackgroundForMirrorlink(); read at start-up"}},
     nullptr},
    FLAG("bDisplayBackVisible", "m_displayBackVisible"),
    {"iBriDefaultFlag",
     kCached,
     "m_briDefaultFlag",
     nullptr,
     nullptr,
     "common:27 common:31",
     "set by QML and by a vehicle-level change, cleared by the next backlight-set report, which it makes "
     "the controller ignore",
     {},
     nullptr},

    // ---- Clock ----
    CLOCK("iYear", "m_currYear"),
    CLOCK("iMonth", "m_currMonth"),
    CLOCK("iDay", "m_currDay"),
    CLOCK_SHIFTED("iHour", "m_currHour"),
    CLOCK_SHIFTED("iMinute", "m_currMinute"),
    CLOCK("iSecond", "m_currSecond"),
    {"iGpsCaliration",
     kStored,
     "m_gpsCalibration",
     nullptr,
     nullptr,
     nullptr,
     "the switch that lets the GPS time set the clock; the setter writes the key, stores and emits",
     {{SETUP, "m_gpsCalibration", true, "WRITE; read at start-up"}},
     "0=off;1=on"},
    {"iAM_PM",
     kStored,
     "m_ampm",
     nullptr,
     nullptr,
     nullptr,
     "the AM/PM selection; a WRITE of another value writes both keys, every WRITE emits; the second file "
     "wins at start-up",
     {{SETUP, "m_ampm", true, "WRITE of a changed value; read at start-up"},
      {MINI, "m_ampm", true, "WRITE of a changed value; read at start-up after the first"}},
     nullptr},
    {"iHourMode",
     kStored,
     "m_hourMode",
     nullptr,
     "common:app_common_set_time_form",
     nullptr,
     "the clock format; every WRITE writes both keys, stores, tells the common service and emits; the "
     "second file wins at start-up",
     {{SETUP, "m_hourMode", true, "WRITE; read at start-up"},
      {MINI, "m_hourMode", true, "WRITE; read at start-up after the first"}},
     "0=24-hour clock;1=12-hour clock"},
    {"iHourModeFlag",
     kStored,
     "m_hourModeFlag",
     nullptr,
     nullptr,
     nullptr,
     "read from the key at start-up; the setter stores and emits but does not write the key",
     {{SETUP, "m_hourModeFlag", false, "read at start-up"}},
     nullptr},
    {"iIpcTimeState",
     kCached,
     "m_ipcTimeState",
     nullptr,
     nullptr,
     nullptr,
     "becomes 1 when requestIPCDateTime() (app_common_get_ipc_time) refuses the cluster's time",
     {},
     "0=no cluster time refused yet;1=a cluster time was refused"},
    FLAG("bTimeBackVisible", "m_timeBackVisible"),
    FLAG("bCalendarBackVisible", "m_calendarBackVisible"),
    {"iMon",
     kStored,
     "m_month",
     nullptr,
     nullptr,
     nullptr,
     "the calendar month setting; every WRITE writes the key, stores and emits",
     {{SETUP, "m_month", true, "WRITE; read at start-up"}},
     nullptr},
    {"nAlertofDefaultTime",
     kStored,
     "m_minute",
     nullptr,
     nullptr,
     nullptr,
     "the calendar's default alert time; every WRITE writes the key, stores and emits",
     {{SETUP, "m_minute", true, "WRITE; read at start-up"}},
     nullptr},
    PICKER("yearListModel", "m_yearListModel"),
    PICKER("monthListModel", "m_monthListModel"),
    PICKER("dayListModel", "m_dayListModel"),
    PICKER("hour12ListModel", "m_hour12ListModel"),
    PICKER("hour24ListModel", "m_hour24ListModel"),
    PICKER("minuteListModel", "m_minuteListModel"),

    // ---- Wi-Fi station ----
    {"iWifiSwitchState",
     kPass,
     nullptr,
     "wifi:zel_net_get_total_on_off_state",
     "wifi:zel_net_get_total_on_off_state wifi:zel_net_total_on_off",
     "wifi:state",
     "the network manager keeps the station switch: a READ returns 0 and asks on the Wi-Fi worker, whose "
     "answer comes as wifiSwiChanged(int); a WRITE switches through the worker",
     {},
     "0=on;1=off"},
    {"iWifiTotalCount",
     kCached,
     "m_wifiTotalCount",
     nullptr,
     nullptr,
     "wifi:state",
     "the number of entries of the last scan list (zel_wpa_get_wifi_list after the scan-results event)",
     {},
     nullptr},
    {"wifiListModel",
     kCached,
     "m_wifiListModel",
     nullptr,
     nullptr,
     "wifi:state",
     "the networks of the last scan list, the connected one first",
     {},
     nullptr},
    {"handSetSSID",
     kCached,
     "m_handSetSSID",
     nullptr,
     nullptr,
     nullptr,
     "the name of a network added by hand; the setter stores it and emits",
     {},
     nullptr},
    {"handSetAuthType",
     kCached,
     "m_handSetAuthType",
     nullptr,
     "wifi:zel_net_manual_add_net",
     nullptr,
     "the authentication type of a network added by hand; writing \"0\" sends the request at once (with "
     "the key \"NONE\"), any other text is stored and emitted",
     {},
     "\"0\"=open network"},
    {"handSetPasswd",
     kCached,
     "m_handSetPasswd",
     nullptr,
     nullptr,
     nullptr,
     "the key of a network added by hand; the setter stores it and emits",
     {},
     nullptr},
    {"currConnState",
     kCached,
     "m_currConnState",
     nullptr,
     nullptr,
     "wifi:state",
     "true once the connection details carry a name; the disconnect and switch-off events clear it",
     {},
     nullptr},
    {"currConnSSID",
     kCached,
     "m_currConnSSID",
     nullptr,
     nullptr,
     "wifi:state",
     "the connected network's name from the connection details (zel_wpa_get_wifi_status after the "
     "connected event)",
     {},
     nullptr},
    {"currConnBSSID",
     kCached,
     "m_currConnBSSID",
     nullptr,
     nullptr,
     "wifi:state",
     "the connected network's BSSID from the connection details",
     {},
     nullptr},
    {"currConnAuthType",
     kCached,
     "m_currConnAuthType",
     nullptr,
     nullptr,
     "wifi:state",
     "the connected network's authentication type from the connection details",
     {},
     "0=open network"},
    {"currConnSignalLevel",
     kCached,
     "m_currConnSignalLevel",
     nullptr,
     nullptr,
     "wifi:state",
     "the connected network's signal level from the connection details and the scan lists",
     {},
     nullptr},
    {"reqConnSSID",
     kCached,
     "m_reqConnSSID",
     nullptr,
     nullptr,
     "wifi:state",
     "the network picked for connecting: setConnWifiInfo() sets it, and so does the scan list (scan-results "
     "event) that holds the network setLineConnWifiInfo(ssid, 1) looks for",
     {},
     nullptr},
    {"qRenameInput",
     kCached,
     "m_renameInput",
     nullptr,
     nullptr,
     nullptr,
     "a text QML keeps here: the setter stores it and emits",
     {},
     nullptr},

    // ---- Hotspot ----
    {"iWifiAPSwitchState",
     kPass,
     nullptr,
     "wifi:zel_net_get_ap_conn_stat",
     "wifi:zel_net_get_total_on_off_state wifi:zel_net_total_on_off",
     "wifi:state",
     "the network manager keeps the hotspot switch: a READ returns 0 and asks on the Wi-Fi worker, whose "
     "answer comes as apSwiChanged(int); a WRITE switches through the worker",
     {},
     "0=on;1=off"},
    {"sWifiAPSSID",
     kPass,
     "m_aPSsidOverlengthFlag m_aPSsid",
     "wifi:zel_net_ap_get_ssid",
     "wifi:zel_net_ap_set_ssid",
     "wifi:state",
     "the network manager keeps the hotspot name: a READ returns \"SSID\" and the name comes as "
     "sSIDChanged(QString) (the stored full name while the flag is 1); a WRITE longer than 32 bytes keeps "
     "the full name and sends it cut",
     {{SETUP, "m_aPSsidOverlengthFlag", true,
       "every WRITE: 1 for a name longer than 32 bytes, else 0; read at start-up"},
      {SETUP, "m_aPSsid", true,
       "a WRITE longer than 32 bytes: the full name, up to the 199 bytes the start-up load reads back; "
       "read at start-up"}},
     nullptr},
    {"sWifiAPPasswd",
     kPass,
     nullptr,
     "wifi:zel_net_ap_get_passwd",
     "wifi:zel_net_ap_set_passwd",
     "wifi:state",
     "the network manager keeps the hotspot password: a READ returns \"PASSWD\" and the password comes as "
     "aPPasswordChanged(QString); a WRITE sends it unchanged",
     {},
     nullptr},
    {"wifiAPListModel",
     kCached,
     "m_wifiAPListModel",
     nullptr,
     nullptr,
     "wifi:state wifi:aplist",
     "the hotspot's clients: the client events and the client list the network manager delivers",
     {},
     nullptr},
    {"iWifiAPConnCount",
     kCached,
     "m_wifiAPConnCount",
     nullptr,
     nullptr,
     "wifi:state wifi:aplist",
     "the number of hotspot clients (zel_wpa_get_station_list_new after a client event, or the delivered "
     "list)",
     {},
     nullptr},
    FLAG("iMiwen", "m_miwen"),
    {"whiteListModel",
     kCached,
     "m_whiteListModel",
     nullptr,
     nullptr,
     nullptr,
     "the white list as getWhiteList() last read it (zel_net_ap_get_bw_list)",
     {},
     nullptr},
    {"iWhiteListTotalCount",
     kCached,
     "m_whiteListTotalCount",
     nullptr,
     nullptr,
     nullptr,
     "the number of white-list entries getWhiteList() last read",
     {},
     nullptr},
    {"iWhiteListSwiState",
     kPass,
     nullptr,
     "wifi:zel_net_ap_get_mac_acl_value",
     "wifi:zel_net_ap_set_mac_acl_value",
     nullptr,
     "the network manager's MAC filter value, read and written on the GUI thread; never notified",
     {},
     nullptr},
    FLAG("iDisconnectwififlag", "m_Disconnectwififlag"),
    {"iwifiswitchflag",
     kStored,
     "m_wifiswitchflag",
     nullptr,
     nullptr,
     nullptr,
     "a flag QML keeps for the Wi-Fi screens; the setter writes the key as 1 or 0, stores and emits; "
     "only a stored 1 loads as true",
     {{SETUP, "m_wifiswitchflag", true, "WRITE; read at start-up"}},
     nullptr},

    // ---- Data usage ----
    {"currUsage",
     kStored,
     "m_currUsage",
     nullptr,
     nullptr,
     "net:net",
     "the data used, in GB with one decimal; a usage answer (message 14, code 2) to getInternetUsage() "
     "(app_net_flow_query_request) stores it",
     {{NET, "InternetUsage", "currentflow", true, "usage answer; read at start-up"}},
     "--=no value received yet"},
    {"totalUsage",
     kStored,
     "m_totalUsage",
     nullptr,
     nullptr,
     "net:net",
     "the plan total, in GB with one decimal; a usage answer (message 14, code 2) stores it",
     {{NET, "InternetUsage", "totalflow", true, "usage answer; read at start-up"}},
     "--=no value received yet"},
    {"emergencyInfo",
     kCached,
     "m_emergencyInfo",
     nullptr,
     nullptr,
     "net:net",
     "the emergency contact as the telematics service answers getEmergencyData() "
     "(app_net_emergency_contact_query; message 15)",
     {},
     nullptr},
    {"warningUsage",
     kStored,
     "m_warningUsage",
     nullptr,
     "net:app_net_flow_alert_set",
     "net:net",
     "the warning threshold in MB; a WRITE of a number sends it and keeps it, the key and the NOTIFY follow "
     "the "
     "service's \"success\" (message 12)",
     {{NET, "InternetWarning", "warningvalue", true, "confirmation of a set; read at start-up"}},
     "--=no value"},
    {"disConnUsage",
     kStored,
     "m_disConnUsage",
     nullptr,
     "net:app_net_flow_disconnect_set",
     "net:net",
     "the automatic-disconnect threshold in MB; a WRITE of a number sends it and keeps it, the key and the "
     "NOTIFY "
     "follow the service's \"success\" (message 13)",
     {{NET, "AutoDisconnect", "disconnectvalue", true, "confirmation of a set; read at start-up"}},
     "--=no value"},
    {"disConnUsageSwitch",
     kStored,
     "m_disconnUsageSwitch",
     nullptr,
     nullptr,
     nullptr,
     "the automatic-disconnect switch; the setter writes the key, stores and emits; getDisConnSwitch() "
     "reads the key again",
     {{NET, "AutoDisconnect", "status", true, "WRITE; read at start-up and by getDisConnSwitch()"}},
     "0=off;1=on"},
    {"mobileDataSwitch",
     kStored,
     "m_mobileDataSwitch",
     nullptr,
     nullptr,
     nullptr,
     "the mobile-data switch as stored; the setter only changes the member, getMobileSwitch() reads the "
     "key again",
     {{NET, "MobileData", "mobileDatastatus", false, "read at start-up and by getMobileSwitch()"}},
     nullptr},

    // ---- T-Box and DNS ----
    {"iReceive",
     kPass,
     nullptr,
     "net:app_net_send2car_switch_get",
     "net:app_net_send2car_switch_set",
     nullptr,
     "the telematics service's send-to-car switch; notified when the service accepts a WRITE (result 0)",
     {},
     nullptr},
    {"iTransfer",
     kStored,
     "m_send2MobileSwitch",
     nullptr,
     nullptr,
     nullptr,
     "the send-to-mobile switch; the setter writes the key, stores and emits",
     {{SETUP, "m_send2MobileSwitch", true, "WRITE; read at start-up"}},
     nullptr},
    {"iSms",
     kPass,
     nullptr,
     "common:app_common_get_urgency_note_status",
     "common:app_common_set_urgency_note_switch",
     "common:39",
     "the common service's urgency-note (emergency message) switch; notified by the urgency-note "
     "notification",
     {},
     nullptr},
    FLAG("iTboxKeyboard", "m_tboxsmsSwitch"),
    FLAG("tBoxVehicleKeybord", "m_tBoxVehicleKeybord"),
    {"sTboxSMSPasswd",
     kPass,
     nullptr,
     nullptr,
     "net:app_net_security_password_check",
     "net:net",
     "write-only: a WRITE asks the telematics service to check the security password; the outcome "
     "(message 16) comes as netPasswdCheckSuccess, netPasswdCheckFailed, netPasswdCheckNetFailed or "
     "netServerAccessError",
     {},
     nullptr},
    {"internetDNSSwitch",
     kStored,
     "m_internetDNSSwitch",
     nullptr,
     nullptr,
     nullptr,
     "the manual DNS switch; the setter writes the key, stores and emits (nothing is sent)",
     {{SETUP, "m_internetDNSSwitch", true, "WRITE; read at start-up"}},
     nullptr},
    {"sDNS",
     kCached,
     "m_sDNS",
     nullptr,
     nullptr,
     nullptr,
     "a DNS text QML keeps here: the setter stores it and emits (getInternetDNS() and setInternetDNS() "
     "talk to the network manager)",
     {},
     nullptr},

    // ---- Line diagnosis and screen output test ----
    {"iLineFactstat",
     kCached,
     "m_lineFactOp",
     nullptr,
     nullptr,
     "common:6",
     "the factory mode state: line-diagnosis request 7 opens (1) or closes (2) it; QML may write any value",
     {},
     "0=not opened yet;1=opened;2=closed"},
    {"lineDiagIphoneActive",
     kFixed,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "always true; the phone-link flag of the line test is kept apart, under its key",
     {{SETUP, "m_LineDiagPhoneLinkActive", true,
       "setLineDiagIphoneActive(bool), a public method outside the QML interface, as 1 or 0; read at "
       "start-up"}},
     nullptr},
    {"lineDiagAndroidAutoActive",
     kFixed,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "always true; the Android Auto flag of the line test is kept apart, under its key",
     {{SETUP, "m_LineDiagAndroidAutoActive", true,
       "setLineDiagAndroidAutoActive(bool), a public method outside the QML interface, as 1 or 0; read at "
       "start-up"}},
     nullptr},
    {"iPic",
     kCached,
     "m_picID",
     nullptr,
     "common:app_common_can_diagnosis_iocontrol_screen_output_setup_resp",
     "common:37",
     "the picture the screen output test asked for last; a WRITE is the screen's answer, sent unchanged, "
     "and does not change the value read",
     {},
     "0=picture 0;1=picture 1;2=picture 2;3=picture 3;4=picture 4;5=picture 5;6=picture 6;255=request not "
     "recognised"},
    {"iScreenOutPutQuit",
     kPass,
     nullptr,
     nullptr,
     "common:app_common_can_diagnosis_iocontrol_screen_output_quit_resp",
     "common:36",
     "write-only: the screen's answer to an end request, sent unchanged",
     {},
     nullptr},
    {"iDidsGetOutPut",
     kPass,
     nullptr,
     nullptr,
     "common:app_common_can_diagnosis_dids_set_screen_output_resp",
     "common:35",
     "write-only: the screen's answer to a screen output state request, sent unchanged",
     {},
     nullptr},

    // ---- System ----
    {"iVehicleResetFlag",
     kCached,
     "m_vehicleResetFlag",
     nullptr,
     "common:app_common_req_forbid_back_up",
     nullptr,
     "factory reset in progress; every WRITE stores it, sends the forbid-backup request and emits",
     {},
     nullptr},
    FLAG("iLanguageFlag", "m_languageFlag"),
    {"dSOCTemperature",
     kPass,
     nullptr,
     "common:app_diag_get_soc_temperature",
     nullptr,
     nullptr,
     "read from the platform on every READ, never notified; a SOC high-temperature notification records "
     "the reading (and the time under m_socHighTmpTime)",
     {{SETUP, "m_socTemp", true, "SOC high-temperature notification, as text of up to six digits"}},
     nullptr},
    {"dMDUTemperature",
     kPass,
     nullptr,
     "common:app_common_get_mdu_temperature",
     nullptr,
     nullptr,
     "read from the common service on every READ, never notified",
     {},
     nullptr},

    // ---- Home screen ----
    FLAG("quickLinkFlick", "m_quickLinkFlick"),
    FLAG("quickLinkMoving", "m_quickLinkMoving"),
    FLAG("quickLinkDrag", "m_quickLinkDrag"),
    FLAG("iFavouritePop", "m_favouritePop"),
    FLAG("iconnectedDevicesFrom", "m_connectedDevicesFrom"),
    FLAG("iNAVISelect", "m_nAVISelect"),
    {"iNaviPOICount",
     kStored,
     "m_naviPOICount",
     nullptr,
     nullptr,
     nullptr,
     "the number of navigation POI names in use; the setter writes the key, stores and emits; "
     "setNaviUpdateSuccess() sets it to 0",
     {{SETUP, "m_naviPOICount", true, "WRITE, setNaviUpdateSuccess(); read at start-up"}},
     nullptr},
    FLAG("iMarkDelFlag", "m_markDelFlag"),
    FLAG("iSendtoCarFlag", "m_sendtoCarFlag"),
    {"naviEmptyStr",
     kFixed,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "always the empty text; setNaviPOINameChangeOK() emits its NOTIFY so that bindings read again",
     {},
     nullptr},
};

#undef SETUP
#undef MINI
#undef NET
#undef SOUND
#undef FLAG
#undef VEHICLE
#undef LOCK
#undef REMOTE
#undef CLOCK
#undef CLOCK_SHIFTED
#undef PICKER

// Turns a space-separated column into a list, and a null column into an empty list, so callers can
// loop over the result without testing the pointer first. It serves the member names directly and
// the service pairs through servicePairs().
QStringList words(const char* text)
{
    // "m_dayipcbrightness m_nightipcbrightness" gives two entries. Skipping empty parts means a
    // doubled or trailing space in the table adds no blank entry, which would otherwise show up in
    // the JSON as an empty member or an empty service pair. The text is read as Latin-1, which
    // suits the plain identifiers used in these columns.
    return text ? QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// "service:name ..." as [{"service":...,"<field>":...}].
QJsonArray servicePairs(const char* text, const QString& field)
{
    // Stays empty for a null column, so a property without any calls or events gives [] in the
    // JSON rather than null or a missing key.
    QJsonArray out;
    // The list returned by words() is a temporary, but the range-based for keeps it alive until
    // the loop ends, so the reference w stays valid in each pass.
    for (const QString& w : words(text)) {
        // The first colon separates the service from the rest, so the name part may itself contain
        // a colon. Without one, indexOf() gives -1, left(-1) returns the whole word and mid(0)
        // does too, so the word would appear in both fields. The table avoids that by writing a
        // service prefix on each item.
        const int colon = w.indexOf(QLatin1Char(':'));
        // With the field "event", the word "common:27" becomes {"service":"common","event":"27"}.
        // The part after the colon remains a string even when it looks like a number, because the
        // same column also holds names such as "state" and "aplist". The field name must differ
        // from "service", or the two entries would claim the same key of the object.
        out.append(QJsonObject{{QStringLiteral("service"), w.left(colon)}, {field, w.mid(colon + 1)}});
    }
    // The array keeps the order of the table text, and that order carries meaning: for iBrightness
    // the get call comes before the set call, just as a WRITE makes them.
    return out;
}

// Keeps a null pointer apart from an empty text: the first becomes a JSON null, the second an
// empty string. The key is present in the object either way, so a reader of the JSON can test the
// value without first testing for the key.
QJsonValue textOrNull(const char* text)
{
    // Both branches are spelled out as QJsonValue because the conditional operator needs one
    // common type, and a QString and the enumerator Null have none. The text is decoded as UTF-8,
    // so a description may hold characters beyond ASCII if the source file is saved in that
    // encoding.
    return text ? QJsonValue(QString::fromUtf8(text)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Looks a property up by its exact, case-sensitive QML name and returns nullptr when no row
// matches, so the caller has to test the result before using it. The pointer leads into the
// constant table: it stays valid for as long as the program runs and must not be deleted.
const PropertyFacts* propertyFacts(const QString& name)
{
    // Converted once before the loop, so that each comparison works on bytes and the table names
    // need no conversion to QString. This relies on the property names in the table being plain
    // ASCII, which Latin-1 represents unchanged.
    const QByteArray latin = name.toLatin1();
    // The loop variable has to be a reference, because its address is returned: with a copy, the
    // pointer would refer to a local object that is gone after the return. The search runs from
    // the first row to the last, which also means that a name entered twice would leave the second
    // row out of reach here, although the index functions would still deliver it.
    for (const PropertyFacts& f : kFacts) {
        // QByteArray's comparison looks at the characters, not at the addresses, so the whole name
        // must agree: "iBand" does not find "iBand1".
        if (latin == f.name)
            return &f;
    }
    // Reached for a name without a row, the empty name included. This is an ordinary outcome
    // rather than an error, so nothing is logged.
    return nullptr;
}

// Gives the upper limit for propertyFactsAt(): valid indexes run from 0 to this count minus one.
// Together the two functions let a caller visit the table without seeing the array, which is local
// to this source file.
int propertyFactsCount()
{
    // Dividing the array's size by the size of one row lets the compiler count, so adding or
    // removing a row needs no change here. It works only while kFacts is a true array; for a
    // pointer, sizeof would measure the pointer. The cast turns the unsigned size into the int
    // that the callers count with.
    return int(sizeof(kFacts) / sizeof(kFacts[0]));
}

// Precondition: index is at least 0 and less than propertyFactsCount(). The function does not
// check this itself, and because it returns a reference it has no way to report "no such row" as
// propertyFacts() does with nullptr.
const PropertyFacts& propertyFactsAt(int index)
{
    // Returns the row itself, not a copy, so a reference kept by the caller stays valid until the
    // program ends. An index is tied to the present row order, so keep the name rather than the
    // number wherever a property must be found again after the table has been edited.
    return kFacts[index];
}

// Builds the JSON form of one row. The object does not contain the property's name, so a caller
// that lists several rows has to add it, for example as the key under which it puts this object.
// The result has the same eight keys for each row: columns that hold lists become arrays, which
// are empty when there is nothing to tell, and a reader need not handle missing keys.
QJsonObject propertyFactsJson(const PropertyFacts& f)
{
    // One object per configuration key. A property can have two, as when iBrightness keeps a day
    // level and a night level, or when iHourMode is written to two files.
    QJsonArray stored;
    // The entries are taken in table order. For iAM_PM and iHourMode that order tells the reader
    // which file is loaded last and so decides the value.
    for (const StoredKey& k : f.stored) {
        // An entry without a file name stands for "no key" and must not reach the output, where it
        // would look like a key with empty texts. The loop continues instead of stopping, so an
        // empty entry does not hide a filled one after it.
        if (!k.file)
            continue;
        // For iHourModeFlag this gives file "hmi_setting.conf", section "setup", key
        // "m_hourModeFlag", written false and when "read at start-up". The flag is a JSON boolean
        // that says whether the controller writes the key at all; the circumstances of reading and
        // writing stand in the "when" text, so the two have to be changed together.
        stored.append(QJsonObject{{QStringLiteral("file"), QString::fromLatin1(k.file)},
                                  {QStringLiteral("section"), QString::fromLatin1(k.section)},
                                  {QStringLiteral("key"), QString::fromLatin1(k.key)},
                                  {QStringLiteral("written"), k.written},
                                  {QStringLiteral("when"), QString::fromUtf8(k.when)}});
    }
    // Explains single values of the property. "0=EBA;1=BSD;2=FCW" becomes three objects, the first
    // with the number 0 as value and "EBA" as meaning. An empty array means that the row gives no
    // list of codes, not that the property accepts no values.
    QJsonArray codes;
    // The test is needed because splitting an empty text still gives one part, an empty one.
    // Without it, a property without codes would get a single entry with an empty value and an
    // empty meaning.
    if (f.codes) {
        // Empty parts are kept here, unlike in words(), so a semicolon at the end of the codes
        // text would add a blank entry; the rows therefore end with a meaning. The temporary
        // QString may disappear before the loop starts, because split() returns a list with
        // strings of its own and the loop keeps that list alive. Spaces are not trimmed, so none
        // should follow a semicolon.
        for (const QString& entry : QString::fromUtf8(f.codes).split(QLatin1Char(';'))) {
            // Only the first equals sign separates, so a meaning may contain another. In "--=no
            // value received yet" it is found at position 2, which leaves "--" as the value. If an
            // entry had none, the result -1 would make both the value and the meaning the whole
            // entry.
            const int eq = entry.indexOf(QLatin1Char('='));
            // A quoted value is a text even when it reads as a number.
            const QString value = entry.left(eq);
            // Quotes in the table preserve the property's type. handSetAuthType is a text and
            // writes "0" in quotes, while currConnAuthType writes a bare 0 and gets a number. The
            // length test matters for a value that is a single quote character, which both starts
            // and ends with a quote: it is not a quoted text and is passed on as it stands.
            const bool quoted =
                value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
            // Starts as false because a quoted value skips toInt() below, and nothing else would
            // set the variable in that case.
            bool number = false;
            // toInt() returns 0 both for "0" and for a text it cannot parse, so n alone does not
            // tell them apart; the flag does. "255" gives 255 and true, "--" gives 0 and false.
            // The whole text has to be a number, so a value such as "3 to 11" would remain a text.
            const int n = quoted ? 0 : value.toInt(&number);
            // The quoted case is tested first and loses its quotes: "0" with quotes has three
            // characters, and mid(1, 1) leaves the 0 between them. An unquoted number becomes a
            // JSON number, and what remains, such as --, is passed on as a string. A consumer must
            // therefore accept both types under "value". Each branch is wrapped in QJsonValue to
            // give the conditional a single type.
            codes.append(
                QJsonObject{{QStringLiteral("value"), quoted   ? QJsonValue(value.mid(1, value.size() - 2))
                                                      : number ? QJsonValue(n)
                                                               : QJsonValue(value)},
                            {QStringLiteral("meaning"), entry.mid(eq + 1)}});
        }
    }
    // An array even for a single member, since some properties choose between two: iHUDBrightness
    // uses m_dayhudbrightness by day and m_nighthudbrightness at night. A property without a
    // member of its own gives an empty array.
    QJsonArray members;
    // The names are split at spaces only, so this column must not carry a service prefix or a
    // remark; such text would be listed as if it were a member.
    for (const QString& m : words(f.member))
        members.append(m);
    // Reads and writes name functions and use the field "fn", whereas events use "event", so a
    // consumer has to pick the field by the list it is reading. QJsonObject keeps its keys sorted,
    // so the order written here does not decide the order in the output. For iSms this gives one
    // read, one write, one event with service "common" and event "39", and empty arrays for
    // members, stored and codes.
    return QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(f.kind)},
                       {QStringLiteral("members"), members},
                       {QStringLiteral("reads"), servicePairs(f.reads, QStringLiteral("fn"))},
                       {QStringLiteral("writes"), servicePairs(f.writes, QStringLiteral("fn"))},
                       {QStringLiteral("events"), servicePairs(f.events, QStringLiteral("event"))},
                       {QStringLiteral("how"), textOrNull(f.how)},
                       {QStringLiteral("stored"), stored},
                       {QStringLiteral("codes"), codes}};
}

} // namespace console
