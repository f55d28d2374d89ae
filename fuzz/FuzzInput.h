// The fuzzer's bytes read front to back; past the end every read gives zero
// bytes, so any input is a complete one.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzinput {

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    bool atEnd() const { return m_n == 0; }
    uint8_t byte()
    {
        if (m_n == 0) {
            return 0;
        }
        --m_n;
        return *m_p++;
    }
    // Four bytes, little endian.
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= uint32_t(byte()) << (8 * i);
        }
        return v;
    }
    // One byte b: b - 8 below 0xF0; else the next 8 bytes as a double (NaN
    // and the infinities included; fewer at the end are zero-padded).
    double smallOrRawDouble()
    {
        const uint8_t b = byte();
        if (b < 0xF0) {
            return double(int(b) - 8);
        }
        const QByteArray raw = bytes(8).leftJustified(8, '\0');
        double d;
        std::memcpy(&d, raw.constData(), sizeof d);
        return d;
    }
    QByteArray bytes(size_t len)
    {
        len = len < m_n ? len : m_n;
        QByteArray out(reinterpret_cast<const char*>(m_p), int(len));
        m_p += len;
        m_n -= len;
        return out;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
};

} // namespace fuzzinput
