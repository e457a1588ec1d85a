#pragma once
// Command line of velmora-datalink, GNU style ("--name value" or
// "--name=value"; "--" ends the options): the item to ask for, and where and
// how to ask.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::datalink {

struct DatalinkOptions {
    std::string item;       // "Depths", "Heave" or any name (the server says "no data")
    std::string socket;     // empty: VMR740EXE in the runtime folder
    std::string service = "VMR740EXE";
    std::string topic = "HypackData";
    int count = 1;          // requests in one conversation
    int intervalMs = 1000;  // between them
    int timeoutMs = 5000;   // for each answer
    bool raw = false;       // also print the item's bytes in hexadecimal
    bool help = false;
    bool version = false;
};

struct ParsedDatalinkOptions {
    DatalinkOptions options;
    std::string error;  // empty when usable
    bool ok() const { return error.empty(); }
};

// `args` excludes the program name; --help and --version win over errors.
ParsedDatalinkOptions ParseDatalinkOptions(std::span<const std::string_view> args);

std::string_view DatalinkUsage();
std::string DatalinkVersion();

// Exit statuses.
inline constexpr int kDatalinkOk = 0;
inline constexpr int kDatalinkFailed = 1;   // no link: no socket, no answer in time, connection lost
inline constexpr int kDatalinkUsage = 2;
inline constexpr int kDatalinkRefused = 3;  // the conversation was refused (topic)
inline constexpr int kDatalinkNoData = 4;   // the server has no such item

}  // namespace velmora::datalink
