// Client library of the common vehicle and system service (libapp-common.so.0).
//
// Vehicle body and comfort options, driver assistance, remote-control
// permissions, display dimming, date and time, factory line tests, screen
// output test, system information and temperatures. Every call but
// app_diag_get_soc_temperature() takes the handle from app_common_attach().
// Getters fill the out-parameter(s) they are given and leave them untouched
// when the service has nothing to say; set and request calls answer later
// through the callbacks registered with app_common_register_callback().
//
// Records are little-endian with natural alignment; their layout is checked
// at compile time at the end of this header.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The struct is declared without a body, so callers can store and pass the pointer but cannot
// read, copy or size what it points to.
typedef struct app_common_inst* app_common_handle_t;

// The real signature of a callback depends on the event id it is registered
// for; see the callback types below.
typedef void (*app_common_callback_t)(void);

// The handle comes back through the pointer, so this call has to come before the calls that take a
// handle by value. Registration and the getters below depend on it.
int app_common_attach(app_common_handle_t* handle);
// A typed callback has to be cast to app_common_callback_t here, which removes the compiler's
// check of its parameters. The event id alone decides how the function is called, so pairing an id
// with another event's signature is undefined behaviour at the time the event arrives.
int app_common_register_callback(app_common_handle_t handle, int event_id, app_common_callback_t callback,
                                 void* user_data);

// Head-unit backlight step.
int app_common_get_LCD_backlight(app_common_handle_t handle, int* step);

// ---- Enumerations ------------------------------------------------------------

// Callback event ids of app_common_register_callback().
enum
{
    // The ids are written out with gaps, for example 11, 13, 14, 16, because both sides of the
    // library boundary use the numbers. A new name must not renumber the existing ones, and each
    // id must keep matching the number beside its callback type further down.
    APP_COMM_EVT_LINE_DIAG = 6,
    APP_COMM_EVT_WELCOME_LIGHT = 10,
    APP_COMM_EVT_FOLLOW_ME_HOME = 11,
    APP_COMM_EVT_CAN_MODE = 13,
    APP_COMM_EVT_BSD = 14,
    APP_COMM_EVT_SYSTIME = 16,
    APP_COMM_EVT_CAR_SPEED = 17,
    APP_COMM_EVT_LOCK = 18,
    APP_COMM_EVT_AUDIO_RESET = 22,
    APP_COMM_EVT_RADIO_RESET = 23,
    APP_COMM_EVT_EBA_FCW = 24,
    APP_COMM_EVT_FKS = 26,
    APP_COMM_EVT_DIMMING = 27,
    APP_COMM_EVT_HUD_ANGLE = 28,
    APP_COMM_EVT_MHU_SET = 31,
    APP_COMM_EVT_MHU_GET = 32,
    APP_COMM_EVT_DIDS_GET_SCREEN_OUTPUT = 35,
    APP_COMM_EVT_SCREEN_OUTPUT_QUIT = 36,
    APP_COMM_EVT_SCREEN_OUTPUT_SETUP = 37,
    APP_COMM_EVT_WIRELESS_CHARGING = 38,
    APP_COMM_EVT_URGENCY_NOTE = 39,
    APP_COMM_EVT_REMOTE = 40,
    APP_COMM_EVT_SEAT_MEMORY_SWITCH = 41,
    APP_COMM_EVT_AMBIENT_LIGHT = 42,
    APP_COMM_EVT_EASY_ENTRY = 43,
    APP_COMM_EVT_MEMORY_MODE = 44,
    APP_COMM_EVT_NAVI_TIME = 57,
    APP_COMM_EVT_RESET_FACTORY_FAILED = 60,
    APP_COMM_EVT_NAVI_CHECK = 61,
    APP_COMM_EVT_SOC_HIGH_TEMP = 63,
    APP_COMM_EVT_WIFI_NAME_PW = 64,
    APP_COMM_EVT_ABOX_SOUND = 68,
    APP_COMM_EVT_ABOX_BRIGHTNESS = 69,
};

// Line-diagnosis request ids (the ones with a name of their own).
typedef int app_comm_line_diag_id_t;
// The id parameter has type int, not this enum, so an id without a name here can still be passed
// or received. A handler that switches over these names needs a default branch.
enum
{
    APP_COMM_LINE_DIAG_PSW_CONNECT_ASSIGNED_WIFI = 9,
    APP_COMM_LINE_DIAG_CAR_TYPE_CONVERT = 11,
    // Belongs to the same number range as the other line-diagnosis ids although its name lacks the
    // LINE_DIAG part, so 34 is taken when a new id is chosen.
    APP_COMM_CAN_TIME_INFO = 34,
    APP_COMM_LINE_DIAG_IPHONE_ACTIVE = 156,
    APP_COMM_LINE_DIAG_ANDROID_AUTO_ACTIVE = 157,
};

// Vehicle mode notification (event 13): id and status.
typedef int app_comm_can_mode_id_t;
typedef int app_comm_can_mode_status_t;
// One event reports more than one vehicle setting, and the id tells which setting the status
// belongs to. A callback with id 2 and status 1 reports 1 for the daytime light and says nothing
// about the mirrors. Value 1 has no name, so a handler should ignore ids it does not know.
enum
{
    APP_COMM_CAN_MODE_MIRROR_FOLD = 0,
    APP_COMM_CAN_MODE_DAYTIME_LIGHT = 2,
};

// Status values of single-value notifications; 4 means the vehicle did not answer.
typedef int app_comm_can_bsd_sts_t;
enum
{
    // Compare a status with this value before using it as a switch position. A plain test for
    // nonzero would take a vehicle that gave no answer for an enabled option.
    APP_COMM_STS_NO_ANSWER = 4
};

