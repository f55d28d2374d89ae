// Factory line diagnosis, bridge side: the tester's requests (event 6) turned
// into the event codes of the test screens, the vehicle-network clock of
// request 34, and the screens' results turned back into request ids and
// payloads for the common service.
//
// Threads: the intake runs on the common service's callback thread and only
// translates and emits (the payload travels by value); the result methods run
// on the GUI thread.
#include <cstring>

#include "../Calendar.h"
#include "../CommonCall.h"
#include "../HandOff.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// Emitted in place of an event code when a request is known but its sub-value is not. The result
// table has no row for 255, so a screen that answers with it is refused by setLineDiagResult.
constexpr int kUnrecognised = 255;

// A text field of the payload: it ends at its first zero byte, or with the
// payload when none comes first.
QByteArray payloadText(const app_comm_line_diag_t& info, int offset)
{
    // The offset has to lie inside the payload: a larger one would wrap the unsigned room to a
    // huge value and strnlen would read past the array. The returned QByteArray is a copy with its
    // own terminator, so callers may print constData() with %s even when the payload holds no zero
    // byte.
    const char* start = reinterpret_cast<const char*>(info.data) + offset;
    const size_t room = sizeof(info.data) - size_t(offset);
    return QByteArray(start, int(strnlen(start, room)));
}

// 32-bit little-endian integers at a byte offset of the payload.
int32_t get32(const app_comm_line_diag_t& info, int offset)
{
    // Built byte by byte, so neither the alignment of the offset nor the byte order of the
    // processor matters. Each byte is widened to unsigned before the shift, because a top byte of
    // 128 or more would overflow a signed int. Bytes 1, 2, 0, 0 give 513.
    const uint8_t* b = info.data + offset;
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// Counterpart of get32. The caller keeps offset + 3 inside the payload; nothing is checked here.
void put32(app_comm_line_diag_t& info, int offset, int32_t value)
{
    // Shifting the unsigned form keeps negative results well defined: -1 goes out as four bytes of
    // 255.
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) {
        info.data[offset + i] = uint8_t(v >> (8 * i));
    }
}

void put16(app_comm_line_diag_t& info, int offset, uint16_t value)
{
    info.data[offset] = uint8_t(value);
    info.data[offset + 1] = uint8_t(value >> 8);
}

// Each result method starts from this, so whatever bytes it does not write reach the service as
// zero instead of as stack contents.
app_comm_line_diag_t zeroPayload()
{
    app_comm_line_diag_t payload;
    std::memset(&payload, 0, sizeof(payload));
    return payload;
}

// The format is handed on unchanged and must take a string first and an int second.
void logSubValue(const char* format, const char* where, int value)
{
    app_errorlog_output("HMI", "LOG_ERR", format, where, value);
}

// ---- Result payloads -----------------------------------------------------------
// One row of a result table: the event code the screen answers with, the
// request id it answers, the sub-values of that request written back at their
// offsets (up to two), and the offset of the result.
struct Fixed
{
    int offset;
    int32_t value;
};

struct ResultRow
{
    int code;
    int requestId;
    int resultOffset;
    // Number of entries of fixed that are in use, at most 2. A row without sub-values keeps it at
    // 0, and its fixed entries are not written.
    int fixedCount;
    Fixed fixed[2];
};

