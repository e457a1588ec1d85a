/*
 * Owns the data link and the NMEA output for one run: it starts both in the constructor, forwards
 * each ping to both, and stops both in the destructor.
 */
#include "bathyra/core/survey_outputs.h"

#include "common/profile.h"

namespace velmora {

CSurveyOutputs::CSurveyOutputs(Host& host, const SurveyOutputOptions& options, const Profile* profile)
    : m_dataLink(host), m_nmea(host) {
    if (profile) m_nmeaSettings = ReadNmeaOutputSettings(*profile);
    if (options.dataLink) m_dataLink.InitializeDDELink(options.dataLinkSocket);
    // A run's target takes precedence over the profile and is not stored in m_nmeaSettings.
    if (options.nmeaForRun) {
        m_nmea.Start(*options.nmeaForRun);
    } else if (m_nmeaSettings.enabled) {
        m_nmea.Start(m_nmeaSettings.target);
    }
}

CSurveyOutputs::~CSurveyOutputs() {
    m_nmea.Stop();
    m_dataLink.TerminateDDELink();
}

void CSurveyOutputs::OnPing(const CDataSubs& ping) {
    m_dataLink.TakePing(DataLinkValues{ping.HfDepth(), ping.LfDepth(), ping.Heave()});
    m_nmea.OnPing(ping);
}

}  // namespace velmora
