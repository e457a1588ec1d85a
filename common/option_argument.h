#pragma once
// One command-line argument cut at its first '=': "--name=value" gives the
// name and the value, "--name" the whole argument and no value (which may
// then follow as the next argument). The dashes stay with the name.

#include <optional>
#include <string_view>

namespace velmora {

struct OptionArgument {
    std::string_view name;
    std::optional<std::string_view> value;
};

inline OptionArgument SplitOptionArgument(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace velmora
