// The simulated network manager in automatic mode: one radio that is either a
// station or a hotspot, the networks a scan can see, the connection, the
// hotspot with its name, password, clients and white list, and the DNS value.
//
// Lock order: the state below is guarded by its own mutex, which is never held
// while the core is called (post, inject, autoMode): the core may call reset()
// with its own lock held.
#include <QList>
#include <QVariantList>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "services/zel_net.h"
#include "simsvc/SimControl.h"
#include "simsvc/SimCore.h"

namespace simsvc {

namespace {

// State codes of the state callback that the simulation sends.
enum Code
{
    // These values go out as the single argument of the "state" event. kConnectFailed,
    // kDisconnectFailed, kApSsidRefused, kApPasswdRefused and kWrongKey report requests that
    // changed nothing.
    kStationOn = 2,
    kHotspotOn = 3, // the station (and its connection) is off now
    kAllOff = 4,
    kConnected = 7,
    kConnectFailed = 8,
    kDisconnected = 11,
    kDisconnectFailed = 12,
    kDnsSet = 13,
    kApSsidSet = 37,
    kApSsidRefused = 38,
    kApPasswdSet = 41,
    kApPasswdRefused = 42,
    kClientJoined = 45,
    kClientLeft = 46,
    kClientList = 47,
    kWrongKey = 48,
    kScanResults = 49,
};

constexpr int kClientListDelayMs = 100;
// Hotspot name and password limits count UTF-8 bytes, not characters, and both ends are allowed:
// eleven three-byte characters make 33 bytes, so such a name is refused.
constexpr int kMaxApSsidBytes = 32;
constexpr int kMinApPasswdBytes = 8;
constexpr int kMaxApPasswdBytes = 63;
constexpr char kOpenMarker = '*'; // leading character of an open network's name in a scan list

struct Client
{
    QString mac;
    QString name;
};

struct WifiSimState
{
    int switchValue = 0; // station on
    // Both switches use 0 for on and 1 for off. They may both be 1 but are never both 0:
    // setSwitches() resolves such a request and setWifiServiceState() rejects it.
    int apSwitchValue = 1;
    QList<WifiNetwork> networks;
    // Tells "no scan has finished yet" from "a scan found nothing", which getList() answers
    // differently.
    bool scanned = false;
    // Ready-made wpa_bss_info_t images, frozen when the scan finished; later changes to `networks`
    // show up only after another scan.
    QList<QByteArray> scanRecords;
    int scanDelayMs = 200;
    // Number of status queries without a name after each new connection. It is the setting;
    // `namelessReads` is the running count copied from it.
    int nameDelay = 0;
    bool connected = false;
    // A copy, not a reference into `networks`, so it stays usable when that list changes. It means
    // something only while `connected` is true; a disconnect leaves the old content in place.
    WifiNetwork current;
    int namelessReads = 0;
    QByteArray apSsid = "HeadUnit";
    QByteArray apPasswd = "12345678";
    QList<Client> clients;
    QStringList whiteList;
    int macAcl = 0;
    QByteArray dns = "0.0.0.0";
    quint64 generation = 0; // a delayed scan of an earlier generation is dropped
};

// Allocated once and never deleted, so a service thread still running at program exit can't meet a
// destroyed mutex. It is not recursive: code that holds it must not call another function here
// that locks it.
std::mutex& simMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

// Never deleted, for the same reason as the mutex. The reference stays valid after the lock is
// released, but reading or writing through it then would be a data race.
WifiSimState& sim() // guarded by simMutex()
{
    static WifiSimState* s = new WifiSimState;
    return *s;
}

// UTF-8 bytes of `text`, cut to `maxBytes` without splitting a character.
QByteArray utf8Cut(const QString& text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes.at(n) is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut would fall inside a character, so it moves back to that character's lead byte. Example:
    // "aé" is 61 C3 A9; with maxBytes 2, index 2 holds A9, index 1 holds C3, so n ends at 1 and
    // only "a" remains.
    int n = maxBytes;
    while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    bytes.truncate(n);
    return bytes;
}

// Zeroes the whole field first, so the text is terminated and no old bytes remain behind it. At
// most size - 1 bytes are copied, without regard to character boundaries, hence the utf8Cut() at
// callers that may hold longer text. `size` must be at least 1 and `dst` must really have that
// many bytes.
void copyText(char* dst, int size, const QByteArray& text)
{
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, text.constData(), size_t(qMin(size - 1, text.size())));
}

// Builds the raw record that both getList() and getStatus() hand out. Only a scan list marks open
// networks: an open "Cafe" appears there as "*Cafe" but in the status as "Cafe". joinLocked()
// compares with the unmarked name, so that is the form a connection request needs.
QByteArray bssRecord(const WifiNetwork& n, bool withName, bool scanList)
{
    wpa_bss_info_t r;
    // Clears padding and unset fields too, since the whole struct is copied out byte by byte;
    // without a name, `ssid` therefore reads as an empty string.
    std::memset(&r, 0, sizeof r);
    copyText(r.bssid, int(sizeof r.bssid), utf8Cut(n.bssid, int(sizeof r.bssid) - 1));
    r.signal_level = n.signalLevel;
    r.auth_type = n.authType;
    if (withName) {
        QByteArray name = n.ssid.toUtf8();
        if (scanList && n.authType == 0)
            name.prepend(kOpenMarker);
        copyText(r.ssid, int(sizeof r.ssid), name);
    }
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

QVariantList clientRecords(const QList<Client>& clients)
{
    QVariantList records;
    for (const Client& c : clients) {
        station_info_t r;
        std::memset(&r, 0, sizeof r);
        copyText(r.mac, int(sizeof r.mac), utf8Cut(c.mac, int(sizeof r.mac) - 1));
        copyText(r.device_name, int(sizeof r.device_name), utf8Cut(c.name, int(sizeof r.device_name) - 1));
        // Each record repeats the total, so with three clients all three records say 3.
        r.station_count = int32_t(clients.size());
        records << QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
    }
    return records;
}

void postState(int code)
{
    core::post(Service::Wifi, QStringLiteral("state"), {code});
}

QString fromC(const char* utf8)
{
    return utf8 == nullptr ? QString() : QString::fromUtf8(utf8);
}

// Grows `*block` (records of `size` bytes, owned by the caller) to hold
// `records` and copies them; the caller keeps the block. -1 when it cannot grow.
int fillArray(void** block, int* count, int size, const QList<QByteArray>& records)
{
    if (block == nullptr || count == nullptr)
        return -1;
    // Handled apart because realloc() with size 0 has no dependable result. The caller's block
    // stays as it is, and only the count says that there is nothing in it.
    if (records.isEmpty()) {
        *count = 0;
        return 0;
    }
    // With a null `*block` realloc() allocates afresh; otherwise the block must come from the
    // malloc family, and its old address is invalid after success. On failure the old block is
    // still valid, which is why `*block` and `*count` are written only once the copy is done.
    void* grown = std::realloc(*block, size_t(records.size()) * size_t(size));
    if (grown == nullptr)
        return -1;
    for (int i = 0; i < records.size(); ++i)
        std::memcpy(static_cast<char*>(grown) + size_t(i) * size_t(size), records.at(i).constData(),
                    size_t(size));
    *block = grown;
    *count = records.size();
    return 0;
}

// The outcome of a connection request to `ssid` with `key` (station on).
int joinLocked(WifiSimState& s, const QString& ssid, const char* key)
{
    for (const WifiNetwork& n : s.networks) {
        if (n.ssid != ssid)
            continue;
        // An open network ignores the key altogether. For the others a null key counts as wrong,
        // and a wrong key leaves an existing connection and its status untouched.
        if (n.authType != 0 && (key == nullptr || n.key != QString::fromUtf8(key)))
            return kWrongKey;
        s.connected = true;
        s.current = n;
        // Restarts the nameless phase for every successful join: with nameDelay 2 the first two
        // getStatus() calls give an empty name and the third gives the real one.
        s.namelessReads = s.nameDelay;
        return kConnected;
    }
    return kConnectFailed;
}

} // namespace

namespace core {
namespace wifi {

bool automatic(const char* fn)
{
    return autoFills(Service::Wifi, QString::fromLatin1(fn));
}

void getSwitches(int* switchValue, int* apSwitchValue)
{
    std::lock_guard<std::mutex> lock(simMutex());
    if (switchValue != nullptr)
        *switchValue = sim().switchValue;
    if (apSwitchValue != nullptr)
        *apSwitchValue = sim().apSwitchValue;
}

// Brings any request into a state one radio can have, then applies it and reports it once.
// Non-zero values count as 1. A request for (0, 0) becomes (0, 1), so with the station already on
// it changes nothing and posts nothing.
void setSwitches(int switchValue, int apSwitchValue)
{
    int station = switchValue == 0 ? 0 : 1;
    int hotspot = apSwitchValue == 0 ? 0 : 1;
    if (station == 0 && hotspot == 0)
        hotspot = 1; // one radio: a request for both starts the station
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        if (s.switchValue == station && s.apSwitchValue == hotspot)
            return;
        s.switchValue = station;
        s.apSwitchValue = hotspot;
        // A connection and scan results belong to the station, and clients to the hotspot, so each
        // switch that ends up off takes its own data along. No separate disconnect or client-left
        // code is sent; the one state code below stands for it all.
        if (station != 0) {
            s.connected = false;
            s.scanned = false;
            s.scanRecords.clear();
        }
        if (hotspot != 0)
            s.clients.clear();
    }
    postState(station == 0 ? kStationOn : hotspot == 0 ? kHotspotOn : kAllOff);
}

void getApConnStat(int* state)
{
    std::lock_guard<std::mutex> lock(simMutex());
    if (state != nullptr)
        *state = sim().apSwitchValue;
}

// Answers later: the request only notes the delay and the generation, and the records are built
// from the networks visible when the delay has passed. A network added during the wait is
// therefore found.
void scan()
{
    int delay = 0;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        if (sim().switchValue != 0)
            return; // no station, no scan
        delay = sim().scanDelayMs;
        generation = sim().generation;
    }
    core::postTask(
        Service::Wifi,
        [generation] {
            {
                std::lock_guard<std::mutex> lock(simMutex());
                WifiSimState& s = sim();
                // The world may have changed during the wait. A reset or a newly loaded state has
                // raised the generation, and the station may have been switched off; in both cases
                // the scan ends without results or callback.
                if (s.generation != generation || s.switchValue != 0)
                    return;
                s.scanRecords.clear();
                for (const WifiNetwork& n : s.networks)
                    s.scanRecords << bssRecord(n, true, true);
                s.scanned = true;
            }
            // On the service thread: the callback runs at once.
            inject(Service::Wifi, QStringLiteral("state"), {int(kScanResults)});
        },
        delay);
}

int getList(wpa_bss_info_t** list, int* count)
{
    QList<QByteArray> records;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        if (!sim().scanned)
            return 0; // nothing scanned yet: block and count untouched
        // Copied under the lock so that the allocation and copying in fillArray() run without it.
        records = sim().scanRecords;
    }
    return fillArray(reinterpret_cast<void**>(list), count, int(sizeof(wpa_bss_info_t)), records);
}

