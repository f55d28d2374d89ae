// Display: the bridge side of dimming, backlight and head-up display.
//
// A user change of the vehicle dimming level opens a one-second window
// (m_brightness = 1, m_brightnessTimer running) in which a dimming echo from
// the service is not written back. m_brightness and m_vehicleResetState are
// read on the service thread and written on the GUI thread: both are atomic.
// m_brightnessTimer is only touched on the GUI thread.
#include <cstring>

#include "../CommonCall.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// Longest time an echo is waited for. It runs from the latest user change, because setBrightness
// restarts the timer on each call.
constexpr int kBrightnessWindowMs = 1000;
// Marks for values a request should leave alone. Both lie outside the accepted ranges, 0 to 15 for
// vehicle levels and 3 to 11 for offsets, so they cannot be mistaken for a setting.
constexpr int kVehicleUnchanged = 16;
constexpr int kOffsetUnchanged = 15;

// Bounds for a vehicle level coming from the service. A level that fails is replaced by a default
// where it is used, 4 for lights on or 7 for lights off.
bool vehicleLevelInRange(int value)
{
    return value >= 0 && value <= 15;
}

void logDimming(const char* where, const app_comm_dimming_mhu_callback_t& d)
{
    zel_debug_log(
        2002, 8,
        "%s, darkoff = %d,darkon = %d,ipc_darkoff = %d,ipc_darkon = %d,hud_darkoff = %d,hud_darkon = "
        "%d,positionlight = %d\n",
        where, d.dimming_vehicle_ipc_darkoff, d.dimming_vehicle_ipc_darkon,
        d.stat_ipc_brightness_offset_darkoff, d.stat_ipc_brightness_offset_darkon,
        d.stat_hud_brightness_offset_darkoff, d.stat_hud_brightness_offset_darkon, d.stat_positionlight);
}

// Logs which values the notification marks as changed. These flags, not a comparison with earlier
// values, decide which signals are emitted later.
void logDimmingFlags(const char* where, const app_comm_dimming_mhu_callback_t& d)
{
    zel_debug_log(2002, 8,
                  "%s, darkoffChange = %d,darkonChange = %d,ipcDarkoffChange = %d,ipcDarkonChange = "
                  "%d,hudDarkoffChange = %d,hudDarkonChange = %d,dayNightStatusChange = %d\n",
                  where, d.dimmingVehicleDarkoffChange, d.dimmingVehicleDarkonChange,
                  d.dimmingIpcDarkoffChange, d.dimmingIpcDarkonChange, d.dimmingHudDarkoffChange,
                  d.dimmingHudDarkonChange, d.dayNightStatusChange);
}

// The service's dimming setting, preset so that a missing service yields the
// defaults.
app_comm_dimming_setting_t queryDimming(app_common_handle_t handle)
{
    // All state is local, which matters because this runs on both threads: the getters call it on
    // the GUI thread, the write-back on the service thread.
    app_comm_dimming_setting_t setting;
    setting.dimmingVehicleDarkoff = 7;
    setting.dimmingVehicleDarkon = 4;
    setting.dimmingIpcDarkoff = 7;
    setting.dimmingIpcDarkon = 7;
    setting.dimmingHudDarkoff = 7;
    setting.dimmingHudDarkon = 7;
    setting.dayNightStatus = 0;
    servicecall::traced(
        {2002, "app_common_get_dimming_setting()", "%s, dayNightStatus = %d\n"},
        [&] { app_common_get_dimming_setting(handle, &setting); }, setting.dayNightStatus);
    return setting;
}

// The first two values are the vehicle levels for lights off and lights on, the other four are
// offsets. All six go out with each request, so a caller has to fill the ones it does not mean to
// change with the unchanged marks.
void sendDimming(app_common_handle_t handle, int a1, int a2, int a3, int a4, int a5, int a6)
{
    servicecall::traced(
        {2002, "app_common_set_dimming_setting()", "%s, %d,%d,%d,%d,%d,%d\n"},
        [&] { app_common_set_dimming_setting(handle, a1, a2, a3, a4, a5, a6); }, a1, a2, a3, a4, a5, a6);
}

} // namespace

// ---- Queries and requests (GUI thread) -------------------------------------------