// These names are aliases of int, so they document a value's meaning but give no type checking.
// The compiler accepts one in place of another, and the callback types of events 10 and 14, for
// instance, are the same type to it.
typedef int app_com_LCD_backlight_step_t; // 0..8
typedef int app_com_abox_brightness_t;    // 0, 1
typedef int app_com_abox_sound_sts_t;     // 0 up, 1 down
typedef int app_com_screen_output_kind_t; // picture ids 0..6
typedef int app_com_easy_entry_t;
typedef int app_com_memory_mode_setting_t;
typedef int app_com_welcome_light_t;
typedef int app_com_ambient_light_t;
typedef int app_com_wireless_charging_t;
typedef int app_com_rcv_fks_sensor_status_t;
typedef int app_com_flm_time_flag_t;
typedef int app_com_fomeho_lightstatus_t;
// Zero stands for success in both reset results, so a handler that tests the value as a boolean
// would get the outcome the wrong way round.
typedef int app_com_audio_reset_t; // 0 success, 1 failure
typedef int app_com_radio_reset_t; // 0 success, 1 failure

// Source flag of app_common_set_time().
enum
{
    APP_COMM_TIME_SRC_HMI = 0,     // manual, GPS or navigation time
    APP_COMM_TIME_SRC_VEHICLE = 1, // time taken from the vehicle
};

// Positions of the remote-control permission records.
enum
{
    // A position is an index into the sts arrays of the remote records. Positions 2 and 9 to 11
    // have no name but still take up an element, so the arrays must not be closed up. The sunroof,
    // position 13, is the last element: byte 52 of the query result and byte 13 of the
    // notification.
    APP_COMM_REMOTE_POS_FAULT = 0,
    APP_COMM_REMOTE_POS_VEHICLE = 1,
    APP_COMM_REMOTE_POS_LIGHT_HORN = 3,
    APP_COMM_REMOTE_POS_ENGINE = 4,
    APP_COMM_REMOTE_POS_AIR = 5,
    APP_COMM_REMOTE_POS_SEAT = 6,
    APP_COMM_REMOTE_POS_ENGINE_LOCK = 7,
    APP_COMM_REMOTE_POS_DOOR = 8,
    APP_COMM_REMOTE_POS_WINDOW = 12,
    APP_COMM_REMOTE_POS_SUNROOF = 13,
    // The record arrays below spell out the length 14 themselves, so a change of this count has to
    // be made there and in the size checks as well.
    APP_COMM_REMOTE_POS_COUNT = 14,
};

// Items of the lock set request.
enum
{
    // The item numbers follow the order of the value fields in the set request: item n has its
    // value at byte 4 + 4 * n. Item 3, auto relock, is therefore at byte 16. Reordering either
    // side alone would make the item point at the wrong value.
    APP_COMM_LOCK_ITEM_DOOR = 0,
    APP_COMM_LOCK_ITEM_FEEDBACK = 1,
    APP_COMM_LOCK_ITEM_AUTO_UNLOCK = 2,
    APP_COMM_LOCK_ITEM_AUTO_RELOCK = 3,
    APP_COMM_LOCK_ITEM_SPEED_LOCK = 4,
};

// Sizes of the byte buffers the text getters fill.
enum
{
    // The buffer is filled to its full length, so it is not a C string. Reserve 13 bytes and set
    // the last one to zero, or pass the length along, before printing or comparing it.
    APP_COMM_VERSION_LEN = 12,    // software / hardware version, no terminator
    // The same holds here: 15 bytes of text need a 16-byte buffer if a terminator is to follow.
    APP_COMM_PRODUCT_ID_LEN = 15, // product identification number, no terminator
    // Equals the size of the line-diagnosis union, whose byte view is data[32].
    APP_COMM_LINE_DIAG_LEN = 32,
};

// ---- Records -----------------------------------------------------------------

// Date and time sent to the service (8 bytes).
typedef struct hmi_set_time_t
{
    // Two bytes, low byte first, followed by six single bytes, so the record has no padding. The
    // year 2024 is 0x07E8 and is stored as E8 07.
    uint16_t year; // full year
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    // Fills the eighth byte. Initialise the whole record to zero before setting the other fields,
    // so that no leftover stack value is sent here.
    uint8_t reserved; // always 0
} hmi_set_time_t;

// Instrument cluster clock, filled by app_common_get_ipc_time() (8 bytes; only
// year to minute are meaningful).
typedef struct app_comm_ipc_time_t
{
    // The byte layout equals that of hmi_set_time_t, but the two are separate types and need a
    // copy field by field.
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    // Not meaningful in this record, so a caller that passes the cluster's time on has to choose
    // its own seconds rather than copy these.
    uint8_t second;
    uint8_t reserved;
} app_comm_ipc_time_t;

// Navigation/GPS time in universal time, as ASCII digits (15 bytes).
typedef struct app_comm_gps_date_time_t
{
    // Six digits without a terminator, so string functions must not be used on them. Each digit is
    // converted by subtracting '0': "153045" gives hour 1 * 10 + 5 = 15, minute 30, second 45.
    char time[6]; // hhmmss
    char reserved0;
    // Day comes first and the year has two digits: "070324" is 7 March, and 24 + 2000 = 2024. As
    // the time is universal, adding a local offset can move the date, so 23:30 plus one hour falls
    // on the next day.
    char date[6]; // ddmmyy, year of the 2000s
    char reserved1;
    // Check this before reading the digits. With a nonzero status the two texts have no valid
    // content to convert.
    uint8_t status; // 0 = valid
} app_comm_gps_date_time_t;

