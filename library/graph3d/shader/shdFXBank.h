// shdFXBank: the engine's bank of compiled effects, one a file and set of definitions.
#pragma once

#include "pfEffect.h"
#include "qgBank.h"
#include "qkBoost.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class pfRenderDevice;

// Every effect file of the program is compiled once for each set of definitions and shared through counted
// references. The key is the file-name part of the upper-cased path followed by each definition's name and
// value, in the order given ("CARPET_2.FX_B_SHADOW_RECEIVE1_FOG_D1"); a forced copy gets a key of its own,
// "TITLE<n>EXTENSION" with a process-wide counter raised first. Effects are given the engine's effect state
// manager. A file that cannot be read or compiled is reported and leaves an entry without an effect.
class shdFXBank : public qgBankBase
{
public:
    using Ref = boost::shared_ptr<pfEffect>;

    // The device effects are made on (null: the engine's at each load).
    explicit shdFXBank(pfRenderDevice* device = nullptr) : m_Device(device) {}
    ~shdFXBank() override = default;

    // The engine's effect bank, handed to the engine's banks on the first call; null without an engine.
    static shdFXBank* Get();

    // The effect of the name and definitions (a list ended by a pair with a null name or value; may be null):
    // the stored one, else compiled. With forceCopy a new effect under a key of its own on every call.
    void Load(Ref& out, const char* name, const pfEffectDefine* definitions, uint32_t flags, pfEffectInclude* include,
              void* pool, bool forceCopy);
    // Reads and compiles the file of the path and stores the effect (or the failure) under the key.
    void LoadObject(const std::string& path, const std::string& key, const pfEffectDefine* definitions, uint32_t flags,
                    pfEffectInclude* include, void* pool);
    bool WasLastFromCache() const { return m_LastFromCache; }

    static std::string MakeKey(const char* name, const pfEffectDefine* definitions);
    // The forced-copy form of a key whose file-name part is the first fileNameLength characters: the title,
    // the raised counter in angle brackets, then the rest after the file-name part's last dot.
    static std::string MakeForcedKey(const std::string& key, size_t fileNameLength = std::string::npos);
    static void SetForcedCounterForTests(int32_t last) { s_ForcedCounter = last; }

    // The stored effect of a key (empty when absent or failed), and whether the key has an entry.
    Ref Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return m_Table.find(key) != m_Table.end(); }
    // The text of the last failure ("" after a success).
    const std::string& GetLastError() const { return m_LastError; }

    void RemoveUnused() override;
    uint32_t GetCount() const override { return uint32_t(m_Table.size()); }

private:
    struct Entry
    {
        pfEffect* m_Effect = nullptr;
        Ref m_Ref;
    };
    pfRenderDevice* Device() const;

    std::unordered_map<std::string, Entry, qgBankKeyHash> m_Table;
    bool m_LastFromCache = false;
    pfRenderDevice* m_Device = nullptr;
    std::string m_LastError;
    static inline int32_t s_ForcedCounter = 0;
};
