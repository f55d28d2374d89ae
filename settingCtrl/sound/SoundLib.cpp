// Sound: the bridge side of the sound service.
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

void CSettingLib::notifyAppSoundCallBack(snd_response_t response, snd_result_t result)
{
    zel_debug_log(2011, 8, "%s, response = %d,result = %d \n", "notifyAppSoundCallBack()", response, result);
}