// Line-diagnosis payload, a 32-byte union in both directions.
typedef union app_comm_line_diag_t {
    // Every view below starts at byte 0 of the same 32 bytes, and nothing inside the record tells
    // which one applies. The request id passed beside it decides that. A sender should clear data
    // first, since a small view such as car_type_convert sets 4 bytes and leaves the other 28 as
    // they were.
    uint8_t data[32];
    // Gives the payload as eight 4-byte values and makes the union 4-byte aligned. words[1] covers
    // bytes 4 to 7, the same place as sts in audio_track_chg.
    int32_t words[8];
    struct
    {
        // Year to second have the same offsets as in hmi_set_time_t, but byte 7 carries form here,
        // where the other record has a reserved zero. A raw copy between the two would therefore
        // lose or misplace that value.
        uint16_t year;
        uint8_t mounth;
        uint8_t day;
        uint8_t hour;
        uint8_t minute;
        uint8_t second;
        uint8_t form;
    } can_time_info;
    struct
    {
        // Has the same layout as audio_sts_chg below, a type at byte 0 and a status at byte 4. The
        // bytes alone cannot tell the two apart, so the request id has to be looked at first.
        int32_t type;
        int32_t sts;
    } audio_track_chg;
    struct
    {
        // The views with a single int32 all share bytes 0 to 3. Writing one of them overwrites the
        // value of the others, so a payload can carry just one.
        int32_t source_id;
    } src_chg_rst;
    struct
    {
        int32_t type;
        int32_t sts;
    } audio_sts_chg;
    struct
    {
        int32_t swi;
    } mute_swi;
    struct
    {
        int32_t swi;
    } mic_codec;
    struct
    {
        // Moves the text to byte 1, so code that works on data must start at data + 1. A name that
        // fills all 31 bytes leaves no room for a terminator, and a reader has to limit its length
        // to the field.
        uint8_t reserved;
        char wifi_name[31];
    } assigned_wifi_name;
    struct
    {
        uint8_t reserved;
        // Lies on the same bytes as wifi_name, so one payload holds either a name or a password.
        // Sending both takes two requests.
        char wifi_psw[31];
    } psw_connect_wifi;
    struct
    {
        int32_t car_type;
    } car_type_convert;
    struct
    {
        // Starts at byte 0 and takes the whole union, without the leading reserved byte of the two
        // Wi-Fi views. A parser for those cannot be reused here without changing the start.
        char mac_id[32];
    } device_pair_id_sts;
    struct
    {
        int32_t sts;
    } high_temp_rst;
} app_comm_line_diag_t;

// Dimming notification (event 27, 36 bytes).
typedef struct app_comm_dimming_mhu_callback_t
{
    // Levels come in pairs, darkoff for day and darkon for night. Value number k lies at byte 4 *
    // k and its change flag at byte 28 + k, both in the same order. For the HUD day offset k is 4:
    // the value is at byte 16 and the flag at byte 32.
    int32_t dimming_vehicle_ipc_darkoff;
    int32_t dimming_vehicle_ipc_darkon;
    int32_t stat_ipc_brightness_offset_darkoff;
    int32_t stat_ipc_brightness_offset_darkon;
    int32_t stat_hud_brightness_offset_darkoff;
    int32_t stat_hud_brightness_offset_darkon;
    int32_t stat_positionlight; // 0 day, 1 night
    // The flags are single bytes, so the seven of them and the reserved byte fill bytes 28 to 35.
    // Look at a flag before acting on its value, as the record carries the full set of values
    // whichever one changed.
    uint8_t dimmingVehicleDarkoffChange;
    uint8_t dimmingVehicleDarkonChange;
    uint8_t dimmingIpcDarkoffChange;
    uint8_t dimmingIpcDarkonChange;
    uint8_t dimmingHudDarkoffChange;
    uint8_t dimmingHudDarkonChange;
    uint8_t dayNightStatusChange;
    uint8_t reserved;
} app_comm_dimming_mhu_callback_t;

// Copy of a dimming notification with the change flags widened (56 bytes).
typedef struct hmi_set_brightness_t
{
    // The first 28 bytes match the notification, the flags do not, so the record must be filled
    // field by field and not with one memory copy.
    int32_t dimming_vehicle_ipc_darkoff;
    int32_t dimming_vehicle_ipc_darkon;
    int32_t stat_ipc_brightness_offset_darkoff;
    int32_t stat_ipc_brightness_offset_darkon;
    int32_t stat_hud_brightness_offset_darkoff;
    int32_t stat_hud_brightness_offset_darkon;
    int32_t stat_positionlight;
    // From here each flag takes 4 bytes, at 28 + 4 * k. dayNightStatusChange, with k = 6, moves
    // from byte 34 in the notification to byte 52.
    int32_t dimmingVehicleDarkoffChange;
    int32_t dimmingVehicleDarkonChange;
    int32_t dimmingIpcDarkoffChange;
    int32_t dimmingIpcDarkonChange;
    int32_t dimmingHudDarkoffChange;
    int32_t dimmingHudDarkonChange;
    int32_t dayNightStatusChange;
} hmi_set_brightness_t;

// Dimming query result (28 bytes).
typedef struct app_comm_dimming_setting_t
{
    // Holds the same seven values in the same order as the start of the dimming notification, but
    // no change flags.
    int32_t dimmingVehicleDarkoff;
    int32_t dimmingVehicleDarkon;
    // The cluster pair comes before the HUD pair here, while app_common_set_dimming_setting()
    // takes the HUD pair first. Passing the fields on in record order would swap the two offsets,
    // and the compiler cannot notice, as they are all integers.
    int32_t dimmingIpcDarkoff;
    int32_t dimmingIpcDarkon;
    int32_t dimmingHudDarkoff;
    int32_t dimmingHudDarkon;
    int32_t dayNightStatus;
} app_comm_dimming_setting_t;

