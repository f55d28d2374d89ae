/*
 * Turns loosely typed QVariant values into what C service functions and their callbacks take,
 * guided by one function table and one event table per service. For a function, the entry found by
 * name tells checkAnswer() which values are acceptable, and applyAnswer() then writes them through
 * the caller's out-pointers or returns them as the result. For an event, convertArgs() builds a
 * set of typed C arguments, and the entry's invoke casts the raw callback to its real signature
 * and calls it. Checks come first because the writing and calling steps rely on sizes and kinds
 * already being right. The tables are built on first use and stay constant for the life of the
 * process, so pointers into them can be kept.
 */
#include "Tables.h"

#include <QVariantMap>

#include <cstring>
#include <limits>
#include <utility>

#include "services/app_common.h"
#include "services/app_net.h"
#include "services/app_sound.h"
#include "services/zel_net.h"

namespace simsvc {
namespace core {

// ---- Function table ------------------------------------------------------------

namespace {

// Builds an entry without out-parameters. The empty list makes checkAnswer() and applyAnswer()
// treat the answer as the C function's int return value.
FnInfo ret(const char* name)
{
    return FnInfo{QString::fromLatin1(name), {}, true};
}

// Builds an entry that answers through out-parameters. The forms must be in the order of the C
// function's out-pointers, because applyAnswer() pairs them by position; a RecordArray form stands
// for two pointers, the block and its count.
FnInfo outs(const char* name, std::vector<OutForm> o)
{
    return FnInfo{QString::fromLatin1(name), std::move(o), true};
}

// The second member is the size in bytes of what is written. A handle has 0 because neither its
// check nor its write uses a size.
const OutForm kInt{Out::Int, 4};
const OutForm kDouble{Out::Double, 8};
const OutForm kHandle{Out::Handle, 0};

// Record sizes are taken with sizeof from the service headers, so the length checks and the
// zero-filling follow a changed layout without an edit here. The form must still match the C
// parameter's type, since writeOut() casts the pointer by it.
std::vector<FnInfo> commonFunctions()
{
    return {
        outs("app_common_attach", {kHandle}),
        ret("app_common_register_callback"),
        outs("app_common_get_LCD_backlight", {kInt}),
        outs("app_common_get_easy_entry_car_setting", {kInt}),
        ret("app_common_set_easy_entry_car_setting"),
        outs("app_common_get_memory_mode_setting", {kInt}),
        ret("app_common_set_memory_mode_setting"),
        outs("app_common_get_seat_memory_status", {kInt, kInt}),
        ret("app_common_set_seat_memory_switch"),
        outs("app_common_get_mirror_fold_status", {kInt}),
        ret("app_common_set_mirror_fold_switch"),
        outs("app_common_get_daytime_light_status", {kInt}),
        ret("app_common_set_daytime_light_switch"),
        outs("app_common_get_welcome_light", {kInt}),
        ret("app_common_set_welcome_light"),
        outs("app_common_get_followmehome_time", {kInt}),
        ret("app_common_set_followmehome_time"),
        outs("app_common_get_lock_setting", {{Out::Record, int(sizeof(app_comm_lock_setting_t))}}),
        ret("app_common_set_lock_setting"),
        outs("app_common_get_rcv_fks_sensor_status", {kInt}),
        ret("app_common_set_fks_sensor_switch"),
        outs("app_common_get_ambient_light_status", {kInt}),
        ret("app_common_set_ambient_light_switch"),
        outs("app_common_get_wireless_charging_status", {kInt}),
        ret("app_common_set_wireless_charging_switch"),
        outs("app_common_get_car_speed", {{Out::UInt16, 2}}),
        outs("app_common_get_urgency_note_status", {kInt}),
        ret("app_common_set_urgency_note_switch"),
        outs("app_common_get_bsd_status", {kInt}),
        ret("app_common_set_bsd_switch"),
        outs("app_common_get_eba_status", {kInt}),
        ret("app_common_set_eba_switch"),
        ret("app_common_fcw_setting"),
        outs("app_common_get_remote_setting_sts",
             {{Out::Record, int(sizeof(app_comm_remote_setting_sts_info_t))}}),
        ret("app_common_set_remote_setting"),
        outs("app_common_get_dimming_setting", {{Out::Record, int(sizeof(app_comm_dimming_setting_t))}}),
        ret("app_common_set_dimming_setting"),
        ret("app_common_set_car_backlight_setting"),
        ret("app_common_set_car_backlight_getting"),
        outs("app_common_get_rcv_stat_hud_level", {{Out::UInt8, 1}}),
        ret("app_common_hud_angle_setting"),
        ret("app_common_set_time"),
        ret("app_common_set_time_form"),
        outs("app_common_get_ipc_time", {{Out::Record, int(sizeof(app_comm_ipc_time_t))}}),
        ret("app_common_req_common_reset"),
        outs("app_common_init_set_abox_status_struct",
             {{Out::Record, int(sizeof(app_comm_abox_setting_status_t))}}),
        ret("app_common_set_abox_setting_status"),
        ret("app_common_line_diag_func"),
        ret("app_common_can_diagnosis_iocontrol_screen_output_setup_resp"),
        ret("app_common_can_diagnosis_iocontrol_screen_output_quit_resp"),
        ret("app_common_can_diagnosis_dids_set_screen_output_resp"),
        outs("app_common_get_software_version", {{Out::Bytes, APP_COMM_VERSION_LEN}}),
        outs("app_common_get_hardware_version", {{Out::Bytes, APP_COMM_VERSION_LEN}}),
        outs("app_common_get_korvane_product_id_number", {{Out::Bytes, APP_COMM_PRODUCT_ID_LEN}}),
        outs("app_common_get_car_battery", {kInt}),
        outs("app_common_get_mdu_temperature", {kDouble}),
        outs("app_diag_get_soc_temperature", {kDouble}),
        ret("app_common_req_forbid_back_up"),
        ret("app_common_req_restore_factory_settings"),
    };
}

// Functions answering by return value are listed directly; the getters share one form, a single
// int out-parameter, and are appended in a loop.
std::vector<FnInfo> soundFunctions()
{
    std::vector<FnInfo> t{
        ret("app_sound_attach"),
        ret("app_sound_register_callback"),
        ret("app_sound_set_param_value"),
        ret("app_sound_set_beep_setting"),
    };
    // A getter with any other out-parameter must not join this list: writeOut() would store an int
    // through its pointer.
    for (const char* getter :
         {"app_sound_get_balance",      "app_sound_get_fader",          "app_sound_get_treble",
          "app_sound_get_middle",       "app_sound_get_bass",           "app_sound_get_eq",
          "app_sound_get_eq_band_1",    "app_sound_get_eq_band_2",      "app_sound_get_eq_band_3",
          "app_sound_get_eq_band_4",    "app_sound_get_eq_band_5",      "app_sound_get_autovol",
          "app_sound_get_limit_vol",    "app_sound_get_navitts_vol",    "app_sound_get_ent_vol",
          "app_sound_get_hft_talk_vol", "app_sound_get_carplay_vr_vol", "app_sound_get_beep_setting",
          "app_sound_get_bta_vol",      "app_sound_get_icallecall_vol"})
        t.push_back(outs(getter, {kInt}));
    return t;
}

// The form follows the C signature, not the name: app_net_send2car_switch_set answers through an
// int out-parameter just as its getter does.
std::vector<FnInfo> netFunctions()
{
    return {
        outs("app_net_attach", {kHandle}),
        ret("app_net_register_callback"),
        ret("app_net_flow_alert_set"),
        ret("app_net_flow_disconnect_set"),
        ret("app_net_flow_query_request"),
        ret("app_net_emergency_contact_query"),
        ret("app_net_security_password_check"),
        outs("app_net_send2car_switch_get", {kInt}),
        outs("app_net_send2car_switch_set", {kInt}),
        ret("app_net_navi_start"),
    };
}

// For RecordArray the size is that of one element, not of the whole block. For Text it is the
// whole buffer including the terminator, so the longest text accepted is one byte shorter.
std::vector<FnInfo> wifiFunctions()
{
    return {
        outs("zel_net_new", {kHandle}),
        ret("zel_net_register_callback"),
        ret("zel_wpa_set_wifi_switch_store"),
        outs("zel_net_get_total_on_off_state", {kInt, kInt}),
        ret("zel_net_total_on_off"),
        outs("zel_net_get_ap_conn_stat", {kInt}),
        ret("zel_wpa_scan"),
        outs("zel_wpa_get_wifi_list", {{Out::RecordArray, int(sizeof(wpa_bss_info_t))}}),
        outs("zel_wpa_get_wifi_status", {{Out::Record, int(sizeof(wpa_bss_info_t))}}),
        ret("zel_wpa_wifi_connect"),
        ret("zel_wpa_wifi_disconnect"),
        ret("zel_net_manual_add_net"),
        outs("zel_net_ap_get_ssid", {{Out::Text, ZEL_NET_AP_SSID_LEN}}),
        ret("zel_net_ap_set_ssid"),
        outs("zel_net_ap_get_passwd", {{Out::Text, ZEL_NET_AP_PASSWD_LEN}}),
        ret("zel_net_ap_set_passwd"),
        outs("zel_wpa_get_station_list_new", {kInt}),
        outs("zel_net_ap_get_bw_list", {{Out::RecordArray, int(sizeof(ap_bw_list_info_t))}}),
        ret("zel_net_ap_set_bw_list"),
        outs("zel_net_ap_get_mac_acl_value", {kInt}),
        ret("zel_net_ap_set_mac_acl_value"),
        outs("zel_net_get_dns_value", {{Out::Text, ZEL_NET_DNS_LEN}}),
        ret("zel_net_set_dns_value"),
    };
}

// Both functions answer by return value, and this service has an empty list in eventTable().
std::vector<FnInfo> processFunctions()
{
    return {ret("zel_cas_get_proc_state"), ret("zel_cas_start_proc_async")};
}

// The enum value is used directly as an array index, so it has to stay within 0..4 for both
// tables.
int index(Service s)
{
    return int(s);
}

} // namespace

// The reference stays valid for the rest of the process. Initialisation of the local static is
// thread-safe in C++, so the first call may come from any thread.
const std::vector<FnInfo>& functionTable(Service service)
{
    // Never destroyed: service threads may still use it while the process exits.
    static const std::vector<FnInfo>* tables = new std::vector<FnInfo>[5] {
        // The initialisers must be in the numeric order of Service, the same order as in
        // eventTable(). A new service needs its own element and a larger array size in both
        // places, or index() would reach past the end.
        soundFunctions(), commonFunctions(), netFunctions(), wifiFunctions(), processFunctions()
    };
    return tables[index(service)];
}

// Compares the exact, case-sensitive name in a linear search and returns null when the service has
// no such function. The result points into the permanent table and must not be deleted.
const FnInfo* findFunction(Service service, const QString& fn)
{
    for (const FnInfo& info : functionTable(service)) {
        if (info.name == fn)
            return &info;
    }
    return nullptr;
}

// ---- Value forms -------------------------------------------------------------

bool isNullValue(const QVariant& v)
{
    // An invalid QVariant is what a missing map key yields, and the Nullptr type is an explicit
    // null. An empty string or an empty array is not null here.
    return !v.isValid() || v.userType() == QMetaType::Nullptr;
}

// Accepts a value only if it fits qint64 without loss, and leaves *out untouched on refusal, so
// callers can preset a default. Booleans and strings are refused although QVariant could convert
// them: true does not pass as 1, nor "5" as 5.
bool toInteger(const QVariant& v, qint64* out)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *out = v.toLongLong();
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // The unsigned value is compared before the cast; one above the qint64 maximum would
        // otherwise turn negative.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *out = qint64(v.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        // Numbers parsed from JSON arrive as doubles; whole ones are accepted.
        const double d = v.toDouble();
        // The first test rejects NaN, which differs from itself. The range test has to precede the
        // cast, since converting a double that does not fit qint64 is undefined; the limit also
        // lies below 2^53, where doubles still hold every whole number exactly. So 3.0 gives 3,
        // while 3.5 becomes 3 in the round trip and is refused.
        if (d != d || d < -9.0e15 || d > 9.0e15 || double(qint64(d)) != d)
            return false;
        *out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

bool toReal(const QVariant& v, double* out)
{
    qint64 i = 0;
    // Floating types are taken first, because toInteger() would refuse a fraction such as 3.5. NaN
    // and infinities pass through unchanged.
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
        *out = v.toDouble();
        return true;
    }
    // Other numbers go through toInteger(), so booleans and numeric strings are refused here as
    // well.
    if (toInteger(v, &i)) {
        *out = double(i);
        return true;
    }
    return false;
}

namespace {

// A value's kind in the words of its JSON form.
QString typeName(const QVariant& v)
{
    // Used only to word error texts. Null is tested before the switch so that an invalid value and
    // an explicit null read the same.
    if (isNullValue(v))
        return QStringLiteral("null");
    switch (v.userType()) {
    case QMetaType::Bool:
        return QStringLiteral("a boolean");
    case QMetaType::QString:
        return QStringLiteral("a string");
    case QMetaType::QByteArray:
        return QStringLiteral("a record");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("an array");
    case QMetaType::QVariantMap:
        return QStringLiteral("an object");
    default:
        // Booleans and strings can be converted to double too, so they must be handled by the
        // cases above or they would be reported as numbers.
        return v.canConvert<double>() ? QStringLiteral("a number")
                                      : QStringLiteral("a value of another kind");
    }
}

// Returns an empty string when the value is an integer within lo..hi, both ends included, and
// otherwise an error text starting with what. The other checks here follow the same convention.
QString checkInt(const QVariant& v, qint64 lo, qint64 hi, const QString& what)
{
    qint64 i = 0;
    if (!toInteger(v, &i))
        return QStringLiteral("%1: an integer is expected, got %2").arg(what, typeName(v));
    if (i < lo || i > hi)
        return QStringLiteral("%1: %2 is outside %3..%4").arg(what).arg(i).arg(lo).arg(hi);
    return QString();
}

// Only the upper bound is checked. A shorter record is accepted because the writers zero the rest,
// so 4 bytes given for a 16-byte record leave the last 12 as 0.
QString checkBytes(const QVariant& v, int size, const QString& what)
{
    if (v.userType() != QMetaType::QByteArray)
        return QStringLiteral("%1: a record of %2 bytes (hex) is expected, got %3")
            .arg(what)
            .arg(size)
            .arg(typeName(v));
    const int n = v.toByteArray().size();
    if (n > size)
        return QStringLiteral("%1: the record has %2 bytes, more than its size %3")
            .arg(what)
            .arg(n)
            .arg(size);
    return QString();
}

// Decides whether v can be stored in the given form without writing anything. It must stay in step
// with writeOut(), which makes the same choice of kinds but ignores failed conversions.
QString checkOut(const OutForm& out, const QVariant& v, const QString& what)
{
    switch (out.kind) {
    case Out::Int:
        return checkInt(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), what);
    case Out::UInt8:
        return checkInt(v, 0, 255, what);
    case Out::UInt16:
        return checkInt(v, 0, 65535, what);
    case Out::Double: {
        double d = 0;
        return toReal(v, &d) ? QString()
                             : QStringLiteral("%1: a number is expected, got %2").arg(what, typeName(v));
    }
    case Out::Text: {
        if (v.userType() != QMetaType::QString && v.userType() != QMetaType::QByteArray)
            return QStringLiteral("%1: a text is expected, got %2").arg(what, typeName(v));
        // The length is counted in UTF-8 bytes, as written later, not in characters: "é" takes 2.
        // With a size of 16 at most 15 bytes pass, which leaves room for the terminator.
        const int n =
            v.userType() == QMetaType::QString ? v.toString().toUtf8().size() : v.toByteArray().size();
        if (n > out.size - 1)
            return QStringLiteral("%1: the text has %2 UTF-8 bytes; the buffer holds %3 and a terminator")
                .arg(what)
                .arg(n)
                .arg(out.size - 1);
        return QString();
    }
    case Out::Bytes:
        if (v.userType() == QMetaType::QString) {
            // Latin-1 gives one byte per character, and no terminator is reserved, so a text may
            // fill the field completely. writeOut() uses the same conversion, so the length
            // checked is the length written.
            const int n = v.toString().toLatin1().size();
            return n > out.size ? QStringLiteral("%1: the text has %2 characters, more than %3")
                                      .arg(what)
                                      .arg(n)
                                      .arg(out.size)
                                : QString();
        }
        return checkBytes(v, out.size, what);
    case Out::Record:
        return checkBytes(v, out.size, what);
    case Out::RecordArray: {
        if (v.userType() != QMetaType::QVariantMap)
            return QStringLiteral("%1: {\"count\": N, \"records\": [hex, ...]} is expected, got %2")
                .arg(what, typeName(v));
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // Unknown keys are refused because a misspelled one would otherwise look like an
            // absent one and silently take its default.
            if (it.key() != QLatin1String("count") && it.key() != QLatin1String("records"))
                return QStringLiteral("%1: unknown key \"%2\"").arg(what, it.key());
        }
        if (map.contains(QStringLiteral("count"))) {
            const QString e =
                checkInt(map.value(QStringLiteral("count")), 0, 100000, what + QStringLiteral(".count"));
            if (!e.isEmpty())
                return e;
        }
        // A missing key gives an invalid value and counts as an empty list; an explicit null is a
        // valid QVariant of another type and is refused.
        const QVariant records = map.value(QStringLiteral("records"));
        if (records.isValid() && records.userType() != QMetaType::QVariantList)
            return QStringLiteral("%1.records: an array of hex records is expected, got %2")
                .arg(what, typeName(records));
        const QVariantList list = records.toList();
        for (int i = 0; i < list.size(); ++i) {
            const QString e =
                checkBytes(list.at(i), out.size, QStringLiteral("%1.records[%2]").arg(what).arg(i));
            if (!e.isEmpty())
                return e;
        }
        // The block holds the records given and nothing more.
        qint64 count = list.size();
        // Without a count key the default passed to value() is the list's own size. A smaller
        // count is allowed: with 3 records, counts 0 to 3 pass and 4 is refused, because the
        // receiver would read beyond the block.
        toInteger(map.value(QStringLiteral("count"), count), &count);
        if (count > list.size())
            return QStringLiteral("%1.count: %2 is more than the %3 records given")
                .arg(what)
                .arg(count)
                .arg(list.size());
        return QString();
    }
    case Out::Handle: {
        // Null asks for a failed call that yields a null handle. The integer 0 is refused below so
        // that a null handle is always requested by null itself.
        if (isNullValue(v))
            return QString();
        qint64 i = 0;
        if (toInteger(v, &i) && i != 0)
            return QString();
        return QStringLiteral("%1: null (a null handle) or a non-zero integer (a valid handle) is expected")
            .arg(what);
    }
    }
    return QString();
}