// Without a connection the caller gets an all-zero record, so the struct is overwritten on every
// call with a non-null pointer.
void getStatus(wpa_bss_info_t* info)
{
    if (info == nullptr)
        return;
    QByteArray record(int(sizeof(wpa_bss_info_t)), '\0');
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        if (s.connected) {
            // Tested before the countdown, so a count of 1 still gives one nameless answer. Each
            // query uses up one step, whoever makes it.
            const bool withName = s.namelessReads <= 0;
            if (!withName)
                --s.namelessReads;
            record = bssRecord(s.current, withName, false);
        }
    }
    std::memcpy(info, record.constData(), sizeof(wpa_bss_info_t));
}

// The return value says only whether the request was accepted. 1 means the station is off or the
// name is null, and no code is posted; 0 is returned even for a wrong key or an unknown name,
// whose outcome arrives as a state code.
int connect(const char* ssid, int, const char* key)
{
    int code = 0;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        if (s.switchValue != 0 || ssid == nullptr)
            return 1; // refused at once
        code = joinLocked(s, fromC(ssid), key);
    }
    postState(code);
    return 0;
}

void disconnect(const char* ssid)
{
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        // A null name matches whatever network is connected; another name must equal the current
        // one, or the connection stays and the failure code goes out.
        if (s.connected && (ssid == nullptr || s.current.ssid == fromC(ssid))) {
            s.connected = false;
            done = true;
        }
    }
    postState(done ? kDisconnected : kDisconnectFailed);
}