int CSettingLib::getDayNightStatus()
{
    zel_debug_log(2002, 8, "%s\n", "CSettingLib::getDayNightStatus()");
    // The same defaults as in queryDimming, needed again because that function is not called when
    // no service is attached. The last value is the day/night status, so the answer is then 0,
    // day.
    app_comm_dimming_setting_t setting{7, 4, 7, 7, 7, 7, 0};
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, "CSettingLib::getDayNightStatus()")) {
        setting = queryDimming(handle);
    }
    // Anything but 0 or 1 is turned into 0, so callers can rely on a two-way choice.
    const int status =
        (setting.dayNightStatus == 0 || setting.dayNightStatus == 1) ? setting.dayNightStatus : 0;
    zel_debug_log(2002, 8, "%s, dayNightStatus = %d\n", "CSettingLib::getDayNightStatus()", status);
    return status;
}

int CSettingLib::getBrightness(int night)
{
    zel_debug_log(2002, 8, "%s, night = %d\n", "CSettingLib::getBrightness()", night);
    app_comm_dimming_setting_t setting{7, 4, 7, 7, 7, 7, 0};
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, "CSettingLib::getBrightness()")) {
        setting = queryDimming(handle);
    }
    int value;
    // The side is chosen by the caller, not by the service's current status. A level of 16 for the
    // dark side, for instance, is replaced by 4, and one for the light side by 7.
    if (night != 0) {
        value = vehicleLevelInRange(setting.dimmingVehicleDarkon) ? setting.dimmingVehicleDarkon : 4;
    } else {
        value = vehicleLevelInRange(setting.dimmingVehicleDarkoff) ? setting.dimmingVehicleDarkoff : 7;
    }
    zel_debug_log(2002, 8, "%s, value = %d\n", "CSettingLib::getBrightness()", value);
    return value;
}

void CSettingLib::setBrightness(int iBrightness, int iDayNightStatus)
{
    zel_debug_log(2002, 8, "%s, iBrightness = %d,iDayNightStatus = %d\n", "CSettingLib::setBrightness()",
                  iBrightness, iDayNightStatus);
    // Without a service this returns before the window opens. Otherwise the bridge would wait for
    // an echo of a request that was never sent.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "CSettingLib::setBrightness()")) {
        return;
    }
    // The window opens before the request leaves: the echo may come back on
    // the service thread before this call returns.
    m_brightnessEchoes.fetch_add(1);
    // Set after the echo count is raised, since the service thread tests this flag first and then
    // lowers the count. In the other order a notification in between would find a count of 0, take
    // it for the last echo and close the window too early.
    m_brightness.store(1);
    m_brightnessValue = iBrightness;
    // Level 9 by day is sent as 9, 16, 15, 15, 15, 15 and by night as 16, 9, 15, 15, 15, 15, so
    // only one of the two vehicle levels changes.
    sendDimming(handle, iDayNightStatus ? kVehicleUnchanged : iBrightness,
                iDayNightStatus ? iBrightness : kVehicleUnchanged, kOffsetUnchanged, kOffsetUnchanged,
                kOffsetUnchanged, kOffsetUnchanged);
    // The restart gives each change a full second. During a slider drag the window therefore stays
    // open until a second after the last move, unless the last echo closes it earlier.
    m_brightnessTimer->stop();
    m_brightnessTimer->start(kBrightnessWindowMs);
    zel_debug_log(2002, 8, "%s, m_brightness = %d\n", "CSettingLib::setBrightness()", m_brightness.load());
}

int CSettingLib::getMHUBrightness()
{
    zel_debug_log(2002, 8, "%s\n", "CSettingLib::getMHUBrightness()");
    // Preset that is returned if the query leaves the variable untouched.
    int step = 3;
    servicecall::query(m_AppCommon.load(), nullptr,
                       {2002, "app_common_get_LCD_backlight()", "%s, step = %d\n"},
                       app_common_get_LCD_backlight, step);
    zel_debug_log(2002, 8, "%s, step = %d\n", "CSettingLib::getMHUBrightness()", step);
    return step;
}

void CSettingLib::setMHUBrightness(int iDayNight, int iBrightness, int iMHUBrightness)
{
    zel_debug_log(2002, 8, "%s, iDayNight = %d,iBrightness = %d,iMHUBrightness = %d\n",
                  "CSettingLib::setMHUBrightness()", iDayNight, iBrightness, iMHUBrightness);
    // Status, vehicle level and backlight step travel in one request. Nothing is cached on this
    // side; the step the display shows is kept by CSettingCtrl.
    servicecall::send(m_AppCommon.load(), nullptr,
                      {2002, "app_common_set_car_backlight_setting()", "%s, %d,%d,%d\n"},
                      app_common_set_car_backlight_setting, iDayNight, iBrightness, iMHUBrightness);
}

