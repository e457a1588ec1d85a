#pragma once
// A full check of a VMB data set, for support and for surveyors who want to
// know that a recorded line is sound before they leave the site. Unlike the
// reader, which stops at the first failure, the check goes through the whole
// data set and lists every problem it finds, naming the file and the index
// entry. The rules are listed in docs/vmb-format.md, "Checking a data set".

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct VmbProblem {
    std::string file;  // the log's or the VMB file's name, without folder
    int entry = -1;    // index entry (VMB files) or log entry; -1 for the file as a whole
    bool logEntry = false;
    std::string text;
};

// "<file>: entry <e>: <text>", "<file>: log entry <e>: <text>" or "<file>: <text>".
std::string FormatVmbProblem(const VmbProblem& problem);

struct VmbVerifyReport {
    std::vector<VmbProblem> problems;
    int files = 0;     // files listed in the log
    int pings = 0;     // ping entries of the files that could be read
    bool huffman = false;

    bool sound() const { return problems.empty(); }
};

// Checks the data set of the VMB file at `path` (directory up to the last "/";
// a path without one names a file in the current directory).
VmbVerifyReport VerifyVmbDataSet(const std::string& path);

}  // namespace velmora
