// Texts inside the network manager's records and buffers.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstring>

namespace wifitext {

// The UTF-8 bytes of a fixed-size text field: up to its first zero byte, or
// up to the field's end when the network manager left no terminator in it.
inline QByteArray fieldBytes(const char* field, size_t size)
{
    return QByteArray(field, static_cast<int>(strnlen(field, size)));
}

inline QString fieldText(const char* field, size_t size)
{
    return QString::fromUtf8(fieldBytes(field, size));
}

// Overwrites a buffer that held a key or password once it is no longer needed.
inline void wipe(QByteArray& secret)
{
    if (!secret.isEmpty()) {
        volatile char* p = secret.data();
        for (int i = 0; i < secret.size(); ++i) {
            p[i] = 0;
        }
    }
    secret.clear();
}

inline void wipe(char* buffer, size_t size)
{
    volatile char* p = buffer;
    for (size_t i = 0; i < size; ++i) {
        p[i] = 0;
    }
}

} // namespace wifitext