void CSettingLib::setCarMHUBrightness()
{
    zel_debug_log(2002, 8, "%s\n", "CSettingLib::setCarMHUBrightness()");
    servicecall::send(m_AppCommon.load(), nullptr, {2002, "app_common_set_car_backlight_getting()", "%s\n"},
                      app_common_set_car_backlight_getting);
}

void CSettingLib::setIPCBrightness(int iIPCBrightness, int night)
{
    zel_debug_log(2002, 8, "%s, iIPCBrightness = %d,night = %d\n", "CSettingLib::setIPCBrightness()",
                  iIPCBrightness, night);
    // No echo window is opened here. The write-back in the dimming notification deals with vehicle
    // levels only, so the echo of an offset change cannot be sent back by it.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "CSettingLib::setIPCBrightness()")) {
        return;
    }
    sendDimming(handle, kVehicleUnchanged, kVehicleUnchanged, kOffsetUnchanged, kOffsetUnchanged,
                night ? kOffsetUnchanged : iIPCBrightness, night ? iIPCBrightness : kOffsetUnchanged);
}

void CSettingLib::setHUDBrightness(int iHUDBrightness, int night)
{
    zel_debug_log(2002, 8, "%s, iHUDBrightness = %d,night = %d\n", "CSettingLib::setHUDBrightness()",
                  iHUDBrightness, night);
    // As with the cluster offset, both vehicle levels are marked unchanged and the echo window is
    // left as it is.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "CSettingLib::setHUDBrightness()")) {
        return;
    }
    sendDimming(handle, kVehicleUnchanged, kVehicleUnchanged, night ? kOffsetUnchanged : iHUDBrightness,
                night ? iHUDBrightness : kOffsetUnchanged, kOffsetUnchanged, kOffsetUnchanged);
}

int CSettingLib::getHUDangle()
{
    // Starts at 10, the angle returned if the query does not fill it in.
    uint8_t angle = 10;
    servicecall::query(m_AppCommon.load(), "CSettingLib::getHUDangle()",
                       {2002, "app_common_get_rcv_stat_hud_level()", "%s, angle = %d\n"},
                       app_common_get_rcv_stat_hud_level, angle);
    return angle;
}

void CSettingLib::setHUDangle(int iHUDangle, int iDel, int iAdd)
{
    zel_debug_log(2002, 8, "%s, iHUDangle = %d,iDel = %d,iAdd = %d\n", "CSettingLib::setHUDangle()",
                  iHUDangle, iDel, iAdd);
    // The service takes an 8-bit angle, so only the low byte is kept: 20 stays 20, 256 would
    // become 0. No range check is made here.
    const uint8_t angle = static_cast<uint8_t>(iHUDangle);
    servicecall::send(m_AppCommon.load(), "CSettingLib::setHUDangle()",
                      {2002, "app_common_hud_angle_setting()", "%s, %d,%d,%d\n"},
                      app_common_hud_angle_setting, angle, iDel, iAdd);
}

// Stops the timer and nothing else. The notification that asks for this has already cleared
// m_brightness and the echo count itself.
void CSettingLib::stop_brightnesstimer()
{
    zel_debug_log(2002, 8, "%s\n", "CSettingLib::stop_brightnesstimer()");
    m_brightnessTimer->stop();
}

// Gives the caller its own copy of the last notification instead of a pointer into the bridge.
// Without a buffer the copy is all zeros, which looks the same as levels of 0.
hmi_set_brightness_t CSettingLib::lastDimming() const
{
    hmi_set_brightness_t copy;
    std::memset(&copy, 0, sizeof(copy));
    if (m_PBrightness) {
        std::memcpy(&copy, m_PBrightness, sizeof(copy));
    }
    return copy;
}

void CSettingLib::brightnessSlot()
{
    zel_debug_log(2002, 8, "%s, m_brightness = %d \n", "CSettingLib::brightnessSlot()", m_brightness.load());
    // The wait for the echo is over, so later vehicle levels are written back again.
    m_brightness.store(0);
    // Leftover echoes must not count towards the next change. After three writes and two echoes
    // the count is still 1; if it were kept, a single new change would raise it to 2 and its own
    // echo would not close the window.
    m_brightnessEchoes.store(0);
    m_brightnessTimer->stop();
}