// Clears the whole destination before copying, so nothing of the caller's old content remains
// behind a short value. This also terminates a text, for which checkOut() has kept at least one
// byte free. Bytes beyond size are cut off.
void writeBytes(void* dst, int size, const QByteArray& bytes)
{
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, bytes.constData(), size_t(qMin(size, bytes.size())));
}

// Returns -1 when a null handle was written.
int writeOut(const OutForm& out, const QVariant& v, void* p, void* p2)
{
    // The pointer p must refer to an object of exactly the type that out.kind names. Both locals
    // start at 0, so a value that cannot be converted stores 0. The pointer p2 is used only by
    // RecordArray, for the count.
    qint64 i = 0;
    double d = 0;
    switch (out.kind) {
    case Out::Int:
        toInteger(v, &i);
        *static_cast<int*>(p) = int(i);
        return 0;
    case Out::UInt8:
        toInteger(v, &i);
        *static_cast<uint8_t*>(p) = uint8_t(i);
        return 0;
    case Out::UInt16:
        toInteger(v, &i);
        *static_cast<uint16_t*>(p) = uint16_t(i);
        return 0;
    case Out::Double:
        toReal(v, &d);
        *static_cast<double*>(p) = d;
        return 0;
    case Out::Text:
        writeBytes(p, out.size, v.userType() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray());
        return 0;
    case Out::Bytes:
        writeBytes(p, out.size,
                   v.userType() == QMetaType::QString ? v.toString().toLatin1() : v.toByteArray());
        return 0;
    case Out::Record:
        writeBytes(p, out.size, v.toByteArray());
        return 0;
    case Out::RecordArray: {
        const QVariantMap map = v.toMap();
        const QVariantList records = map.value(QStringLiteral("records")).toList();
        // The number of records is the default and remains in place if a given count is not an
        // integer.
        qint64 count = records.size();
        if (map.contains(QStringLiteral("count")))
            toInteger(map.value(QStringLiteral("count")), &count);
        // Room for the records given (at least one). A count above them is
        // refused by checkAnswer() and only comes here unchecked (storeAnswer),
        // as from a service that lies about its list.
        const size_t capacity = size_t(qMax(1, records.size()));
        // The caller's pointer must be null or come from malloc(), calloc() or realloc(), since
        // the block is resized in place or moved. The caller remains its owner and releases it
        // with free().
        void** block = static_cast<void**>(p);
        // The result goes into a separate variable first, so a failure does not lose the old
        // block. At least one element is requested even for an empty list, because realloc() with
        // size 0 has no dependable meaning.
        void* grown = std::realloc(*block, capacity * size_t(out.size));
        if (grown == nullptr)
            return -1; // the old block stays with the caller, untouched
        // Clears what the old block held, so a record given with fewer bytes than out.size ends in
        // zeros.
        std::memset(grown, 0, capacity * size_t(out.size));
        // Records lie out.size bytes apart whatever length was given: with a size of 100, the
        // record at index 2 starts at byte 200.
        for (int r = 0; r < records.size(); ++r) {
            const QByteArray bytes = records.at(r).toByteArray();
            std::memcpy(static_cast<char*>(grown) + size_t(r) * size_t(out.size), bytes.constData(),
                        size_t(bytes.size()));
        }
        *block = grown;
        *static_cast<int*>(p2) = int(count);
        return 0;
    }
    case Out::Handle:
        // Null is the only handle value written here. For a non-null value the pointer is left
        // alone and 0 is returned, so the caller of applyAnswer() has to supply the actual handle.
        if (isNullValue(v)) {
            *static_cast<void**>(p) = nullptr;
            return -1;
        }
        return 0;
    }
    return 0;
}

} // namespace

