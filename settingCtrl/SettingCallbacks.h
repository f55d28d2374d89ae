// C callbacks that the platform services call on their own threads, and the
// table of common-service callbacks in registration order.
#pragma once

#include <vector>

#include "services/app_common.h"
#include "services/app_net.h"
#include "services/app_sound.h"
#include "services/zel_net.h"

// Has no row in commonCallbacks(): every callback in that table ends with a void* for user data,
// and this one has none.
void setting_sound_call_back(snd_response_t response, snd_result_t result);
void settingWifiCallBack(net_operate_stat_t stat);
// The list arrives as a bare pointer with no count beside it.
void settingApListcallback(net_operate_stat_t stat, station_info_t* list);
// Declared among the network callbacks, yet it belongs to the common service: commonCallbacks()
// lists it under event 64.
void setting_commom_wifi_name_pw_callback(app_comm_wifi_name_and_pw_t name_pw, void* user);
// A queued signal that carries data on copies the pointer, not the record behind it, so the record
// has to stay valid until the slot has run.
void settingAppnetCallBack(app_net_login_callback_message_id message_id,
                           app_net_http_response_code response_code, app_net_response_data* data);

// System status
void setting_commom_resetfactory_failed_callback(void* user);
void setting_commom_soc_high_temp_callback(void* user); // 63
// Home and navigation
void setting_commom_navi_check_callback(void* user);
// ---- Audio: common-service callbacks -------------------------------------------
void setting_commom_abox_sound_callback(app_com_abox_sound_sts_t sound_sts, void* user_data);      // 68
// Events 22 and 23 have a type each. After cb() both look the same to the compiler, so only the
// table keeps each id with its own callback.
void setting_commom_audioreset_callback(app_com_audio_reset_t audio_reset_value, void* user_data); // 22
void setting_commom_radioreset_callback(app_com_radio_reset_t radio_reset_value, void* user_data); // 23

// ---- Vehicle: common-service callbacks -------------------------------------------
void setting_commom_can_callback(app_comm_can_mode_id_t id, app_comm_can_mode_status_t status,
                                 void* user_data); // 13
// Two values come before the user pointer here, as in the can callback, where most of the others
// have one.
void setting_commom_follow_callback(app_com_flm_time_flag_t flm_time_chg_flag,
                                    app_com_fomeho_lightstatus_t flm_time_sts, void* user_data); // 11
void setting_commom_welcome_callback(app_com_welcome_light_t sts, void* user_data);              // 10
void setting_commom_bsd_callback(app_comm_can_bsd_sts_t sts, void* user_data);                   // 14
void setting_commom_eba_fcw_callback(app_comm_eba_fcw_chg_sts_callback_t eba_fcw_chg_sts,
                                     void* user_data);                                                // 24
// The speed comes as a double. If this parameter became an int, the table would still build
// because of the cast in cb(), but the argument would be read wrongly.
void setting_commom_carspeed_callback(double speed, void* user_data);                                 // 17
void setting_commom_lock_callback(app_comm_get_lock_info_t lock_info, void* user_data);               // 18
void setting_commom_wireless_charging_callback(app_com_wireless_charging_t wlc_sts, void* user_data); // 38
void setting_commom_ambient_callback(app_com_ambient_light_t ambient_light_info, void* user_data);    // 42
void setting_commom_msd_callback(app_com_urgency_note_status_t msd_sts, void* user_data);             // 39
void setting_commom_fks_callback(app_com_rcv_fks_sensor_status_t fks_sensor_sts, void* user_data);    // 26
void setting_commom_seatmemoryswitch_callback(app_comm_seat_memory_chg_sts_callback_t seat_memory_info,
                                              void* user_data);                                // 41
void setting_commom_easyentry_callback(app_com_easy_entry_t easy_entry_info, void* user_data); // 43
void setting_commom_memorymode_callback(app_com_memory_mode_setting_t memory_mode_info,
                                        void* user_data);                                    // 44
void setting_commom_remote_callback(app_comm_remote_setting_info_t remote, void* user_data); // 40
// ---- Display ------------------------------------------------------------------
void setting_commom_dimming_vehicle_callback(app_comm_dimming_mhu_callback_t dimming, void* user);
// The set and get callbacks take the same step type, so swapping their rows would not show up as a
// type error. Only the ids, 31 for set and 32 for get, tell them apart.
void setting_commom_mhu_set_callback(app_com_LCD_backlight_step_t step_offset, void* user);
void setting_commom_mhu_get_callback(app_com_LCD_backlight_step_t get_step_offset, void* user);
// Event 28; the type limits the angle value to 0 to 255.
void setting_commom_hud_angle_callback(unsigned char hud_angle, void* user);
void setting_commom_abox_brightness_callback(app_com_abox_brightness_t brightness_sts, void* user);

// ---- Line diagnosis and screen output test ----------------------------------------
void setting_commom_line_diag_callback(app_comm_line_diag_id_t id, app_comm_line_diag_t info,
                                       void* user);                               // 6
void screen_output_setup_callback(app_com_screen_output_kind_t kind, void* user); // 37
// Unlike the setup callback, this one brings no output kind.
void screen_output_quit_callback(void* user);                                     // 36
void dids_get_screen_output_callback(void* user);                                 // 35

// ---- Date and time ----------------------------------------------------------------
void setting_commom_systime_callback(void* user);
// Event 57 brings its time through a pointer, while the systime callback, event 16, brings no time
// at all.
void setting_commom_naviTime_callback(app_comm_gps_date_time_t* gps_time, void* user);

namespace settingcallbacks {

// The table fills this struct by position, as in {13, cb(...)}, so the order of the two fields has
// to stay.
struct CommonCallback
{
    int eventId;
    // The type no longer tells which parameters the function takes; look them up in the
    // declarations above.
    app_common_callback_t callback;
};

// The common-service callbacks, in the order they are registered.
const std::vector<CommonCallback>& commonCallbacks();

} // namespace settingcallbacks
