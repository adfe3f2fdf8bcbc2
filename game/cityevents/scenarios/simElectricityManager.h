// simElectricityManager: the electricity and waste of the city and their monthly money (slot 11 of the controller).
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;

// Keeps the buildings that use or produce electricity and that produce or treat waste, sums their monthly amounts
// when one of them changed, and turns the monthly surplus or deficit into money for a player. The one instance is
// published through a global pointer while it lives.
class simElectricityManager : public wdModuleBase
{
public:
    // The conversion parameters of one kind.
    struct Conversion
    {
        float m_Ref = 400.0f;
        float m_K1 = 0.8f;
        float m_K2 = 0.08f;
        float m_Dec1 = 50.0f;
        float m_Dec2 = 20000.0f;
        float m_ToLooseMoney = 1.0f;
        float m_ToLooseMoneyLimit = -1000000.0f;
    };
    // The first data version whose situations hold the block.
    static constexpr uint32_t FIRST_DATA_VERSION = 30;

    explicit simElectricityManager(wdControllerBase* controller);
    ~simElectricityManager() override;

    // The published instance, or null.
    static simElectricityManager* Get();

    const char* GetName() override { return "simElectricityManager"; }
    // Fills and empties the citizens' entry that marks the balances for recomputation when workers change.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    void Process() override;
    bool Serialize(qkStreamIO& stream) override;

    static bool IsConcerned(const entBase* entity);
    void Register(entBase* entity);
    void Unregister(entBase* entity);

    // The money of a surplus (x > 0) or a deficit, and the price factor it gives.
    static float Convert(float x, const Conversion& conversion, float& priceFactor);
    static Conversion ElectricityConversion();
    static Conversion WasteConversion();
    float GetElectricityResult();
    float GetWasteResult();
    float GetElectricityBalance() { return GetElectricityResult() - m_ElectricityUpkeep; }
    float GetWasteBalance() { return GetWasteResult() - m_WasteUpkeep; }
    // Adds the electricity result and then the waste result to the money of that player.
    void BookMonth(int32_t player);

    bool IsDirty() const { return m_Dirty; }
    const qkVector<entBase*>& GetUsers() const { return m_Users; }
    const qkVector<entBase*>& GetPolluters() const { return m_Polluters; }
    const qkVector<entBase*>& GetProducers() const { return m_Producers; }
    const qkVector<entBase*>& GetTreaters() const { return m_Treaters; }

    bool m_Dirty = false;
    float m_ElectricityUsed = 0.0f;
    float m_ElectricityProduced = 0.0f;
    float m_WasteProduced = 0.0f;
    float m_WasteTreated = 0.0f;
    float m_ElectricityPriceFactor = 1.0f;
    float m_WastePriceFactor = 1.0f;
    float m_ElectricityUpkeep = 0.0f;
    float m_WasteUpkeep = 0.0f;

private:
    void Recompute();

    qkVector<entBase*> m_Users;
    qkVector<entBase*> m_Polluters;
    qkVector<entBase*> m_Producers;
    qkVector<entBase*> m_Treaters;
};
