// Client library of the network manager (libzel-net.so.0): Wi-Fi station,
// hotspot and DNS.
//
// Switch values are coded 0 = on, 1 = off, for the station and the hotspot
// alike. Outcomes of requests come back as state codes through the state
// callback; the hotspot client list through the list callback, as a heap
// array allocated with malloc() (the receiver releases it with free()).
// Texts are zero-terminated UTF-8; text getters fill a caller buffer of the
// size given next to them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zel_net_inst* wifi_net_t;
typedef int net_operate_stat_t;

// One access point seen by a scan, or the current connection. 288 bytes.
typedef struct wpa_bss_info_t
{
    char bssid[24];
    int32_t signal_level;
    int32_t auth_type;
    char ssid[256];
} wpa_bss_info_t;

// One client of the hotspot. 288 bytes; the array's length stands in
// station_count of element 0.
typedef struct station_info_t
{
    char mac[18];
    char device_name[262];
    int32_t station_count;
    int32_t reserved;
} station_info_t;

// One white-list entry. 274 bytes; the plug-in reads the leading bssid only.
typedef struct ap_bw_list_info_t
{
    char bssid[18];
    char reserved[256];
} ap_bw_list_info_t;

typedef void (*zel_net_state_callback_t)(net_operate_stat_t stat);
typedef void (*zel_net_aplist_callback_t)(net_operate_stat_t stat, station_info_t* list);

int zel_net_new(wifi_net_t* handle);
int zel_net_register_callback(wifi_net_t handle, zel_net_state_callback_t state_callback,
                              zel_net_aplist_callback_t aplist_callback);
int zel_wpa_set_wifi_switch_store(wifi_net_t handle, int enable);

// State codes of the state callback (the ones with a name of their own).
enum
{
    HMI_WIFI_CONNECT_FAIL = 8,
    HMI_WIFI_SET_DNS_SUCCESS = 13,
    HMI_WIFI_CONNECT_FAIL_BY_ERR_KEY = 48,
    WIFI_SCAN_RESULTS_SUCCESS = 49,
    HMI_WIFI_AP_STATION_LIST = 47, // the list callback carries the client list
};

// Buffer sizes of the text getters.
enum
{
    ZEL_NET_AP_SSID_LEN = 256,
    ZEL_NET_AP_PASSWD_LEN = 128,
    ZEL_NET_DNS_LEN = 20,
};

// ---- Switches ------------------------------------------------------------------
int zel_net_get_total_on_off_state(wifi_net_t handle, int* switch_value, int* ap_switch_value);
int zel_net_total_on_off(wifi_net_t handle, int switch_value, int ap_switch_value);
int zel_net_get_ap_conn_stat(wifi_net_t handle, int* state);

// ---- Station -------------------------------------------------------------------
// Starts a scan; results are announced with WIFI_SCAN_RESULTS_SUCCESS.
int zel_wpa_scan(wifi_net_t handle);
// `*list` is a malloc() block owned by the caller holding at least one record.
// When the service has a list, it reallocates the block to hold all entries
// (at least one), fills it, stores the new address in `*list` and the number
// of entries in `*count`; the caller keeps owning the block (free()).
int zel_wpa_get_wifi_list(wifi_net_t handle, wpa_bss_info_t** list, int* count);
int zel_wpa_get_wifi_status(wifi_net_t handle, wpa_bss_info_t* info);
// Returns 1 when the request was refused.
int zel_wpa_wifi_connect(wifi_net_t handle, const char* ssid, int auth_type, const char* passwd);
int zel_wpa_wifi_disconnect(wifi_net_t handle, const char* ssid);
int zel_net_manual_add_net(wifi_net_t handle, const char* ssid, const char* passwd, int auth_type);

// ---- Hotspot -------------------------------------------------------------------
// `buffer` holds ZEL_NET_AP_SSID_LEN bytes.
int zel_net_ap_get_ssid(wifi_net_t handle, char* buffer);
// Returns 1 when the name was refused.
int zel_net_ap_set_ssid(wifi_net_t handle, const char* ssid);
// `buffer` holds ZEL_NET_AP_PASSWD_LEN bytes.
int zel_net_ap_get_passwd(wifi_net_t handle, char* buffer);
// Returns 1 when the password was refused.
int zel_net_ap_set_passwd(wifi_net_t handle, const char* passwd);
// Number of clients; the list itself follows through the list callback.
int zel_wpa_get_station_list_new(wifi_net_t handle, int* count);
// White list; same block contract as zel_wpa_get_wifi_list().
int zel_net_ap_get_bw_list(wifi_net_t handle, ap_bw_list_info_t** list, int* count);
int zel_net_ap_set_bw_list(wifi_net_t handle, const char* bssid, int req_type);
int zel_net_ap_get_mac_acl_value(wifi_net_t handle, int* value);
int zel_net_ap_set_mac_acl_value(wifi_net_t handle, int value);

// ---- DNS -----------------------------------------------------------------------
// `buffer` holds ZEL_NET_DNS_LEN bytes.
int zel_net_get_dns_value(wifi_net_t handle, char* buffer);
// Success is announced with HMI_WIFI_SET_DNS_SUCCESS.
int zel_net_set_dns_value(wifi_net_t handle, const char* dns);

#ifdef __cplusplus
}

static_assert(sizeof(wpa_bss_info_t) == 288, "wpa_bss_info_t layout");
static_assert(offsetof(wpa_bss_info_t, signal_level) == 24, "wpa_bss_info_t layout");
static_assert(offsetof(wpa_bss_info_t, auth_type) == 28, "wpa_bss_info_t layout");
static_assert(offsetof(wpa_bss_info_t, ssid) == 32, "wpa_bss_info_t layout");
static_assert(sizeof(station_info_t) == 288, "station_info_t layout");
static_assert(offsetof(station_info_t, device_name) == 18, "station_info_t layout");
static_assert(offsetof(station_info_t, station_count) == 280, "station_info_t layout");
static_assert(sizeof(ap_bw_list_info_t) == 274, "ap_bw_list_info_t layout");
static_assert(offsetof(ap_bw_list_info_t, reserved) == 18, "ap_bw_list_info_t layout");
#endif