// Lock notification (event 18, 28 bytes).
typedef struct app_comm_get_lock_info_t
{
    // Value n lies at byte 4 * n and its change flag at byte 20 + n, with n numbered like the
    // APP_COMM_LOCK_ITEM_* names. Auto relock, n = 3, has its value at byte 12 and its flag at
    // byte 23.
    int32_t lock_unlock_sts;
    int32_t lock_unlock_feedback_sts;
    int32_t auto_unlock_sts;
    int32_t auto_relock_sts;
    int32_t speed_lock_sts;
    uint8_t lock_unlock_chg_flag;
    uint8_t lock_unlock_feedback_chg_flag;
    uint8_t auto_unlock_chg_flag;
    uint8_t auto_relock_chg_flag;
    uint8_t speed_lock_chg_flag;
    // Brings the 25 bytes in use up to 28, a multiple of the 4-byte alignment that the int32
    // fields require.
    uint8_t reserved[3];
} app_comm_get_lock_info_t;

// Lock settings, filled by app_common_get_lock_setting() (20 bytes).
typedef struct app_comm_lock_setting_t
{
    // These are the five leading values of the lock notification without its flags. Set the record
    // to a known state before the query, because the getter may leave it untouched.
    int32_t lock_unlock_sts;
    int32_t lock_unlock_feedback_sts;
    int32_t auto_unlock_sts;
    int32_t auto_relock_sts;
    int32_t speed_lock_sts;
} app_comm_lock_setting_t;

// Lock set request of app_common_set_lock_setting() (24 bytes): the item that
// changes (APP_COMM_LOCK_ITEM_*) and all five values.
typedef struct app_comm_lock_setting_req_t
{
    // To change one option, read the current settings, copy all five values, replace one and name
    // it here. For the speed lock that means item 4 and a new speed_lock_sts. Leaving the other
    // fields at zero would send zeros for options the user did not touch.
    int32_t item;
    int32_t lock_unlock_sts;
    int32_t lock_unlock_feedback_sts;
    int32_t auto_unlock_sts;
    int32_t auto_relock_sts;
    int32_t speed_lock_sts;
} app_comm_lock_setting_req_t;

// Seat-memory switch notification (event 41, 12 bytes).
typedef struct app_comm_seat_memory_chg_sts_callback_t
{
    // The value is in the first word. The callback type takes the whole 12-byte record by value,
    // so the two reserved words must stay even though they carry nothing named.
    int32_t seat_memory_info;
    int32_t reserved[2];
} app_comm_seat_memory_chg_sts_callback_t;

// Urgency note (emergency message) status notification (event 39, 12 bytes).
typedef struct app_com_urgency_note_status_t
{
    // As in the seat-memory record, one word of content is followed by two reserved words. A
    // callback declared with a plain int instead of this record would not match the way the
    // argument is passed.
    int32_t msd_sts;
    int32_t reserved[2];
} app_com_urgency_note_status_t;

// EBA/FCW notification (event 24, 24 bytes).
typedef struct app_comm_eba_fcw_chg_sts_callback_t
{
    // Values and flags alternate here, unlike in the lock and dimming notifications, which group
    // the flags at the end.
    int32_t eba_sts;
    // Three padding bytes follow each flag so that the next int32 is aligned, which makes three
    // pairs of 8 bytes. The third pair therefore starts at byte 16. Packing the struct would
    // shrink it to 15 bytes and move fcw_sts from byte 8 to byte 5.
    uint8_t eba_chg_flag;
    int32_t fcw_sts;
    uint8_t fcw_chg_flag;
    int32_t fcw_adjust_sts;
    uint8_t fcw_adjust_chg_flag;
} app_comm_eba_fcw_chg_sts_callback_t;

// Remote-control permissions, query result (14 x int32, position n at 4*n).
typedef struct app_comm_remote_setting_sts_info_t
{
    // Each permission takes 4 bytes here but 1 byte in the notification, so moving data between
    // the two needs a loop over the 14 positions. The window permission, position 12, is at byte
    // 48 here and at byte 12 there.
    int32_t sts[14];
} app_comm_remote_setting_sts_info_t;

// Remote-control permissions, notification payload (event 40, 14 x uint8).
typedef struct app_comm_remote_setting_info_t
{
    // Indexed with the same positions as the query result, so one set of APP_COMM_REMOTE_POS_*
    // names serves both.
    uint8_t sts[14];
} app_comm_remote_setting_info_t;

// The plug-in's copy of the last remote-control notification (14 x uint8).
typedef struct hmi_remote_t
{
    // Identical in layout to the notification payload, so the 14 bytes can be copied one to one.
    uint8_t sts[14];
} hmi_remote_t;

// Abox status record of app_common_set_abox_setting_status() (10 x int32);
// word 2 (byte offset 8) carries the touch tone.
typedef struct app_comm_abox_setting_status_t
{
    // The whole record is sent even if one word changes. Fill it with
    // app_common_init_set_abox_status_struct() first and then replace the word in question,
    // otherwise the other nine would go out with whatever the variable held.
    int32_t item[10];
} app_comm_abox_setting_status_t;
enum
{
    // An index into item, not a byte offset: 2 * 4 bytes gives the offset 8.
    APP_COMM_ABOX_ITEM_BEEP = 2
};

// Wi-Fi name and password reported by the common service (event 64,
// 128 bytes); zero-terminated UTF-8 texts.
typedef struct app_comm_wifi_name_and_pw_t
{
    // The terminator is part of the 64 bytes, which leaves 63 for the text. That is more than the
    // 31-byte fields of the line-diagnosis union can take, so a copy from here to there needs a
    // length check.
    char wifi_name[64];
    char wifi_pw[64];
} app_comm_wifi_name_and_pw_t;

// ---- Callback signatures, by event id -----------------------------------------
// The last argument is the user data given to app_common_register_callback().

typedef void (*app_comm_line_diag_cb_t)(app_comm_line_diag_id_t id, app_comm_line_diag_t info,
                                        void* user);                                  // 6
