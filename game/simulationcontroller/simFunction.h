// simFunction: the city's scheduler of the named simulation functions, and one scheduled entry (simFunctionRef).
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"

#include <cstdint>
#include <unordered_map>

class qkStreamIO;
class qpIterator;
class qpVariable;
class simCity;
class simTransmitter;
template <class T> class qpPropertySet;

// One entry of SimFunctions.ini: a named simulation function with its period, its first delay, the simulated time
// gathered since its last run, whether it is open and how often it ran.
class simFunctionRef : public qpIteratorMaster
{
public:
    using Callback = void (*)();

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simFunctionRef>* GetPropertyTable();

    // The period through the editor: either form keeps the other in step with "SIM/TimeOnYear".
    float GetPeriodYears() const { return m_PeriodYears; }
    void SetPeriodYears(float years);
    float GetPeriodSeconds() const { return m_PeriodSeconds; }
    void SetPeriodSeconds(float seconds);

    Callback m_Callback = nullptr;
    qkString m_Name;
    float m_PeriodSeconds = 0.0f;
    float m_PeriodYears = 0.0f;
    float m_StartOffset = 0.0f;
    float m_Accumulator = 0.0f;
    bool m_Open = true;
    int32_t m_Count = 0;
    int32_t m_Index = 0;
};

// The city's clock-driven dispatcher: runs the functions of SimFunctions.ini each at its period, normally one per
// step (a second one only when 30 % overdue), one pending layer recomputation per step, and the culture-activity
// refresh of the roads. The city owns the one instance, published through a global pointer while it lives.
class simFunction : public qpIteratorMaster
{
public:
    // The number of names the scheduler knows, and the pending layers in the order they are served.
    static constexpr int32_t FUNCTION_COUNT = 39;
    static constexpr int32_t PENDING_LAYERS = 9;
    // Beyond this many COMPUTE sections the file is taken as damaged and the rest is not read.
    static constexpr int32_t MAX_ENTRIES = 1000;

    simFunction();
    ~simFunction() override;
    simFunction(const simFunction&) = delete;
    simFunction& operator=(const simFunction&) = delete;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // The published instance, or null.
    static simFunction* Get();
    // The names of the simulation functions, in registration order.
    static const char* GetFunctionName(int32_t index);
    // Binds a name to the function its subsystem provides; Init registers it from then on. Until a name is bound
    // its run does nothing but count (GetUnboundRuns).
    static bool Bind(const char* name, simFunctionRef::Callback callback);
    static void UnbindAll();
    static int32_t GetUnboundRuns(int32_t index);
    static void ClearUnboundRuns();

    // Init, the city, and the class's property table.
    bool Start(simCity* city = nullptr);
    bool IsStarted() const { return m_Started; }
    // Rebuilds the registry and the entries from SimFunctions.ini (through the virtual file table).
    void Init();
    // Init from a file of that path.
    void InitFromFile(const char* path);
    void AddFunction(const char* name, simFunctionRef::Callback callback);
    // One scheduler step of that many simulated milliseconds.
    void Process(float elapsed);
    void RunFunction(uint32_t index);
    // Sets the pending flags of the layers that a prototype's emitter serves; layer by identifier.
    void RequestLayersOf(const simTransmitter* transmitter);
    void RequestLayer(int32_t layer);
    bool IsLayerPending(int32_t layer) const;
    // The monthly refresh: player income and upkeep, loans, electricity, construction panel.
    void MonthlyRefresh();
    // Writes each entry back into its own COMPUTE section of SimFunctions.ini (false when the file is not found or
    // cannot be written).
    bool SaveSettings();
    bool SaveSettingsTo(const char* path);
    void ReloadScriptFunctions();
    // Run count (4 bytes) and open flag (1 byte) of every entry, for the desynchronisation check.
    void WriteCheckState(qkStreamIO& stream) const;
    const qkString& GetCurrentFunctionName() const { return m_CurrentName; }

    // The scheduler's share of the step state: accumulators, counts, cursors and pending layers.
    bool SaveState(qkStreamIO& out) const;
    bool LoadState(qkStreamIO& in);
    // The city's reset: the rotation cursor back to 0.
    void ResetRotation() { m_Rotation = 0; }

    bool IsTraceOn() const { return m_Trace; }
    void SetTraceOn(bool on) { m_Trace = on; }
    uint32_t GetEntryCount() const { return uint32_t(m_Entries.size()); }
    simFunctionRef* GetEntry(uint32_t index) const { return index < m_Entries.size() ? m_Entries[index] : nullptr; }
    uint32_t GetRotation() const { return m_Rotation; }
    int32_t GetCultureCursor() const { return m_CultureCursor; }
    int32_t GetActivityCursor() const { return m_ActivityCursor; }
    float GetCultureActivityPeriod() const { return m_CulturePeriod; }
    float GetCultureActivityAccumulator() const { return m_CultureAccumulator; }

private:
    void Clear();
    // A name bound after Init: the registry's function and every entry of that name take the callback.
    void Rebind(const qkString& upperName, simFunctionRef::Callback callback);
    void Run(simFunctionRef& entry);
    void Trace(const char* text) const;
    qpPropertySet<simFunction>* BuildTable();

    bool m_Started = false;
    simCity* m_City = nullptr;
    qkVector<simFunctionRef*> m_Entries;
    std::unordered_map<std::string, simFunctionRef*> m_Registry;
    qkString m_CurrentName;
    bool m_Trace = false;
    int32_t m_CultureCursor = 0;
    int32_t m_ActivityCursor = 0;
    float m_CultureAccumulator = 0.0f;
    float m_CulturePeriod = 10.0f;
    uint8_t m_Pending[PENDING_LAYERS] = {};
    uint32_t m_Rotation = 0;
    qpPropertySet<simFunction>* m_Table = nullptr;
};
