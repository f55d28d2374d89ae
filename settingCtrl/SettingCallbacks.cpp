// The common-service callback table: event id and C callback, in the order in
// which registerCommonCallBack() registers them.
#include "SettingCallbacks.h"

namespace settingcallbacks {

namespace {

// The cast strips the callback's own parameter list so that functions of different shapes fit in
// one table. The compiler therefore no longer checks that an event id stands beside a callback
// with the right parameters; a wrong pair still builds.
template <typename Function> app_common_callback_t cb(Function* function)
{
    return reinterpret_cast<app_common_callback_t>(function);
}

} // namespace

// Returns a reference to the one table, so callers share it and copy nothing.
const std::vector<CommonCallback>& commonCallbacks()
{
    // Built on the first call and kept until the process ends; the language makes that first call
    // safe to race. The 33 ids follow registration order, not numeric order, and none occurs
    // twice. A new row needs an id not yet used and a callback whose last parameter is the user
    // pointer.
    static const std::vector<CommonCallback> table = {
        {13, cb(setting_commom_can_callback)},
        {11, cb(setting_commom_follow_callback)},
        {10, cb(setting_commom_welcome_callback)},
        {14, cb(setting_commom_bsd_callback)},
        {24, cb(setting_commom_eba_fcw_callback)},
        {6, cb(setting_commom_line_diag_callback)},
        {27, cb(setting_commom_dimming_vehicle_callback)},
        {31, cb(setting_commom_mhu_set_callback)},
        {32, cb(setting_commom_mhu_get_callback)},
        {28, cb(setting_commom_hud_angle_callback)},
        {16, cb(setting_commom_systime_callback)},
        {57, cb(setting_commom_naviTime_callback)},
        {64, cb(setting_commom_wifi_name_pw_callback)},
        {17, cb(setting_commom_carspeed_callback)},
        {18, cb(setting_commom_lock_callback)},
        {38, cb(setting_commom_wireless_charging_callback)},
        {42, cb(setting_commom_ambient_callback)},
        {39, cb(setting_commom_msd_callback)},
        {68, cb(setting_commom_abox_sound_callback)},
        {69, cb(setting_commom_abox_brightness_callback)},
        {22, cb(setting_commom_audioreset_callback)},
        {23, cb(setting_commom_radioreset_callback)},
        {26, cb(setting_commom_fks_callback)},
        {41, cb(setting_commom_seatmemoryswitch_callback)},
        {43, cb(setting_commom_easyentry_callback)},
        {44, cb(setting_commom_memorymode_callback)},
        {37, cb(screen_output_setup_callback)},
        {36, cb(screen_output_quit_callback)},
        {35, cb(dids_get_screen_output_callback)},
        {40, cb(setting_commom_remote_callback)},
        {60, cb(setting_commom_resetfactory_failed_callback)},
        {61, cb(setting_commom_navi_check_callback)},
        {63, cb(setting_commom_soc_high_temp_callback)},
    };
    return table;
}

} // namespace settingcallbacks
