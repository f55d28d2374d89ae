// libapp-net.so.0 on top of the simulated telematics service.
#include "services/app_net.h"

#include "simsvc/SimCore.h"

using simsvc::Service;
using simsvc::core::call;

struct app_net_inst
{
    int tag;
};

namespace {
// One static instance stands for the connection: app_net_attach() hands out its address, and the
// other functions leave their handle parameter unnamed and unused.
app_net_inst g_net{1};
}

extern "C" {

int app_net_attach(app_net_handle_t* handle)
{
    // A null handle is refused before call(), so such an attempt is not passed on at all.
    if (handle == nullptr)
        return -1;
    *handle = &g_net;
    return call(Service::Net, "app_net_attach", {}, {handle});
}

int app_net_register_callback(app_net_handle_t, app_net_callback_t callback)
{
    // The channel must stay "net", the one postNet() in Auto.cpp posts to. The cast erases the
    // function's type, so the pointer has to be cast back before it is called.
    simsvc::core::registerCallback(Service::Net, QStringLiteral("net"),
                                   reinterpret_cast<simsvc::core::RawCallback>(callback), nullptr);
    return call(Service::Net, "app_net_register_callback", {});
}

int app_net_flow_alert_set(app_net_handle_t, double value_mb)
{
    return call(Service::Net, "app_net_flow_alert_set", {value_mb});
}

int app_net_flow_disconnect_set(app_net_handle_t, double value_mb)
{
    return call(Service::Net, "app_net_flow_disconnect_set", {value_mb});
}

int app_net_flow_query_request(app_net_handle_t)
{
    return call(Service::Net, "app_net_flow_query_request", {});
}

int app_net_emergency_contact_query(app_net_handle_t)
{
    return call(Service::Net, "app_net_emergency_contact_query", {});
}

int app_net_security_password_check(app_net_handle_t, const char* password)
{
    // The password itself is never kept.
    const int result = call(Service::Net, "app_net_security_password_check", {simsvc::core::secret()});
    // Handed over separately because call() gets only the placeholder from secret(). The verdict
    // comes as a notification on the "net" channel, while the caller gets the result of call().
    simsvc::core::netPasswordCheck(password);
    return result;
}

int app_net_send2car_switch_get(app_net_handle_t, int* value)
{
    return call(Service::Net, "app_net_send2car_switch_get", {}, {value});
}

int app_net_send2car_switch_set(app_net_handle_t, int value, int* result)
{
    // Asked before call(), so the choice rests on the state in which the request came in.
    const bool fill = simsvc::core::autoFills(Service::Net, QStringLiteral("app_net_send2car_switch_set"));
    const int r = call(Service::Net, "app_net_send2car_switch_set", {value}, {result});
    if (fill && result != nullptr)
        *result = 0; // taken
    return r;
}

int app_net_navi_start(app_net_handle_t, int state)
{
    return call(Service::Net, "app_net_navi_start", {state});
}

} // extern "C"
