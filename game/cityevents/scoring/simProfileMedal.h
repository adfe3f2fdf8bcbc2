// simProfileMedal: the best medal a player profile has won, kept in the profile's player.profile.
#pragma once

#include <cstdint>

// The best medal of a profile: -1 none, 0 bronze, 1 silver, 2 gold. The player manager owns it, reads it when
// a profile is selected and writes it after a medal. The file is a tagged section of version 0 holding one
// s32, clamped to -1 to 2 on reading.
class simProfileMedal
{
public:
    // The best medal becomes the larger of the two.
    void Raise(int32_t medal) { m_BestMedal = medal > m_BestMedal ? medal : m_BestMedal; }
    int32_t GetBestMedal() const { return m_BestMedal; }
    void SetBestMedal(int32_t medal) { m_BestMedal = medal; }

    // Writes the file whole (never half); false when it cannot be written.
    bool Save(const char* path) const;
    // Reads the file; false (and the best medal -1) when it cannot be opened or read.
    bool Load(const char* path);

private:
    int32_t m_BestMedal = -1;
};
