/*
 * Keeps the line-file settings consistent and carries the four format switches to and from the
 * profile. SetLineNumber sets the number, the root name and the next number together. Read and
 * Write use the same section and keys, so a written choice is read back unchanged.
 */
#include "bathyra/recording/line_file_settings.h"

#include "common/profile.h"
#include "common/vmb_format.h"

namespace velmora {

std::string FolderWithSlash(std::string_view folder) {
    std::string result(folder);
    // An empty folder stays empty, meaning the current folder, and a folder already ending in "/"
    // gets no second slash.
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
}

// Both limits are inclusive: 1 and 999 pass, and 0 and 1000 fail.
bool IsValidLineNumber(int number) { return number >= kFirstLineNumber && number <= kLastLineNumber; }

void SetLineNumber(LineFileSettings& settings, int number) {
    settings.lineNumber = number;
    // Root name and number are set together so that the file names always match the recorded line
    // number.
    settings.lineRootName = VmbLineRootName(number);
    settings.nextLineNumber = number + 1;
}

void ReadLineFileChoices(const Profile& profile, LineFileSettings& settings) {
    // A missing key reads as false, so a fresh profile starts with every format off.
    settings.binary = profile.GetSwitch(kLineFilesSection, "Binary", false);
    settings.ascii = profile.GetSwitch(kLineFilesSection, "ASCII", false);
    settings.segY = profile.GetSwitch(kLineFilesSection, "SEG-Y", false);
    settings.compress = profile.GetSwitch(kLineFilesSection, "Compress", false);
}

void WriteLineFileChoices(Profile& profile, const LineFileSettings& settings) {
    profile.WriteSwitch(kLineFilesSection, "Binary", settings.binary);
    profile.WriteSwitch(kLineFilesSection, "ASCII", settings.ascii);
    profile.WriteSwitch(kLineFilesSection, "SEG-Y", settings.segY);
    profile.WriteSwitch(kLineFilesSection, "Compress", settings.compress);
}

}  // namespace velmora
