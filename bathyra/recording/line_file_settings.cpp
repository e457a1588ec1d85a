#include "bathyra/recording/line_file_settings.h"

#include "common/profile.h"
#include "common/vmb_format.h"

namespace velmora {

std::string FolderWithSlash(std::string_view folder) {
    std::string result(folder);
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
}

bool IsValidLineNumber(int number) { return number >= kFirstLineNumber && number <= kLastLineNumber; }

void SetLineNumber(LineFileSettings& settings, int number) {
    settings.lineNumber = number;
    settings.lineRootName = VmbLineRootName(number);
    settings.nextLineNumber = number + 1;
}

void ReadLineFileChoices(const Profile& profile, LineFileSettings& settings) {
    settings.binary = profile.GetInt(kLineFilesSection, "Binary", 0) != 0;
    settings.ascii = profile.GetInt(kLineFilesSection, "ASCII", 0) != 0;
    settings.segY = profile.GetInt(kLineFilesSection, "SEG-Y", 0) != 0;
    settings.compress = profile.GetInt(kLineFilesSection, "Compress", 0) != 0;
}

void WriteLineFileChoices(Profile& profile, const LineFileSettings& settings) {
    profile.WriteInt(kLineFilesSection, "Binary", settings.binary ? 1 : 0);
    profile.WriteInt(kLineFilesSection, "ASCII", settings.ascii ? 1 : 0);
    profile.WriteInt(kLineFilesSection, "SEG-Y", settings.segY ? 1 : 0);
    profile.WriteInt(kLineFilesSection, "Compress", settings.compress ? 1 : 0);
}

}  // namespace velmora