// Undoes the translation of the intake. Request 0 with type 241 and sts 240 became code 13, so row
// 13 writes 241 at byte 0, 240 at byte 4 and the result at byte 8. When a code changes in the
// intake, its row has to change with it. Codes with their own result method, such as 23, 34 to 37,
// 53 and 54, are left out, as is 58, whose request 17 is answered by setNaviSatellite.
constexpr ResultRow kResultRows[] = {
    {1, 149, 0, 0, {}},
    {2, 1, 4, 1, {{0, 240}}},
    {3, 1, 4, 1, {{0, 241}}},
    {4, 1, 4, 1, {{0, 242}}},
    {5, 1, 4, 1, {{0, 243}}},
    {6, 1, 4, 1, {{0, 244}}},
    {7, 1, 4, 1, {{0, 245}}},
    {8, 1, 4, 1, {{0, 246}}},
    {9, 1, 4, 1, {{0, 247}}},
    {10, 1, 4, 1, {{0, 248}}},
    {64, 1, 4, 1, {{0, 251}}},
    {11, 5, 4, 1, {{0, 1}}},
    {12, 5, 4, 1, {{0, 0}}},
    {13, 0, 8, 2, {{0, 241}, {4, 240}}},
    {14, 0, 8, 2, {{0, 241}, {4, 241}}},
    {15, 0, 8, 2, {{0, 240}, {4, 240}}},
    {16, 0, 8, 2, {{0, 240}, {4, 241}}},
    {17, 0, 8, 2, {{0, 242}, {4, 240}}},
    {18, 0, 8, 2, {{0, 242}, {4, 241}}},
    {19, 4, 8, 2, {{0, 1}, {4, 0}}},
    {20, 4, 8, 2, {{0, 1}, {4, 1}}},
    {21, 4, 8, 2, {{0, 2}, {4, 0}}},
    {22, 4, 8, 2, {{0, 2}, {4, 1}}},
    {24, 152, 0, 0, {}},
    {25, 145, 0, 0, {}},
    {26, 145, 0, 0, {}},
    {27, 146, 0, 0, {}},
    {28, 6, 4, 1, {{0, 0}}},
    {29, 6, 4, 1, {{0, 1}}},
    {30, 6, 4, 1, {{0, 2}}},
    {31, 147, 0, 0, {}},
    {32, 148, 0, 0, {}},
    {33, 3, 0, 0, {}},
    {39, 8, 4, 1, {{0, 0}}},
    {40, 9, 12, 1, {{8, 0}}},
    {41, 10, 20, 1, {{16, 0}}},
    {42, 11, 0, 0, {}},
    {55, 14, 0, 0, {}},
    {56, 15, 0, 0, {}},
    {57, 16, 0, 0, {}},
    {59, 18, 4, 0, {}},
    {60, 18, 4, 0, {}},
    {61, 155, 0, 0, {}},
    {62, 156, 4, 0, {}},
    {63, 157, 4, 0, {}},
};

