// saySayneteDscr: one saynete description, read from its .say file and the .cho file it names.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "sayChoregraphyDscr.h"

#include <cstdint>
#include <memory>
#include <vector>

// A saynete as its files describe it: the actors (casting types or model files), who casts a shadow, the
// choreography, whether it plays in the street, and the condition under which a manager may choose it.
class saySayneteDscr
{
public:
    // The folder of the saynete files, as the game reads them.
    static constexpr const char* DEFAULT_FOLDER = "../Data/Saynete/";
    // The value of the culture operations for no culture.
    static constexpr int32_t NO_CULTURE = 6;

    enum ConditionKind : int32_t
    {
        // A description whose .say file could not be read: it matches no condition.
        CONDITION_NONE = -1,
        CONDITION_NEED = 0,
        CONDITION_CONFLICT = 1,
        CONDITION_CULTURE_PAIR = 2,
    };

    // True when the name of a saynete or choreography is a plain file name: a name with a folder part (a
    // slash, a backslash or a drive colon) could read files from outside the saynete folder and is refused.
    static bool IsPlainName(const qkString& name);
    // The need index of a Besoin word (any case), -1 for an unknown word.
    static int32_t NeedIndexOf(const qkString& word);

    // Reads the .say file at the path, then the .cho file it names from the folder, into a cleared description;
    // the result is the choreography's load (false too when the .say file cannot be read).
    bool Load(const qkString& path, const qkString& folder = qkString(DEFAULT_FOLDER));

    // The culture of the actor (0 to 5) by the culture word its name holds, -1 when it holds none.
    int32_t GetActorCulture(uint32_t actor) const;
    // The culture most actors belong to, not counting the excluded one; NO_CULTURE when no actor counts.
    int32_t GetMainCulture(int32_t excluded) const;
    // True when the .say file was read and its choreography holds at least one element.
    bool IsPlayable() const;

    uint32_t GetActorCount() const { return static_cast<uint32_t>(m_ActorNames.size()); }
    const qkString& GetActorName(uint32_t actor) const { return m_ActorNames[actor]; }
    bool CastsShadow(uint32_t actor) const { return actor < m_ShadowFlags.size() && m_ShadowFlags[actor]; }
    uint32_t GetChoregraphyCount() const { return static_cast<uint32_t>(m_Choregraphies.size()); }
    const sayChoregraphyDscr& GetChoregraphy(uint32_t index) const { return *m_Choregraphies[index]; }

    qkVString m_ActorNames;
    std::vector<bool> m_ShadowFlags;
    qkVector<std::unique_ptr<sayChoregraphyDscr>> m_Choregraphies;
    uint8_t m_InStreet = 0;
    qkString m_ConditionScript;
    int32_t m_ConditionKind = CONDITION_NONE;
    int32_t m_ConditionA = -1;
    int32_t m_ConditionB = -1;
    int32_t m_ConditionC = -1;
    uint8_t m_NeedGangLord = 0;
    qkString m_Path;
    // Whether the .say file itself was read.
    bool m_SayRead = false;
};
