// Bridge side of the navigation favourites: the readiness sent to the
// telematics service and the common service's navigation check.
#include "../CommonCall.h"
#include "../IntMath.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

void CSettingLib::setNaviAppReady(int iNaviAppReady)
{
    zel_debug_log(2011, 8, "%s, iNaviAppReady = %d\n", "setNaviAppReady()", iNaviAppReady);
    // The service takes 0 for ready and 1 for not ready.
    const int state = intmath::inverted(iNaviAppReady);
    servicecall::send(m_AppNet.load(), "setNaviAppReady()",
                      {2011, "app_net_navi_start()", "%s, state = %d\n"}, app_net_navi_start, state);
}

// Service thread: navigation may be entered now.
void CSettingLib::notifyAppCommonnavicheckCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonnavicheckCallBack()");
    emit canEnterNaviStart();
}

void setting_commom_navi_check_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "setting_commom_navi_check_callback()");
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonnavicheckCallBack(user); });
}
