// simTouristModule: the tourist module (slot 16 of the simulation controller): attraction, tourists and hotels.
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class simCity;
class simStateHash;

// Computes how many tourists of each culture the city attracts, how many find a room and which hotel lodges how
// many, and rates the city's tourism for the poor cultures (AllAm, LowLife, Fringe) and the rich ones (Suits,
// Preppy, Bobos) from 0 to 6. The work runs when the simulation function "Compute_TouristRepartition" fires; the
// module has no per-tick work. The one instance is published through a global pointer while it lives.
class simTouristModule : public wdModuleBase
{
public:
    static constexpr uint32_t RECORD_VERSION = 2;
    // Its part of the city's state hash.
    static constexpr uint32_t STATE_HASH_ID = 60;

    explicit simTouristModule(wdControllerBase* controller);
    ~simTouristModule() override;

    // The published instance, or null.
    static simTouristModule* Get();

    bool Ignite(const char* name) override;
    // No simulation work: it only makes sure the module's part of the city's state hash is registered.
    void Process() override;
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "simTouristModule"; }

    // The whole computation: citizens, attraction, potential, capacity, the distribution over the hotels, the
    // summary and the ratings; the housed tourists go to the scoring.
    void ComputeTouristRepartition();
    // The module's state as the city's state hash walks it.
    void AddToHash(simStateHash& hash) const;
    static void HashPart(const simCity& city, simStateHash& hash);

    int32_t m_Citizens[6] = {};
    int32_t m_Potential[6] = {};
    int32_t m_Capacity[6] = {};
    int32_t m_Tourists[6] = {};
    float m_Attraction[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_PoorTourists = 0;
    int32_t m_RichTourists = 0;
    int32_t m_FreePoorCapacity = 0;
    int32_t m_FreeRichCapacity = 0;
    int32_t m_UnhousedPoor = 0;
    int32_t m_UnhousedRich = 0;
    int32_t m_PoorLevel = 0;
    int32_t m_RichLevel = 0;

    // A rating 0 to 6 from the mean attraction of three cultures: equal best and worst flows give 0.
    static int32_t ComputeLevel(float mapAttraction, float a, float b, float c, float worst, float best);

private:
    void EnsureRegistered();

    struct HotelWeight
    {
        entBase* m_Hotel;
        float m_Weight;
        int32_t m_Rooms;
    };
    // A work vector, kept between runs.
    qkVector<HotelWeight> m_HotelWeights;
};