// Joins like connect(), but has no result to refuse with, so a null name or a station that is off
// is reported as kConnectFailed. The network must already be in the visible list; nothing is added
// to it.
void manualAdd(const char* ssid, const char* key, int)
{
    int code = kConnectFailed;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        if (s.switchValue == 0 && ssid != nullptr)
            code = joinLocked(s, fromC(ssid), key);
    }
    postState(code);
}

// The buffer must have room for ZEL_NET_AP_SSID_LEN bytes even if the name is short, because
// copyText() clears that whole length.
void getApSsid(char* buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> lock(simMutex());
    copyText(buffer, ZEL_NET_AP_SSID_LEN, sim().apSsid);
}

// A null, empty or overlong name leaves the old one in force, and the caller learns of it only
// through the posted code.
void setApSsid(const char* ssid)
{
    const QByteArray name = ssid == nullptr ? QByteArray() : QByteArray(ssid);
    const bool valid = !name.isEmpty() && name.size() <= kMaxApSsidBytes;
    if (valid) {
        std::lock_guard<std::mutex> lock(simMutex());
        sim().apSsid = name;
    }
    postState(valid ? kApSsidSet : kApSsidRefused);
}

void getApPasswd(char* buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> lock(simMutex());
    copyText(buffer, ZEL_NET_AP_PASSWD_LEN, sim().apPasswd);
}