// Null for a code without a row; the caller must test for it. The row lives in the constant table,
// so the pointer stays valid.
const ResultRow* resultRow(int code)
{
    for (const ResultRow& row : kResultRows) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

void traceHandle(const char* where, app_common_handle_t handle)
{
    zel_debug_log(2011, 8, "%s, m_AppCommon = %p\n", where, static_cast<void*>(handle));
}

void logResultCall(const char* where, int id, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", where, id, result);
}

// ---- Requests ----------------------------------------------------------------
// The tester's requests that do one thing: an optional trace of the payload,
// then the event code alone (lineDiagReqInfo) or with the payload on the
// row's signal.
using PayloadSignal = void (CSettingLib::*)(int, app_comm_line_diag_t);
using PayloadTrace = void (*)(const app_comm_line_diag_t& info, const char* where);

void traceWifiName(const app_comm_line_diag_t& info, const char* where)
{
    // The name begins at byte 1, not at byte 0.
    const QByteArray name = payloadText(info, 1);
    zel_debug_log(2003, 8, "%s, info.assigned_wifi_name.wifi_name = %s\n", where, name.constData());
}

void traceDialDigits(const app_comm_line_diag_t& info, const char* where)
{
    // Bytes 1 to 13 are traced as numbers, one line each; byte 0 is left out.
    for (int i = 1; i <= 13; ++i) {
        zel_debug_log(2005, 8, "%s, info.data[%d] = %d\n", where, i, info.data[i]);
    }
}

void traceMac(const app_comm_line_diag_t& info, const char* where)
{
    const QByteArray mac = payloadText(info, 0);
    zel_debug_log(2003, 8, "%s, info.device_pair_id_sts.mac_id = %s\n", where, mac.constData());
}

// One simple request. The id is what the tester sends and the code is what the screens know; the
// two numberings are independent, so request 3 becomes code 33 while request 149 becomes code 1.
struct RequestRow
{
    int id;
    int code;
    PayloadSignal withPayload; // null: lineDiagReqInfo(code)
    // null: the payload is not traced
    PayloadTrace trace;
};

// clang-format off
constexpr RequestRow kRequestRows[] = {
    {3, 33, nullptr, nullptr},
    {8, 39, nullptr, nullptr},
    {9, 40, &CSettingLib::lineDiagSearchwifiInfo, traceWifiName}, // look for the assigned Wi-Fi network
    {10, 41, &CSettingLib::lineDiagPSWConectWifiInfo, nullptr}, // connect with the key: never written anywhere
    {12, 53, nullptr, nullptr},
    {13, 54, nullptr, nullptr},
    {14, 55, nullptr, nullptr},
    {15, 56, nullptr, nullptr},
    {16, 57, nullptr, nullptr},
    {17, 58, nullptr, nullptr},
    {48, 38, &CSettingLib::lineDiagReqDisplayInfo, nullptr},
    {144, 23, nullptr, nullptr},
    {146, 27, &CSettingLib::lineDiagReqDialInfo, traceDialDigits},
    {147, 31, nullptr, nullptr},
    {148, 32, nullptr, nullptr},
    {149, 1, nullptr, nullptr},
    {152, 24, &CSettingLib::lineDiagReqMACInfo, traceMac}, // device pairing address
    {155, 61, nullptr, nullptr},
    {APP_COMM_LINE_DIAG_IPHONE_ACTIVE, 62, &CSettingLib::lineDiagiphoneactiveInfo, nullptr},
    {APP_COMM_LINE_DIAG_ANDROID_AUTO_ACTIVE, 63, &CSettingLib::lineDiagandroidactiveInfo, nullptr},
};
// clang-format on

const RequestRow* requestRow(int id)
{
    // A null result sends the request on to the switch of the intake. An id that gets a row here
    // no longer reaches its case there.
    for (const RequestRow& row : kRequestRows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// ---- Intake ----------------------------------------------------------------------------

void setting_commom_line_diag_callback(app_comm_line_diag_id_t id, app_comm_line_diag_t info, void* user)
{
    zel_debug_log(2003, 8, "%s\n", "setting_commom_line_diag_callback()");
    // The lambda refers to this function's own copy of the payload, so it is valid only until the
    // callback returns.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonLineDiagCallBack(id, info, user); });
}

// Looks the request up in the table first and falls back to the switch for those whose code
// depends on the payload. Nothing is answered from here: a screen reacts to the signal and later
// calls one of the result methods with the code it was given.
void CSettingLib::notifyAppCommonLineDiagCallBack(app_comm_line_diag_id_t id, app_comm_line_diag_t info,
                                                  void*)
{
    static const char* const where = "notifyAppCommonLineDiagCallBack()";
    zel_debug_log(2003, 2, "%s, id = %d\n", where, id);
    if (const RequestRow* row = requestRow(id)) {
        if (row->trace) {
            row->trace(info, where);
        }
        if (row->withPayload) {
            // The parentheses around the member pointer are required, since a call binds tighter
            // than ->*. The signals that carry a payload go through handoff::queued; those with
            // only a code are emitted directly.
            handoff::queued([&] { emit(this->*row->withPayload)(row->code, info); });
        } else {
            emit lineDiagReqInfo(row->code);
        }
        zel_debug_log(2011, 4, "%s,id = %d\n", where, id);
        return;
    }

    // The requests that read a sub-value or do more than one thing.
    int code = kUnrecognised;
    switch (id) {
    case 0: { // audio track change
        // The type picks a pair of codes and sts the member of the pair: type 241 starts at 13, so
        // sts 241 gives 13 + 1 = 14. Row 14 of the result table later writes both values back.
        const int type = info.audio_track_chg.type;
        const int sts = info.audio_track_chg.sts;
        int base = 0;
        if (type == 241) {
            base = 13;
        } else if (type == 240) {
            base = 15;
        } else if (type == 242) {
            base = 17;
        } else {
            logSubValue("%s, info.audio_track_chg.type = %d\n", where, type);
        }
        // A base of 0 marks an unknown type. Without this test an unknown type with sts 241 would
        // become code 1, which belongs to request 149.
        if (base != 0 && (sts == 240 || sts == 241)) {
            code = base + (sts - 240);
        }
        emit lineDiagReqInfo(code);
        break;
    }
    case 1: { // audio source change
        // Sources 240 to 248 map in order to codes 2 to 10, for example 243 to 5. Source 251 lies
        // outside that run and has its own code, 64.
        const int source = info.src_chg_rst.source_id;
        if (source >= 240 && source <= 248) {
            code = source - 238;
        } else if (source == 251) {
            code = 64;
        } else {
            logSubValue("%s, info.src_chg_rst.source_id = %d\n", where, source);
        }
        emit lineDiagReqInfo(code);
        break;
    }
    case 4: { // audio state change
        // Same scheme as the track change, but sts is 0 or 1 and is added directly: type 2 with
        // sts 1 gives 21 + 1 = 22.
        const int type = info.audio_sts_chg.type;
        const int sts = info.audio_sts_chg.sts;
        int base = 0;
        if (type == 1) {
            base = 19;
        } else if (type == 2) {
            base = 21;
        } else {
            logSubValue("%s, info.audio_sts_chg.type = %d\n", where, type);
        }
        if (base != 0 && (sts == 0 || sts == 1)) {
            code = base + sts;
        }
        emit lineDiagReqInfo(code);
        break;
    }
    case 5: { // mute
        // The codes run against the values: 1 gives 11 and 0 gives 12. The result table holds the
        // same pairing.
        const int swi = info.mute_swi.swi;
        if (swi == 0) {
            code = 12;
        } else if (swi == 1) {
            code = 11;
        } else {
            logSubValue("%s, info.mute_swi.swi = %d\n", where, swi);
        }
        emit lineDiagReqInfo(code);
        break;
    }
    case 6: { // microphone codec
        // Values 0, 1 and 2 give codes 28, 29 and 30.
        const int swi = info.mic_codec.swi;
        if (swi >= 0 && swi <= 2) {
            code = 28 + swi;
        } else {
            logSubValue("%s, info.mic_codec.swi = %d\n", where, swi);
        }
        emit lineDiagReqInfo(code);
        break;
    }
    case 7: { // factory mode
        // Uses two signals of its own instead of a code. The screen answers through
        // setLineDiagFactoryResultInfo, where code 36 stands for value 0 and 37 for value 1. Any
        // other value is traced and raises no signal.
        const int32_t value = get32(info, 0);
        zel_debug_log(2003, 8, "%s, factory = %d\n", where, value);
        if (value == 0) {
            emit lineDiagFactOpen();
        } else if (value == 1) {
            emit lineDiagFactClose();
        }
        break;
    }
    case 11: { // vehicle type
        // Types 1 to 10 give codes 43 to 52. The signal is emitted for other types as well, then
        // with 255, and carries the payload either way.
        const int type = info.car_type_convert.car_type;
        if (type >= 1 && type <= 10) {
            code = 43 + type - 1;
        } else {
            logSubValue("%s, info.car_type_convert.car_type = %d\n", where, type);
        }
        handoff::queued([&] { emit lineDiagCarChangedInfo(code, info); });
        break;
    }
    case 18: {
        // 0 gives code 59 and 1 gives 60. For other values no signal is emitted, not even with
        // 255.
        const int32_t value = get32(info, 0);
        if (value == 0 || value == 1) {
            emit lineDiagReqInfo(59 + value);
        }
        break;
    }
    case APP_COMM_CAN_TIME_INFO:
        // False means the time was rejected; the closing trace is then skipped.
        if (!lineDiagCanTime(info, where)) {
            return;
        }
        break;
    case 49:
        // The first byte selects the code, and the code decides which method may answer: 35 goes
        // with setLineDiagResultInfo, 34 with setLineDiagDisplayResultInfo. Both send their result
        // under request 49.
        code = info.data[0] == 16 ? 35 : 34;
        handoff::queued([&] { emit lineDiagReqDisplayInfo(code, info); });
        break;
    default:
        // An id known to neither the table nor the switch is only logged, so no screen hears of
        // it.
        app_errorlog_output("HMI", "LOG_ERR", "%s, id = %d\n", where, id);
        break;
    }
    zel_debug_log(2011, 4, "%s,id = %d\n", where, id);
}

// Checks the reported time, stores and announces it, sets the system clock if that is allowed,
// then passes on the form. Returns false when the time is rejected, and in that case nothing has
// been stored, emitted or set.
bool CSettingLib::lineDiagCanTime(const app_comm_line_diag_t& info, const char* where)
{
    const auto& t = info.can_time_info;
    zel_debug_log(2003, 8, "%s,info.can_time_info.form = %d\n", where, t.form);
    zel_debug_log(2003, 8, "%s,info.can_time_info.year = %d\n", where, t.year);
    zel_debug_log(2003, 8, "%s,info.can_time_info.mounth = %d\n", where, t.mounth);
    zel_debug_log(2003, 8, "%s,info.can_time_info.day = %d\n", where, t.day);
    zel_debug_log(2003, 8, "%s,info.can_time_info.hour = %d\n", where, t.hour);
    zel_debug_log(2003, 8, "%s,info.can_time_info.minute = %d\n", where, t.minute);
    zel_debug_log(2003, 8, "%s,info.can_time_info.second = %d\n", where, t.second);

    // Comes first so that the checks below deal only with a date and time that exist.
    if (!calendar::isValidDateTime(t.year, t.mounth, t.day, t.hour, t.minute, t.second)) {
        return false;
    }
    // 2018 and 2037 themselves are accepted.
    if (t.year < 2018 || t.year > 2037) {
        zel_debug_log(2003, 8, "%s,info.can_time_info.year = %d is out of range\n", where, t.year);
        return false;
    }
    // What an unset vehicle clock reports.
    if (t.year == 2018 && t.mounth == 1 && t.day == 1 && t.hour == 0 && t.minute == 0 && t.second == 0) {
        // Only this exact second is rejected; 2018-01-01 00:00:01 passes as a real time.
        return false;
    }

    hmi_set_time_t record;
    // Any member or padding not assigned below is zero when the record is stored and handed to the
    // service.
    std::memset(&record, 0, sizeof(record));
    record.year = t.year;
    record.month = t.mounth;
    record.day = t.day;
    record.hour = t.hour;
    record.minute = t.minute;
    record.second = t.second;
    // Without the shared time only the announcement is lost; the system clock below can still be
    // set from the local record.
    if (m_PCurrTime) {
        // Has to precede the signal, which carries the pointer to the shared time and not a copy:
        // receivers read whatever is stored there.
        storeCurrTime(record);
        handoff::queued([&] { emit currentTimeChanged(static_cast<hmi_set_time_t*>(m_PCurrTime)); });
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_PCurrTime = %d\n", where, 0);
    }

    zel_debug_log(2003, 2, "%s,currentTime.year = %d\n", where, record.year);
    zel_debug_log(2003, 2, "%s,currentTime.month = %d\n", where, record.month);
    zel_debug_log(2003, 2, "%s,currentTime.day = %d\n", where, record.day);
    zel_debug_log(2003, 2, "%s,currentTime.hour = %d\n", where, record.hour);
    zel_debug_log(2003, 2, "%s,currentTime.minute = %d\n", where, record.minute);
    zel_debug_log(2003, 2, "%s,currentTime.second = %d\n", where, record.second);
    // Loaded once, so the handle that is checked is the same one that is used, even if the member
    // changes in between.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, where)) {
        // the clock is not set
    } else if (m_vehicleResetState.load() != 0 || m_socMcuUpdateState.load() != 0) {
        // A factory reset or a system update runs: the system clock stays as it is.
        zel_debug_log(2003, 8, "%s, m_vehicleResetState = %d, m_socMcuUpdateState = %d\n", where,
                      m_vehicleResetState.load(), m_socMcuUpdateState.load());
    } else {
        app_common_set_time(handle, record, APP_COMM_TIME_SRC_VEHICLE);
        zel_debug_log(2003, 4, "%s,currentTime.year = %d\n", where, record.year);
    }

    // Reached whether or not the clock was set. Forms other than 0 and 1 are dropped, but the time
    // still counts as accepted.
    if (t.form == 0 || t.form == 1) {
        emit lineDiagChanged(0, t.form);
    }
    return true;
}

// ---- Results --------------------------------------------------------------------------

void CSettingLib::sendLineDiag(const char* where, int requestId, const app_comm_line_diag_t& payload)
{
    // The last step of each result method. Without a handle the answer is dropped, and the caller
    // is not told because nothing is returned. The single load keeps check and call on the same
    // handle.
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, where)) {
        servicecall::traced(
            {2011, "app_common_line_diag_func()", "%s, requestId = %d\n"},
            [&] { app_common_line_diag_func(handle, requestId, payload); }, requestId);
    }
}

