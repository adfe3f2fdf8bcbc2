// smoDecorationTheme: reading a theme file, hanging its decorations in the streets and gardens, and taking them off.
#include "smoDecorationTheme.h"

#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizePart.h"
#include "cVirtualTable.h"
#include "entBase.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qkVString.h"
#include "qmMatrix.h"
#include "secGraphicVH.h"
#include "simCitizenHooks.h"
#include "smoMobilier.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadParameters.h"

#include <cmath>
#include <cstdio>

namespace {

// The keys of the standing trees and their cultures.
struct smoTreeKey
{
    // Key looked up in the "STANDING_DECORATION_TREE" section.
    const char* m_Key;
    // Index into m_StandingTrees. Read uses it without a range check, so it has to stay below
    // CULTURE_COUNT.
    int32_t m_Culture;
};
// The rows are not in culture order; each carries its own index, so they can be reordered freely,
// but a changed number sends the trees to another culture's buildings.
constexpr smoTreeKey s_TreeKeys[] = {{"suits", 0},   {"bobos", 5}, {"preppy", 1},
                                     {"lowlife", 3}, {"allam", 2}, {"fringe", 4}};

// Themes name at most this many sections of a list; a file naming more is damaged.
constexpr int32_t s_MaxSections = 4096;

constexpr float s_Pi = 3.14159265f;
// Height added to the midpoint between two supports to place the garland's origin.
constexpr float s_GarlandLift = 700.0f;
constexpr float s_SupportLateral = 275.0f;

// One draw of the process-wide stream: decorations change nothing simulated.
int32_t Draw()
{
    return qkGetRandom().Next();
}

// An empty list gives null without using up a draw. The cast comes before the remainder, so a
// negative draw would still give an index inside the list. The result can also be null for a
// filled list, since ReadList stores a null for a name that finds no prototype; callers have to
// test it.
proPrototype* Pick(const qkVector<proPrototype*>& list)
{
    return list.empty() ? nullptr : list[static_cast<size_t>(Draw()) % list.size()];
}

proPrototype* Find(const qkString& name)
{
    return name.IsEmpty() ? nullptr : proFindPrototype(name.c_str());
}

// Reads "type0", "type1", ... of the section until the first missing key.
void ReadList(qkINI& ini, const char* section, qkVector<proPrototype*>& out)
{
    char key[32];
    for (int32_t n = 0; n < s_MaxSections; ++n)
    {
        std::snprintf(key, sizeof key, "type%d", n);
        // A missing key ends the list, while a key with an empty value is passed over and the
        // numbering goes on: type0=a, type1 empty, type2=b gives two entries.
        if (!ini.GetValue(section, key, ""))
            break;
        const qkString value = ini.GetCurrentValue();
        if (!value.IsEmpty())
            out.push_back(Find(value));
    }
}

P3f Up()
{
    return P3f(0.0f, 0.0f, 1.0f);
}

// Makes a decoration item and adds it to the set; one that the set does not take (no model) is dropped.
void PlaceItem(smoMobilierSet& set, proPrototype* prototype, const P3f& x, const P3f& y, const P3f& z,
               const P3f& position, int32_t side, float along, float lateral)
{
    qmMatrix transform(true);
    transform.SetAxes(x, y, z, position);
    smoMobilier* item = new smoMobilier;
    // The item is complete before the set sees it, because the set decides on the graphic that
    // Init builds. Its saved prototype stays null, which is how Remove tells an added item from a
    // taken-over one.
    item->Init(smoITEM_DECORATION, prototype, transform, side, along, lateral);
    if (!set.Add(item, false))
        delete item;
}

// The template name of an entity's customised graphic: its model's file name without folder and extension.
qkString GraphicName(const proPrototype& prototype)
{
    const qkString* model = prototype.GetMeshState(0);
    if (model == nullptr)
        return qkString();
    std::string name = model->c_str();
    const size_t slash = name.find_last_of("\\/");
    // The folder is cut before the extension, so a dot in a folder name cannot be taken for the
    // extension's: "a.b/house" gives "house", and "x/lamp.v2.msh" gives "lamp.v2".
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    return qkString(name.c_str());
}

} // namespace

