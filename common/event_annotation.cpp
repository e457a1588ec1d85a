/*
 * Builds the bounded annotation text of an event. Sources 2 and 5 copy the record's own text.
 * Other sources append the chosen items in a fixed order through Appender, which writes into an
 * AnnotationText and stops at kAnnotationMax characters. Latitude and longitude are split into
 * whole degrees and decimal minutes, and their signs become hemisphere letters.
 */
#include "common/event_annotation.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace velmora {

namespace {

// Appends printf-style text, never past the end of the buffer.
class Appender {
public:
    explicit Appender(AnnotationText& text) : m_text(text) {}

    void Text(std::string_view s) {
        for (char c : s) {
            // Stops at kAnnotationMax characters, leaving the last array slot for the terminating
            // 0.
            if (m_text.length >= kAnnotationMax) {
                return;
            }
            m_text.chars[m_text.length++] = c;
        }
        // The copied characters overwrite the old terminator, so a new one is written after them.
        m_text.chars[m_text.length] = '\0';
    }

    __attribute__((format(printf, 2, 3))) void Format(const char* format, ...) {
        // room counts the terminator slot, so room <= 1 means the text is full; at length 250,
        // room is 7 and vsnprintf writes at most 6 characters and a 0.
        const std::size_t room = kAnnotationMax + 1 - m_text.length;
        if (room <= 1) {
            return;
        }
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(m_text.chars.data() + m_text.length, room, format, args);
        va_end(args);
        if (written > 0) {
            // vsnprintf returns the length it wanted, not what it wrote, so the length grows only
            // by what fit: 6 in the example above, even if 10 were wanted.
            m_text.length += std::min(static_cast<std::size_t>(written), room - 1);
        }
    }

private:
    AnnotationText& m_text;
};

// Any code not listed gives '?'; sources 2 and 5 return before this is called.
char AnnotationSourceLetter(std::uint8_t source) {
    switch (source) {
        case 1: return 'M';
        case 3: return 'R';
        case 4: return 'T';
        case 6: return 'P';
        default: return '?';
    }
}

// Whole degrees and minutes of a coordinate's magnitude. The degrees are kept
// as a whole-valued double so that a corrupt (huge or non-finite) value is
// printed rather than converted to an integer.
struct DegreesMinutes {
    double degrees;
    double minutes;
};

// For example, -12.5 gives 12 degrees and 30 minutes; the sign is dropped here and shown by the
// caller as S or W.
DegreesMinutes Split(double value) {
    const double magnitude = std::fabs(value);
    const double degrees = std::trunc(magnitude);
    return {degrees, (magnitude - degrees) * 60.0};
}

}  // namespace

std::string_view RecordUnitText(std::uint8_t units) {
    switch (units) {
        case 0: return "m";
        case 1: return "ft";
        default: return "fm";
    }
}

AnnotationText BuildAnnotationText(const PingRecordView& record, const AnnotationValues& values,
                                   const AnnotationItems& items, std::string_view positionLead) {
    AnnotationText text;
    Appender out(text);
    const std::uint8_t source = record.EventSource();
    // These sources carry their own text, which replaces every chosen item.
    if (source == 2 || source == 5) {
        out.Text(record.EventText());
        return text;
    }
    const std::string_view unit = RecordUnitText(record.Units());
    if (items.sourceCode) {
        const char letter[2] = {AnnotationSourceLetter(source), '\0'};
        out.Text(letter);
    }
    if (items.eventNumber) {
        out.Format(" %5.5u", static_cast<unsigned>(record.EventNumber()));
    }
    if (items.time) {
        out.Format("  %2.2u:%2.2u:%2.2u.%3.3u", static_cast<unsigned>(record.Hour()),
                   static_cast<unsigned>(record.Minute()), static_cast<unsigned>(record.Second()),
                   static_cast<unsigned>(record.Milliseconds()));
    }
    if (items.hfDepth) {
        // The OFF text has the 14 characters of "   HF:" plus an %8.2f depth, without a unit.
        if (values.layout == ChannelLayout::LfOnly) {
            out.Text("   HF: OFF    ");
        } else {
            out.Format("   HF:%8.2f", static_cast<double>(values.hfDepth));
            out.Text(unit);
        }
    }
    if (items.lfDepth) {
        if (values.layout == ChannelLayout::HfOnly) {
            out.Text("   LF: OFF    ");
        } else {
            out.Format("   LF:%8.2f", static_cast<double>(values.lfDepth));
            out.Text(unit);
        }
    }
    if (items.heave) {
        // heave is in hundredths of a unit, so 250 prints as 2.50.
        out.Format("   %4.2f", static_cast<double>(values.heave / 100.0f));
        out.Text(unit);
    }
    if (items.position) {
        const double latitude = record.Latitude();
        const double longitude = record.Longitude();
        const DegreesMinutes lat = Split(latitude);
        out.Text(positionLead);
        out.Format("%02.0f %8.5f", lat.degrees, lat.minutes);
        // Zero and positive latitudes print N; only a negative one prints S.
        out.Text(latitude < 0.0 ? "S" : "N");
        const DegreesMinutes lon = Split(longitude);
        out.Format("  %03.0f %8.5f", lon.degrees, lon.minutes);
        out.Text(longitude < 0.0 ? "W" : "E");
    }
    return text;
}

}  // namespace velmora
