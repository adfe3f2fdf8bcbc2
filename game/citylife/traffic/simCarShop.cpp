// simCarShop: the catalogue of vehicle models, pedestrian meshes and pedestrian animations of the traffic.
#include "simCarShop.h"

#include "qkINI.h"
#include "qkRandom.h"

#include <string>

namespace {

// Holds, for each traffic category, the vehicle models, pedestrian meshes and animations read from
// one INI section, and hands them out by index or at random. Load must run first, as it replaces
// the whole catalogue. A pedestrian is a single index over the male meshes followed by the female
// ones, each sex with its W meshes before its B meshes. RandomMesh draws such an index, and
// GetMesh, IsMale, IsVariantB and the animation getters all decode it by the same boundaries, so
// they must agree on that order.
const char* const s_CarSections[TRAFFIC_CATEGORY_COUNT] = {"SUITS",       "PREPPY", "ALLAM",     "LOWLIFE",
                                                           "FRINGE",      "BOBOS",  "POLICE",    "HEALTH",
                                                           "PROCUREMENT", "LAND",   "EDUCATION", "ENTERTAINMENT"};
// The position is the animation kind, and the text is a part of the INI key.
const char* const s_AnimSuffix[simCarShop::ANIM_KINDS] = {"Walk", "RunPanic", "Child", "Packs"};

// The getters return references, so an empty answer needs an object that outlives the call.
const qkString& Empty()
{
    static const qkString s_Empty;
    return s_Empty;
}

// Appends to the list without clearing it; Load relies on this to join the W and B meshes. A
// missing key adds nothing.
void ReadWords(qkINI& ini, const char* section, const char* key, qkVector<qkString>& out)
{
    const char* value = nullptr;
    if (ini.FindKeyValue(section, key, value) && value != nullptr)
        simCarShop::SplitWords(value, out);
}

qkString ReadValue(qkINI& ini, const char* section, const qkString& key)
{
    const char* value = nullptr;
    if (ini.FindKeyValue(section, key.c_str(), value) && value != nullptr)
        return qkString(value);
    return qkString();
}

} // namespace

const char* simCarShop::GetSectionName(int32_t category)
{
    return category >= 0 && category < TRAFFIC_CATEGORY_COUNT ? s_CarSections[category] : nullptr;
}

// Splits at blanks, while a quoted part keeps its blanks: a "b c" d gives the three words a, b c
// and d. An empty pair of quotes gives an empty word. A quote counts only at the start of a word.
// The text must not be null.
void simCarShop::SplitWords(const char* text, qkVector<qkString>& out)
{
    const char* p = text;
    while (*p != '\0')
    {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        // Trailing blanks end here, without adding an empty word.
        if (*p == '\0')
            break;
        const char* begin = p;
        if (*p == '"')
        {
            begin = ++p;
            while (*p != '\0' && *p != '"')
                ++p;
            out.push_back(qkString(std::string(begin, size_t(p - begin)).c_str()));
            // An unclosed quote runs to the end of the text; the test keeps the pointer from
            // stepping past the terminator.
            if (*p == '"')
                ++p;
            continue;
        }
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
        out.push_back(qkString(std::string(begin, size_t(p - begin)).c_str()));
    }
}

void simCarShop::Clear()
{
    for (Section& s : m_Sections)
        s = Section();
}

void simCarShop::Load(qkINI& ini)
{
    // The word lists are only appended to, so without this a second Load would double them and add
    // a second ".anim" to the waits.
    Clear();
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
    {
        Section& s = m_Sections[c];
        const char* name = s_CarSections[c];
        ReadWords(ini, name, "MeshVehicle", s.m_Vehicles);
        ReadWords(ini, name, "PedestrianMMeshW", s.m_MaleMeshes);
        // Must be taken between the two reads, while the list holds only the W meshes.
        s.m_MaleWCount = uint32_t(s.m_MaleMeshes.size());
        ReadWords(ini, name, "PedestrianMMeshB", s.m_MaleMeshes);
        ReadWords(ini, name, "PedestrianFMeshW", s.m_FemaleMeshes);
        // Counted over both sexes, so it is directly the index of the first female B mesh. With 3
        // male W, 2 male B, 4 female W and 1 female B, the male W count is 3 and the split is 9.
        s.m_FemaleSplit = uint32_t(s.m_MaleMeshes.size() + s.m_FemaleMeshes.size());
        ReadWords(ini, name, "PedestrianFMeshB", s.m_FemaleMeshes);
        for (int32_t k = 0; k < ANIM_KINDS; ++k)
            for (int32_t sex = 0; sex < 2; ++sex)
            {
                // For kind 1 and the second sex the key is "PedestrianFRunPanic", and the two link
                // keys add "Link" and "LinkTo" to it.
                const qkString stem = qkString(sex == 0 ? "PedestrianM" : "PedestrianF") + s_AnimSuffix[k];
                const qkString anim = ReadValue(ini, name, stem);
                // A missing animation stays empty and does not become a bare ".anim", so callers
                // can test for it.
                s.m_Anim[k][sex] = anim.IsEmpty() ? anim : anim + ".anim";
                s.m_AnimLink[k][sex] = ReadValue(ini, name, stem + "Link");
                s.m_AnimLinkTo[k][sex] = ReadValue(ini, name, stem + "LinkTo");
            }
        for (int32_t sex = 0; sex < 2; ++sex)
        {
            ReadWords(ini, name, sex == 0 ? "PedestrianMWait" : "PedestrianFWait", s.m_Waits[sex]);
            for (qkString& w : s.m_Waits[sex])
                w.Append(".anim");
        }
    }
}

