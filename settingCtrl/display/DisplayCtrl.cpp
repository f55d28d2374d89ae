// Display: brightness, dimming, backlight, head-up display and background.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

int CSettingCtrl::getBackground()
{
    zel_debug_log(2005, 8, "%s, m_background = %d\n", "getBackground()", m_background);
    return m_background;
}

int CSettingCtrl::getMHUBrightness()
{
    zel_debug_log(2002, 8, "%s, m_mhubrightness = %d\n", "getMHUBrightness()", m_mhubrightness);
    return m_mhubrightness;
}

void CSettingCtrl::getMHUBrightnessOnce()
{
    zel_debug_log(2002, 8, "%s\n", "getMHUBrightnessOnce()");
    m_mhubrightness = m_settingLib->getMHUBrightness();
    emit mhuBrightnessChanged();
}

int CSettingLib::getMHUBrightness()
{
    int step = 3;
    app_common_handle_t handle = m_AppCommon.load();
    if (handle) {
        zel_debug_log(2011, 2, "%s, step = %d\n", "app_common_get_LCD_backlight()", step);
        app_common_get_LCD_backlight(handle, &step);
        zel_debug_log(2011, 4, "%s, step = %d\n", "app_common_get_LCD_backlight()", step);
    }
    return step;
}