// ---- Service events (common service thread) -----------------------------------------

void CSettingLib::notifyAppCommonDimmingVehicleCallBack(app_comm_dimming_mhu_callback_t dimming, void*)
{
    static const char* const where = "CSettingLib::notifyAppCommonDimmingVehicleCallBack()";
    logDimming(where, dimming);
    logDimmingFlags(where, dimming);

    // Short names for the levels used below: v is the vehicle, c the cluster and h the head-up
    // display, with 0 for lights off and 1 for lights on.
    const int v0 = dimming.dimming_vehicle_ipc_darkoff;
    const int v1 = dimming.dimming_vehicle_ipc_darkon;
    const int c0 = dimming.stat_ipc_brightness_offset_darkoff;
    const int c1 = dimming.stat_ipc_brightness_offset_darkon;
    const int h0 = dimming.stat_hud_brightness_offset_darkoff;
    const int h1 = dimming.stat_hud_brightness_offset_darkon;
    const int light = dimming.stat_positionlight;

    if (!m_PBrightness) {
        // Without the buffer no signal is emitted, so the settings do not follow this
        // notification. The write-back and the end of the echo window further down still run.
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_PBrightness = %d\n", where, 0);
    } else {
        // Only this thread writes the copy; nothing hands it on.
        hmi_set_brightness_t copy;
        copy.dimming_vehicle_ipc_darkoff = v0;
        copy.dimming_vehicle_ipc_darkon = v1;
        copy.stat_ipc_brightness_offset_darkoff = c0;
        copy.stat_ipc_brightness_offset_darkon = c1;
        copy.stat_hud_brightness_offset_darkoff = h0;
        copy.stat_hud_brightness_offset_darkon = h1;
        copy.stat_positionlight = light;
        copy.dimmingVehicleDarkoffChange = dimming.dimmingVehicleDarkoffChange;
        copy.dimmingVehicleDarkonChange = dimming.dimmingVehicleDarkonChange;
        copy.dimmingIpcDarkoffChange = dimming.dimmingIpcDarkoffChange;
        copy.dimmingIpcDarkonChange = dimming.dimmingIpcDarkonChange;
        copy.dimmingHudDarkoffChange = dimming.dimmingHudDarkoffChange;
        copy.dimmingHudDarkonChange = dimming.dimmingHudDarkonChange;
        copy.dayNightStatusChange = dimming.dayNightStatusChange;
        // Copied in before the signals are emitted, so that lastDimming already returns the new
        // values to a receiver that asks for them.
        std::memcpy(m_PBrightness, &copy, sizeof(copy));

        // Vehicle level: the first matching rule only.
        if (dimming.dimmingVehicleDarkoffChange == 1 && (light == 0 || light == 3)) {
            // A level change is reported only if it concerns the side in use. With a position
            // light of 1, a changed lights-off level does not match here and the tests below
            // decide.
            emit vehicleBrightnessChanged(v0, 0);
        } else if (dimming.dimmingVehicleDarkonChange == 1 && light == 1) {
            emit vehicleBrightnessChanged(v1, 1);
        } else if (dimming.dayNightStatusChange == 1) {
            // Reached when day and night switched without a matching level change. The level of
            // the new side is then reported even though it did not change itself. A position light
            // other than 0 or 1 reports no level here.
            if (light == 0) {
                emit vehicleBrightnessChanged(v0, 0);
                emit ipcBrightnessChanged(c0, 0);
            } else if (light == 1) {
                emit vehicleBrightnessChanged(v1, 1);
                emit ipcBrightnessChanged(c1, 1);
            }
        }

        // Independent of the vehicle rules above and of the position light. After a switch to
        // night with a changed lights-off offset, the night offset is reported first and the day
        // offset here, each with its own side.
        if (dimming.dimmingIpcDarkoffChange == 1) {
            emit ipcBrightnessChanged(c0, 0);
        } else if (dimming.dimmingIpcDarkonChange == 1) {
            emit ipcBrightnessChanged(c1, 1);
        }

        // The head-up display has no branch in the day/night rule above, so its offsets are
        // reported only when their own change flags are set.
        if (dimming.dimmingHudDarkoffChange == 1) {
            emit hudBrightnessChanged(h0, 0);
        } else if (dimming.dimmingHudDarkonChange == 1) {
            emit hudBrightnessChanged(h1, 1);
        }

        if (dimming.dayNightStatusChange == 1) {
            // Passed on unfiltered; CSettingCtrl::dayNightState ignores values other than 0 and 1.
            emit dayNightStatusChanged(light);
        }
    }

    // A vehicle level changed elsewhere is written back, unless the user's own
    // change is pending or a factory reset runs. Two changes made quickly
    // elsewhere arrive as two notifications; by the time the first is handled
    // the service already holds the second level, and writing the first back
    // would undo it (and, echoed, start the two levels chasing each other).
    // So only a level the service still holds is written back: a stale one is
    // followed by the notification of the newer level, which is.
    app_common_handle_t handle = m_AppCommon.load();
    // This test has to stay ahead of the block that closes the echo window. If the window were
    // closed first, m_brightness would already be 0 here and the echo of the user's own last
    // change would be written back.
    if (servicecall::attached(handle, where) && m_vehicleResetState.load() == 0 && m_brightness.load() == 0 &&
        (dimming.dimmingVehicleDarkoffChange == 1 || dimming.dimmingVehicleDarkonChange == 1)) {
        // Asked anew because the notification may be out of date. If the level goes to 5 and then
        // quickly to 6, the first notification says 5 while the service holds 6, so it is skipped;
        // the second finds 6 on both sides and is written back.
        const app_comm_dimming_setting_t held = queryDimming(handle);
        // Both values must come from the same side. A position light of 1 selects lights on,
        // anything else lights off, and the request below follows the same rule.
        const int notified = light == 1 ? v1 : v0;
        const int current = light == 1 ? held.dimmingVehicleDarkon : held.dimmingVehicleDarkoff;
        if (notified != current) {
            zel_debug_log(2002, 8, "%s, stale level = %d,current = %d\n", where, notified, current);
        } else if (light == 1) {
            // A level out of range is replaced by the default before sending, because 16 in this
            // place would mean unchanged.
            sendDimming(handle, kVehicleUnchanged, vehicleLevelInRange(v1) ? v1 : 4, kOffsetUnchanged,
                        kOffsetUnchanged, kOffsetUnchanged, kOffsetUnchanged);
        } else {
            sendDimming(handle, vehicleLevelInRange(v0) ? v0 : 7, kVehicleUnchanged, kOffsetUnchanged,
                        kOffsetUnchanged, kOffsetUnchanged, kOffsetUnchanged);
        }
    }

    // The echo of a pending user change ends its window; after several quick
    // writes (a slider drag) only the echo of the last one does. Writing an
    // earlier echo back would undo the newer level, and its own echo would
    // then be written back in turn: the levels would chase each other for good.
    if (m_brightness.load() == 1 && m_brightnessEchoes.fetch_sub(1) <= 1) {
        // With three quick writes the count is 3, and the echoes see 3, 2 and 1 before lowering
        // it. Only the third passes the test and gets here.
        m_brightnessEchoes.store(0);
        int pending = 1;
        // The window may have run out on the GUI thread since the test above. The exchange then
        // fails and no stop is requested; if it succeeds, this thread closed the window and asks
        // the GUI thread to stop the timer.
        if (m_brightness.compare_exchange_strong(pending, 0)) {
            emit stop_brightnesstimerchanged();
        }
    }

    logDimming(where, dimming);
}

