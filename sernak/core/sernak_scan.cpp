// SernakCore: the full read of the sounder's setup.

#include "sernak/core/sernak_core.h"
#include "serial/firmware_identification.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace velmora {

namespace flag = setup_flag;

// One query of the scan; false when the scan has to stop (Cancel or a lost link).
bool SernakCore::ScanQuery(int number, bool& allGood) {
    if (m_abort) {
        SetLine(3, kScanAbortedText);
        return false;
    }
    char text[40];
    std::snprintf(text, sizeof text, "Reading Pvmr%02d data... ", number);
    Progress(text);
    m_scanQueries.push_back(number);
    if (!m_sounder->Query(number)) allGood = false;
    return !CheckLinkLost();
}

bool SernakCore::ScanSetup() {
    BusyScope busy(*this);
    m_scanQueries.clear();
    bool good = true;
    if (!ScanQuery(0, good)) return false;
    const FirmwareIdentification& id = m_sounder->Identification();
    // Recomputed at every identification: a downgrade below 4.0 clears it.
    m_firmwareFlag = id.FirmwareFlag();
    if (good) m_upgradeBlocked = false;
    if (!m_firmwareFlag) {
        SetLine(3, kOldFirmwareText);
        return false;
    }
    m_flagsHigh = id.CapabilityFlagsHigh;
    m_flagsLow = id.CapabilityFlagsLow;
    m_lfFitted = id.LfFitted();
    m_hfFitted = id.HfFitted();

    // The sentences in scan order, by the sounder's flags (at most 40 of them).
    std::array<int, 48> order{};
    std::size_t count = 0;
    const auto add = [&](std::initializer_list<int> numbers) {
        for (int n : numbers) order[count++] = n;
    };
    add({1, 17, 18, 19, 28, 29, 30, 31});
    if ((m_flagsLow & flag::kLowNoCom4) == 0) add({20});
    if (m_flagsLow & flag::kLowPrinter) add({21, 26, 27});
    if (m_flagsLow & flag::kLowSoundingSetup) {
        add({4, 5, 12, 13, 14, 15, 16, 33, 34, 35, 36, 40, 41, 42});
        if (m_flagsLow & (flag::kLowHfMultiplexer | flag::kLowLfMultiplexer)) add({32});
        if (m_lfFitted) add({97, 9, 10, 11});
        if (m_hfFitted) add({98, 6, 7, 8});
        if (m_flagsLow & flag::kLowPingerMode) add({37});
        if (m_flagsLow & flag::kLowPrinter) add({22, 23, 24, 25});
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!ScanQuery(order[i], good)) return false;
    }
    SetLine(3, good ? kScanReadText : kScanFailedText);
    return good;
}

bool SernakCore::Rescan() {
    if (m_busy || m_linkState != kLinkOpen) return false;
    ClearLines();
    m_abort = false;
    const bool read = ScanSetup();
    m_host.Repaint();
    return read;
}

}  // namespace velmora
