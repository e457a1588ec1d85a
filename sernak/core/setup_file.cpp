/*
 * Lets the user save the current sounder setup into an .ini file and load one back, using the
 * host's file dialogs and message boxes. Saving merges the setup's keys into the chosen file.
 * Loading reads the file into the sounder's desired setup, which starts as a copy of the current
 * one, then sends the whole setup and rescans. The commands refuse to run while the core is busy
 * or without an open link. The keys written or read depend on the connected sounder's low
 * capability flags and fitted channels.
 */
#include "sernak/core/setup_file.h"

#include "common/buffered_file.h"
#include "common/ini_file.h"
#include "sernak/core/sernak_core.h"
#include "sernak/core/setup_file_keys.h"

namespace velmora {
namespace {

FileDialogSpec SetupFileDialog(bool save) {
    FileDialogSpec spec;
    spec.caption = save ? "Save" : "Load";
    spec.defaultExtension = "ini";
    spec.initialName = "*.ini";
    spec.filter = "*.ini";
    spec.overwritePrompt = true;
    return spec;
}

// Capability facts taken from the core's menu state, so the keys follow what the last scan found.
SetupFileSounder ConnectedSounder(const SernakCore& core) {
    const MenuState state = core.Menu();
    return {state.flagsLow, state.hfFitted, state.lfFitted};
}

}  // namespace

bool CSetupFile::ChooseLoadFile() {
    auto path = m_core.HostInterface().ChooseOpenFile(SetupFileDialog(false));
    if (!path) return false;
    m_path = *path;
    return true;
}

bool CSetupFile::ChooseSaveFile() {
    auto path = m_core.HostInterface().ChooseSaveFile(SetupFileDialog(true));
    if (!path) return false;
    m_path = *path;
    return true;
}

std::string CSetupFile::WriteSetupFile() {
    IniFile ini;
    WriteSetupKeys(m_core.Sounder().Current(), ConnectedSounder(m_core), ini);
    return ini.Serialize();
}

// The file is written only if it loaded. Any error from loading or saving is shown together with
// the path.
FileError CSetupFile::Save(const std::string& path) {
    // Keys already in the file are replaced in place; the rest of it stays.
    IniFile ini;
    FileError e = ini.Load(path);
    if (e.ok()) {
        WriteSetupKeys(m_core.Sounder().Current(), ConnectedSounder(m_core), ini);
        e = ini.Save(path);
    }
    if (e) m_core.HostInterface().ShowMessage(std::string(e.text()) + "\n" + path, MessageIcon::Error);
    return e;
}

bool CSetupFile::SaveCommand() {
    if (m_core.Busy() || m_core.LinkState() != kLinkOpen) return false;
    m_core.ClearLines();
    if (!ChooseSaveFile()) return false;
    return Save(m_path).ok();
}

bool CSetupFile::ReadSetupFile(const std::string& path, std::string& message) {
    // A mistyped name must not send a default setup (and move COM3): the
    // file has to exist and read.
    std::string text;
    if (const FileError e = ReadWholeFile(path, &text)) {
        message = std::string(e.text()) + "\n" + path;
        return false;
    }
    IniFile ini;
    ini.Parse(text);
    if (!LooksLikeSetupFile(ini)) {
        message = std::string(kNotASetupFileText) + "\n" + path;
        return false;
    }
    SounderSetup& desired = m_core.Sounder().Desired();
    // Starting from the current setup means keys absent from the file keep the sounder's present
    // values.
    desired = m_core.Sounder().Current();
    ReadSetupKeys(ini, ConnectedSounder(m_core), desired);
    return true;
}

SetupLoadResult CSetupFile::Load(const std::string& path) {
    if (m_core.Busy() || m_core.LinkState() != kLinkOpen) return SetupLoadResult::NotRun;
    Host& host = m_core.HostInterface();
    std::string message;
    if (!ReadSetupFile(path, message)) {
        host.ShowMessage(message, MessageIcon::Error);
        return SetupLoadResult::NotRead;
    }
    WaitScope wait(host);
    m_core.ShowLine(1, kSetupDataReadText);
    host.Repaint();
    m_core.SendWholeSetup();
    m_core.ShowLine(1, kSetupDataSentText);
    host.Repaint();
    // ScanQuery stops at its first query while m_abort is set, so an earlier Cancel is cleared
    // before the read-back.
    m_core.ClearAbort();
    // A link lost while sending (or a PC port that cannot follow COM3) leaves nothing to read back.
    const bool read = m_core.LinkState() == kLinkOpen && m_core.ScanSetup();
    m_core.ShowLine(2, kSetupLoadDoneText);
    host.Repaint();
    // ScanFailed covers both a link lost during sending and a scan that did not read cleanly.
    return read ? SetupLoadResult::Loaded : SetupLoadResult::ScanFailed;
}

SetupLoadResult CSetupFile::LoadCommand() {
    if (m_core.Busy() || m_core.LinkState() != kLinkOpen) return SetupLoadResult::NotRun;
    m_core.ClearLines();
    if (!ChooseLoadFile()) return SetupLoadResult::NotRun;
    return Load(m_path);
}

}  // namespace velmora
