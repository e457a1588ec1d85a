/*
 * Checks the data set of the file operand and prints each problem on standard output, then either
 * a summary of files, pings and coding with success, or a problem count on standard error with
 * failure.
 */
#include "common/vmb_verify.h"
#include "tools/vmbtool/commands.h"
#include "tools/vmbtool/tool_context.h"

namespace velmora::vmbtool {

int RunVerify(const ToolOptions& options, const Streams& streams) {
    const VmbVerifyReport report = VerifyVmbDataSet(PathWithFolder(options.operands[0]));
    for (const VmbProblem& problem : report.problems) {
        std::fprintf(streams.out, "%s\n", FormatVmbProblem(problem).c_str());
    }
    const char* coding = report.huffman ? "Huffman" : "plain";
    if (report.sound()) {
        std::fprintf(streams.out, "sound: %d file(s), %d ping(s), %s\n", report.files, report.pings, coding);
        return kExitOk;
    }
    PrintMessage(streams.err, std::to_string(report.problems.size()) + " problem(s) found");
    return kExitFailure;
}

}  // namespace velmora::vmbtool