void setApPasswd(const char* passwd)
{
    const QByteArray secret = passwd == nullptr ? QByteArray() : QByteArray(passwd);
    // Lengths 8 and 63 are still accepted, 7 and 64 are refused. A null password becomes an empty
    // one and fails the lower limit.
    const bool valid = secret.size() >= kMinApPasswdBytes && secret.size() <= kMaxApPasswdBytes;
    if (valid) {
        std::lock_guard<std::mutex> lock(simMutex());
        sim().apPasswd = secret;
    }
    postState(valid ? kApPasswdSet : kApPasswdRefused);
}

// The count and the later list come from the same copy, so they agree even if a client joins or
// leaves in between.
void getStationCount(int* count)
{
    QList<Client> clients;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        clients = sim().clients;
    }
    if (count != nullptr)
        *count = clients.size();
    // The list itself follows a moment later through the list callback (an
    // empty one as a null list), as the real service sends it after the count.
    const QVariant list = clients.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(clientRecords(clients));
    core::postTask(
        Service::Wifi,
        [list] {
            // The state code goes first, so a client sees the announcement before the list that
            // carries the same code.
            inject(Service::Wifi, QStringLiteral("state"), {int(kClientList)});
            inject(Service::Wifi, QStringLiteral("aplist"), {int(kClientList), list});
        },
        kClientListDelayMs);
}

int getWhiteList(ap_bw_list_info_t** list, int* count)
{
    QList<QByteArray> records;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        for (const QString& mac : sim().whiteList) {
            ap_bw_list_info_t r;
            std::memset(&r, 0, sizeof r);
            copyText(r.bssid, int(sizeof r.bssid), utf8Cut(mac, int(sizeof r.bssid) - 1));
            records << QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
        }
    }
    return fillArray(reinterpret_cast<void**>(list), count, int(sizeof(ap_bw_list_info_t)), records);
}

void setWhiteList(const char* bssid, int reqType)
{
    if (bssid == nullptr)
        return;
    // Cut to what a record can carry, so the entry kept here is the same text that getWhiteList()
    // returns, and removing by a returned value finds it.
    const QString mac = QString::fromUtf8(utf8Cut(fromC(bssid), int(sizeof(ap_bw_list_info_t::bssid)) - 1));
    std::lock_guard<std::mutex> lock(simMutex());
    QStringList& list = sim().whiteList;
    if (reqType == 0 && !list.contains(mac))
        list << mac; // 0 adds
    else if (reqType == 1)
        list.removeAll(mac); // 1 removes
}