void CSettingLib::notifyAppCommonMHUSetCallBack(app_com_LCD_backlight_step_t step_offset, void*)
{
    zel_debug_log(2002, 8, "%s, step_offset = %d\n", "CSettingLib::notifyAppCommonMHUSetCallBack()",
                  step_offset);
    // Forwards the step unchecked. Whether it is a real change or the answer to the bridge's own
    // backlight push is decided in CSettingCtrl::mhuSetBrightnessState.
    emit mhuSetBrightnessChanged(step_offset);
}

void CSettingLib::notifyAppCommonMHUGetCallBack(app_com_LCD_backlight_step_t get_step_offset, void*)
{
    zel_debug_log(2002, 8, "%s, get_step_offset = %d\n", "CSettingLib::notifyAppCommonMHUGetCallBack()",
                  get_step_offset);
    // Kept apart from the set report, because CSettingCtrl::mhuGetBrightnessState replies to a
    // step with a new backlight request while mhuSetBrightnessState does not.
    emit mhuGetBrightnessChanged(get_step_offset);
}

void CSettingLib::notifyAppCommonHUDAngleCallBack(unsigned char hud_angle, void*)
{
    zel_debug_log(2002, 8, "%s, hud_angle = %d\n", "CSettingLib::notifyAppCommonHUDAngleCallBack()",
                  int(hud_angle));
    // The range check is left to CSettingCtrl::hudAngleState, which accepts 0 to 20.
    emit hudAngleChanged(hud_angle);
}

