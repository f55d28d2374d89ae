/*
 * Walks a text one whole UTF-8 sequence at a time and ends it where the next sequence is invalid
 * or would not fit.
 */
#include "hmi/Utf8Check.h"

#include "Utf8.h"

#include <cstddef>

int FnUTF8EffectiveCheck(unsigned maxBytes, char* text, char* out, int mode)
{
    (void)mode;
    if (!text) {
        if (out) {
            *out = 0;
        }
        return 0;
    }
    const size_t limit = maxBytes > 0 ? static_cast<size_t>(maxBytes) - 1 : 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t kept = 0;
    while (p[kept] != 0) {
        // The zero terminator stops any sequence, so no read passes it.
        const int n = hmiutf8::sequenceLength(p + kept, static_cast<size_t>(-1));
        // With maxBytes 4 the limit is 3: after "ab" a two-byte character would reach 4, so "ab"
        // stays.
        if (n == 0 || kept + static_cast<size_t>(n) > limit) {
            break;
        }
        kept += static_cast<size_t>(n);
    }
    text[kept] = 0;
    if (out) {
        *out = kept > 0 ? text[kept - 1] : 0;
    }
    return static_cast<int>(kept);
}