typedef void (*app_comm_welcome_light_cb_t)(app_com_welcome_light_t sts, void* user); // 10
// The change flag comes before the value. Both are int aliases, so a handler with the two
// parameters swapped still compiles.
typedef void (*app_comm_follow_me_home_cb_t)(app_com_flm_time_flag_t flm_time_chg_flag,
                                             app_com_fomeho_lightstatus_t flm_time_sts, void* user); // 11
// The status has no meaning without the id, so look at the id first. Mirror folding and the
// daytime light both arrive through this one callback.
typedef void (*app_comm_can_mode_cb_t)(app_comm_can_mode_id_t id, app_comm_can_mode_status_t status,
                                       void* user);                                                     // 13
typedef void (*app_comm_bsd_cb_t)(app_comm_can_bsd_sts_t sts, void* user);                              // 14
// A notice without data. A handler that needs the time has to ask for it, for example with
// app_common_get_ipc_time().
typedef void (*app_comm_systime_cb_t)(void* user);                                                      // 16
// The speed is a double here but a uint16_t in app_common_get_car_speed(), so code that shares one
// variable for both needs a conversion. A handler declared with an int would read the wrong
// argument.
typedef void (*app_comm_car_speed_cb_t)(double speed, void* user);                                      // 17
// The record is passed by value, so the handler works on its own copy, which ends with the call.
typedef void (*app_comm_lock_cb_t)(app_comm_get_lock_info_t lock_info, void* user);                     // 18
typedef void (*app_comm_audio_reset_cb_t)(app_com_audio_reset_t audio_reset_value, void* user);         // 22
typedef void (*app_comm_radio_reset_cb_t)(app_com_radio_reset_t radio_reset_value, void* user);         // 23
typedef void (*app_comm_eba_fcw_cb_t)(app_comm_eba_fcw_chg_sts_callback_t eba_fcw_chg_sts, void* user); // 24
typedef void (*app_comm_fks_cb_t)(app_com_rcv_fks_sensor_status_t fks_sensor_sts, void* user);          // 26
// The 36-byte form with byte flags arrives here. To keep it as hmi_set_brightness_t, a handler
// widens the flags one at a time.
typedef void (*app_comm_dimming_cb_t)(app_comm_dimming_mhu_callback_t dimming, void* user);             // 27
typedef void (*app_comm_hud_angle_cb_t)(unsigned char hud_angle, void* user);                           // 28
typedef void (*app_comm_mhu_set_cb_t)(app_com_LCD_backlight_step_t step_offset, void* user);            // 31
// Delivers the answer to app_common_set_car_backlight_getting(). It has the same parameter types
// as the callback of event 31, so registering the two handlers the wrong way round is not caught
// at compile time.
typedef void (*app_comm_mhu_get_cb_t)(app_com_LCD_backlight_step_t get_step_offset, void* user);        // 32
typedef void (*app_comm_dids_get_screen_output_cb_t)(void* user);                                       // 35
typedef void (*app_comm_screen_output_quit_cb_t)(void* user);                                           // 36
typedef void (*app_comm_screen_output_setup_cb_t)(app_com_screen_output_kind_t kind, void* user);       // 37
typedef void (*app_comm_wireless_charging_cb_t)(app_com_wireless_charging_t wlc_sts, void* user);       // 38
typedef void (*app_comm_urgency_note_cb_t)(app_com_urgency_note_status_t msd_sts, void* user);          // 39
typedef void (*app_comm_remote_cb_t)(app_comm_remote_setting_info_t remote, void* user);                // 40
typedef void (*app_comm_seat_memory_switch_cb_t)(app_comm_seat_memory_chg_sts_callback_t seat_memory_info,
                                                 void* user);                                          // 41
typedef void (*app_comm_ambient_light_cb_t)(app_com_ambient_light_t ambient_light_info, void* user);   // 42
typedef void (*app_comm_easy_entry_cb_t)(app_com_easy_entry_t easy_entry_info, void* user);            // 43
typedef void (*app_comm_memory_mode_cb_t)(app_com_memory_mode_setting_t memory_mode_info, void* user); // 44
// The one callback here that gets its record through a pointer instead of by value. Copy what is
// needed before returning, since nothing here promises that the memory stays valid afterwards, and
// check status before the digits.
typedef void (*app_comm_navi_time_cb_t)(app_comm_gps_date_time_t* gps_time, void* user);               // 57
typedef void (*app_comm_reset_factory_failed_cb_t)(void* user);                                        // 60
typedef void (*app_comm_navi_check_cb_t)(void* user);                                                  // 61
typedef void (*app_comm_soc_high_temp_cb_t)(void* user);                                               // 63
// All 128 bytes are passed by value, so both texts must be copied if they are needed after the
// handler returns.
typedef void (*app_comm_wifi_name_pw_cb_t)(app_comm_wifi_name_and_pw_t name_pw, void* user);           // 64
// The value 0 means up and 1 means down, so it is a direction and not an on/off state.
typedef void (*app_comm_abox_sound_cb_t)(app_com_abox_sound_sts_t sound_sts, void* user);              // 68
typedef void (*app_comm_abox_brightness_cb_t)(app_com_abox_brightness_t brightness_sts, void* user);   // 69