uint32_t simCarShop::GetVehicleCount(int32_t category) const
{
    return uint32_t(GetSection(category).m_Vehicles.size());
}

uint32_t simCarShop::GetPedestrianCount(int32_t category) const
{
    const Section& s = GetSection(category);
    return uint32_t(s.m_MaleMeshes.size() + s.m_FemaleMeshes.size());
}

const qkString& simCarShop::GetVehicle(int32_t category, uint32_t n) const
{
    const Section& s = GetSection(category);
    // The number wraps round, so any value picks a vehicle; the test for an empty list also avoids
    // a division by zero.
    return s.m_Vehicles.empty() ? Empty() : s.m_Vehicles[n % s.m_Vehicles.size()];
}

const qkString& simCarShop::GetMesh(int32_t category, int32_t index) const
{
    const Section& s = GetSection(category);
    if (index < 0)
        return Empty();
    if (size_t(index) < s.m_MaleMeshes.size())
        return s.m_MaleMeshes[size_t(index)];
    // Female meshes follow the males: with 5 males, index 7 is female mesh 2.
    const size_t female = size_t(index) - s.m_MaleMeshes.size();
    return female < s.m_FemaleMeshes.size() ? s.m_FemaleMeshes[female] : Empty();
}

bool simCarShop::IsMale(int32_t category, int32_t index) const
{
    return index >= 0 && size_t(index) < GetSection(category).m_MaleMeshes.size();
}

bool simCarShop::IsVariantB(int32_t category, int32_t index) const
{
    const Section& s = GetSection(category);
    if (index < 0 || uint32_t(index) < s.m_MaleWCount)
        return false;
    if (size_t(index) < s.m_MaleMeshes.size())
        return true;
    // Female W meshes lie between the last male and the split, so only the split needs testing
    // here.
    return uint32_t(index) >= s.m_FemaleSplit;
}

// Returns an index over both sexes, or -1 when the wanted group is empty; in that case no random
// number is drawn.
int32_t simCarShop::RandomMesh(qkRandom& random, int32_t category, bool male, bool variantB) const
{
    const Section& s = GetSection(category);
    const uint32_t men = uint32_t(s.m_MaleMeshes.size());
    const uint32_t all = men + uint32_t(s.m_FemaleMeshes.size());
    uint32_t first = 0;
    uint32_t count = 0;
    if (male)
    {
        first = variantB ? s.m_MaleWCount : 0;
        count = variantB ? men - s.m_MaleWCount : s.m_MaleWCount;
    }
    else
    {
        // With the group sizes 3, 2, 4 and 1, female B starts at 9 and holds 10 - 9 = 1 mesh, and
        // female W starts at 5 and holds 9 - 5 = 4.
        first = variantB ? s.m_FemaleSplit : men;
        count = variantB ? all - s.m_FemaleSplit : s.m_FemaleSplit - men;
    }
    if (count == 0)
        return -1;
    // The cast to unsigned keeps the remainder from being negative.
    return int32_t(first + uint32_t(random.Next()) % count);
}

const qkString& simCarShop::GetAnim(int32_t kind, int32_t category, int32_t index) const
{
    if (kind < 0 || kind >= ANIM_KINDS)
        return Empty();
    // An index that is not a male one, -1 included, takes the female animation.
    return GetSection(category).m_Anim[kind][IsMale(category, index) ? 0 : 1];
}

bool simCarShop::GetAnimLink(int32_t kind, int32_t category, int32_t index, qkString& link, qkString& linkTo) const
{
    if (kind < 0 || kind >= ANIM_KINDS)
        return false;
    const Section& s = GetSection(category);
    const int32_t sex = IsMale(category, index) ? 0 : 1;
    // Both outputs are overwritten even when the answer is false for lack of a link; only a kind
    // out of range leaves them untouched.
    link = s.m_AnimLink[kind][sex];
    linkTo = s.m_AnimLinkTo[kind][sex];
    return !link.IsEmpty();
}

uint32_t simCarShop::GetWaitCount(int32_t category, int32_t index) const
{
    return uint32_t(GetSection(category).m_Waits[IsMale(category, index) ? 0 : 1].size());
}

int32_t simCarShop::RandomWait(qkRandom& random, int32_t category, int32_t index) const
{
    const uint32_t count = GetWaitCount(category, index);
    // Gives -1 when there is no wait animation. Passed on to GetWait it becomes a huge unsigned
    // number and yields the empty string.
    return count == 0 ? -1 : int32_t(uint32_t(random.Next()) % count);
}

const qkString& simCarShop::GetWait(int32_t category, int32_t index, uint32_t n) const
{
    const qkVector<qkString>& waits = GetSection(category).m_Waits[IsMale(category, index) ? 0 : 1];
    // Unlike GetVehicle, the number does not wrap round: one past the end gives the empty string.
    return n < waits.size() ? waits[n] : Empty();
}