namespace {

// Refuses a code that the method does not answer.
bool acceptCode(const char* where, int id, bool accepted)
{
    // Returns its argument so that a method can log and leave with one test.
    if (!accepted) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, id = %d\n", where, id);
    }
    return accepted;
}

} // namespace

// Answers the codes that have a row in the table. For code 19 and result 1 the payload holds 1 at
// byte 0, 0 at byte 4 and the result 1 at byte 8, and goes out as request 4. The other result
// methods each serve codes whose payload does not fit this pattern.
void CSettingLib::setLineDiagResult(int id, int result)
{
    static const char* const where = "setLineDiagResult()";
    traceHandle(where, m_AppCommon.load());
    const ResultRow* row = resultRow(id);
    logResultCall(where, id, result);
    // Must stay ahead of the first use of row, which is null for a refused code.
    if (!acceptCode(where, id, row != nullptr)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    for (int i = 0; i < row->fixedCount; ++i) {
        put32(payload, row->fixed[i].offset, row->fixed[i].value);
    }
    // The offset comes from the row because the result follows the request's own fields: byte 0
    // when there are none, byte 20 for code 41.
    put32(payload, row->resultOffset, result);
    sendLineDiag(where, row->requestId, payload);
}

void CSettingLib::setLineDiagResultInfo(int id, int result)
{
    static const char* const where = "setLineDiagResultInfo()";
    traceHandle(where, m_AppCommon.load());
    logResultCall(where, id, result);
    if (!acceptCode(where, id, id == 35)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    // The result sits at byte 8 as in setLineDiagDisplayResultInfo, but here the bytes before it
    // stay zero.
    put32(payload, 8, result);
    sendLineDiag(where, 49, payload);
}

void CSettingLib::setLineDiagDisplayResultInfo(int id, int check, int result)
{
    static const char* const where = "setLineDiagDisplayResultInfo()";
    traceHandle(where, m_AppCommon.load());
    zel_debug_log(2011, 8, "%s, id = %d, check = %d, result = %d\n", where, id, check, result);
    if (!acceptCode(where, id, id == 34)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    // Only the low byte of check is sent; bytes 1 to 7 stay zero.
    payload.data[0] = uint8_t(check);
    put32(payload, 8, result);
    sendLineDiag(where, 49, payload);
}

void CSettingLib::setLineDiagFactoryResultInfo(int id, int result)
{
    static const char* const where = "setLineDiagFactoryResultInfo()";
    traceHandle(where, m_AppCommon.load());
    logResultCall(where, id, result);
    if (!acceptCode(where, id, id == 36 || id == 37)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    // Turns the code back into the value that the factory mode request carried: 36 into 0, 37 into
    // 1.
    put32(payload, 0, id == 36 ? 0 : 1);
    put32(payload, 4, result);
    sendLineDiag(where, 7, payload);
}

void CSettingLib::setLineDiagLongitudeANDLatitudeResultInfo(int id, int result, long Longitude, long Latitude)
{
    static const char* const where = "setLineDiagLongitudeANDLatitudeResultInfo()";
    traceHandle(where, m_AppCommon.load());
    zel_debug_log(2011, 8, "%s, id = %d, result = %d, Longitude = %ld, Latitude = %ld\n", where, id, result,
                  Longitude, Latitude);
    if (!acceptCode(where, id, id == 54)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    put32(payload, 0, result);
    // Each coordinate has two bytes, so only its low 16 bits are sent: 70000 arrives as 4464.
    // Converting to unsigned first keeps negative values well defined, and -1 becomes 65535.
    put16(payload, 4, uint16_t(static_cast<unsigned long>(Longitude) & 0xffffu));
    put16(payload, 6, uint16_t(static_cast<unsigned long>(Latitude) & 0xffffu));
    sendLineDiag(where, 13, payload);
}

// Answers the same code and request as setLineDiagLongitudeANDLatitudeResultInfo, but without a
// position: the four coordinate bytes go out as zero.
void CSettingLib::setLineDiagLongitudeANDLatitudeResult(int id, int result)
{
    static const char* const where = "setLineDiagLongitudeANDLatitudeResult()";
    traceHandle(where, m_AppCommon.load());
    logResultCall(where, id, result);
    if (!acceptCode(where, id, id == 54)) {
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    put32(payload, 0, result);
    sendLineDiag(where, 13, payload);
}

void CSettingLib::setLineDiagACCELERATIONResultInfo(int id, int result, int acceleration_x,
                                                    int acceleration_y, int acceleration_z)
{
    static const char* const where = "setLineDiagACCELERATIONResultInfo()";
    traceHandle(where, m_AppCommon.load());
    zel_debug_log(2011, 8, "%s, id = %d, result = %d, x = %d, y = %d, z = %d\n", where, id, result,
                  acceleration_x, acceleration_y, acceleration_z);
    if (!acceptCode(where, id, id == 53)) {
        return;
    }
    // The sensor reports an axis it could not read as the largest value.
    auto axis = [](int v) { return v == 2147483647 ? -1 : v; };
    app_comm_line_diag_t payload = zeroPayload();
    put32(payload, 0, result);
    put32(payload, 4, axis(acceleration_x));
    put32(payload, 8, axis(acceleration_y));
    put32(payload, 12, axis(acceleration_z));
    sendLineDiag(where, 12, payload);
}

void CSettingLib::setLineDiagCARMACAddressInfo(int id, int result, const unsigned char* address)
{
    static const char* const where = "setLineDiagCARMACAddressInfo()";
    traceHandle(where, m_AppCommon.load());
    logResultCall(where, id, result);
    if (!acceptCode(where, id, id == 23)) {
        return;
    }
    // Checked before the copy below, which reads six bytes: the caller has to supply at least that
    // many. Without an address no answer is sent at all.
    if (!address) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, address = %d\n", where, 0);
        return;
    }
    app_comm_line_diag_t payload = zeroPayload();
    // The result takes one byte here, not four, because the address follows directly at byte 1.
    payload.data[0] = uint8_t(result);
    std::memcpy(payload.data + 1, address, 6);
    sendLineDiag(where, 144, payload);
}

// Takes no event code, so there is none to refuse, and each call sends an answer to request 17
// when the handle is there.
void CSettingLib::setNaviSatellite(int result, int count)
{
    static const char* const where = "setNaviSatellite()";
    traceHandle(where, m_AppCommon.load());
    zel_debug_log(2011, 8, "%s, result = %d, count = %d\n", where, result, count);
    app_comm_line_diag_t payload = zeroPayload();
    put32(payload, 0, result);
    // One byte holds the count, so 300 would be sent as 44.
    payload.data[4] = uint8_t(count);
    sendLineDiag(where, 17, payload);
}
