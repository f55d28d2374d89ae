// Client library of the telematics service (libapp-net.so.0).
//
// Data usage, thresholds, emergency contact, password check, send-to-car
// switch and the navigation-start handshake. Requests are answered through
// the one callback registered with app_net_register_callback(): a message id,
// an HTTP-like response code and a response record whose text stays valid
// only for the duration of the callback.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct app_net_inst* app_net_handle_t;
typedef int app_net_login_callback_message_id;
typedef int app_net_http_response_code;

// Message ids of the callback.
enum
{
    APP_NET_FLOW_ALERT_SET_RESULT = 12,
    APP_NET_FLOW_DISCONNECT_SET_RESULT = 13,
    APP_NET_FLOW_QUERY_RESULT = 14,
    APP_NET_EMERGENCY_CONTACT_RESULT = 15,
    APP_NET_SECURITY_PASSWORD_CHECK_RESULT = 16,
};

// Response codes of the callback.
enum
{
    APP_NET_HTTP_NET_FAIL = 1,
    APP_NET_HTTP_RETUN_OK = 2,
};

// Response of the telematics service: a text and its length. 8 bytes on the
// 32-bit target; 16 bytes on a 64-bit host (the pointer is 8 bytes wide).
typedef struct app_net_response_data
{
    char* pdata; // zero-terminated UTF-8 text
    int32_t data_len;
} app_net_response_data;

typedef void (*app_net_callback_t)(app_net_login_callback_message_id message_id,
                                   app_net_http_response_code response_code, app_net_response_data* data);

int app_net_attach(app_net_handle_t* handle);
int app_net_register_callback(app_net_handle_t handle, app_net_callback_t callback);

int app_net_flow_alert_set(app_net_handle_t handle, double value_mb);
int app_net_flow_disconnect_set(app_net_handle_t handle, double value_mb);

// Data usage query, answered with APP_NET_FLOW_QUERY_RESULT.
int app_net_flow_query_request(app_net_handle_t handle);
// Answered with APP_NET_EMERGENCY_CONTACT_RESULT.
int app_net_emergency_contact_query(app_net_handle_t handle);
// Answered with APP_NET_SECURITY_PASSWORD_CHECK_RESULT. `password` is UTF-8.
int app_net_security_password_check(app_net_handle_t handle, const char* password);
int app_net_send2car_switch_get(app_net_handle_t handle, int* value);
// `result` is set to 0 when the service took the value.
int app_net_send2car_switch_set(app_net_handle_t handle, int value, int* result);
// 0 = navigation ready, 1 = not ready.
int app_net_navi_start(app_net_handle_t handle, int state);

#ifdef __cplusplus
}

// The one record whose layout depends on the target: it holds a pointer.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "app_net_response_data: unknown pointer size");
#if UINTPTR_MAX == 0xFFFFFFFFu
// 32-bit targets (armhf): a 4-byte pointer, 8 bytes in all.
static_assert(sizeof(app_net_response_data) == 8, "app_net_response_data layout (32-bit)");
static_assert(offsetof(app_net_response_data, data_len) == 4, "app_net_response_data layout (32-bit)");
#else
// 64-bit targets (arm64, x86-64): an 8-byte pointer, so the record is
// naturally 16 bytes.
static_assert(sizeof(app_net_response_data) == 16, "app_net_response_data layout (64-bit)");
static_assert(offsetof(app_net_response_data, data_len) == 8, "app_net_response_data layout (64-bit)");
#endif
#endif
