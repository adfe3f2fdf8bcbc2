// simScoringModule: the scoring module: victories and medals (slot 17 of the simulation controller).
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "simScoringVictory.h"
#include "simScoringVictoryPack.h"
#include "simScoringVictoryPackDefault.h"
#include "wdModuleBase.h"

#include <cmath>

#include <cstdint>

class entBase;

// Scores the city against the level's three medal victories, bronze, silver and gold. The owners of the city
// figures push them in through the update operations; once per game second the next medal's victory is looked
// at, and at 100 % the medal is won: its media report is requested, the medal goes into the player's profile,
// the profile is saved and the next medal comes. Nothing is scored in sandbox mode. The one instance is
// published through a global pointer while it lives; the destructor clears it, so a figure pushed while the
// world is torn down goes nowhere.
class simScoringModule : public wdModuleBase
{
public:
    static constexpr uint32_t RECORD_VERSION = 2;

    explicit simScoringModule(wdControllerBase* controller);
    ~simScoringModule() override;

    // The published instance, or null.
    static simScoringModule* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    // Nothing on the frame: the medal check runs inside the city's step (Step), so that every machine of a game
    // wins a medal, and files its report, at the same step.
    void Process() override {}
    // The medal check of one simulation step of that many game seconds (a negative time counts as 0).
    void Step(float seconds);
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "simScoringModule"; }

    // The level's own victories, whose properties the editor shows and writes into a level file.
    simScoringVictoryPack& GetSpecificPack() { return m_SpecificPack; }
    // The victory of the specific pack for 0, 1 and 2; bronze for -1 and any other index.
    simScoringVictory* GetVictory(int32_t index);
    // Reads the level file's victories into the specific pack; a missing file changes nothing. False when the
    // file exists and cannot be read.
    bool LoadVictories(const char* path);
    // Writes the specific pack as a level file (the editor's form); false when it cannot be written.
    bool SaveVictories(const char* path);

    // The city figures, each forwarded to the victories still to be won.
    void UpdatePopulation(int32_t population, const int32_t (&culturePercents)[6]);
    void UpdateBudget(int32_t citizens, int32_t revenue, int32_t balance, int32_t housing, int32_t business,
                      int32_t leisure, int32_t electricity, int32_t waste, int32_t hotel);
    void UpdateTourists(int32_t tourists);
    void UpdateSatisfaction(const float (&satisfactions)[7]);
    void UpdateSurfaceBought(int32_t cells);
    void UpdateSurfaceConstructed(float area);
    void UpdateBuilding(entBase* entity, bool added);
    void UpdateBridges(float longest, float total);
    void UpdateInterventions(int32_t police, int32_t firemen);
    void UpdateFires(int32_t fires);

    int32_t GetNextMedal() const { return m_NextMedal; }
    void SetNextMedal(int32_t medal) { m_NextMedal = medal; }
    float GetCheckTimer() const { return m_CheckTimer; }
    // The city's step state keeps the timer, so that a reloaded game checks at the steps the saved one would;
    // a timer set by a load survives the link that follows it (which otherwise starts the second again).
    void SetCheckTimer(float seconds)
    {
        m_CheckTimer = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
        m_KeepCheckTimer = true;
    }
    // The constructed area the carpet manager reported last, before its conversion into a share of the map.
    float GetConstructedSurface() const { return m_ConstructedSurface; }
    static bool IsSuspended();

    simScoringVictoryPackDefault m_DefaultPack;
    simScoringVictoryPack m_SpecificPack;
    qkVector<simScoringVictory> m_LegacyVictories;

private:
    // The victories from the next medal up to gold, each given the figure.
    template <class Update> void ForEachOpen(Update update);

    int32_t m_NextMedal = 0;
    float m_CheckTimer = 0.0f;
    bool m_KeepCheckTimer = false;
    float m_ConstructedSurface = 0.0f;
};
