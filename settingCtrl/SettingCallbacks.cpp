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
        {60, cb(setting_commom_resetfactory_failed_callback)},
        {61, cb(setting_commom_navi_check_callback)},
    };
    return table;
}

} // namespace settingcallbacks
