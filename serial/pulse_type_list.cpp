/*
 * Parses a pulse-type name list into a fixed array of up to kMaxPulseTypes names and returns them
 * by index with range checks.
 */
#include "serial/pulse_type_list.h"

#include "serial/reply_fields.h"

namespace velmora {

std::string_view PulseTypeList::Name(int index) const {
    // Both count and the array size are checked, so a stale name past count is never returned.
    if (index < 0 || index >= count || index >= kMaxPulseTypes) return {};
    return names[static_cast<std::size_t>(index)];
}

std::optional<PulseTypeList> ParsePulseTypeList(std::string_view line) {
    const std::string_view lastText = FieldText(line, 8, 2);
    if (lastText.empty()) return std::nullopt;
    // The field holds the index of the last name, so "03" means four names; a field with no digits
    // parses to 0 and means one name.
    const int count = ParseDecimalField(lastText) + 1;
    if (count < 1 || count > kMaxPulseTypes) return std::nullopt;
    PulseTypeList list;
    list.count = count;
    for (int i = 0; i < count; ++i) {
        // Name i starts at 11 + 11·i: 11, 22, 33, …, up to 220 for the twentieth.
        const std::size_t column = 11 + 11 * static_cast<std::size_t>(i);
        // A name whose column lies past the line end rejects the whole list, while a name cut
        // short by the line end is kept.
        if (column >= line.size()) return std::nullopt;
        // Names are padded to their width, so trailing blanks are stripped before the name is
        // stored.
        std::string_view name = FieldText(line, column, 10);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        list.names[static_cast<std::size_t>(i)] = std::string(name);
    }
    return list;
}

}  // namespace velmora
