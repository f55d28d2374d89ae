// Internal UTF-8 helpers of the host library.
#pragma once

#include <cstddef>

namespace hmiutf8 {

// Length (1..4) of the well-formed UTF-8 sequence at `p`, looking at no more
// than `avail` bytes; 0 when the bytes there do not start a well-formed
// sequence (stray continuation byte, overlong form, surrogate, beyond
// U+10FFFF, truncated). A zero byte is never a continuation byte, so a
// zero-terminated text may be scanned with a large `avail`.
inline int sequenceLength(const unsigned char* p, size_t avail)
{
    if (avail == 0) {
        return 0;
    }
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    int len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) {
            lo = 0xA0;
        } else if (c == 0xED) {
            hi = 0x9F;
        }
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) {
            lo = 0x90;
        } else if (c == 0xF4) {
            hi = 0x8F;
        }
    } else {
        return 0;
    }
    if (avail < static_cast<size_t>(len)) {
        return 0;
    }
    if (p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (int i = 2; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return len;
}

inline bool isValid(const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t pos = 0;
    while (pos < size) {
        const int n = sequenceLength(p + pos, size - pos);
        if (n == 0) {
            return false;
        }
        pos += static_cast<size_t>(n);
    }
    return true;
}

} // namespace hmiutf8