void CSettingLib::notifyAppCommonAboxBrightnessCallBack(app_com_abox_brightness_t brightness_sts, void*)
{
    zel_debug_log(2002, 8, "%s, brightness_sts = %d\n",
                  "CSettingLib::notifyAppCommonAboxBrightnessCallBack()", brightness_sts);
    // The status is only checked and logged. No signal is emitted and no state changes, whatever
    // the value is.
    if (brightness_sts != 0 && brightness_sts != 1) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, brightness_sts = %d\n",
                            "CSettingLib::notifyAppCommonAboxBrightnessCallBack()", brightness_sts);
    }
}

// ---- C callbacks ----------------------------------------------------------------------

void setting_commom_dimming_vehicle_callback(app_comm_dimming_mhu_callback_t dimming, void* user)
{
    zel_debug_log(
        2011, 8,
        "%s, darkoff = %d,darkon = %d,ipc_darkoff = %d,ipc_darkon = %d,hud_darkoff = %d,hud_darkon = "
        "%d,positionlight = %d,darkoffChange = %d,darkonChange = %d,ipcDarkoffChange = "
        "%d,ipcDarkonChange = %d,hudDarkoffChange = %d,hudDarkonChange = %d,dayNightStatusChange = %d\n",
        "setting_commom_dimming_vehicle_callback()", dimming.dimming_vehicle_ipc_darkoff,
        dimming.dimming_vehicle_ipc_darkon, dimming.stat_ipc_brightness_offset_darkoff,
        dimming.stat_ipc_brightness_offset_darkon, dimming.stat_hud_brightness_offset_darkoff,
        dimming.stat_hud_brightness_offset_darkon, dimming.stat_positionlight,
        dimming.dimmingVehicleDarkoffChange, dimming.dimmingVehicleDarkonChange,
        dimming.dimmingIpcDarkoffChange, dimming.dimmingIpcDarkonChange, dimming.dimmingHudDarkoffChange,
        dimming.dimmingHudDarkonChange, dimming.dayNightStatusChange);
    // The notification arrives by value and the lambda refers to this function's copy, so the
    // lambda must have finished before the callback returns. The same holds for the callbacks
    // below.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonDimmingVehicleCallBack(dimming, user); });
}

void setting_commom_mhu_set_callback(app_com_LCD_backlight_step_t step_offset, void* user)
{
    zel_debug_log(2011, 2, "%s, step_offset = %d \n", "setting_commom_mhu_set_callback()", step_offset);
    // The bridge object is supplied by deliver, so this plain C function needs no pointer to it.
    // The user argument is handed on but not used by the method.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonMHUSetCallBack(step_offset, user); });
}

void setting_commom_mhu_get_callback(app_com_LCD_backlight_step_t get_step_offset, void* user)
{
    zel_debug_log(2011, 2, "%s, get_step_offset = %d \n", "setting_commom_mhu_get_callback()",
                  get_step_offset);
    // Leads to the get variant of the notification; swapping it with the set variant would make
    // each backlight report trigger another request.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonMHUGetCallBack(get_step_offset, user); });
}

void setting_commom_hud_angle_callback(unsigned char hud_angle, void* user)
{
    zel_debug_log(2011, 2, "%s, hud_angle = %d \n", "setting_commom_hud_angle_callback()", int(hud_angle));
    // The angle stays an unsigned char up to the signal; it is widened to int only for the log.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonHUDAngleCallBack(hud_angle, user); });
}

void setting_commom_abox_brightness_callback(app_com_abox_brightness_t brightness_sts, void* user)
{
    zel_debug_log(2011, 8, "%s,brightness_sts = %d\n", "setting_commom_abox_brightness_callback()",
                  brightness_sts);
    // Ends in a method that just validates the status, so this event has no effect on the display
    // settings.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonAboxBrightnessCallBack(brightness_sts, user); });
}
