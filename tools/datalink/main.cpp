// velmora-datalink: asks Bathyra's data link for an item and prints it, for
// support and tests.

#include "bathyra/core/data_link_items.h"
#include "datalink_options.h"
#include "platform/ipc/link_client.h"
#include "platform/ipc/runtime_socket.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::datalink;

// Known items are decoded by name and printed with two decimals, and a payload too short to decode
// is reported with its byte count instead. Any other item gets its name and size and always has
// its bytes dumped as hex. Known items are dumped only with --raw; bytes 0x0a 0xff print as "0a
// ff". The flush makes each answer visible as it is printed.
void PrintItem(const DatalinkOptions& o, const std::vector<std::uint8_t>& data) {
    if (SameLinkName(o.item, kDepthsItem)) {
        if (const auto depths = DecodeDepthsItem(data)) {
            std::printf("Depths HF %.2f LF %.2f\n", static_cast<double>(depths->hfDepth),
                        static_cast<double>(depths->lfDepth));
        } else {
            std::printf("Depths (%zu bytes, too short)\n", data.size());
        }
    } else if (SameLinkName(o.item, kHeaveItem)) {
        if (const auto heave = DecodeHeaveItem(data)) {
            std::printf("Heave %.2f\n", static_cast<double>(*heave));
        } else {
            std::printf("Heave (%zu bytes, too short)\n", data.size());
        }
    } else {
        std::printf("%s (%zu bytes)\n", o.item.c_str(), data.size());
    }
    if (o.raw || (!SameLinkName(o.item, kDepthsItem) && !SameLinkName(o.item, kHeaveItem))) {
        for (std::size_t i = 0; i < data.size(); ++i) std::printf("%s%02x", i == 0 ? "" : " ", data[i]);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// Resolves the socket path, opens the link, connects with the service and topic, then sends count
// requests in that one conversation. Each failing step prints to stderr and returns its own exit
// status.
int Run(const DatalinkOptions& o) {
    std::string error;
    // An empty --socket means the default path from RuntimeSocketPath, which reports trouble
    // through error. An empty path then fails before any open is tried.
    const std::string path = o.socket.empty() ? RuntimeSocketPath(kDataLinkService, error) : o.socket;
    LinkClient client;
    if (path.empty() || !client.Open(path, error)) {
        std::fprintf(stderr, "velmora-datalink: %s\n", error.c_str());
        return kDatalinkFailed;
    }
    const LinkAnswer connect = client.Connect(o.service, o.topic, o.timeoutMs);
    if (connect == LinkAnswer::Refused) {
        std::fprintf(stderr, "velmora-datalink: topic '%s' refused\n", o.topic.c_str());
        return kDatalinkRefused;
    }
    if (connect != LinkAnswer::Connected) {
        std::fprintf(stderr, "velmora-datalink: connect: %s\n", std::string(LinkAnswerName(connect)).c_str());
        return kDatalinkFailed;
    }
    // The pause comes only between requests: count 3 with interval 1000 waits about two seconds in
    // all.
    for (int i = 0; i < o.count; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.intervalMs));
        std::vector<std::uint8_t> data;
        std::uint16_t format = 0;
        const LinkAnswer answer = client.Request(o.item, kLinkItemFormat, data, format, o.timeoutMs);
        // NoData ends the run at once, so items already printed stay printed but the exit status
        // is 4.
        if (answer == LinkAnswer::NoData) {
            std::fprintf(stderr, "velmora-datalink: no data for item '%s'\n", o.item.c_str());
            return kDatalinkNoData;
        }
        if (answer != LinkAnswer::Data) {
            std::fprintf(stderr, "velmora-datalink: request: %s\n", std::string(LinkAnswerName(answer)).c_str());
            return kDatalinkFailed;
        }
        PrintItem(o, data);
    }
    client.Disconnect();
    return kDatalinkOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedDatalinkOptions parsed = ParseDatalinkOptions(args);
    // Help and version are checked before the parse error, so "--bogus --help" prints help and
    // exits 0.
    if (parsed.options.help) {
        std::fputs(std::string(DatalinkUsage()).c_str(), stdout);
        return kDatalinkOk;
    }
    if (parsed.options.version) {
        std::fputs(std::string(DatalinkVersion()).c_str(), stdout);
        return kDatalinkOk;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "velmora-datalink: %s\nTry 'velmora-datalink --help' for more information.\n",
                     parsed.error.c_str());
        return kDatalinkUsage;
    }
    return Run(parsed.options);
}
