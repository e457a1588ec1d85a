#pragma once
// What Bathyra offers survey and navigation packages each ping: the data link
// (depths and heave on request) and the NMEA depth output (pushed over UDP).
// Made where the view starts the data link, ended where it ends it; the view
// hands it every processed ping.

#include "bathyra/core/data_link.h"
#include "bathyra/core/nmea_output.h"

#include <optional>
#include <string>

namespace velmora {

class Profile;

struct SurveyOutputOptions {
    bool dataLink = true;
    std::string dataLinkSocket;            // empty: "VMR740EXE" in the runtime folder
    std::optional<NmeaTarget> nmeaForRun;  // --nmea-udp: on, to this target, for this run only
};

class CSurveyOutputs {
public:
    // Starts the data link and, when the profile or the run asks for it, the
    // NMEA output. `profile` may be null (defaults: NMEA off).
    CSurveyOutputs(Host& host, const SurveyOutputOptions& options, const Profile* profile);
    ~CSurveyOutputs();
    CSurveyOutputs(const CSurveyOutputs&) = delete;
    CSurveyOutputs& operator=(const CSurveyOutputs&) = delete;

    // The ping just processed (decoded): its values for the link, its sentences.
    void OnPing(const CDataSubs& ping);
    // The profile's "NMEA Output" as read (a run's target is not kept).
    void WriteSettings(Profile& profile) const { WriteNmeaOutputSettings(profile, m_nmeaSettings); }

    CDataLink& DataLink() { return m_dataLink; }
    const CDataLink& DataLink() const { return m_dataLink; }
    CNmeaOutput& Nmea() { return m_nmea; }
    const CNmeaOutput& Nmea() const { return m_nmea; }

private:
    CDataLink m_dataLink;
    CNmeaOutput m_nmea;
    NmeaOutputSettings m_nmeaSettings;
};

}  // namespace velmora
