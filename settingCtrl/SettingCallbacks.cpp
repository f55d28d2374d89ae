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
        {APP_COMM_EVT_WIFI_NAME_PW, cb(setting_commom_wifi_name_pw_callback)},
    };
    return table;
}

} // namespace settingcallbacks
