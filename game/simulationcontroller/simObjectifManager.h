// simObjectifManager: the scripted objectives of the city, their victory and defeat calls, and their block.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;
class qscFunctionCtrl;
class simScriptObjectif;

// Keeps the three objectives that the scripts record (each of four entries) and, per objective, the script
// function to call on victory and on defeat; saves them with the city. The one instance is published through a
// global pointer while it lives.
class simObjectifManager
{
public:
    static constexpr uint32_t OBJECTIVE_COUNT = 3;
    static constexpr uint32_t BLOCK_VERSION = 1;

    // A victory or defeat call: the function's name, its index (-1 when none; not saved) and whether it was given.
    struct Call
    {
        qkString m_FunctionName;
        int32_t m_FunctionId = -1;
        uint8_t m_Set = 0;
    };

    simObjectifManager();
    virtual ~simObjectifManager();
    simObjectifManager(const simObjectifManager&) = delete;
    simObjectifManager& operator=(const simObjectifManager&) = delete;

    // The published instance, or null.
    static simObjectifManager* Get();
    // Declares "RecordObjectif", "ClearObjectifs", "CallObjectifVictory", "CallObjectifDefeat" and
    // "GetObjectifResult" in a script function table.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);

    // Three new objectives numbered 0 to 2 with four fresh entries each; the calls and the flags stay.
    void Reset();
    uint32_t GetResetCount() const { return m_Resets; }
    // Records an entry of an objective. An objective outside 0 to 2 or an entry it does not have records nothing
    // and is logged; false then.
    bool RecordEntry(int32_t objective, int32_t entry, int32_t value, const qkString& functionName,
                     const qkString& text);
    // The entry's result as a float; 4 for an objective or an entry that does not exist.
    float GetResult(int32_t objective, int32_t entry) const;
    // Stores the victory (or defeat) call of an objective 0 to 2; larger numbers change nothing.
    void SetCall(bool victory, uint32_t objective, const qkString& functionName);
    // Every entry's and every call's function looked up again from its name.
    void ResolveFunctions();
    // A "Function Not Found" box for every entry whose name names no script function; their number.
    uint32_t CheckFunctions() const;
    // The per-tick step of the city's update; the scripts judge the objectives themselves.
    void Process() {}
    // The manager's tagged block (version 1). Reading refuses, changing nothing, a block cut short, damaged, or
    // holding more than three calls or objectives (or an objective of more than four entries).
    bool Serialize(qkStreamIO& stream);

    simScriptObjectif* GetObjective(uint32_t index) const
    {
        return index < OBJECTIVE_COUNT ? m_Objectives[index] : nullptr;
    }
    const Call& GetCall(bool victory, uint32_t objective) const
    {
        return victory ? m_Victory[objective] : m_Defeat[objective];
    }
    bool IsRecorded() const { return m_Recorded != 0; }

    uint32_t m_ReservedA = 0;
    uint32_t m_ReservedB = 0;

private:
    void DeleteObjectives();

    simScriptObjectif* m_Objectives[OBJECTIVE_COUNT] = {};
    uint8_t m_Recorded = 0;
    Call m_Defeat[OBJECTIVE_COUNT];
    Call m_Victory[OBJECTIVE_COUNT];
    uint32_t m_Resets = 0;
};
