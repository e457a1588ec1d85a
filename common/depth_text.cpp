/*
 * Turns a float depth into fixed-size text. The printf format is picked by units and magnitude,
 * and the invalid text is used when the value is not finite or its text would not fit.
 */
#include "common/depth_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

const char* DepthFormat(double depth, int units) {
    // Only units 0 gets two decimals: 42.5 in metres gives "42.50", in other units " 42.5".
    if (units == 0 && depth < 100.0) {
        return "%5.2f";
    }
    if (depth < 1000.0) {
        return "%5.1f";
    }
    return "%5.0f";
}

DepthText Invalid() {
    DepthText text;
    std::memcpy(text.chars.data(), kDepthTextInvalid.data(), kDepthTextInvalid.size());
    return text;
}

}  // namespace

DepthText FormatDepthText(float depth, int units) {
    const double d = depth;
    if (!std::isfinite(d)) {
        return Invalid();
    }
    DepthText text;
    // snprintf writes at most the buffer and reports the length the text needed.
    const int needed = std::snprintf(text.chars.data(), text.chars.size(), DepthFormat(d, units), d);
    // An overlong text was cut by snprintf, so it is replaced instead of shown cut; for example,
    // 1e20 needs 21 characters.
    if (needed < 0 || static_cast<std::size_t>(needed) > kDepthTextMax) {
        return Invalid();
    }
    return text;
}

}  // namespace velmora
