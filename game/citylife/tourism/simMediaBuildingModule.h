// simMediaBuildingModule: the media buildings (slot 12 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class simCity;
class simStateHash;

// Gives each culture up to three media buildings, in proportion to its citizens, by replacing some of its best
// housing with the culture's media-building prototypes ("MediaBuilding%d_%d"), and turns them back into houses
// ("House%d") when the culture shrinks. Its work runs when the simulation function "Compute_MediaBuildingsCreation"
// fires; it has no per-tick work. The one instance is published through a global pointer while it lives.
class simMediaBuildingModule : public wdModuleBase
{
public:
    static constexpr uint32_t RECORD_VERSION = 0;
    static constexpr int32_t CULTURES = 6;
    static constexpr int32_t SLOTS = 3;
    static constexpr uint32_t STATE_HASH_ID = 61;

    struct Slot
    {
        int32_t m_EntityId = 0; // 0: empty
        int32_t m_Level = 0;    // the replaced housing's level
        int32_t m_Culture = 0;
    };

    explicit simMediaBuildingModule(wdControllerBase* controller);
    ~simMediaBuildingModule() override;

    // The published instance, or null.
    static simMediaBuildingModule* Get();

    bool Ignite(const char* name) override;
    void Reset() override;
    // No simulation work: it only makes sure the module's part of the city's state hash is registered.
    void Process() override;
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "simMediaBuildingModule"; }

    // "Compute_MediaBuildingsCreation": slots of vanished entities emptied, then per culture as many media
    // buildings created or reverted as its target asks.
    void UpdateMediaBuildings();
    // The target number of media buildings of a culture of n citizens that has m of them now: thresholds of T,
    // F1 x T and F2 x T, scaled by H when the culture would lose one.
    static uint32_t ComputeTarget(uint32_t citizens, uint32_t current, uint32_t t, uint32_t f1, uint32_t f2, float h);
    // Replaces the culture's best housing (level 1, then 0, then 2) by its media building; an empty slot when none
    // is found or the prototype is missing.
    Slot CreateMediaBuilding(int32_t culture);
    // Turns the slot's media building back into the house of its stored level, when the entity still exists.
    void RevertMediaBuilding(const Slot& slot);

    // The number of slots that hold a media building's identifier, over all cultures or of one.
    uint32_t CountFilledSlots() const;
    uint32_t CountFilledSlots(int32_t culture) const;
    const Slot& GetSlot(int32_t culture, int32_t slot) const { return m_Slots[culture][slot]; }
    Slot& GetSlot(int32_t culture, int32_t slot) { return m_Slots[culture][slot]; }

    void AddToHash(simStateHash& hash) const;
    static void HashPart(const simCity& city, simStateHash& hash);

private:
    void EnsureRegistered();
    void EmptySlots();

    Slot m_Slots[CULTURES][SLOTS];
};