void getMacAcl(int* value)
{
    std::lock_guard<std::mutex> lock(simMutex());
    if (value != nullptr)
        *value = sim().macAcl;
}

// Checks the connected clients only at this call: a later white list change sends nobody away
// until the value is set again. However many clients leave, one kClientLeft is posted.
void setMacAcl(int value)
{
    int left = 0;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        s.macAcl = value;
        if (value != 0) {
            // The filter on: clients that are not on the white list are sent away.
            for (int i = s.clients.size() - 1; i >= 0; --i) {
                // Walking from the end keeps the indexes still to be visited valid when an entry
                // is removed.
                if (!s.whiteList.contains(s.clients.at(i).mac)) {
                    s.clients.removeAt(i);
                    ++left;
                }
            }
        }
    }
    if (left > 0)
        postState(kClientLeft);
}

void getDns(char* buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> lock(simMutex());
    copyText(buffer, ZEL_NET_DNS_LEN, sim().dns);
}

void setDns(const char* dns)
{
    {
        std::lock_guard<std::mutex> lock(simMutex());
        // A null pointer is stored as an empty value, and kDnsSet is posted for that too.
        sim().dns = utf8Cut(fromC(dns), ZEL_NET_DNS_LEN - 1);
    }
    postState(kDnsSet);
}

void reset()
{
    std::lock_guard<std::mutex> lock(simMutex());
    // The counter has to survive the reset. Starting again at 0 would let a delayed scan begun in
    // generation 0 pass its check and fill the fresh state.
    const quint64 generation = sim().generation + 1;
    sim() = WifiSimState();
    sim().generation = generation;
}

} // namespace wifi
} // namespace core

// ---- Control API -------------------------------------------------------------

QString addVisibleNetwork(const WifiNetwork& network)
{
    if (network.ssid.isEmpty() || network.ssid.toUtf8().size() > 254)
        return QStringLiteral("wifi service: the network name must have 1 to 254 UTF-8 bytes");
    if (network.bssid.isEmpty() || network.bssid.toUtf8().size() > 23)
        return QStringLiteral("wifi service: the BSSID must have 1 to 23 UTF-8 bytes");
    std::lock_guard<std::mutex> lock(simMutex());
    QList<WifiNetwork>& list = sim().networks;
    for (WifiNetwork& n : list) {
        // The BSSID identifies a network, so a second one with the same BSSID replaces the first
        // at its place in the list. Several networks may share a name; joinLocked() then takes the
        // first in list order.
        if (n.bssid == network.bssid) {
            n = network;
            return QString();
        }
    }
    list << network;
    return QString();
}

QString removeVisibleNetwork(const QString& bssid)
{
    bool dropped = false;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        int index = -1;
        for (int i = 0; i < s.networks.size(); ++i) {
            if (s.networks.at(i).bssid == bssid)
                index = i;
        }
        // Returning from inside the block releases the lock; the disconnect code has to wait until
        // after it, hence the flag `dropped`.
        if (index < 0)
            return QStringLiteral("wifi service: no visible network with BSSID \"%1\"").arg(bssid);
        s.networks.removeAt(index);
        if (s.connected && s.current.bssid == bssid) {
            s.connected = false;
            dropped = true;
        }
    }
    if (dropped)
        postState(kDisconnected);
    return QString();
}

void clearVisibleNetworks()
{
    std::lock_guard<std::mutex> lock(simMutex());
    sim().networks.clear();
}

void setWifiScanDelay(int ms)
{
    std::lock_guard<std::mutex> lock(simMutex());
    // A negative delay becomes 0. scan() reads the value when it is called, so a scan already
    // waiting keeps its old delay.
    sim().scanDelayMs = qMax(0, ms);
}

void setWifiStatusNameDelay(int queries)
{
    std::lock_guard<std::mutex> lock(simMutex());
    // Takes effect with the next connection, since the count for the present one was copied when
    // it was made.
    sim().nameDelay = qMax(0, queries);
}

