// flashor: upgrades the firmware of the sounder's main or printer processor
// module over a serial line. This build has the headless front end.

#include "flashor/app/flashor_options.h"
#include "flashor/app/flashor_session.h"
#include "platform/host/console_host.h"
#include "common/version.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace velmora;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    FlashorOptions options;
    std::string error;
    switch (ParseFlashorOptions(args, options, error)) {
    case FlashorParse::Help: std::fputs(FlashorUsage().c_str(), stdout); return 0;
    case FlashorParse::Version: std::fputs(VersionLine("flashor").c_str(), stdout); return 0;
    case FlashorParse::Error:
        std::fprintf(stderr, "flashor: %s\n%s", error.c_str(), FlashorUsage().c_str());
        return 2;
    case FlashorParse::Run: break;
    }
    ConsoleHost::Options hostOptions;
    hostOptions.prefix = "flashor: ";
    hostOptions.answerOk = true;
    ConsoleHost host(hostOptions);
    return RunFlashorSession(options, host, stdout, stderr);
}