// Tests an answer against the function's forms and returns an empty text when it fits.
// applyAnswer() does not repeat these tests, so a value from outside should pass here first.
QString checkAnswer(const FnInfo& info, const QVariant& value)
{
    if (!info.answerable)
        return QStringLiteral("%1 takes no answer").arg(info.name);
    if (info.outs.empty())
        return checkInt(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                        info.name + QStringLiteral(" result"));
    // A single out-parameter takes the bare value, not an array of one. Null is then accepted only
    // for a handle, unlike in the list form below, where a null element skips its parameter.
    if (info.outs.size() == 1)
        return checkOut(info.outs.front(), value, info.name);
    if (value.userType() != QMetaType::QVariantList)
        return QStringLiteral("%1: an array of %2 values (one per out-parameter) is expected, got %3")
            .arg(info.name)
            .arg(info.outs.size())
            .arg(typeName(value));
    const QVariantList list = value.toList();
    if (size_t(list.size()) != info.outs.size())
        return QStringLiteral("%1: %2 values are expected, got %3")
            .arg(info.name)
            .arg(info.outs.size())
            .arg(list.size());
    for (int i = 0; i < list.size(); ++i) {
        if (isNullValue(list.at(i)))
            continue; // leaves that out-parameter untouched
        const QString e =
            checkOut(info.outs[size_t(i)], list.at(i), QStringLiteral("%1[%2]").arg(info.name).arg(i));
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

// Writes a checked answer and returns what the C function should return: the value itself when
// there are no out-parameters, otherwise 0, or -1 when a null handle was written or a record block
// could not be allocated. The pointers in outs must follow the C parameter order.
int applyAnswer(const FnInfo& info, const QVariant& value, const std::vector<void*>& outs)
{
    if (info.outs.empty()) {
        qint64 i = 0;
        toInteger(value, &i);
        return int(i);
    }
    // Wrapping a single value makes both shapes run through the same loop.
    const QVariantList values = info.outs.size() == 1 ? QVariantList{value} : value.toList();
    int result = 0;
    size_t slot = 0;
    for (size_t i = 0; i < info.outs.size() && i < size_t(values.size()); ++i) {
        const OutForm& out = info.outs[i];
        // The indices i and slot count different things: i runs over forms and slot over C
        // pointers. A record list is one form but uses two pointers, so a form following it would
        // start at slot 2 while i is 1.
        const size_t width = out.kind == Out::RecordArray ? 2 : 1;
        // Stops when fewer pointers were passed than the forms need; what was written before stays
        // written.
        if (slot + width > outs.size())
            break;
        void* p = outs[slot];
        void* p2 = width == 2 ? outs[slot + 1] : nullptr;
        // Advanced before the skips below, so that a skipped parameter does not shift the pointers
        // of those after it.
        slot += width;
        if (p == nullptr || (width == 2 && p2 == nullptr))
            continue;
        // Null leaves the caller's variable as it was. A handle is the exception, since null is a
        // real answer for it and has to reach writeOut().
        if (isNullValue(values.at(int(i))) && out.kind != Out::Handle)
            continue;
        // A failure is remembered but does not end the loop, so the remaining out-parameters are
        // still filled.
        if (writeOut(out, values.at(int(i)), p, p2) < 0)
            result = -1;
    }
    return result;
}

// ---- Callback signatures ---------------------------------------------------------

namespace {

// How one C argument type is described and taken from a converted Arg.
template <class T> struct ArgTraits
{
    // A record passed by value.
    static ArgType type() { return {ArgKind::Record, int(sizeof(T))}; }
    // The copy relies on convertOne() having made the buffer exactly sizeof(T) bytes long. Using
    // memcpy avoids reading the byte buffer as a T, whose alignment it need not have; T has to be
    // a plain C struct for this.
    static T get(Arg& a)
    {
        T value;
        std::memcpy(&value, a.bytes->constData(), sizeof(T));
        return value;
    }
};

// Matches any pointer type that has no full specialisation below. The pointer handed out leads
// into the Arg's own buffer, so the Arg must outlive every use the callback makes of it.
template <class T> struct ArgTraits<T*>
{
    // A record passed by pointer: a copy kept until the next injection.
    static ArgType type() { return {ArgKind::RecordPtr, int(sizeof(T))}; }
    static T* get(Arg& a) { return a.null ? nullptr : reinterpret_cast<T*>(a.bytes->data()); }
};

template <> struct ArgTraits<int>
{
    static ArgType type() { return {ArgKind::Int, 4}; }
    static int get(Arg& a) { return int(a.i); }
};

template <> struct ArgTraits<unsigned char>
{
    static ArgType type() { return {ArgKind::UInt8, 1}; }
    static unsigned char get(Arg& a) { return static_cast<unsigned char>(a.i); }
};

template <> struct ArgTraits<double>
{
    static ArgType type() { return {ArgKind::Double, 8}; }
    static double get(Arg& a) { return a.d; }
};

// Without this specialisation the T* form would match and treat the text as a record of one byte.
template <> struct ArgTraits<const char*>
{
    static ArgType type() { return {ArgKind::Text, 0}; }
    static const char* get(Arg& a) { return a.null ? nullptr : a.bytes->constData(); }
};

// Needs its own form because the struct itself holds a pointer to text, which a flat byte record
// could not supply. The holder is empty for a null value, so the callback then gets null.
template <> struct ArgTraits<app_net_response_data*>
{
    static ArgType type() { return {ArgKind::NetRecord, int(sizeof(app_net_response_data))}; }
    static app_net_response_data* get(Arg& a) { return a.net.get(); }
};

// The array is held apart from the byte buffers because its ownership can pass to the receiver;
// see the after step of "aplist".
template <> struct ArgTraits<station_info_t*>
{
    static ArgType type() { return {ArgKind::StationList, int(sizeof(station_info_t))}; }
    static station_info_t* get(Arg& a) { return a.list.get(); }
};

// Expands the argument types and their positions together: for A = int, int the call is fn(a[0],
// a[1], user), each read through its ArgTraits. The cast is correct only if A... is exactly the
// callback's C parameter list, as the compiler cannot check it. The array must hold one converted
// Arg per type, which convertArgs() ensures.
template <class... A, size_t... I>
void callWithUser(RawCallback fn, void* user, Args& a, std::index_sequence<I...>)
{
    reinterpret_cast<void (*)(A..., void*)>(fn)(ArgTraits<A>::get(a[I])..., user);
}

// Same expansion for callbacks that take no trailing user pointer.
template <class... A, size_t... I> void callPlain(RawCallback fn, Args& a, std::index_sequence<I...>)
{
    reinterpret_cast<void (*)(A...)>(fn)(ArgTraits<A>::get(a[I])...);
}

// An event whose callback takes A... followed by the registration's user data.
template <class... A> EventInfo withUser(int id)
{
    EventInfo e;
    // The event is looked up by the decimal text of its id, so id 27 is found as "27".
    e.name = QString::number(id);
    // Descriptions and call come from the same type list, so convertArgs() prepares exactly the
    // fields that get() reads. With no types the list is empty and the event takes no values.
    e.types = {ArgTraits<A>::type()...};
    // The lambda captures nothing; the signature is fixed through A..., which lets events of
    // different signatures share one invoke type.
    e.invoke = [](RawCallback fn, void* user, Args& a) {
        callWithUser<A...>(fn, user, a, std::index_sequence_for<A...>{});
    };
    return e;
}

template <class... A> EventInfo plain(const char* name)
{
    EventInfo e;
    e.name = QString::fromLatin1(name);
    e.types = {ArgTraits<A>::type()...};
    // Takes the user pointer only to have the same shape as the other kind of event, and ignores
    // it.
    e.invoke = [](RawCallback fn, void*, Args& a) {
        callPlain<A...>(fn, a, std::index_sequence_for<A...>{});
    };
    return e;
}

// In the order the plug-in registers them.
std::vector<EventInfo> commonEvents()
{
    // The template arguments are the callback's C parameters without the final user pointer, which
    // withUser() adds. Of these events, only the one with a pointer parameter accepts null, since
    // a record passed by value always needs bytes.
    return {
        withUser<int, int>(APP_COMM_EVT_CAN_MODE),
        withUser<int, int>(APP_COMM_EVT_FOLLOW_ME_HOME),
        withUser<int>(APP_COMM_EVT_WELCOME_LIGHT),
        withUser<int>(APP_COMM_EVT_BSD),
        withUser<app_comm_eba_fcw_chg_sts_callback_t>(APP_COMM_EVT_EBA_FCW),
        withUser<int, app_comm_line_diag_t>(APP_COMM_EVT_LINE_DIAG),
        withUser<app_comm_dimming_mhu_callback_t>(APP_COMM_EVT_DIMMING),
        withUser<int>(APP_COMM_EVT_MHU_SET),
        withUser<int>(APP_COMM_EVT_MHU_GET),
        withUser<unsigned char>(APP_COMM_EVT_HUD_ANGLE),
        withUser<>(APP_COMM_EVT_SYSTIME),
        withUser<app_comm_gps_date_time_t*>(APP_COMM_EVT_NAVI_TIME),
        withUser<app_comm_wifi_name_and_pw_t>(APP_COMM_EVT_WIFI_NAME_PW),
        withUser<double>(APP_COMM_EVT_CAR_SPEED),
        withUser<app_comm_get_lock_info_t>(APP_COMM_EVT_LOCK),
        withUser<int>(APP_COMM_EVT_WIRELESS_CHARGING),
        withUser<int>(APP_COMM_EVT_AMBIENT_LIGHT),
        withUser<app_com_urgency_note_status_t>(APP_COMM_EVT_URGENCY_NOTE),
        withUser<int>(APP_COMM_EVT_ABOX_SOUND),
        withUser<int>(APP_COMM_EVT_ABOX_BRIGHTNESS),
        withUser<int>(APP_COMM_EVT_AUDIO_RESET),
        withUser<int>(APP_COMM_EVT_RADIO_RESET),
        withUser<int>(APP_COMM_EVT_FKS),
        withUser<app_comm_seat_memory_chg_sts_callback_t>(APP_COMM_EVT_SEAT_MEMORY_SWITCH),
        withUser<int>(APP_COMM_EVT_EASY_ENTRY),
        withUser<int>(APP_COMM_EVT_MEMORY_MODE),
        withUser<int>(APP_COMM_EVT_SCREEN_OUTPUT_SETUP),
        withUser<>(APP_COMM_EVT_SCREEN_OUTPUT_QUIT),
        withUser<>(APP_COMM_EVT_DIDS_GET_SCREEN_OUTPUT),
        withUser<app_comm_remote_setting_info_t>(APP_COMM_EVT_REMOTE),
        withUser<>(APP_COMM_EVT_RESET_FACTORY_FAILED),
        withUser<>(APP_COMM_EVT_NAVI_CHECK),
        withUser<>(APP_COMM_EVT_SOC_HIGH_TEMP),
    };
}

std::vector<EventInfo> wifiEvents()
{
    EventInfo aplist = plain<int, station_info_t*>("aplist");
    // A client list delivered with HMI_WIFI_AP_STATION_LIST belongs to the
    // receiver, which releases it with free(); any other list is released
    // here once the callback returned.
    aplist.after = [](Args& a) {
        // This step must run after invoke: both branches empty the holder, and a callback called
        // later would get a null list. Here release() gives up the block without freeing it, so a
        // receiver that does not free it leaks it.
        if (a[0].i == HMI_WIFI_AP_STATION_LIST)
            (void)a[1].list.release();
        else
            a[1].list.reset();
    };
    return {plain<int>("state"), aplist};
}

} // namespace

// Works like functionTable(), with the same order and the same lifetime. The last service has no
// events, so a lookup there finds nothing.
const std::vector<EventInfo>& eventTable(Service service)
{
    // Never destroyed: service threads may still use it while the process exits.
    static const std::vector<EventInfo>* tables = new std::vector<EventInfo>[5] {
        {plain<int, int>("sound")}, commonEvents(), {plain<int, int, app_net_response_data*>("net")},
            wifiEvents(), {},
    };
    return tables[index(service)];
}

// Matches the exact name, which is a number in text form for the common service and a word for the
// others. Returns null when there is no such event.
const EventInfo* findEvent(Service service, const QString& event)
{
    for (const EventInfo& info : eventTable(service)) {
        if (info.name == event)
            return &info;
    }
    return nullptr;
}

namespace {

// Checks one value and fills only the Arg members that ArgTraits reads for this kind. On an error
// the Arg may be half filled and has to be dropped, as convertArgs() does.
QString convertOne(const ArgType& type, const QVariant& v, Arg* a, const QString& what)
{
    switch (type.kind) {
    case ArgKind::Int: {
        const QString e =
            checkInt(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), what);
        if (e.isEmpty())
            toInteger(v, &a->i);
        return e;
    }
    case ArgKind::UInt8: {
        const QString e = checkInt(v, 0, 255, what);
        if (e.isEmpty())
            toInteger(v, &a->i);
        return e;
    }
    case ArgKind::Double:
        return toReal(v, &a->d) ? QString()
                                : QStringLiteral("%1: a number is expected, got %2").arg(what, typeName(v));
    // A pointer parameter may be null; anything else is handled like a record passed by value, for
    // which null is an error.
    case ArgKind::RecordPtr:
        if (isNullValue(v)) {
            a->null = true;
            return QString();
        }
        Q_FALLTHROUGH();
    case ArgKind::Record: {
        const QString e = checkBytes(v, type.size, what);
        if (!e.isEmpty())
            return e;
        // The buffer always has the full record size, zero-filled, so the callback can read the
        // whole struct even when fewer bytes were given.
        a->bytes = std::make_shared<QByteArray>(type.size, '\0');
        const QByteArray given = v.toByteArray();
        std::memcpy(a->bytes->data(), given.constData(), size_t(given.size()));
        return QString();
    }
    case ArgKind::Text:
        if (isNullValue(v)) {
            a->null = true;
            return QString();
        }
        if (v.userType() != QMetaType::QString && v.userType() != QMetaType::QByteArray)
            return QStringLiteral("%1: a text is expected, got %2").arg(what, typeName(v));
        // No length limit applies, unlike for a text out-parameter, because the buffer is sized to
        // the text instead of belonging to the caller.
        a->bytes = std::make_shared<QByteArray>(v.userType() == QMetaType::QString ? v.toString().toUtf8()
                                                                                   : v.toByteArray());
        return QString();
    case ArgKind::NetRecord: {
        // The holder stays empty, so the callback gets a null record pointer. That differs from a
        // record whose text is null, which is built below.
        if (isNullValue(v))
            return QString();
        if (v.userType() != QMetaType::QVariantMap)
            return QStringLiteral("%1: {\"text\": \"...\", \"data_len\": N} or null is expected, got %2")
                .arg(what, typeName(v));
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() != QLatin1String("text") && it.key() != QLatin1String("data_len"))
                return QStringLiteral("%1: unknown key \"%2\"").arg(what, it.key());
        }
        const QVariant textValue = map.value(QStringLiteral("text"));
        // A present but null text gives a record whose text pointer is null.
        const bool nullText = map.contains(QStringLiteral("text")) && isNullValue(textValue);
        if (!nullText && textValue.isValid() && textValue.userType() != QMetaType::QString &&
            textValue.userType() != QMetaType::QByteArray)
            return QStringLiteral("%1.text: a text is expected, got %2").arg(what, typeName(textValue));
        // A missing text becomes an empty one, so the record then points to an empty string and
        // not to null.
        a->bytes = std::make_shared<QByteArray>(textValue.userType() == QMetaType::QByteArray
                                                    ? textValue.toByteArray()
                                                    : textValue.toString().toUtf8());
        // The default length is that of the UTF-8 bytes, without the terminator: "abc" gives 3. A
        // given data_len replaces it and is checked only for the int32 range, so it may differ
        // from the text's length.
        qint64 len = a->bytes->size();
        if (map.contains(QStringLiteral("data_len"))) {
            const QString e =
                checkInt(map.value(QStringLiteral("data_len")), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), what + QStringLiteral(".data_len"));
            if (!e.isEmpty())
                return e;
            toInteger(map.value(QStringLiteral("data_len")), &len);
        }
        a->net.reset(new app_net_response_data);
        // The record borrows the text, so a->bytes must live as long as a->net and must not be
        // changed. Moving the Arg keeps this pointer valid, because the byte array itself sits
        // behind a shared pointer.
        a->net->pdata = nullText ? nullptr : a->bytes->data(); // zero-terminated by QByteArray
        a->net->data_len = int32_t(len);
        return QString();
    }
    case ArgKind::StationList: {
        if (isNullValue(v))
            return QString();
        if (v.userType() != QMetaType::QVariantList)
            return QStringLiteral("%1: an array of 288-byte hex records or null is expected, got %2")
                .arg(what, typeName(v));
        const QVariantList list = v.toList();
        // Every record is checked before anything is allocated, so the copies further down cannot
        // run past an element.
        for (int i = 0; i < list.size(); ++i) {
            const QString e = checkBytes(list.at(i), type.size, QStringLiteral("%1[%2]").arg(what).arg(i));
            if (!e.isEmpty())
                return e;
        }
        // The first element counts the array's elements: never more than came.
        if (!list.isEmpty()) {
            // The count is read from a zeroed local copy because the first record may be shorter
            // than the struct; a count that was not given then reads as 0. With 2 records, a count
            // of 3 is refused and 1 is accepted.
            station_info_t first;
            std::memset(&first, 0, sizeof first);
            const QByteArray bytes = list.at(0).toByteArray();
            std::memcpy(&first, bytes.constData(), size_t(bytes.size()));
            if (first.station_count > list.size())
                return QStringLiteral("%1[0]: station_count %2 is more than the %3 records given")
                    .arg(what)
                    .arg(first.station_count)
                    .arg(list.size());
        }
        // An empty array still yields one zeroed element whose station_count is 0, so the callback
        // can tell it from null and can read the first element.
        const size_t n = size_t(qMax(1, list.size()));
        // Has to come from the C allocator, because the receiver of a client list releases it with
        // free().
        a->list.reset(static_cast<station_info_t*>(std::calloc(n, sizeof(station_info_t))));
        if (!a->list)
            return QStringLiteral("%1: out of memory").arg(what);
        for (int i = 0; i < list.size(); ++i) {
            const QByteArray bytes = list.at(i).toByteArray();
            std::memcpy(a->list.get() + i, bytes.constData(), size_t(bytes.size()));
        }
        return QString();
    }
    }
    return QString();
}

} // namespace

// Converts all values of an event or none: *out is replaced only after the last one succeeded, so
// on an error it keeps its earlier content. The count must match exactly, as invoke indexes the
// arguments without a bounds check.
QString convertArgs(const EventInfo& info, const QVariantList& values, Args* out)
{
    if (size_t(values.size()) != info.types.size())
        return QStringLiteral("event %1: %2 arguments are expected, got %3")
            .arg(info.name)
            .arg(info.types.size())
            .arg(values.size());
    Args args(info.types.size());
    for (size_t i = 0; i < info.types.size(); ++i) {
        // The position goes into the error text, so a bad second value of event 27 is reported as
        // "event 27 args[1]".
        const QString e = convertOne(info.types[i], values.at(int(i)), &args[i],
                                     QStringLiteral("event %1 args[%2]").arg(info.name).arg(i));
        if (!e.isEmpty())
            return e;
    }
    *out = std::move(args);
    return QString();
}

} // namespace core
} // namespace simsvc
