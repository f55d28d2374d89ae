// Integer helpers for values that callers and services hand in unchecked.
#pragma once

#include <climits>

namespace intmath {

// 1 - value, saturated to the int range (1 - INT_MIN is no int).
inline int inverted(int value)
{
    const long long result = 1LL - value;
    return result > INT_MAX ? INT_MAX : static_cast<int>(result);
}

} // namespace intmath
