// The common-service callback table: event id and C callback, in the order in
// which registerCommonCallBack() registers them.
#include "SettingCallbacks.h"

namespace settingcallbacks {

namespace {

template <typename Function> app_common_callback_t cb(Function* function)
{
    return reinterpret_cast<app_common_callback_t>(function);
}

} // namespace

const std::vector<CommonCallback>& commonCallbacks()
{
    static const std::vector<CommonCallback> table = {
        {APP_COMM_EVT_DIMMING, cb(setting_commom_dimming_vehicle_callback)},
        {APP_COMM_EVT_MHU_SET, cb(setting_commom_mhu_set_callback)},
        {APP_COMM_EVT_MHU_GET, cb(setting_commom_mhu_get_callback)},
        {APP_COMM_EVT_HUD_ANGLE, cb(setting_commom_hud_angle_callback)},
        {APP_COMM_EVT_SYSTIME, cb(setting_commom_systime_callback)},
        {APP_COMM_EVT_NAVI_TIME, cb(setting_commom_naviTime_callback)},
        {APP_COMM_EVT_ABOX_BRIGHTNESS, cb(setting_commom_abox_brightness_callback)},
    };
    return table;
}

} // namespace settingcallbacks
