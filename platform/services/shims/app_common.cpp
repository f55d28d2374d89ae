// libapp-common.so.0 on top of the simulated common service.
#include "services/app_common.h"

#include "simsvc/SimCore.h"

using simsvc::Service;
using simsvc::core::call;
using simsvc::core::record;

// Turns the C calls of the common service's client library into journal entries and answers of the
// simulation core. Arguments go to simsvc::core::call() as values and out-pointers as bare
// addresses, both under the function's own name, which is the key for its journal entry and its
// answer. State lives in the core: a setter here does not touch what the matching getter reports;
// that link exists only in the core's automatic mode. A client attaches first to get a handle, but
// the handle parameter is unnamed elsewhere, so its value has no effect on a call.
struct app_common_inst
{
    int tag;
};

namespace {

// One static object serves every attach, so all clients get the same address and nothing has to be
// freed.
app_common_inst g_common{1};

// For functions with one int out-parameter. The pointer is not journaled, so the argument list
// stays empty. An answer set for `fn` becomes the value written to `value`, not the return code,
// which is 0.
int get1(const char* fn, int* value)
{
    return call(Service::Common, fn, {}, {value});
}

// For functions with one int argument and no out-parameter. Here an answer set for `fn` is the
// return code: with -1 set for "app_common_set_welcome_light", a call with value 1 is journaled
// with args [1] and returns -1.
int set1(const char* fn, int value)
{
    return call(Service::Common, fn, {value});
}

// For functions with neither arguments nor out-parameters: the journal shows only the name, and
// the answered result is all the caller gets back directly.
int request(const char* fn)
{
    return call(Service::Common, fn, {});
}

} // namespace

extern "C" {

int app_common_attach(app_common_handle_t* handle)
{
    // Refused before the core is reached, so an attach with a null pointer leaves no journal
    // entry.
    if (handle == nullptr)
        return -1;
    *handle = &g_common;
    // The handle is filled in before this call because the core may overwrite it: a null answer
    // replaces it with null and makes the result -1. Assigning afterwards would undo that answer.
    return call(Service::Common, "app_common_attach", {}, {handle});
}

// The event id is stored as decimal text, so 27 becomes the event "27" that inject() expects. A
// null `callback` removes the registration. Storing comes before journaling, so a journal listener
// that sees this call can rely on the callback being in place, and an answered error code does not
// undo it. The journal keeps the id but neither pointer.
int app_common_register_callback(app_common_handle_t, int event_id, app_common_callback_t callback,
                                 void* user_data)
{
    simsvc::core::registerCallback(Service::Common, QString::number(event_id), callback, user_data);
    return call(Service::Common, "app_common_register_callback", {event_id});
}

int app_common_get_LCD_backlight(app_common_handle_t, int* step)
{
    return get1("app_common_get_LCD_backlight", step);
}

// ---- Body and comfort ----------------------------------------------------------
int app_common_get_easy_entry_car_setting(app_common_handle_t, int* value)
{
    return get1("app_common_get_easy_entry_car_setting", value);
}
int app_common_set_easy_entry_car_setting(app_common_handle_t, int value)
{
    return set1("app_common_set_easy_entry_car_setting", value);
}
int app_common_get_memory_mode_setting(app_common_handle_t, int* value)
{
    return get1("app_common_get_memory_mode_setting", value);
}
int app_common_set_memory_mode_setting(app_common_handle_t, int value)
{
    return set1("app_common_set_memory_mode_setting", value);
}
// The out order is accon, then beltup, so an answer list of [1, 0] gives accon 1 and beltup 0. The
// setter below takes and journals the two the other way round.
int app_common_get_seat_memory_status(app_common_handle_t, int* accon, int* beltup)
{
    return call(Service::Common, "app_common_get_seat_memory_status", {}, {accon, beltup});
}
int app_common_set_seat_memory_switch(app_common_handle_t, int beltup, int accon)
{
    return call(Service::Common, "app_common_set_seat_memory_switch", {beltup, accon});
}
int app_common_get_mirror_fold_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_mirror_fold_status", value);
}
int app_common_set_mirror_fold_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_mirror_fold_switch", value);
}
int app_common_get_daytime_light_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_daytime_light_status", value);
}
int app_common_set_daytime_light_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_daytime_light_switch", value);
}
int app_common_get_welcome_light(app_common_handle_t, int* value)
{
    return get1("app_common_get_welcome_light", value);
}
int app_common_set_welcome_light(app_common_handle_t, int value)
{
    return set1("app_common_set_welcome_light", value);
}
int app_common_get_followmehome_time(app_common_handle_t, int* value)
{
    return get1("app_common_get_followmehome_time", value);
}
int app_common_set_followmehome_time(app_common_handle_t, int value)
{
    return set1("app_common_set_followmehome_time", value);
}
int app_common_get_lock_setting(app_common_handle_t, app_comm_lock_setting_t* setting)
{
    return call(Service::Common, "app_common_get_lock_setting", {}, {setting});
}
// The request is a different record type from the one the getter fills, so its journaled bytes
// cannot be reused as the getter's answer.
int app_common_set_lock_setting(app_common_handle_t, app_comm_lock_setting_req_t req)
{
    return call(Service::Common, "app_common_set_lock_setting", {record(req)});
}
int app_common_get_rcv_fks_sensor_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_rcv_fks_sensor_status", value);
}
int app_common_set_fks_sensor_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_fks_sensor_switch", value);
}
int app_common_get_ambient_light_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_ambient_light_status", value);
}
int app_common_set_ambient_light_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_ambient_light_switch", value);
}
int app_common_get_wireless_charging_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_wireless_charging_status", value);
}
int app_common_set_wireless_charging_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_wireless_charging_switch", value);
}
// The target is 16 bits wide, but the out list carries plain void pointers. The core therefore has
// to pick the width by function name; writing an int here would overrun the caller's variable.
int app_common_get_car_speed(app_common_handle_t, uint16_t* speed)
{
    return call(Service::Common, "app_common_get_car_speed", {}, {speed});
}
int app_common_get_urgency_note_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_urgency_note_status", value);
}
int app_common_set_urgency_note_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_urgency_note_switch", value);
}

