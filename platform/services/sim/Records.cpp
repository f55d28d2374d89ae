/*
 * Converts C structs of the service interfaces between their raw bytes and JSON objects, driven by
 * a table of member names, offsets, sizes and kinds that is derived from the struct declarations
 * at compile time. A caller finds a record by name, or by service, function or event and argument
 * position, and passes it to encode() or decode(). Encoding starts from zeroed bytes and checks
 * each value, returning an error text that is empty on success; decoding accepts input of any
 * length. A record has either plain fields or, for a union, variants that read the same bytes in
 * different ways. The table is built on first use and not changed afterwards, so pointers to its
 * records stay valid.
 */
#include "Records.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "services/app_common.h"
#include "services/zel_net.h"

namespace simsvc {
namespace records {

namespace {

// Derives a field from the member's type M alone. E is the element type with all array dimensions
// removed, so count is the total number of elements: char[32] gives size 1 and count 32, a plain
// int32_t gives size 4 and count 1.
template <class M> Field makeField(const char* name, size_t offset)
{
    using E = typename std::remove_all_extents<M>::type;
    // Stops the build when a listed member is a struct, a pointer or a floating-point value, which
    // the conversions below cannot handle.
    static_assert(std::is_integral<E>::value, "record fields are integers or texts");
    const int count = int(sizeof(M) / sizeof(E));
    Field f{name, int(offset), Field::Int, int(sizeof(E)), count};
    // Only arrays of plain char are texts. Arrays of signed char or unsigned char become lists of
    // numbers.
    if (std::is_array<M>::value) {
        if (std::is_same<E, char>::value)
            f.kind = Field::Text;
        else
            f.kind = std::is_signed<E>::value ? Field::IntArray : Field::UIntArray;
    } else {
        // A plain char is a byte, whatever the platform's char signedness.
        f.kind = std::is_signed<E>::value && !std::is_same<E, char>::value ? Field::Int : Field::UInt;
    }
    return f;
}

// The member's spelling becomes the JSON key, so renaming a struct member also changes what
// encode() accepts and decode() returns.
#define FIELD(T, m) makeField<decltype(T::m)>(#m, offsetof(T, m))
// A field of a union's reading `v` (an unnamed struct member of the union).
#define SUB(T, v, m) makeField<decltype(decltype(T::v)::m)>(#m, offsetof(decltype(T::v), m))
// The size is that of the whole struct, padding included. The closing empty braces leave
// `variants` empty, which is how encode(), decode() and describe() recognise a plain record.
#define RECORD(T, ...)                                                                                       \
    Record                                                                                                   \
    {                                                                                                        \
#T, int(sizeof(T)), {__VA_ARGS__ }, {}                                                               \
    }

// The order of the records here is the order in which describe() lists them.
std::vector<Record> build()
{
    using LD = app_comm_line_diag_t;
    // The one record with variants: its own field list stays empty. Offsets of the nested fields
    // count from the start of their reading, which fits because the members of a union all begin
    // at offset 0.
    Record lineDiag{"app_comm_line_diag_t", int(sizeof(LD)), {}, {}};
    lineDiag.variants = {
        {"data", {FIELD(LD, data)}},
        {"words", {FIELD(LD, words)}},
        {"can_time_info",
         {SUB(LD, can_time_info, year), SUB(LD, can_time_info, mounth), SUB(LD, can_time_info, day),
          SUB(LD, can_time_info, hour), SUB(LD, can_time_info, minute), SUB(LD, can_time_info, second),
          SUB(LD, can_time_info, form)}},
        {"audio_track_chg", {SUB(LD, audio_track_chg, type), SUB(LD, audio_track_chg, sts)}},
        {"src_chg_rst", {SUB(LD, src_chg_rst, source_id)}},
        {"audio_sts_chg", {SUB(LD, audio_sts_chg, type), SUB(LD, audio_sts_chg, sts)}},
        {"mute_swi", {SUB(LD, mute_swi, swi)}},
        {"mic_codec", {SUB(LD, mic_codec, swi)}},
        {"assigned_wifi_name",
         {SUB(LD, assigned_wifi_name, reserved), SUB(LD, assigned_wifi_name, wifi_name)}},
        {"psw_connect_wifi", {SUB(LD, psw_connect_wifi, reserved), SUB(LD, psw_connect_wifi, wifi_psw)}},
        {"car_type_convert", {SUB(LD, car_type_convert, car_type)}},
        {"device_pair_id_sts", {SUB(LD, device_pair_id_sts, mac_id)}},
        {"high_temp_rst", {SUB(LD, high_temp_rst, sts)}},
    };
    using DM = app_comm_dimming_mhu_callback_t;
    using LI = app_comm_get_lock_info_t;
    using EF = app_comm_eba_fcw_chg_sts_callback_t;
    // The first argument of RECORD is turned into the record's name as written, so it has to be
    // the full type name. The short aliases serve only inside FIELD. The names must match those in
    // the use tables below.
    return {
        RECORD(hmi_set_time_t, FIELD(hmi_set_time_t, year), FIELD(hmi_set_time_t, month),
               FIELD(hmi_set_time_t, day), FIELD(hmi_set_time_t, hour), FIELD(hmi_set_time_t, minute),
               FIELD(hmi_set_time_t, second), FIELD(hmi_set_time_t, reserved)),
        RECORD(app_comm_ipc_time_t, FIELD(app_comm_ipc_time_t, year), FIELD(app_comm_ipc_time_t, month),
               FIELD(app_comm_ipc_time_t, day), FIELD(app_comm_ipc_time_t, hour),
               FIELD(app_comm_ipc_time_t, minute), FIELD(app_comm_ipc_time_t, second),
               FIELD(app_comm_ipc_time_t, reserved)),
        RECORD(app_comm_gps_date_time_t, FIELD(app_comm_gps_date_time_t, time),
               FIELD(app_comm_gps_date_time_t, reserved0), FIELD(app_comm_gps_date_time_t, date),
               FIELD(app_comm_gps_date_time_t, reserved1), FIELD(app_comm_gps_date_time_t, status)),
        lineDiag,
        RECORD(app_comm_dimming_mhu_callback_t, FIELD(DM, dimming_vehicle_ipc_darkoff),
               FIELD(DM, dimming_vehicle_ipc_darkon), FIELD(DM, stat_ipc_brightness_offset_darkoff),
               FIELD(DM, stat_ipc_brightness_offset_darkon), FIELD(DM, stat_hud_brightness_offset_darkoff),
               FIELD(DM, stat_hud_brightness_offset_darkon), FIELD(DM, stat_positionlight),
               FIELD(DM, dimmingVehicleDarkoffChange), FIELD(DM, dimmingVehicleDarkonChange),
               FIELD(DM, dimmingIpcDarkoffChange), FIELD(DM, dimmingIpcDarkonChange),
               FIELD(DM, dimmingHudDarkoffChange), FIELD(DM, dimmingHudDarkonChange),
               FIELD(DM, dayNightStatusChange), FIELD(DM, reserved)),
        RECORD(app_comm_dimming_setting_t, FIELD(app_comm_dimming_setting_t, dimmingVehicleDarkoff),
               FIELD(app_comm_dimming_setting_t, dimmingVehicleDarkon),
               FIELD(app_comm_dimming_setting_t, dimmingIpcDarkoff),
               FIELD(app_comm_dimming_setting_t, dimmingIpcDarkon),
               FIELD(app_comm_dimming_setting_t, dimmingHudDarkoff),
               FIELD(app_comm_dimming_setting_t, dimmingHudDarkon),
               FIELD(app_comm_dimming_setting_t, dayNightStatus)),
        RECORD(app_comm_get_lock_info_t, FIELD(LI, lock_unlock_sts), FIELD(LI, lock_unlock_feedback_sts),
               FIELD(LI, auto_unlock_sts), FIELD(LI, auto_relock_sts), FIELD(LI, speed_lock_sts),
               FIELD(LI, lock_unlock_chg_flag), FIELD(LI, lock_unlock_feedback_chg_flag),
               FIELD(LI, auto_unlock_chg_flag), FIELD(LI, auto_relock_chg_flag),
               FIELD(LI, speed_lock_chg_flag), FIELD(LI, reserved)),
        RECORD(app_comm_lock_setting_t, FIELD(app_comm_lock_setting_t, lock_unlock_sts),
               FIELD(app_comm_lock_setting_t, lock_unlock_feedback_sts),
               FIELD(app_comm_lock_setting_t, auto_unlock_sts),
               FIELD(app_comm_lock_setting_t, auto_relock_sts),
               FIELD(app_comm_lock_setting_t, speed_lock_sts)),
        RECORD(app_comm_lock_setting_req_t, FIELD(app_comm_lock_setting_req_t, item),
               FIELD(app_comm_lock_setting_req_t, lock_unlock_sts),
               FIELD(app_comm_lock_setting_req_t, lock_unlock_feedback_sts),
               FIELD(app_comm_lock_setting_req_t, auto_unlock_sts),
               FIELD(app_comm_lock_setting_req_t, auto_relock_sts),
               FIELD(app_comm_lock_setting_req_t, speed_lock_sts)),
        RECORD(app_comm_seat_memory_chg_sts_callback_t,
               FIELD(app_comm_seat_memory_chg_sts_callback_t, seat_memory_info),
               FIELD(app_comm_seat_memory_chg_sts_callback_t, reserved)),
        RECORD(app_com_urgency_note_status_t, FIELD(app_com_urgency_note_status_t, msd_sts),
               FIELD(app_com_urgency_note_status_t, reserved)),
        RECORD(app_comm_eba_fcw_chg_sts_callback_t, FIELD(EF, eba_sts), FIELD(EF, eba_chg_flag),
               FIELD(EF, fcw_sts), FIELD(EF, fcw_chg_flag), FIELD(EF, fcw_adjust_sts),
               FIELD(EF, fcw_adjust_chg_flag)),
        RECORD(app_comm_remote_setting_sts_info_t, FIELD(app_comm_remote_setting_sts_info_t, sts)),
        RECORD(app_comm_remote_setting_info_t, FIELD(app_comm_remote_setting_info_t, sts)),
        RECORD(app_comm_abox_setting_status_t, FIELD(app_comm_abox_setting_status_t, item)),
        RECORD(app_comm_wifi_name_and_pw_t, FIELD(app_comm_wifi_name_and_pw_t, wifi_name),
               FIELD(app_comm_wifi_name_and_pw_t, wifi_pw)),
        RECORD(wpa_bss_info_t, FIELD(wpa_bss_info_t, bssid), FIELD(wpa_bss_info_t, signal_level),
               FIELD(wpa_bss_info_t, auth_type), FIELD(wpa_bss_info_t, ssid)),
        RECORD(station_info_t, FIELD(station_info_t, mac), FIELD(station_info_t, device_name),
               FIELD(station_info_t, station_count), FIELD(station_info_t, reserved)),
        RECORD(ap_bw_list_info_t, FIELD(ap_bw_list_info_t, bssid), FIELD(ap_bw_list_info_t, reserved)),
    };
}

#undef FIELD
#undef SUB
#undef RECORD

// One row ties an argument position to a record by name. A name that build() does not know makes
// find() return null, which looks the same as having no row at all.
struct Use
{
    const char* service;
    const char* name; // event or function
    // Counted from 0, among the arguments or the out-parameters depending on the table.
    int index;
    const char* record;
};

// Which argument of which event carries which record.
const Use kEventArgs[] = {
    {"common", "6", 1, "app_comm_line_diag_t"},
    {"common", "18", 0, "app_comm_get_lock_info_t"},
    {"common", "24", 0, "app_comm_eba_fcw_chg_sts_callback_t"},
    {"common", "27", 0, "app_comm_dimming_mhu_callback_t"},
    {"common", "39", 0, "app_com_urgency_note_status_t"},
    {"common", "40", 0, "app_comm_remote_setting_info_t"},
    {"common", "41", 0, "app_comm_seat_memory_chg_sts_callback_t"},
    {"common", "57", 0, "app_comm_gps_date_time_t"},
    {"common", "64", 0, "app_comm_wifi_name_and_pw_t"},
    {"wifi", "aplist", 1, "station_info_t"},
};

// Which out-parameter of which function is which record.
const Use kAnswerOuts[] = {
    {"common", "app_common_get_lock_setting", 0, "app_comm_lock_setting_t"},
    {"common", "app_common_get_remote_setting_sts", 0, "app_comm_remote_setting_sts_info_t"},
    {"common", "app_common_get_dimming_setting", 0, "app_comm_dimming_setting_t"},
    {"common", "app_common_get_ipc_time", 0, "app_comm_ipc_time_t"},
    {"common", "app_common_init_set_abox_status_struct", 0, "app_comm_abox_setting_status_t"},
    {"wifi", "zel_wpa_get_wifi_list", 0, "wpa_bss_info_t"},
    {"wifi", "zel_wpa_get_wifi_status", 0, "wpa_bss_info_t"},
    {"wifi", "zel_net_ap_get_bw_list", 0, "ap_bw_list_info_t"},
};

// Which journaled argument of which call is which record.
const Use kCallArgs[] = {
    {"common", "app_common_set_lock_setting", 0, "app_comm_lock_setting_req_t"},
    {"common", "app_common_set_time", 0, "hmi_set_time_t"},
    {"common", "app_common_set_abox_setting_status", 0, "app_comm_abox_setting_status_t"},
    {"common", "app_common_line_diag_func", 1, "app_comm_line_diag_t"},
};

// N is deduced from the array, so one function serves tables of different lengths. Service, name
// and position must all match exactly; null means the argument has no record.
template <size_t N>
const Record* lookup(const Use (&uses)[N], const QString& service, const QString& name, int index)
{
    for (const Use& u : uses) {
        if (u.index == index && service == QLatin1String(u.service) && name == QLatin1String(u.name))
            return find(QLatin1String(u.record));
    }
    return nullptr;
}

struct EventName
{
    const char* name;
    int id;
};

// `#n` takes the constant's name as written while the plain `n` yields its value, so name and
// number cannot drift apart.
#define EVT(n)                                                                                               \
    {                                                                                                        \
#n, n                                                                                                \
    }
// Source for both commonEventId() and commonEventNames(). An event missing here can't be found by
// name.
const EventName kCommonEvents[] = {
    EVT(APP_COMM_EVT_LINE_DIAG),
    EVT(APP_COMM_EVT_WELCOME_LIGHT),
    EVT(APP_COMM_EVT_FOLLOW_ME_HOME),
    EVT(APP_COMM_EVT_CAN_MODE),
    EVT(APP_COMM_EVT_BSD),
    EVT(APP_COMM_EVT_SYSTIME),
    EVT(APP_COMM_EVT_CAR_SPEED),
    EVT(APP_COMM_EVT_LOCK),
    EVT(APP_COMM_EVT_AUDIO_RESET),
    EVT(APP_COMM_EVT_RADIO_RESET),
    EVT(APP_COMM_EVT_EBA_FCW),
    EVT(APP_COMM_EVT_FKS),
    EVT(APP_COMM_EVT_DIMMING),
    EVT(APP_COMM_EVT_HUD_ANGLE),
    EVT(APP_COMM_EVT_MHU_SET),
    EVT(APP_COMM_EVT_MHU_GET),
    EVT(APP_COMM_EVT_DIDS_GET_SCREEN_OUTPUT),
    EVT(APP_COMM_EVT_SCREEN_OUTPUT_QUIT),
    EVT(APP_COMM_EVT_SCREEN_OUTPUT_SETUP),
    EVT(APP_COMM_EVT_WIRELESS_CHARGING),
    EVT(APP_COMM_EVT_URGENCY_NOTE),
    EVT(APP_COMM_EVT_REMOTE),
    EVT(APP_COMM_EVT_SEAT_MEMORY_SWITCH),
    EVT(APP_COMM_EVT_AMBIENT_LIGHT),
    EVT(APP_COMM_EVT_EASY_ENTRY),
    EVT(APP_COMM_EVT_MEMORY_MODE),
    EVT(APP_COMM_EVT_NAVI_TIME),
    EVT(APP_COMM_EVT_RESET_FACTORY_FAILED),
    EVT(APP_COMM_EVT_NAVI_CHECK),
    EVT(APP_COMM_EVT_SOC_HIGH_TEMP),
    EVT(APP_COMM_EVT_WIFI_NAME_PW),
    EVT(APP_COMM_EVT_ABOX_SOUND),
    EVT(APP_COMM_EVT_ABOX_BRIGHTNESS),
};
#undef EVT

// Integer sizes are given in bits: a 4-byte signed field is "int32", four unsigned bytes are
// "uint8[4]". For a text the number is its capacity in bytes.
QString kindText(const Field& f)
{
    const QString bits = QString::number(f.size * 8);
    switch (f.kind) {
    case Field::Int:
        return QStringLiteral("int") + bits;
    case Field::UInt:
        return QStringLiteral("uint") + bits;
    case Field::Text:
        return QStringLiteral("text[%1]").arg(f.count);
    case Field::IntArray:
        return QStringLiteral("int%1[%2]").arg(bits).arg(f.count);
    case Field::UIntArray:
        return QStringLiteral("uint%1[%2]").arg(bits).arg(f.count);
    }
    return QString();
}

// JSON numbers arrive as doubles, so this accepts only those that stand for an exact integer.
// `out` is left alone on failure.
bool integerOf(const QJsonValue& v, qint64* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // NaN is caught first, as it differs from itself. The limits are plus and minus 2^53, up to
    // which a double holds each integer exactly, and they are tested before the cast because
    // casting an out-of-range double is undefined. 2.5 fails at the end: it casts to 2, and 2.0 is
    // not 2.5.
    if (d != d || d < -9007199254740992.0 || d > 9007199254740992.0 || double(qint64(d)) != d)
        return false;
    *out = qint64(d);
    return true;
}

// Writes f.size bytes at `at`, which must have that much room. Nothing is written if the value is
// no integer or is out of range. Also used for single array elements, so the signedness comes in
// separately from the field's kind.
QString putInt(const Field& f, bool isSigned, const QJsonValue& v, const QString& what, char* at)
{
    qint64 i = 0;
    qint64 lo = 0, hi = 0;
    if (isSigned) {
        // One byte gives hi = 2^7 - 1 = 127 and lo = -128.
        hi = (qint64(1) << (f.size * 8 - 1)) - 1;
        lo = -hi - 1;
    } else {
        // Two bytes give 2^16 - 1 = 65535, and lo stays 0. Eight bytes are handled apart because
        // shifting a 64-bit value by 64 is undefined.
        hi = f.size >= 8 ? std::numeric_limits<qint64>::max() : (qint64(1) << (f.size * 8)) - 1;
    }
    if (!integerOf(v, &i) || i < lo || i > hi)
        return QStringLiteral("%1: an integer %2..%3 is expected").arg(what).arg(lo).arg(hi);
    // Little-endian hosts only (x86-64, arm64, armhf), as the records are.
    std::memcpy(at, &i, size_t(f.size));
    return QString();
}

// `out` must already have the record's full size, as the field is written in place at its offset.
// The caller's `what` is the path shown in error texts.
QString putField(const Field& f, const QJsonValue& v, const QString& what, QByteArray* out)
{
    char* at = out->data() + f.offset;
    switch (f.kind) {
    case Field::Int:
    case Field::UInt:
        return putInt(f, f.kind == Field::Int, v, what, at);
    case Field::Text: {
        if (!v.isString())
            return QStringLiteral("%1: a string of at most %2 UTF-8 bytes is expected")
                .arg(what)
                .arg(f.count);
        // The limit counts UTF-8 bytes, not characters: "ä" takes two. A text that fills the field
        // exactly is allowed and then has no terminating zero.
        const QByteArray text = v.toString().toUtf8();
        if (text.size() > f.count)
            return QStringLiteral("%1: the text has %2 UTF-8 bytes, more than its %3")
                .arg(what)
                .arg(text.size())
                .arg(f.count);
        // Clearing the whole field first makes the rest after a shorter text zero, which also
        // terminates it.
        std::memset(at, 0, size_t(f.count));
        std::memcpy(at, text.constData(), size_t(text.size()));
        return QString();
    }
    case Field::IntArray:
    case Field::UIntArray: {
        // Fewer elements than the field holds are accepted. The remaining ones keep their bytes,
        // which are zero when coming from encode().
        if (!v.isArray() || v.toArray().size() > f.count)
            return QStringLiteral("%1: an array of at most %2 integers is expected").arg(what).arg(f.count);
        const QJsonArray a = v.toArray();
        Field one = f;
        one.count = 1;
        for (int i = 0; i < a.size(); ++i) {
            // Element i lies i * size bytes into the field, so element 3 of a 2-byte array is at
            // +6. The index goes into the error path, and the first bad element ends the
            // conversion.
            const QString e = putInt(one, f.kind == Field::IntArray, a.at(i),
                                     QStringLiteral("%1[%2]").arg(what).arg(i), at + i * f.size);
            if (!e.isEmpty())
                return e;
        }
        return QString();
    }
    }
    return QString();
}

// Counterpart of putInt(): copies the bytes into the low end of a zeroed 64-bit value, which
// relies on the same little-endian layout.
qint64 getInt(const char* at, int size, bool isSigned)
{
    quint64 u = 0;
    std::memcpy(&u, at, size_t(size));
    // Extends the sign for narrower types. The single byte 0xFE has bit 7 set, so all bits from 8
    // up are filled and the result is -2 instead of 254. Eight-byte values need no extension, and
    // a shift by 64 would be undefined.
    if (isSigned && size < 8 && (u >> (size * 8 - 1)) & 1u)
        u |= ~quint64(0) << (size * 8);
    return qint64(u);
}

// Reads at the field's offset without a length check, so `bytes` must cover the whole record;
// decode() pads its input for this reason. Numbers come back as doubles, so integers beyond 2^53
// may be rounded.
QJsonValue getField(const Field& f, const QByteArray& bytes)
{
    const char* at = bytes.constData() + f.offset;
    switch (f.kind) {
    case Field::Int:
    case Field::UInt:
        return double(getInt(at, f.size, f.kind == Field::Int));
    case Field::Text: {
        // strnlen() stops at the first zero or at the field's end, which covers a text that fills
        // its field and has no terminator.
        const QString text = QString::fromUtf8(at, int(strnlen(at, size_t(f.count))));
        // Keys never show, not even read back.
        const bool secret = !std::strcmp(f.name, "wifi_psw") || !std::strcmp(f.name, "wifi_pw");
        // An empty key is returned as empty, so one can still see that none is set. A hidden key
        // does not survive a round trip: encoding the decoded object would store the asterisks.
        return secret && !text.isEmpty() ? QStringLiteral("***") : text;
    }
    case Field::IntArray:
    case Field::UIntArray: {
        // Always returns all f.count elements, including trailing zeros, even if fewer were given
        // when encoding.
        QJsonArray a;
        for (int i = 0; i < f.count; ++i)
            a.append(double(getInt(at + i * f.size, f.size, f.kind == Field::IntArray)));
        return a;
    }
    }
    return QJsonValue();
}

// Goes through the keys of the object, not the fields, so a field that is left out simply keeps
// the zeros encode() put there. Stops at the first error, by which time `out` may hold some of the
// values.
QString encodeFields(const std::vector<Field>& fields, const QJsonObject& object, const QString& what,
                     QByteArray* out)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* field = nullptr;
        for (const Field& f : fields) {
            if (it.key() == QLatin1String(f.name))
                field = &f;
        }
        // A misspelt key is refused rather than ignored, and the message lists the valid names.
        // The key is cut to 80 characters to keep the message short.
        if (!field) {
            QStringList names;
            for (const Field& f : fields)
                names << QLatin1String(f.name);
            return QStringLiteral("%1: unknown field \"%2\" (its fields: %3)")
                .arg(what, it.key().left(80), names.join(QStringLiteral(", ")));
        }
        // The key is appended to the path, so an error names the exact member, for example "...
        // (hmi_set_time_t).hour".
        const QString e = putField(*field, it.value(), what + QLatin1Char('.') + it.key(), out);
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

// Returns each listed field, also those that are zero, so the result shows the complete record.
QJsonObject decodeFields(const std::vector<Field>& fields, const QByteArray& bytes)
{
    QJsonObject o;
    for (const Field& f : fields)
        o.insert(QLatin1String(f.name), getField(f, bytes));
    return o;
}

QJsonArray describeFields(const std::vector<Field>& fields)
{
    QJsonArray out;
    for (const Field& f : fields)
        out.append(QJsonObject{{QStringLiteral("name"), QLatin1String(f.name)},
                               {QStringLiteral("offset"), f.offset},
                               {QStringLiteral("type"), kindText(f)}});
    return out;
}

} // namespace

// C++ runs the initialiser of a local static once, even if several threads arrive together. The
// vector must not grow later, because find() hands out pointers into it.
const std::vector<Record>& table()
{
    // Never destroyed: service threads may convert while the process exits.
    static const std::vector<Record>* records = new std::vector<Record>(build());
    return *records;
}

// A linear search with an exact, case-sensitive match. The pointer stays valid until the process
// ends; null means there is no such record.
const Record* find(const QString& name)
{
    for (const Record& r : table()) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

// Replaces whatever `out` held with record.size zero bytes and then writes the given fields, so
// padding and omitted members are zero. The returned text is empty on success. After an error the
// contents of `out` may be incomplete and should not be used.
QString encode(const Record& record, const QJsonObject& object, const QString& what, QByteArray* out)
{
    *out = QByteArray(record.size, '\0');
    if (record.variants.empty())
        return encodeFields(record.fields, object,
                            QStringLiteral("%1 (%2)").arg(what, QLatin1String(record.name)), out);
    QStringList names;
    for (const Variant& v : record.variants)
        names << QLatin1String(v.name);
    // Exactly one reading may be given, as they share the same bytes and a second would overwrite
    // the first.
    if (object.size() != 1)
        return QStringLiteral("%1 (%2): an object with one of %3 is expected")
            .arg(what, QLatin1String(record.name), names.join(QStringLiteral(", ")));
    const QString key = object.begin().key();
    for (const Variant& v : record.variants) {
        if (key != QLatin1String(v.name))
            continue;
        const QString where = QStringLiteral("%1 (%2).%3").arg(what, QLatin1String(record.name), key);
        // For the one-field reading "data", {"data": [1, 2]} therefore means the same as {"data":
        // {"data": [1, 2]}}.
        const QJsonValue value = object.begin().value();
        // A reading of one field may be given as the field's value itself.
        if (!value.isObject() && v.fields.size() == 1)
            return putField(v.fields.front(), value, where, out);
        // Reached only by readings with several fields, where a bare value would not say which
        // field it is for.
        if (!value.isObject())
            return QStringLiteral("%1: an object of its fields is expected").arg(where);
        return encodeFields(v.fields, value.toObject(), where, out);
    }
    return QStringLiteral("%1 (%2): unknown reading \"%3\" (one of %4)")
        .arg(what, QLatin1String(record.name), key.left(80), names.join(QStringLiteral(", ")));
}

QJsonObject decode(const Record& record, const QByteArray& input)
{
    // Input longer than the record is cut here, and shorter input is filled up with zeros below:
    // 20 bytes for a 28-byte record gain 8. After that each field offset lies inside the buffer.
    QByteArray bytes = input.left(record.size);
    if (bytes.size() < record.size)
        bytes.append(QByteArray(record.size - bytes.size(), '\0'));
    if (record.variants.empty())
        return decodeFields(record.fields, bytes);
    QJsonObject o;
    // The bytes don't tell which reading applies, so all of them are returned side by side and the
    // caller picks the one that fits.
    for (const Variant& v : record.variants) {
        // A reading made of a single array or text at offset 0 is given as the bare value. A
        // single scalar keeps its object with the field's name. encode() accepts both forms.
        if (v.fields.size() == 1 && v.fields.front().count > 1 && v.fields.front().offset == 0)
            o.insert(QLatin1String(v.name), getField(v.fields.front(), bytes));
        else
            o.insert(QLatin1String(v.name), decodeFields(v.fields, bytes));
    }
    return o;
}

// A plain record gets a "fields" list, a union a "variants" list whose entries each have their own
// "fields". A reader can tell the two apart by which key is present.
QJsonArray describe()
{
    QJsonArray out;
    for (const Record& r : table()) {
        QJsonObject o{{QStringLiteral("name"), QLatin1String(r.name)}, {QStringLiteral("size"), r.size}};
        if (r.variants.empty()) {
            o.insert(QStringLiteral("fields"), describeFields(r.fields));
        } else {
            QJsonArray variants;
            for (const Variant& v : r.variants)
                variants.append(QJsonObject{{QStringLiteral("name"), QLatin1String(v.name)},
                                            {QStringLiteral("fields"), describeFields(v.fields)}});
            o.insert(QStringLiteral("variants"), variants);
        }
        out.append(o);
    }
    return out;
}

// Events are looked up by the names in the table, which for the common service are numbers as
// text, such as "6", not the APP_COMM_EVT_ constants. Null means the argument is no record.
const Record* eventArg(const QString& service, const QString& event, int index)
{
    return lookup(kEventArgs, service, event, index);
}

// `index` counts the function's out-parameters from 0, not all of its arguments.
const Record* answerOut(const QString& service, const QString& fn, int index)
{
    return lookup(kAnswerOuts, service, fn, index);
}

// Here `index` counts the journaled arguments from 0: for app_common_line_diag_func the record is
// the second one, at index 1.
const Record* callArg(const QString& service, const QString& fn, int index)
{
    return lookup(kCallArgs, service, fn, index);
}

// Accepts the full constant name or the part after the prefix in lower case:
// APP_COMM_EVT_CAR_SPEED or car_speed, but not CAR_SPEED. Returns -1 for anything else, including
// a number given as text.
int commonEventId(const QString& name)
{
    for (const EventName& e : kCommonEvents) {
        const QString full = QLatin1String(e.name);
        // sizeof counts the literal's closing zero, hence the - 1: 14 - 1 = 13 characters are cut
        // off.
        if (name == full || name == full.mid(int(sizeof("APP_COMM_EVT_")) - 1).toLower())
            return e.id;
    }
    return -1;
}

// Returns the full constant names in table order. The short forms that commonEventId() also takes
// are not listed.
QStringList commonEventNames()
{
    QStringList out;
    for (const EventName& e : kCommonEvents)
        out << QLatin1String(e.name);
    return out;
}

} // namespace records
} // namespace simsvc
