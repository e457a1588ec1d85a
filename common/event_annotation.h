#pragma once
// The text written beside an event mark on the echogram, live and in replay
// (and handed to the thermal recorder): the record's own text for events of
// source 2 and 5, otherwise the items chosen for event annotation.

#include "common/ping_record.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

// Which items the annotation of an event shows (codes other than 2 and 5).
struct AnnotationItems {
    bool sourceCode = true;
    bool eventNumber = true;
    bool time = true;
    bool hfDepth = true;
    bool lfDepth = true;
    bool heave = false;
    bool position = false;
    bool operator==(const AnnotationItems&) const = default;
};

inline constexpr std::size_t kAnnotationMax = 256;

struct AnnotationText {
    std::array<char, kAnnotationMax + 1> chars{};  // always 0-terminated
    std::size_t length = 0;

    std::string_view View() const { return std::string_view(chars.data(), length); }
};

// The ping values the annotation needs besides the record itself.
struct AnnotationValues {
    ChannelLayout layout = ChannelLayout::Both;
    float hfDepth = 0.0f;
    float lfDepth = 0.0f;
    float heave = 0.0f;  // hundredths of a working unit
};

// Unit text of a record's units byte: 0 "m", 1 "ft", other "fm".
std::string_view RecordUnitText(std::uint8_t units);

// Event sources 2 and 5: the record's 0-terminated text. Any other source:
// the chosen items in this order - source letter ("M", "R", "T", "P", else
// "?"), " %5.5u" event number, "  %2.2u:%2.2u:%2.2u.%3.3u" time,
// "   HF:%8.2f" + unit (or "   HF: OFF    " for an LF-only ping), LF alike,
// "   %4.2f" + unit of the heave, and the position as `positionLead` +
// "%02d %8.5f" + N/S and "  %03d %8.5f" + E/W. The live echogram leads the
// position with four blanks, the replay with two. A text longer than 256
// characters is cut.
inline constexpr std::string_view kLivePositionLead = "    ";
inline constexpr std::string_view kReplayPositionLead = "  ";
AnnotationText BuildAnnotationText(const PingRecordView& record, const AnnotationValues& values,
                                   const AnnotationItems& items,
                                   std::string_view positionLead = kLivePositionLead);

}  // namespace velmora