// ---- Body and comfort ----------------------------------------------------------
int app_common_get_easy_entry_car_setting(app_common_handle_t handle, int* value);
// The answer comes later through event 43, so the value should not be taken as applied when this
// call returns.
int app_common_set_easy_entry_car_setting(app_common_handle_t handle, int value);
int app_common_get_memory_mode_setting(app_common_handle_t handle, int* value);
// Answered in the same way through event 44.
int app_common_set_memory_mode_setting(app_common_handle_t handle, int value);
// Takes accon before beltup, the reverse of the setter that follows. After a query into a and b,
// the matching set call passes b and then a. All of these are ints, so a mix-up compiles and
// exchanges the two options.
int app_common_get_seat_memory_status(app_common_handle_t handle, int* accon, int* beltup);
// Note the order: beltup first.
int app_common_set_seat_memory_switch(app_common_handle_t handle, int beltup, int accon);
int app_common_get_mirror_fold_status(app_common_handle_t handle, int* value);
// Changes are reported by event 13 with id 0, the shared vehicle mode callback, and not by an
// event of their own.
int app_common_set_mirror_fold_switch(app_common_handle_t handle, int value);
int app_common_get_daytime_light_status(app_common_handle_t handle, int* value);
// Also reported by event 13, here with id 2.
int app_common_set_daytime_light_switch(app_common_handle_t handle, int value);
int app_common_get_welcome_light(app_common_handle_t handle, int* value);
int app_common_set_welcome_light(app_common_handle_t handle, int value);
int app_common_get_followmehome_time(app_common_handle_t handle, int* value);
// The matching notification is event 11, which delivers a change flag ahead of the time value.
int app_common_set_followmehome_time(app_common_handle_t handle, int value);
int app_common_get_lock_setting(app_common_handle_t handle, app_comm_lock_setting_t* setting);
// Takes the request by value, so the caller's record can be reused at once. It is a different type
// from the one the getter fills, with the item number in front, which shifts each value by 4
// bytes.
int app_common_set_lock_setting(app_common_handle_t handle, app_comm_lock_setting_req_t request);
int app_common_get_rcv_fks_sensor_status(app_common_handle_t handle, int* value);
int app_common_set_fks_sensor_switch(app_common_handle_t handle, int value);
int app_common_get_ambient_light_status(app_common_handle_t handle, int* value);
int app_common_set_ambient_light_switch(app_common_handle_t handle, int value);
int app_common_get_wireless_charging_status(app_common_handle_t handle, int* value);
int app_common_set_wireless_charging_switch(app_common_handle_t handle, int value);
// The result is two bytes wide. Pass a real uint16_t, because a cast int pointer would have just
// two of its four bytes written.
int app_common_get_car_speed(app_common_handle_t handle, uint16_t* speed);
int app_common_get_urgency_note_status(app_common_handle_t handle, int* value);
int app_common_set_urgency_note_switch(app_common_handle_t handle, int value);

// ---- Driver assistance -----------------------------------------------------------
int app_common_get_bsd_status(app_common_handle_t handle, int* value);
int app_common_set_bsd_switch(app_common_handle_t handle, int value);
int app_common_get_eba_status(app_common_handle_t handle, int* value);
// The outcome arrives with event 24, whose record also carries the FCW values, so the handler
// should look at eba_chg_flag.
int app_common_set_eba_switch(app_common_handle_t handle, int value);
// Status and level go out together, so a caller that changes one has to supply the current value
// of the other.
int app_common_fcw_setting(app_common_handle_t handle, int fcw_status, int fcw_level);

// ---- Remote control permissions ------------------------------------------------
int app_common_get_remote_setting_sts(app_common_handle_t handle, app_comm_remote_setting_sts_info_t* sts);
// Changes one permission per call, while the query and the notification deliver all 14 at once.
int app_common_set_remote_setting(app_common_handle_t handle, int item, int state);

// ---- Display -------------------------------------------------------------------
int app_common_get_dimming_setting(app_common_handle_t handle, app_comm_dimming_setting_t* setting);
// Vehicle level day/night (16 = unchanged), HUD offset day/night, cluster
// offset day/night (15 = unchanged).
int app_common_set_dimming_setting(app_common_handle_t handle, int vehicle_darkoff, int vehicle_darkon,
                                   int hud_darkoff, int hud_darkon, int ipc_darkoff, int ipc_darkon);
// The three numbers are plain ints in the order day/night, car brightness, head-unit brightness,
// so a wrong order is not detected.
int app_common_set_car_backlight_setting(app_common_handle_t handle, int day_night, int brightness,
                                         int mhu_brightness);
// Asks for the car backlight setting; answered through event 32.
int app_common_set_car_backlight_getting(app_common_handle_t handle);
// Writes a single byte. Start with a known value in it, since the getter leaves it unchanged when
// the service has nothing to report.
int app_common_get_rcv_stat_hud_level(app_common_handle_t handle, uint8_t* hud_angle);
int app_common_hud_angle_setting(app_common_handle_t handle, uint8_t hud_angle, int del, int add);

// ---- Date and time -------------------------------------------------------------
// `source` is APP_COMM_TIME_SRC_HMI or APP_COMM_TIME_SRC_VEHICLE.
int app_common_set_time(app_common_handle_t handle, hmi_set_time_t time, int source);
// The time record has no field for the hour format, so a change of format needs this separate
// call.
int app_common_set_time_form(app_common_handle_t handle, int hour_mode);
// Clear the record first. A year that is still 0 afterwards then shows that no cluster time was
// delivered, and old values are not mistaken for a fresh reading.
int app_common_get_ipc_time(app_common_handle_t handle, app_comm_ipc_time_t* time);

// ---- Sound-related requests ------------------------------------------------------
// Audio reset, answered through event 22.
int app_common_req_common_reset(app_common_handle_t handle);
// Fills the record with the service's current abox status.
int app_common_init_set_abox_status_struct(app_comm_abox_setting_status_t* status);
// Expects a record that was filled by the init call above and then edited, and takes it by value.
int app_common_set_abox_setting_status(app_common_handle_t handle, app_comm_abox_setting_status_t status);

// ---- Factory line tests and screen output test -----------------------------------
int app_common_line_diag_func(app_common_handle_t handle, app_comm_line_diag_id_t id,
                              app_comm_line_diag_t info);