// ---- Driver assistance -----------------------------------------------------------
int app_common_get_bsd_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_bsd_status", value);
}
int app_common_set_bsd_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_bsd_switch", value);
}
int app_common_get_eba_status(app_common_handle_t, int* value)
{
    return get1("app_common_get_eba_status", value);
}
int app_common_set_eba_switch(app_common_handle_t, int value)
{
    return set1("app_common_set_eba_switch", value);
}
// Status and level travel in one call, so the journal holds them as one entry, [fcw_status,
// fcw_level].
int app_common_fcw_setting(app_common_handle_t, int fcw_status, int fcw_level)
{
    return call(Service::Common, "app_common_fcw_setting", {fcw_status, fcw_level});
}

// ---- Remote control permissions ------------------------------------------------
int app_common_get_remote_setting_sts(app_common_handle_t, app_comm_remote_setting_sts_info_t* sts)
{
    return call(Service::Common, "app_common_get_remote_setting_sts", {}, {sts});
}
// `item` and `value` are passed on without a range check; item 3 with value 1 is journaled as [3,
// 1].
int app_common_set_remote_setting(app_common_handle_t, int item, int value)
{
    return call(Service::Common, "app_common_set_remote_setting", {item, value});
}

// ---- Display -------------------------------------------------------------------
int app_common_get_dimming_setting(app_common_handle_t, app_comm_dimming_setting_t* setting)
{
    return call(Service::Common, "app_common_get_dimming_setting", {}, {setting});
}
// Order is vehicle, HUD, then cluster (ipc), each as darkoff before darkon. setVehicleDimming()
// and vehicleDimming() put the cluster before the HUD, so journal positions 2 and 3 here
// correspond to positions 4 and 5 there.
int app_common_set_dimming_setting(app_common_handle_t, int vehicle_darkoff, int vehicle_darkon,
                                   int hud_darkoff, int hud_darkon, int ipc_darkoff, int ipc_darkon)
{
    return call(Service::Common, "app_common_set_dimming_setting",
                {vehicle_darkoff, vehicle_darkon, hud_darkoff, hud_darkon, ipc_darkoff, ipc_darkon});
}
int app_common_set_car_backlight_setting(app_common_handle_t, int day_night, int brightness,
                                         int mhu_brightness)
{
    return call(Service::Common, "app_common_set_car_backlight_setting",
                {day_night, brightness, mhu_brightness});
}
// Carries no value despite the "set" in its name, and has no out-pointer either, so only a result
// code returns from the call itself.
int app_common_set_car_backlight_getting(app_common_handle_t)
{
    return request("app_common_set_car_backlight_getting");
}
int app_common_get_rcv_stat_hud_level(app_common_handle_t, uint8_t* hud_angle)
{
    return call(Service::Common, "app_common_get_rcv_stat_hud_level", {}, {hud_angle});
}
// The angle is widened to int to give the journal's integer form: 200 is journaled as the number
// 200, not as a character.
int app_common_hud_angle_setting(app_common_handle_t, uint8_t hud_angle, int del, int add)
{
    return call(Service::Common, "app_common_hud_angle_setting", {int(hud_angle), del, add});
}

