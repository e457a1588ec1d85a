// SernakCore: the full read of the sounder's setup.

#include "sernak/core/sernak_core.h"
#include "serial/firmware_identification.h"

#include <cstdio>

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

    std::vector<int> order = {1, 17, 18, 19, 28, 29, 30, 31};
    if ((m_flagsLow & flag::kLowNoCom4) == 0) order.push_back(20);
    if (m_flagsLow & flag::kLowPrinter) order.insert(order.end(), {21, 26, 27});
    if (m_flagsLow & flag::kLowSoundingSetup) {
        order.insert(order.end(), {4, 5, 12, 13, 14, 15, 16, 33, 34, 35, 36, 40, 41, 42});
        if (m_flagsLow & (flag::kLowHfMultiplexer | flag::kLowLfMultiplexer)) order.push_back(32);
        if (m_lfFitted) order.insert(order.end(), {97, 9, 10, 11});
        if (m_hfFitted) order.insert(order.end(), {98, 6, 7, 8});
        if (m_flagsLow & flag::kLowPingerMode) order.push_back(37);
        if (m_flagsLow & flag::kLowPrinter) order.insert(order.end(), {22, 23, 24, 25});
    }
    for (int number : order) {
        if (!ScanQuery(number, good)) return false;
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
