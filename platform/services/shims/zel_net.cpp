// libzel-net.so.0 on top of the simulated network manager.
#include "services/zel_net.h"

#include "simsvc/SimCore.h"

using simsvc::Service;
using simsvc::core::call;
using simsvc::core::secret;
using simsvc::core::text;

struct zel_net_inst
{
    int tag;
};

namespace {
zel_net_inst g_wifi{1};
}

extern "C" {

int zel_net_new(wifi_net_t* handle)
{
    if (handle == nullptr)
        return -1;
    *handle = &g_wifi;
    return call(Service::Wifi, "zel_net_new", {}, {handle});
}

int zel_net_register_callback(wifi_net_t, zel_net_state_callback_t state_callback,
                              zel_net_aplist_callback_t aplist_callback)
{
    simsvc::core::registerCallback(Service::Wifi, QStringLiteral("state"),
                                   reinterpret_cast<simsvc::core::RawCallback>(state_callback), nullptr);
    simsvc::core::registerCallback(Service::Wifi, QStringLiteral("aplist"),
                                   reinterpret_cast<simsvc::core::RawCallback>(aplist_callback), nullptr);
    return call(Service::Wifi, "zel_net_register_callback", {});
}

int zel_wpa_set_wifi_switch_store(wifi_net_t, int enable)
{
    return call(Service::Wifi, "zel_wpa_set_wifi_switch_store", {enable});
}

int zel_net_get_total_on_off_state(wifi_net_t, int* switch_value, int* ap_switch_value)
{
    return call(Service::Wifi, "zel_net_get_total_on_off_state", {}, {switch_value, ap_switch_value});
}

int zel_net_total_on_off(wifi_net_t, int switch_value, int ap_switch_value)
{
    return call(Service::Wifi, "zel_net_total_on_off", {switch_value, ap_switch_value});
}

int zel_net_get_ap_conn_stat(wifi_net_t, int* state)
{
    return call(Service::Wifi, "zel_net_get_ap_conn_stat", {}, {state});
}

int zel_wpa_scan(wifi_net_t)
{
    return call(Service::Wifi, "zel_wpa_scan", {});
}

int zel_wpa_get_wifi_list(wifi_net_t, wpa_bss_info_t** list, int* count)
{
    return call(Service::Wifi, "zel_wpa_get_wifi_list", {}, {list, count});
}

int zel_wpa_get_wifi_status(wifi_net_t, wpa_bss_info_t* info)
{
    return call(Service::Wifi, "zel_wpa_get_wifi_status", {}, {info});
}

int zel_wpa_wifi_connect(wifi_net_t, const char* ssid, int auth_type, const char*)
{
    return call(Service::Wifi, "zel_wpa_wifi_connect", {text(ssid), auth_type, secret()});
}

int zel_wpa_wifi_disconnect(wifi_net_t, const char* ssid)
{
    return call(Service::Wifi, "zel_wpa_wifi_disconnect", {text(ssid)});
}

int zel_net_manual_add_net(wifi_net_t, const char* ssid, const char*, int auth_type)
{
    return call(Service::Wifi, "zel_net_manual_add_net", {text(ssid), secret(), auth_type});
}

int zel_net_ap_get_ssid(wifi_net_t, char* buffer)
{
    return call(Service::Wifi, "zel_net_ap_get_ssid", {}, {buffer});
}

int zel_net_ap_set_ssid(wifi_net_t, const char* ssid)
{
    return call(Service::Wifi, "zel_net_ap_set_ssid", {text(ssid)});
}

int zel_net_ap_get_passwd(wifi_net_t, char* buffer)
{
    return call(Service::Wifi, "zel_net_ap_get_passwd", {}, {buffer});
}

int zel_net_ap_set_passwd(wifi_net_t, const char*)
{
    return call(Service::Wifi, "zel_net_ap_set_passwd", {secret()});
}

int zel_wpa_get_station_list_new(wifi_net_t, int* count)
{
    return call(Service::Wifi, "zel_wpa_get_station_list_new", {}, {count});
}

int zel_net_ap_get_bw_list(wifi_net_t, ap_bw_list_info_t** list, int* count)
{
    return call(Service::Wifi, "zel_net_ap_get_bw_list", {}, {list, count});
}

int zel_net_ap_set_bw_list(wifi_net_t, const char* bssid, int req_type)
{
    return call(Service::Wifi, "zel_net_ap_set_bw_list", {text(bssid), req_type});
}

int zel_net_ap_get_mac_acl_value(wifi_net_t, int* value)
{
    return call(Service::Wifi, "zel_net_ap_get_mac_acl_value", {}, {value});
}

int zel_net_ap_set_mac_acl_value(wifi_net_t, int value)
{
    return call(Service::Wifi, "zel_net_ap_set_mac_acl_value", {value});
}

int zel_net_get_dns_value(wifi_net_t, char* buffer)
{
    return call(Service::Wifi, "zel_net_get_dns_value", {}, {buffer});
}

int zel_net_set_dns_value(wifi_net_t, const char* dns)
{
    return call(Service::Wifi, "zel_net_set_dns_value", {text(dns)});
}

} // extern "C"