// A failed load returns before any list is touched. A successful one appends to the lists and
// clears none, so a theme is meant to be read once.
bool smoDecorationTheme::Read(const char* file)
{
    qkINI ini;
    if (file == nullptr || !ini.Load(cVirtualTable::PathOrName(file), true, true))
        return false;
    Read(ini);
    return true;
}

void smoDecorationTheme::Read(qkINI& ini)
{
    char section[32];
    for (int32_t n = 0; n < s_MaxSections; ++n)
    {
        std::snprintf(section, sizeof section, "DECORATION%d", n);
        if (!ini.HasSectionWithIncludes(section))
            break;
        ini.GetValue(section, "src", "");
        // The source has to be copied out here, because the "dst" lookup below replaces the
        // current value.
        const qkString source = ini.GetCurrentValue();
        const bool hasDestination = ini.GetValue(section, "dst", "");
        const qkString destination = ini.GetCurrentValue();
        // The pair is stored before the destination is tested, so the section that ends the list
        // still counts. With DECORATION1 lacking "dst", m_Swaps holds sections 0 and 1, the second
        // with a null destination that ApplyStreets passes over, and DECORATION2 is not read.
        m_Swaps.push_back(Swap{Find(source), Find(destination)});
        if (!hasDestination || destination.IsEmpty())
            break;
    }
    ReadList(ini, "SUPPORT_GUIRLANDE", m_Supports);
    ReadList(ini, "GUIRLANDE", m_Garlands);
    for (const smoTreeKey& key : s_TreeKeys)
    {
        qkVString names;
        // A culture without its key keeps an empty list; Pick then gives null and Apply leaves its
        // gardens alone.
        if (!ini.GetValue("STANDING_DECORATION_TREE", key.m_Key, ""))
            continue;
        const std::string text = ini.GetCurrentValue().c_str();
        size_t at = 0;
        // Splits the value at blanks. For " oak pine" the first pass takes "oak" from 1 to 4, the
        // second takes "pine" from 5 to the end and sets at to 9, the size, which ends the loop.
        while (at < text.size())
        {
            const size_t start = text.find_first_not_of(" \t\r\n", at);
            if (start == std::string::npos)
                break;
            const size_t end = text.find_first_of(" \t\r\n", start);
            const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Unlike in ReadList, a name that finds no prototype is dropped here, so it takes no
            // share of the draws.
            if (proPrototype* tree = proFindPrototype(word.c_str()))
                m_StandingTrees[key.m_Culture].push_back(tree);
            at = end == std::string::npos ? text.size() : end;
        }
    }
}

const smoDecorationTheme::Swap* smoDecorationTheme::FindBySource(const proPrototype* prototype) const
{
    for (const Swap& swap : m_Swaps)
        if (swap.m_pSource == prototype)
            return &swap;
    return nullptr;
}

const smoDecorationTheme::Swap* smoDecorationTheme::FindByDestination(const proPrototype* prototype) const
{
    for (const Swap& swap : m_Swaps)
        if (swap.m_pDestination == prototype)
            return &swap;
    return nullptr;
}

void smoDecorationTheme::Apply()
{
    // The streets come first and do not depend on the entity list, so they are decorated even when
    // the return below is taken.
    ApplyStreets();
    const srdRoadHooks& hooks = srdGetRoadHooks();
    const simCitizenHooks& citizens = simGetCitizenHooks();
    const qkVector<entBase*>* entities = hooks.m_GetEntities(srdENTITIES_ALL);
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    sgGraphEngine* engine = secGraphicVH::GetGraphEngine();
    if (entities == nullptr)
        return;
    for (entBase* entity : *entities)
    {
        CustomizeInstance* custom = entity != nullptr ? entity->GetCustomizedGraphic() : nullptr;
        // The culture is asked only for an entity with a customised graphic; the others get -1,
        // which the range test below turns away before it can index m_StandingTrees.
        const int32_t culture = custom != nullptr ? citizens.m_GetHouseCulture(entity) : -1;
        if (culture < 0 || culture >= CULTURE_COUNT)
            continue;
        // One draw per building: all its free slots get the same tree.
        proPrototype* tree = Pick(m_StandingTrees[culture]);
        if (tree == nullptr || graphics == nullptr || engine == nullptr || entity->GetPrototype() == nullptr)
            continue;
        const CustomizeRepro* repro = graphics->FindGraphic(GraphicName(*entity->GetPrototype()));
        if (repro == nullptr)
            continue;
        qkVString slots;
        custom->FreeDummies("tree", *repro, slots);
        // The decoration kind sets these parts apart from the ones the player chose, so that
        // RemoveDecorationParts can take them away later.
        for (const qkString& slot : slots)
            custom->AddDecorationPart(*engine, entity->GetGraphic(), slot, *tree, CustomizePart::KIND_DECORATION);
    }
}

