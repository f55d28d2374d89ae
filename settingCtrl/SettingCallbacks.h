// C callbacks that the platform services call on their own threads, and the
// table of common-service callbacks in registration order.
#pragma once

#include <vector>

#include "services/app_common.h"
#include "services/app_net.h"
#include "services/app_sound.h"
#include "services/zel_net.h"

void setting_sound_call_back(snd_response_t response, snd_result_t result);
void settingWifiCallBack(net_operate_stat_t stat);
void settingApListcallback(net_operate_stat_t stat, station_info_t* list);
void settingAppnetCallBack(app_net_login_callback_message_id message_id,
                           app_net_http_response_code response_code, app_net_response_data* data);

// ---- Display ------------------------------------------------------------------
void setting_commom_dimming_vehicle_callback(app_comm_dimming_mhu_callback_t dimming, void* user);
void setting_commom_mhu_set_callback(app_com_LCD_backlight_step_t step_offset, void* user);
void setting_commom_mhu_get_callback(app_com_LCD_backlight_step_t get_step_offset, void* user);
void setting_commom_hud_angle_callback(unsigned char hud_angle, void* user);
void setting_commom_abox_brightness_callback(app_com_abox_brightness_t brightness_sts, void* user);

// ---- Date and time ----------------------------------------------------------------
void setting_commom_systime_callback(void* user);
void setting_commom_naviTime_callback(app_comm_gps_date_time_t* gps_time, void* user);

namespace settingcallbacks {

struct CommonCallback
{
    int eventId;
    app_common_callback_t callback;
};

// The common-service callbacks, in the order they are registered.
const std::vector<CommonCallback>& commonCallbacks();

} // namespace settingcallbacks
