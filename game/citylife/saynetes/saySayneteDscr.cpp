// saySayneteDscr: reading a .say file, and the cultures of a description's actors.
#include "saySayneteDscr.h"

#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkReportError.h"

#include <cstdio>
#include <cstring>

namespace {

// The culture words in the order they are looked for in an actor's name.
struct CultureWord
{
    // Must be in lower case, because it is searched for in a lower-cased name.
    const char* m_Word;
    int32_t m_Culture;
};
// The first word found decides: a name holding both "bobo" and "suit" gives 5, not 0.
constexpr CultureWord CULTURE_WORDS[] = {{"allam", 2},   {"bobo", 5},   {"fringe", 4},
                                         {"lowlife", 3}, {"preppy", 1}, {"suit", 0}};

// A word's position is the need index that ends up in m_ConditionA, so reordering the list changes
// the meaning of stored indices.
constexpr const char* NEED_WORDS[] = {"procurement", "health", "safety", "education", "land", "job", "entertainment"};

} // namespace

bool saySayneteDscr::IsPlainName(const qkString& name)
{
    return std::strpbrk(name.c_str(), "/\\:") == nullptr;
}

// The whole word must match: "Health" gives 1, "healthy" gives -1.
int32_t saySayneteDscr::NeedIndexOf(const qkString& word)
{
    qkString lower = word;
    lower.MakeLower();
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof(NEED_WORDS) / sizeof(NEED_WORDS[0])); ++i)
        if (std::strcmp(lower.c_str(), NEED_WORDS[i]) == 0)
            return i;
    return -1;
}

bool saySayneteDscr::Load(const qkString& path, const qkString& folder)
{
    // A description read again starts afresh: nothing of an earlier file stays beside the new one.
    *this = saySayneteDscr();
    m_Path = path;
    qkINI ini;
    if (!ini.Load(path, true, true))
        return false;
    // Stays true even if the choreography then fails to load, so it tells less than the result of
    // Load.
    m_SayRead = true;
    // A file without the RoadSide key counts as in the street.
    m_InStreet = ini.GetBool("SIDE", "RoadSide", false) ? 0 : 1;

    // One NoShadow entry takes the shadow of one actor: a key listed twice serves twice, not once per actor.
    qkVString noShadow;
    ini.GetStringList("CASTING", "NoShadow", noShadow);
    // Keys are read from Actor0 up to the first gap: with Actor0, Actor1 and Actor3, only two
    // actors are read.
    for (uint32_t n = 0;; ++n)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "Actor%u", n);
        if (!ini.GetValue("CASTING", key, nullptr))
            break;
        m_ActorNames.push_back(ini.GetCurrentValue());
        bool shadow = true;
        for (size_t i = 0; i < noShadow.size(); ++i)
            if (noShadow[i] == key)
            {
                noShadow.erase(noShadow.begin() + static_cast<std::ptrdiff_t>(i));
                shadow = false;
                break;
            }
        // One flag is pushed per name, which keeps the two lists parallel.
        m_ShadowFlags.push_back(shadow);
    }

    bool result = false;
    ini.GetValue("CHOREGRAPHY", "Choregraphy", "");
    const qkString choregraphy = ini.GetCurrentValue();
    // Added before the name is checked, so a description whose .say file was read holds one
    // choreography even when the .cho file is refused or fails.
    m_Choregraphies.push_back(std::make_unique<sayChoregraphyDscr>());
    if (!IsPlainName(choregraphy))
        qkREPORT(qkERR_CORRUPT_DATA, "Saynete %s: the choreography \"%s\" has a folder part and is not read",
                 pfDisplayPath(path.c_str()).c_str(), choregraphy.c_str());
    else
        result = m_Choregraphies.back()->Load(folder + choregraphy + ".cho");

    ini.GetValue("CONDITION", "ScriptFunc", "SayneteDefaultTest");
    m_ConditionScript = ini.GetCurrentValue();
    // Besoin takes precedence: when it is present, ConflictLevel is not looked at.
    if (ini.GetValue("CONDITION", "Besoin", nullptr))
    {
        const qkString need = ini.GetCurrentValue();
        m_ConditionKind = CONDITION_NEED;
        m_ConditionA = NeedIndexOf(need);
        m_ConditionB = ini.GetBool("CONDITION", "BesoinOk", true) ? 1 : 0;
        // The culture counts need the actor names, so the conditions are worked out after the
        // casting section is read.
        m_ConditionC = GetMainCulture(NO_CULTURE);
        m_NeedGangLord = ini.GetBool("CONDITION", "BesoinNeedGangLord", false) ? 1 : 0;
        return result;
    }
    const int32_t conflict = ini.GetInt("CONDITION", "ConflictLevel", -1);
    const int32_t first = GetMainCulture(NO_CULTURE);
    // Leaving out the first culture yields the runner-up. Actors of cultures 0, 0 and 3 give 0
    // then 3; actors of culture 0 alone give 0 then NO_CULTURE.
    const int32_t second = GetMainCulture(first);
    // A missing key and a written -1 are the same here: both select the culture pair.
    if (conflict == -1)
    {
        m_ConditionKind = CONDITION_CULTURE_PAIR;
        m_ConditionA = first;
        m_ConditionB = second;
    }
    else
    {
        m_ConditionKind = CONDITION_CONFLICT;
        m_ConditionA = conflict;
        m_ConditionB = first;
        m_ConditionC = second;
    }
    return result;
}

int32_t saySayneteDscr::GetActorCulture(uint32_t actor) const
{
    if (actor >= m_ActorNames.size())
        return -1;
    qkString name = m_ActorNames[actor];
    name.MakeLower();
    for (const CultureWord& word : CULTURE_WORDS)
        if (std::strstr(name.c_str(), word.m_Word) != nullptr)
            return word.m_Culture;
    return -1;
}

int32_t saySayneteDscr::GetMainCulture(int32_t excluded) const
{
    int32_t counts[NO_CULTURE] = {};
    int32_t best = 0;
    int32_t answer = NO_CULTURE;
    for (uint32_t i = 0; i < GetActorCount(); ++i)
    {
        const int32_t culture = GetActorCulture(i);
        if (culture < 0 || culture >= NO_CULTURE || culture == excluded)
            continue;
        // The strict comparison gives a tie to the culture that reaches the top count first. For
        // cultures 3, 0, 0, 3 the answer is 0, which gets to two before 3 does.
        if (++counts[culture] > best)
        {
            best = counts[culture];
            answer = culture;
        }
    }
    return answer;
}

bool saySayneteDscr::IsPlayable() const
{
    if (!m_SayRead)
        return false;
    // One track with an element is enough; a choreography that failed to load any leaves the
    // result false.
    for (const auto& choregraphy : m_Choregraphies)
        for (uint32_t t = 0; t < choregraphy->GetTrackCount(); ++t)
            if (!choregraphy->GetTrack(t).empty())
                return true;
    return false;
}