// Returns an empty string on success and an error text otherwise, in which case nothing is stored
// or posted. MAC addresses are compared as exact text, so upper and lower case differ both here
// and on the white list.
QString addHotspotClient(const QString& mac, const QString& deviceName)
{
    if (mac.isEmpty())
        return QStringLiteral("wifi service: a client needs a MAC address");
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        if (s.apSwitchValue != 0)
            return QStringLiteral("wifi service: the hotspot is off");
        for (const Client& c : s.clients) {
            if (c.mac == mac)
                return QStringLiteral("wifi service: client %1 is already connected").arg(mac);
        }
        if (s.macAcl != 0 && !s.whiteList.contains(mac))
            return QStringLiteral("wifi service: client %1 is not on the white list").arg(mac);
        s.clients << Client{mac, deviceName};
    }
    postState(kClientJoined);
    return QString();
}

QString removeHotspotClient(const QString& mac)
{
    {
        std::lock_guard<std::mutex> lock(simMutex());
        QList<Client>& clients = sim().clients;
        int index = -1;
        for (int i = 0; i < clients.size(); ++i) {
            if (clients.at(i).mac == mac)
                index = i;
        }
        if (index < 0)
            return QStringLiteral("wifi service: no client %1").arg(mac);
        clients.removeAt(index);
    }
    postState(kClientLeft);
    return QString();
}

QVariantMap wifiState()
{
    std::lock_guard<std::mutex> lock(simMutex());
    const WifiSimState& s = sim();
    QStringList clients, networks;
    for (const Client& c : s.clients)
        clients << c.mac + QLatin1Char(' ') + c.name;
    for (const WifiNetwork& n : s.networks)
        networks << QStringLiteral("%1 %2 %3 %4").arg(n.ssid, n.bssid).arg(n.authType).arg(n.signalLevel);
    return QVariantMap{
        {QStringLiteral("switch"), s.switchValue},
        {QStringLiteral("apSwitch"), s.apSwitchValue},
        {QStringLiteral("connected"), s.connected ? s.current.ssid : QString()},
        {QStringLiteral("apSsid"), QString::fromUtf8(s.apSsid)},
        {QStringLiteral("apPasswdSet"), !s.apPasswd.isEmpty()},
        {QStringLiteral("clients"), clients},
        {QStringLiteral("whiteList"), s.whiteList},
        {QStringLiteral("macAcl"), s.macAcl},
        {QStringLiteral("dns"), QString::fromUtf8(s.dns)},
        {QStringLiteral("networks"), networks},
    };
}

} // namespace simsvc