// ---- Date and time -------------------------------------------------------------
int app_common_set_time(app_common_handle_t, hmi_set_time_t time, int source)
{
    return call(Service::Common, "app_common_set_time", {record(time), source});
}
int app_common_set_time_form(app_common_handle_t, int hour_mode)
{
    return set1("app_common_set_time_form", hour_mode);
}
int app_common_get_ipc_time(app_common_handle_t, app_comm_ipc_time_t* time)
{
    return call(Service::Common, "app_common_get_ipc_time", {}, {time});
}

// ---- Sound-related requests ------------------------------------------------------
int app_common_req_common_reset(app_common_handle_t)
{
    return request("app_common_req_common_reset");
}
// Takes no handle, yet is journaled and answered like the other getters, so the record's starting
// content comes from the core and not from code here.
int app_common_init_set_abox_status_struct(app_comm_abox_setting_status_t* status)
{
    return call(Service::Common, "app_common_init_set_abox_status_struct", {}, {status});
}
int app_common_set_abox_setting_status(app_common_handle_t, app_comm_abox_setting_status_t status)
{
    return call(Service::Common, "app_common_set_abox_setting_status", {record(status)});
}

// ---- Factory line tests and screen output test -----------------------------------
int app_common_line_diag_func(app_common_handle_t, app_comm_line_diag_id_t id, app_comm_line_diag_t info)
{
    return call(Service::Common, "app_common_line_diag_func", {id, record(info)});
}
int app_common_can_diagnosis_iocontrol_screen_output_setup_resp(app_common_handle_t, int pic)
{
    return set1("app_common_can_diagnosis_iocontrol_screen_output_setup_resp", pic);
}
int app_common_can_diagnosis_iocontrol_screen_output_quit_resp(app_common_handle_t, int value)
{
    return set1("app_common_can_diagnosis_iocontrol_screen_output_quit_resp", value);
}
int app_common_can_diagnosis_dids_set_screen_output_resp(app_common_handle_t, int value)
{
    return set1("app_common_can_diagnosis_dids_set_screen_output_resp", value);
}

// ---- System information, temperatures, reset -----------------------------------
int app_common_get_software_version(app_common_handle_t, char* buffer)
{
    return call(Service::Common, "app_common_get_software_version", {}, {buffer});
}
int app_common_get_hardware_version(app_common_handle_t, char* buffer)
{
    return call(Service::Common, "app_common_get_hardware_version", {}, {buffer});
}
int app_common_get_korvane_product_id_number(app_common_handle_t, char* buffer)
{
    return call(Service::Common, "app_common_get_korvane_product_id_number", {}, {buffer});
}
int app_common_get_car_battery(app_common_handle_t, int* value)
{
    return get1("app_common_get_car_battery", value);
}
int app_common_get_mdu_temperature(app_common_handle_t, double* temperature)
{
    return call(Service::Common, "app_common_get_mdu_temperature", {}, {temperature});
}
// Has another prefix and no handle, but its answer and journal entry still belong to
// Service::Common.
int app_diag_get_soc_temperature(double* temperature)
{
    return call(Service::Common, "app_diag_get_soc_temperature", {}, {temperature});
}
int app_common_req_forbid_back_up(app_common_handle_t)
{
    return request("app_common_req_forbid_back_up");
}
// Nothing is reset here: the call is journaled, and any effect has to come from the core or the
// test driving it.
int app_common_req_restore_factory_settings(app_common_handle_t)
{
    return request("app_common_req_restore_factory_settings");
}

} // extern "C"