void smoDecorationTheme::ApplyStreets()
{
    smoMobilierManager* manager = smoMobilierManager::Get();
    if (manager == nullptr)
        return;
    // Supports and garlands are added without looking for earlier ones, so sets that already carry
    // them should go through Remove, or be rebuilt, before a second call.
    for (smoMobilierSet* set : manager->GetSets())
        ApplyStreets(*set);
}

void smoDecorationTheme::ApplyStreets(smoMobilierSet& set)
{
    // Drawn once for the whole set, so both sides of a street share one support model. A null
    // support also cancels the swaps, not just the garlands.
    proPrototype* support = Pick(m_Supports);
    const srdMeshSegment* segment = set.GetSegment();
    if (segment == nullptr || segment->GetEntities() == nullptr || segment->GetEntities()->empty() ||
        support == nullptr)
        return;
    const size_t linked = segment->GetEntities()->size();
    // More linked entities make denser decorations: 5 give level 0 and skip 3, 6 give level 1 and
    // skip 2, 12 give level 2 and skip 1.
    const int32_t level = linked < 6 ? 0 : linked < 12 ? 1 : 2;
    const int32_t skip = 3 - level;

    // The swaps: items 0, 1, then two in every 2 × skip + 2.
    const qkVector<smoMobilier*>& items = set.GetItems();
    // With skip 3 the items visited are 0, 1, 8, 9, 16, 17; with skip 1 they are 0, 1, 4, 5, 8, 9.
    // The loop is over before PlaceItem adds to the same set, so new items are not visited.
    for (size_t l = 0; l < items.size(); ++l)
    {
        smoMobilier* item = items[l];
        const Swap* swap = FindBySource(item->GetPrototype());
        // An item already of the decoration kind is left out; taking it over again would overwrite
        // the saved prototype and kind that Remove needs.
        if (swap != nullptr && swap->m_pDestination != nullptr && item->m_nKind != smoITEM_DECORATION)
        {
            const int32_t kind = item->m_nKind;
            // Kept before the swap, because ReplacePrototype overwrites the item's prototype. The
            // saved fields are written only on success, as a failed swap leaves the item
            // unchanged.
            proPrototype* source = item->GetPrototype();
            if (item->ReplacePrototype(swap->m_pDestination))
            {
                item->m_pSavedPrototype = source;
                item->m_nSavedKind = kind;
                item->m_nKind = smoITEM_DECORATION;
            }
        }
        if (l % 2 == 1)
            l += size_t(2 * skip);
    }

    // The garlands across the street.
    smoMobilierManager::Edges g;
    if (!smoMobilierManager::GetEdges(*segment, g))
        return;
    const float spacing = static_cast<float>(skip) * 4500.0f;
    // (L3 + 1) times the single-precision inverse of the spacing, carried without rounding: 1 / 13500 is stored
    // just below its value, so a street of 13499 has no garland at that spacing and one of 13500 has one.
    const double steps = static_cast<double>(g.length + 1.0f) * static_cast<double>(1.0f / spacing);
    // The cap bounds both the conversion and the loop, and a NaN fails the comparison and gives 0.
    // A length of 20000 with skip 3 gives 20001 / 13500 = 1.48, so one position.
    const int32_t n = steps >= 0.0 ? static_cast<int32_t>(std::fmin(steps, 100000.0)) : 0;
    const srdRoadParameters& parameters = srdRoadParameters::GetActive();
    const int32_t type = srdRoadParameters::ClampType(segment->GetType());
    const float offset = (parameters.m_RoadScale - parameters.m_Width[type]) * 0.5f - 60.0f;
    // Recorded in the items but not used to place them: a support 100 wide gives 50 + 275 = 325.
    const float lateral = support->m_GabaritWidth * 0.5f + s_SupportLateral;
    const P3f z = g.u.Cross(g.f);
    // Both flags stay set once reached. Positions before that get nothing; later ones are no
    // longer held back by the tests below.
    bool left = false, right = false;
    for (int32_t k = 0; k < n; ++k)
    {
        // Each position lies in the middle of its spacing: with 13500 the first is at 6750 and the
        // second at 20250.
        const P3f x = g.a + g.u * ((static_cast<float>(k) + 0.5f) * spacing);
        const float r = (x - g.sl).Dot(g.eL);
        if (g.pSL < r && r < g.pEL)
            left = true;
        const float r2 = (x - g.sr).Dot(g.eR);
        if (g.pSR < r2 && r2 < g.pER)
            right = true;
        if (!left || !right)
            continue;
        const P3f leftAt = g.sl + g.eL * r + g.f * offset;
        const P3f rightAt = g.sr + g.eR * r2 - g.f * offset;
        // The two supports get opposite first axes, so they are turned towards opposite sides, and
        // the offset above is added on the left but subtracted on the right.
        PlaceItem(set, support, g.f, -g.eL, z, leftAt, 1, r + g.pSL, lateral);
        PlaceItem(set, support, -g.f, g.eR, z, rightAt, 0, r2 + g.pSR, lateral);
        // Drawn anew at each position, so garlands can vary along a street; a null draw leaves the
        // two supports standing without one.
        proPrototype* garland = Pick(m_Garlands);
        if (garland == nullptr)
            continue;
        const P3f middle((leftAt.x + rightAt.x) * 0.5f, (leftAt.y + rightAt.y) * 0.5f,
                         (leftAt.z + rightAt.z) * 0.5f + s_GarlandLift);
        // Half a turn is added, so the garland's x axis points from the middle to the left
        // support. With the right support straight along +x, atan2 gives 0, the yaw is pi and ax
        // is (-1, 0, 0). Only x and y count: supports of unequal height still get a level garland.
        const float yaw = std::atan2(rightAt.y - middle.y, rightAt.x - middle.x) + s_Pi;
        const P3f ax(std::cos(yaw), std::sin(yaw), 0.0f);
        const P3f ay(-std::sin(yaw), std::cos(yaw), 0.0f);
        PlaceItem(set, garland, ax, ay, Up(), middle, 0, r2 + g.pSR, lateral);
    }
}

