#pragma once
// The sounder's side of its COM3 setup sentences: the reply line of every
// query at its columns, and the set sentences taken in with the ranges the
// sounder accepts. Fields that live in parameter blocks A and B are read and
// changed in the shared SimulatedSounder, so a change over COM3 is seen over
// SCSI and the reverse; the rest are SerialOnlySettings.

#include "simulator/serial_only_settings.h"
#include "simulator/simulated_sounder.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sim {

class SerialSentences {
public:
    explicit SerialSentences(SimulatedSounder& sounder) : m_sounder(sounder) {}

    // Whether the sentence exists on this sounder: its capability words and
    // fitted channels decide.
    bool Exists(int number) const;
    // The reply line (without CR LF) to "$pvmr00,NN"; nullopt when there is
    // none (an unknown sentence, or one this sounder does not have).
    std::optional<std::string> Reply(int number);
    // Takes in the fields after "$PVMRNN,"; false when the sounder refuses
    // the sentence (nothing changes then).
    bool Apply(int number, std::string_view fields);
    // Initialize NVM: the serial-only settings back to their defaults.
    void RestoreDefaults() { m_extra = SerialOnlySettings{}; }

    // Pulse-type names of a channel; tests may give a longer list.
    std::vector<std::string> PulseNames(bool lf) const;
    void SetPulseNames(bool lf, std::vector<std::string> names);

    const SerialOnlySettings& Extra() const { return m_extra; }

private:
    bool ApplyBlockFields(int number, const std::vector<std::string_view>& fields);

    SimulatedSounder& m_sounder;
    SerialOnlySettings m_extra;
    std::array<std::optional<std::vector<std::string>>, 2> m_pulseNames;  // HF, LF overrides
};

}  // namespace velmora::sim
