// libzel-net.so.0 on top of the simulated network manager. Every call is
// journaled first (keys and passwords as "***"); when the function runs
// automatically, the simulated network manager then acts and answers.
#include "services/zel_net.h"

#include "simsvc/SimCore.h"

using simsvc::Service;
using simsvc::core::call;
using simsvc::core::secret;
using simsvc::core::text;
namespace wifi = simsvc::core::wifi;

struct zel_net_inst
{
    int tag;
};

namespace {
// The handle carries no state: zel_net_new() gives out this one address each time and the other
// functions ignore the handle they receive, so all callers share the same simulated network
// manager.
zel_net_inst g_wifi{1};
}

extern "C" {

int zel_net_new(wifi_net_t* handle)
{
    // Refused before anything is journaled. Otherwise the handle is written first, ahead of
    // call().
    if (handle == nullptr)
        return -1;
    *handle = &g_wifi;
    return call(Service::Wifi, "zel_net_new", {}, {handle});
}

int zel_net_register_callback(wifi_net_t, zel_net_state_callback_t state_callback,
                              zel_net_aplist_callback_t aplist_callback)
{
    // States and access point lists travel on separate channels. Once cast to RawCallback the two
    // pointers have the same type, so the compiler would no longer notice if they were swapped.
    simsvc::core::registerCallback(Service::Wifi, QStringLiteral("state"),
                                   reinterpret_cast<simsvc::core::RawCallback>(state_callback), nullptr);
    simsvc::core::registerCallback(Service::Wifi, QStringLiteral("aplist"),
                                   reinterpret_cast<simsvc::core::RawCallback>(aplist_callback), nullptr);
    return call(Service::Wifi, "zel_net_register_callback", {});
}

int zel_wpa_set_wifi_switch_store(wifi_net_t, int enable)
{
    // Unlike zel_net_total_on_off(), this function has no wifi:: step after it: what call()
    // returns is the whole answer.
    return call(Service::Wifi, "zel_wpa_set_wifi_switch_store", {enable});
}

int zel_net_get_total_on_off_state(wifi_net_t, int* switch_value, int* ap_switch_value)
{
    // call() comes first, so the journal shows the request ahead of anything the manager does
    // because of it. In automatic mode getSwitches() runs afterwards and so has the last word on
    // both outputs.
    const int r = call(Service::Wifi, "zel_net_get_total_on_off_state", {}, {switch_value, ap_switch_value});
    if (wifi::automatic("zel_net_get_total_on_off_state"))
        wifi::getSwitches(switch_value, ap_switch_value);
    // The value from call() is returned in both modes; the wifi:: step affects only the outputs.
    return r;
}

int zel_net_total_on_off(wifi_net_t, int switch_value, int ap_switch_value)
{
    const int r = call(Service::Wifi, "zel_net_total_on_off", {switch_value, ap_switch_value});
    if (wifi::automatic("zel_net_total_on_off"))
        wifi::setSwitches(switch_value, ap_switch_value);
    return r;
}

int zel_net_get_ap_conn_stat(wifi_net_t, int* state)
{
    const int r = call(Service::Wifi, "zel_net_get_ap_conn_stat", {}, {state});
    if (wifi::automatic("zel_net_get_ap_conn_stat"))
        wifi::getApConnStat(state);
    return r;
}

int zel_wpa_scan(wifi_net_t)
{
    const int r = call(Service::Wifi, "zel_wpa_scan", {});
    // Starting a scan hands back no list; the caller fetches that with zel_wpa_get_wifi_list().
    if (wifi::automatic("zel_wpa_scan"))
        wifi::scan();
    return r;
}

int zel_wpa_get_wifi_list(wifi_net_t, wpa_bss_info_t** list, int* count)
{
    const int r = call(Service::Wifi, "zel_wpa_get_wifi_list", {}, {list, count});
    // In automatic mode the manager's result replaces r, so the return value belongs to the same
    // step that was given list and count.
    if (wifi::automatic("zel_wpa_get_wifi_list"))
        return wifi::getList(list, count);
    return r;
}

int zel_wpa_get_wifi_status(wifi_net_t, wpa_bss_info_t* info)
{
    const int r = call(Service::Wifi, "zel_wpa_get_wifi_status", {}, {info});
    if (wifi::automatic("zel_wpa_get_wifi_status"))
        wifi::getStatus(info);
    return r;
}

int zel_wpa_wifi_connect(wifi_net_t, const char* ssid, int auth_type, const char* passwd)
{
    // secret() keeps the place the password has in the signature, so the journal still shows three
    // arguments. The real passwd goes to wifi::connect() alone.
    const int r = call(Service::Wifi, "zel_wpa_wifi_connect", {text(ssid), auth_type, secret()});
    // connect() decides the return value in automatic mode; r reaches the caller only otherwise.
    if (wifi::automatic("zel_wpa_wifi_connect"))
        return wifi::connect(ssid, auth_type, passwd);
    return r;
}

int zel_wpa_wifi_disconnect(wifi_net_t, const char* ssid)
{
    const int r = call(Service::Wifi, "zel_wpa_wifi_disconnect", {text(ssid)});
    if (wifi::automatic("zel_wpa_wifi_disconnect"))
        wifi::disconnect(ssid);
    return r;
}

int zel_net_manual_add_net(wifi_net_t, const char* ssid, const char* passwd, int auth_type)
{
    // Here the password comes before auth_type, the reverse of zel_wpa_wifi_connect(). Both the
    // journal entry and the wifi:: call follow this function's own order.
    const int r = call(Service::Wifi, "zel_net_manual_add_net", {text(ssid), secret(), auth_type});
    if (wifi::automatic("zel_net_manual_add_net"))
        wifi::manualAdd(ssid, passwd, auth_type);
    return r;
}

int zel_net_ap_get_ssid(wifi_net_t, char* buffer)
{
    const int r = call(Service::Wifi, "zel_net_ap_get_ssid", {}, {buffer});
    // No length is passed, so the caller's buffer must have room for whatever getApSsid() writes.
    // The same holds for the password and DNS getters below.
    if (wifi::automatic("zel_net_ap_get_ssid"))
        wifi::getApSsid(buffer);
    return r;
}

int zel_net_ap_set_ssid(wifi_net_t, const char* ssid)
{
    const int r = call(Service::Wifi, "zel_net_ap_set_ssid", {text(ssid)});
    if (wifi::automatic("zel_net_ap_set_ssid"))
        wifi::setApSsid(ssid);
    return r;
}

int zel_net_ap_get_passwd(wifi_net_t, char* buffer)
{
    const int r = call(Service::Wifi, "zel_net_ap_get_passwd", {}, {buffer});
    if (wifi::automatic("zel_net_ap_get_passwd"))
        wifi::getApPasswd(buffer);
    return r;
}

int zel_net_ap_set_passwd(wifi_net_t, const char* passwd)
{
    // The placeholder is the only argument journaled, so an entry shows that the password was set
    // but not to what.
    const int r = call(Service::Wifi, "zel_net_ap_set_passwd", {secret()});
    if (wifi::automatic("zel_net_ap_set_passwd"))
        wifi::setApPasswd(passwd);
    return r;
}

int zel_wpa_get_station_list_new(wifi_net_t, int* count)
{
    const int r = call(Service::Wifi, "zel_wpa_get_station_list_new", {}, {count});
    if (wifi::automatic("zel_wpa_get_station_list_new"))
        wifi::getStationCount(count);
    return r;
}

int zel_net_ap_get_bw_list(wifi_net_t, ap_bw_list_info_t** list, int* count)
{
    const int r = call(Service::Wifi, "zel_net_ap_get_bw_list", {}, {list, count});
    // As with the scan list, the manager's result is returned instead of r in automatic mode.
    if (wifi::automatic("zel_net_ap_get_bw_list"))
        return wifi::getWhiteList(list, count);
    return r;
}

int zel_net_ap_set_bw_list(wifi_net_t, const char* bssid, int req_type)
{
    const int r = call(Service::Wifi, "zel_net_ap_set_bw_list", {text(bssid), req_type});
    if (wifi::automatic("zel_net_ap_set_bw_list"))
        wifi::setWhiteList(bssid, req_type);
    return r;
}

int zel_net_ap_get_mac_acl_value(wifi_net_t, int* value)
{
    const int r = call(Service::Wifi, "zel_net_ap_get_mac_acl_value", {}, {value});
    if (wifi::automatic("zel_net_ap_get_mac_acl_value"))
        wifi::getMacAcl(value);
    return r;
}

int zel_net_ap_set_mac_acl_value(wifi_net_t, int value)
{
    const int r = call(Service::Wifi, "zel_net_ap_set_mac_acl_value", {value});
    if (wifi::automatic("zel_net_ap_set_mac_acl_value"))
        wifi::setMacAcl(value);
    return r;
}

int zel_net_get_dns_value(wifi_net_t, char* buffer)
{
    const int r = call(Service::Wifi, "zel_net_get_dns_value", {}, {buffer});
    // Runs after call(), so in automatic mode the buffer ends up with what the manager writes.
    if (wifi::automatic("zel_net_get_dns_value"))
        wifi::getDns(buffer);
    return r;
}

int zel_net_set_dns_value(wifi_net_t, const char* dns)
{
    const int r = call(Service::Wifi, "zel_net_set_dns_value", {text(dns)});
    if (wifi::automatic("zel_net_set_dns_value"))
        wifi::setDns(dns);
    return r;
}

} // extern "C"