void smoDecorationTheme::Remove()
{
    smoMobilierManager* manager = smoMobilierManager::Get();
    if (manager != nullptr)
        for (smoMobilierSet* set : manager->GetSets())
        {
            // Every item the theme took over gets its model and kind back, whether its street is still built up
            // or not: the removal of the kind-8 items below would otherwise take the street's own furniture. Each
            // goes back to the prototype it was taken from, which two swaps to one destination leave certain.
            for (smoMobilier* item : set->GetItems())
            {
                // Items the theme added have no saved prototype; they keep the decoration kind and
                // go with RemoveKind.
                if (item->m_nKind != smoITEM_DECORATION || item->m_pSavedPrototype == nullptr)
                    continue;
                // An item whose former model does not load keeps the decoration kind, and so is
                // removed with the rest below.
                if (item->ReplacePrototype(item->m_pSavedPrototype))
                {
                    item->m_nKind = item->m_nSavedKind;
                    item->m_pSavedPrototype = nullptr;
                }
            }
            set->RemoveKind(smoITEM_DECORATION);
        }
    // Runs even without a furniture manager, and without asking for the culture, so a building
    // whose culture changed since Apply still loses its trees.
    if (const qkVector<entBase*>* entities = srdGetRoadHooks().m_GetEntities(srdENTITIES_ALL))
        for (entBase* entity : *entities)
            if (CustomizeInstance* custom = entity != nullptr ? entity->GetCustomizedGraphic() : nullptr)
                custom->RemoveDecorationParts();
}