// The pic argument is an int like the picture id that event 37 delivers, for which the ids run
// from 0 to 6.
int app_common_can_diagnosis_iocontrol_screen_output_setup_resp(app_common_handle_t handle, int pic);
int app_common_can_diagnosis_iocontrol_screen_output_quit_resp(app_common_handle_t handle, int value);
int app_common_can_diagnosis_dids_set_screen_output_resp(app_common_handle_t handle, int value);

// ---- System information, temperatures, reset -----------------------------------
// `buffer` holds APP_COMM_VERSION_LEN bytes.
int app_common_get_software_version(app_common_handle_t handle, char* buffer);
// Give it at least 12 bytes, as no size is passed and the function cannot tell a shorter buffer.
int app_common_get_hardware_version(app_common_handle_t handle, char* buffer);
// `buffer` holds APP_COMM_PRODUCT_ID_LEN bytes.
int app_common_get_korvane_product_id_number(app_common_handle_t handle, char* buffer);
int app_common_get_car_battery(app_common_handle_t handle, int* value);
// Needs a handle, unlike the SoC temperature below, so it cannot be used until attach has
// delivered one.
int app_common_get_mdu_temperature(app_common_handle_t handle, double* temperature);
// No handle: readable before the common service is attached.
int app_diag_get_soc_temperature(double* temperature);
int app_common_req_forbid_back_up(app_common_handle_t handle);
// Factory reset; a failure comes back through event 60.
int app_common_req_restore_factory_settings(app_common_handle_t handle);

#ifdef __cplusplus
}

// The checks are compiled for C++ only, so a build that includes this header just from C does not
// verify the layout. Offsets are tested besides the size, because exchanging two fields of equal
// width would leave the size at 8 and still break the exchange with the library.
static_assert(sizeof(hmi_set_time_t) == 8, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, month) == 2, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, day) == 3, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, hour) == 4, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, minute) == 5, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, second) == 6, "hmi_set_time_t layout");
static_assert(offsetof(hmi_set_time_t, reserved) == 7, "hmi_set_time_t layout");

// The offsets are pinned up to minute, the last field with a meaning, and the size covers the
// rest.
static_assert(sizeof(app_comm_ipc_time_t) == 8, "app_comm_ipc_time_t layout");
static_assert(offsetof(app_comm_ipc_time_t, month) == 2, "app_comm_ipc_time_t layout");
static_assert(offsetof(app_comm_ipc_time_t, day) == 3, "app_comm_ipc_time_t layout");
static_assert(offsetof(app_comm_ipc_time_t, hour) == 4, "app_comm_ipc_time_t layout");
static_assert(offsetof(app_comm_ipc_time_t, minute) == 5, "app_comm_ipc_time_t layout");

// 6 + 1 + 6 + 1 + 1 = 15. As each field is made of single bytes, the alignment is 1 and no padding
// is added at the end.
static_assert(sizeof(app_comm_gps_date_time_t) == 15, "app_comm_gps_date_time_t layout");
static_assert(offsetof(app_comm_gps_date_time_t, date) == 7, "app_comm_gps_date_time_t layout");
static_assert(offsetof(app_comm_gps_date_time_t, status) == 14, "app_comm_gps_date_time_t layout");

// The largest views are 32 bytes, which is a multiple of the 4-byte alignment. A longer view would
// enlarge the union and change how it is passed by value, so this check would stop the build.
static_assert(sizeof(app_comm_line_diag_t) == 32, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.mounth) == 2, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.day) == 3, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.hour) == 4, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.minute) == 5, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.second) == 6, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, can_time_info.form) == 7, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, audio_track_chg.sts) == 4, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, audio_sts_chg.sts) == 4, "app_comm_line_diag_t layout");
// Guards the reserved byte in front of the text. Without it the name would begin one byte too
// early.
static_assert(offsetof(app_comm_line_diag_t, assigned_wifi_name.wifi_name) == 1,
              "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, psw_connect_wifi.wifi_psw) == 1, "app_comm_line_diag_t layout");
static_assert(offsetof(app_comm_line_diag_t, device_pair_id_sts.mac_id) == 0, "app_comm_line_diag_t layout");

// 7 * 4 bytes of values plus 8 single bytes give 36.
static_assert(sizeof(app_comm_dimming_mhu_callback_t) == 36, "app_comm_dimming_mhu_callback_t layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimming_vehicle_ipc_darkon) == 4, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, stat_ipc_brightness_offset_darkoff) == 8,
              "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, stat_ipc_brightness_offset_darkon) == 12,
              "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, stat_hud_brightness_offset_darkoff) == 16,
              "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, stat_hud_brightness_offset_darkon) == 20,
              "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, stat_positionlight) == 24, "dimming layout");
// First of the byte flags. From here the offsets rise by 1, where those of the values rise by 4.
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingVehicleDarkoffChange) == 28, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingVehicleDarkonChange) == 29, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingIpcDarkoffChange) == 30, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingIpcDarkonChange) == 31, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingHudDarkoffChange) == 32, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dimmingHudDarkonChange) == 33, "dimming layout");
static_assert(offsetof(app_comm_dimming_mhu_callback_t, dayNightStatusChange) == 34, "dimming layout");

// 14 * 4 = 56, as values and flags are both 4 bytes wide in this copy.
static_assert(sizeof(hmi_set_brightness_t) == 56, "hmi_set_brightness_t layout");
static_assert(offsetof(hmi_set_brightness_t, stat_positionlight) == 24, "hmi_set_brightness_t layout");
static_assert(offsetof(hmi_set_brightness_t, dimmingVehicleDarkoffChange) == 28,
              "hmi_set_brightness_t layout");
// 28 + 6 * 4 = 52, the last of the widened flags.
static_assert(offsetof(hmi_set_brightness_t, dayNightStatusChange) == 52, "hmi_set_brightness_t layout");

