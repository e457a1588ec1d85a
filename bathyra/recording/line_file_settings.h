#pragma once
// What the operator chose for the line files: the folder, the line number and
// the formats. Set through the Line File Setup dialog; the four format choices
// persist in the program settings, section "Line Files".

#include <string>
#include <string_view>

namespace velmora {

class Profile;

inline constexpr std::string_view kLineFilesSection = "Line Files";
inline constexpr int kFirstLineNumber = 1;
inline constexpr int kLastLineNumber = 999;

struct LineFileSettings {
    std::string folder;          // where the line's files are made; always ends in "/" once set
    std::string lineRootName;    // the line number with at least three digits, "001"
    int lineNumber = 0;          // the line being (or last) recorded
    int nextLineNumber = 1;      // proposed by the dialog
    bool binary = false;         // VMB files
    bool ascii = false;          // VMA files
    bool segY = false;           // SEG-Y files of the carrier data
    bool compress = false;       // Huffman-coded VMB records
};

// The folder with a "/" at its end (an empty folder stays empty: the current folder).
std::string FolderWithSlash(std::string_view folder);
bool IsValidLineNumber(int number);
// Chooses the line to record: its number and root name; the next number proposed is one more.
void SetLineNumber(LineFileSettings& settings, int number);

// Keys "Binary", "ASCII", "SEG-Y" and "Compress" (integers, default 0).
void ReadLineFileChoices(const Profile& profile, LineFileSettings& settings);
void WriteLineFileChoices(Profile& profile, const LineFileSettings& settings);

}  // namespace velmora