namespace simsvc {

// Takes one consistent snapshot under the lock. The hotspot password is reported only as set or
// not, and connectedBssid stays empty without a connection, which setWifiServiceState() reads the
// same way.
WifiServiceState wifiServiceState()
{
    std::lock_guard<std::mutex> lock(simMutex());
    const WifiSimState& s = sim();
    WifiServiceState out;
    out.switchValue = s.switchValue;
    out.apSwitchValue = s.apSwitchValue;
    // Iterates by value on purpose: clearing the key must change the copy, not the stored network.
    // A caller that passes this snapshot back to setWifiServiceState() has to fill in the keys
    // again, because the whole network list is replaced there.
    for (WifiNetwork n : s.networks) {
        n.key.clear();
        out.networks << n;
    }
    if (s.connected)
        out.connectedBssid = s.current.bssid;
    out.apSsid = QString::fromUtf8(s.apSsid);
    out.apPasswdSet = !s.apPasswd.isEmpty();
    for (const Client& c : s.clients)
        out.clients << HotspotClient{c.mac, c.name};
    out.whiteList = s.whiteList;
    out.macAcl = s.macAcl;
    out.dns = QString::fromUtf8(s.dns);
    out.scanDelayMs = s.scanDelayMs;
    out.statusNameDelay = s.nameDelay;
    return out;
}

// Checks everything on local copies before it takes the lock, so an error text means that the
// running state is untouched. The hotspot password isn't part of what is loaded: the one held now
// stays.
QString setWifiServiceState(const WifiServiceState& state)
{
    const bool station = state.switchValue == 0;
    const bool hotspot = state.apSwitchValue == 0;
    if (station && hotspot)
        return QStringLiteral("wifi service: the station and the hotspot cannot both be on (one radio)");
    QList<WifiNetwork> networks;
    for (const WifiNetwork& n : state.networks) {
        if (n.ssid.isEmpty() || n.ssid.toUtf8().size() > 254)
            return QStringLiteral("wifi service: the network name must have 1 to 254 UTF-8 bytes");
        if (n.bssid.isEmpty() || n.bssid.toUtf8().size() > 23)
            return QStringLiteral("wifi service: the BSSID must have 1 to 23 UTF-8 bytes");
        bool replaced = false;
        // Same rule as in addVisibleNetwork(): of two entries with one BSSID the later one wins
        // but keeps the earlier one's position.
        for (WifiNetwork& held : networks) {
            if (held.bssid == n.bssid) {
                held = n;
                replaced = true;
            }
        }
        if (!replaced)
            networks << n;
    }
    WifiNetwork current;
    bool connected = false;
    if (!state.connectedBssid.isEmpty()) {
        for (const WifiNetwork& n : networks) {
            if (n.bssid == state.connectedBssid) {
                current = n;
                connected = true;
            }
        }
        if (!connected)
            return QStringLiteral("wifi service: the connected network %1 is not in the list")
                .arg(state.connectedBssid);
        if (!station)
            return QStringLiteral("wifi service: a connection needs the station on");
    }
    QList<Client> clients;
    for (const HotspotClient& c : state.clients) {
        if (c.mac.isEmpty())
            return QStringLiteral("wifi service: a client needs a MAC address");
        if (!hotspot)
            return QStringLiteral("wifi service: the hotspot is off");
        for (const Client& held : clients) {
            if (held.mac == c.mac)
                return QStringLiteral("wifi service: client %1 is already connected").arg(c.mac);
        }
        if (state.macAcl != 0 && !state.whiteList.contains(c.mac))
            return QStringLiteral("wifi service: client %1 is not on the white list").arg(c.mac);
        clients << Client{c.mac, c.name};
    }
    const QByteArray apSsid = state.apSsid.toUtf8();
    if (apSsid.isEmpty() || apSsid.size() > kMaxApSsidBytes)
        return QStringLiteral("wifi service: the hotspot name must have 1 to %1 bytes").arg(kMaxApSsidBytes);

    bool unchanged = false;
    {
        std::lock_guard<std::mutex> lock(simMutex());
        WifiSimState& s = sim();
        ++s.generation; // a scan still under way belongs to the state before
        // Must be worked out before the next two lines overwrite the switches. It covers the
        // switches alone; a new connection or client list is announced regardless of it.
        unchanged = s.switchValue == (station ? 0 : 1) && s.apSwitchValue == (hotspot ? 0 : 1);
        s.switchValue = station ? 0 : 1;
        s.apSwitchValue = hotspot ? 0 : 1;
        s.networks = networks;
        s.scanned = false;
        s.scanRecords.clear();
        s.nameDelay = qMax(0, state.statusNameDelay);
        s.connected = connected;
        s.current = current;
        s.namelessReads = connected ? s.nameDelay : 0;
        s.apSsid = apSsid;
        s.clients = clients;
        s.whiteList = state.whiteList;
        s.macAcl = state.macAcl;
        s.dns = utf8Cut(state.dns, ZEL_NET_DNS_LEN - 1);
        s.scanDelayMs = qMax(0, state.scanDelayMs);
    }
    // Outside automatic mode the state is still loaded, but no events are sent.
    if (!autoMode(Service::Wifi))
        return QString();
    // The codes follow the order in which a real change would unfold: first the radio mode, then
    // the connection or one join code for each client. A connection and clients can't occur
    // together, as they need different switches on.
    if (!unchanged)
        postState(station ? kStationOn : hotspot ? kHotspotOn : kAllOff);
    if (connected)
        postState(kConnected);
    for (int i = 0; i < clients.size(); ++i)
        postState(kClientJoined);
    return QString();
}

} // namespace simsvc