static_assert(sizeof(app_comm_dimming_setting_t) == 28, "app_comm_dimming_setting_t layout");
static_assert(offsetof(app_comm_dimming_setting_t, dimmingVehicleDarkon) == 4, "dimming setting layout");
static_assert(offsetof(app_comm_dimming_setting_t, dimmingIpcDarkoff) == 8, "dimming setting layout");
static_assert(offsetof(app_comm_dimming_setting_t, dimmingIpcDarkon) == 12, "dimming setting layout");
static_assert(offsetof(app_comm_dimming_setting_t, dimmingHudDarkoff) == 16, "dimming setting layout");
static_assert(offsetof(app_comm_dimming_setting_t, dimmingHudDarkon) == 20, "dimming setting layout");
static_assert(offsetof(app_comm_dimming_setting_t, dayNightStatus) == 24, "dimming setting layout");

// 5 * 4 bytes of values, 5 flags and 3 reserved bytes add up to 28.
static_assert(sizeof(app_comm_get_lock_info_t) == 28, "app_comm_get_lock_info_t layout");
static_assert(offsetof(app_comm_get_lock_info_t, lock_unlock_feedback_sts) == 4, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, auto_unlock_sts) == 8, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, auto_relock_sts) == 12, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, speed_lock_sts) == 16, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, lock_unlock_chg_flag) == 20, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, lock_unlock_feedback_chg_flag) == 21, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, auto_unlock_chg_flag) == 22, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, auto_relock_chg_flag) == 23, "lock info layout");
static_assert(offsetof(app_comm_get_lock_info_t, speed_lock_chg_flag) == 24, "lock info layout");

static_assert(sizeof(app_comm_lock_setting_t) == 20, "app_comm_lock_setting_t layout");
static_assert(offsetof(app_comm_lock_setting_t, lock_unlock_feedback_sts) == 4, "lock setting layout");
static_assert(offsetof(app_comm_lock_setting_t, auto_unlock_sts) == 8, "lock setting layout");
static_assert(offsetof(app_comm_lock_setting_t, auto_relock_sts) == 12, "lock setting layout");
static_assert(offsetof(app_comm_lock_setting_t, speed_lock_sts) == 16, "lock setting layout");

// The leading item makes this record 4 bytes longer than the settings record, 6 * 4 = 24, and
// moves each value up by 4.
static_assert(sizeof(app_comm_lock_setting_req_t) == 24, "app_comm_lock_setting_req_t layout");
static_assert(offsetof(app_comm_lock_setting_req_t, lock_unlock_sts) == 4, "lock request layout");
static_assert(offsetof(app_comm_lock_setting_req_t, lock_unlock_feedback_sts) == 8, "lock request layout");
static_assert(offsetof(app_comm_lock_setting_req_t, auto_unlock_sts) == 12, "lock request layout");
static_assert(offsetof(app_comm_lock_setting_req_t, auto_relock_sts) == 16, "lock request layout");
static_assert(offsetof(app_comm_lock_setting_req_t, speed_lock_sts) == 20, "lock request layout");

static_assert(sizeof(app_comm_seat_memory_chg_sts_callback_t) == 12, "seat memory layout");
static_assert(sizeof(app_com_urgency_note_status_t) == 12, "urgency note layout");

// Confirms the padding after the flags: three pairs of 4 + 1 + 3 bytes are 24.
static_assert(sizeof(app_comm_eba_fcw_chg_sts_callback_t) == 24,
              "app_comm_eba_fcw_chg_sts_callback_t layout");
static_assert(offsetof(app_comm_eba_fcw_chg_sts_callback_t, eba_chg_flag) == 4, "eba/fcw layout");
static_assert(offsetof(app_comm_eba_fcw_chg_sts_callback_t, fcw_sts) == 8, "eba/fcw layout");
static_assert(offsetof(app_comm_eba_fcw_chg_sts_callback_t, fcw_chg_flag) == 12, "eba/fcw layout");
static_assert(offsetof(app_comm_eba_fcw_chg_sts_callback_t, fcw_adjust_sts) == 16, "eba/fcw layout");
static_assert(offsetof(app_comm_eba_fcw_chg_sts_callback_t, fcw_adjust_chg_flag) == 20, "eba/fcw layout");

// 14 * 4 = 56 for the query result against 14 * 1 for the two byte records that follow, which is
// why they cannot be copied onto each other.
static_assert(sizeof(app_comm_remote_setting_sts_info_t) == 56, "app_comm_remote_setting_sts_info_t layout");
static_assert(sizeof(app_comm_remote_setting_info_t) == 14, "app_comm_remote_setting_info_t layout");
static_assert(sizeof(hmi_remote_t) == 14, "hmi_remote_t layout");
static_assert(sizeof(app_comm_abox_setting_status_t) == 40, "app_comm_abox_setting_status_t layout");
// Ties the enum index to the byte offset, so changing either the index or the element type fails
// here.
static_assert(offsetof(app_comm_abox_setting_status_t, item[APP_COMM_ABOX_ITEM_BEEP]) == 8, "abox layout");
// Two texts of 64 bytes each. The password must begin at byte 64, directly behind the name.
static_assert(sizeof(app_comm_wifi_name_and_pw_t) == 128, "app_comm_wifi_name_and_pw_t layout");
static_assert(offsetof(app_comm_wifi_name_and_pw_t, wifi_pw) == 64, "app_comm_wifi_name_and_pw_t layout");
static_assert(sizeof(app_comm_wifi_name_and_pw_t) == 128, "app_comm_wifi_name_and_pw_t layout");
static_assert(offsetof(app_comm_wifi_name_and_pw_t, wifi_pw) == 64, "app_comm_wifi_name_and_pw_t layout");
#endif
