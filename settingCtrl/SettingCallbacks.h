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
void setting_commom_wifi_name_pw_callback(app_comm_wifi_name_and_pw_t name_pw, void* user);
void settingAppnetCallBack(app_net_login_callback_message_id message_id,
                           app_net_http_response_code response_code, app_net_response_data* data);

namespace settingcallbacks {

struct CommonCallback
{
    int eventId;
    app_common_callback_t callback;
};

// The common-service callbacks, in the order they are registered.
const std::vector<CommonCallback>& commonCallbacks();

} // namespace settingcallbacks
