/*
 * Parses the recorder specification. The part before the first comma picks an emulated paper file
 * or a device path, and each later comma-separated item sets the model or, for the emulated
 * recorder only, a stall count. Any failure returns nullopt with a message in the error string.
 */
#include "recorder/recorder_option.h"

#include <charconv>

namespace velmora {

std::optional<RecorderOption> ParseRecorderOption(std::string_view text, std::string& error) {
    RecorderOption option;
    std::string_view head = text.substr(0, text.find(','));
    // With no comma, head is the whole text and rest is empty, so the settings loop does not run.
    std::string_view rest = head.size() < text.size() ? text.substr(head.size() + 1) : std::string_view{};
    constexpr std::string_view kEmulated = "emulated:";
    if (head.substr(0, kEmulated.size()) == kEmulated) {
        option.emulated = true;
        option.paper = std::string(head.substr(kEmulated.size()));
        if (option.paper.empty()) {
            error = "emulated: needs the file for the paper";
            return std::nullopt;
        }
    } else if (!head.empty() && head.front() == '/') {
        option.device = std::string(head);
    } else {
        error = "expected emulated:PAPER.png or a /dev/parportN device";
        return std::nullopt;
    }
    while (!rest.empty()) {
        const std::string_view item = rest.substr(0, rest.find(','));
        rest = item.size() < rest.size() ? rest.substr(item.size() + 1) : std::string_view{};
        if (item == "model=9800") {
            option.unitType = 1;
        } else if (item == "model=1086") {
            option.unitType = 2;
        } else if (item == "model=850") {
            option.unitType = 3;
        } else if (item.substr(0, 6) == "stall=" && option.emulated) {
            std::uint64_t n = 0;
            const std::string_view digits = item.substr(6);
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // Every character must be a digit consumed by the parse, so an empty "stall=" or
            // "stall=12x" is refused.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                error = "stall= needs a whole number of bytes";
                return std::nullopt;
            }
            option.stallAfter = n;
        } else {
            error = "unknown recorder setting '" + std::string(item) + "' (model=9800, 1086 or 850; stall=N)";
            return std::nullopt;
        }
    }
    return option;
}

}  // namespace velmora
