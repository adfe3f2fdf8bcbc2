// simCityVar: the variation state of the city: catastrophe records and the city level.
#pragma once

#include <cstdint>

// Made by the city with its catastrophe records, it keeps the threshold and the level of the city-level computation;
// its settings come with the city rules. The one instance is published through a global pointer while it lives.
class simCityVar
{
public:
    static constexpr uint32_t CATASTROPHE_COUNT = 15;
    explicit simCityVar(uint32_t catastrophes);
    uint32_t GetCatastropheCount() const { return m_Catastrophes; }
    // Reads the settings; so far there are none to read.
    bool LoadSettings();
    ~simCityVar();
    simCityVar(const simCityVar&) = delete;
    simCityVar& operator=(const simCityVar&) = delete;

    // The published instance, or null.
    static simCityVar* Get();

private:
    uint32_t m_Catastrophes;
};
