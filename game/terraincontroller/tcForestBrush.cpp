// tcForestBrush: the forest brushes' tree lists, the choice of the trees a frame plants, the single click.
#include "tcForestBrush.h"

#include "qkINI.h"
#include "qkRandom.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>

// Chooses which trees a forest brush plants and hands them over in the stroke's tree list; nothing
// here touches the terrain itself. LoadTrees fills the prototype list that both planting paths
// draw from. PrepareStroke turns elapsed time into credit and scatters random prototypes in the
// circle, while PrepareClick places the one selected prototype at the cursor. The credit is
// static, so time painted with one forest brush counts towards the next tree of another.
float tcForestBrush::s_Credit = 0.0f;

void tcForestBrush::Load(int32_t id, qkINI& settings)
{
    tcBrush::Load(id, settings);
    qkString section;
    tcBrushModule::GetBrushName(id, section);
    m_Density = settings.GetFloat(section.c_str(), "Speed", 1.0f);
}

// Needs m_Id, which names the section, and appends to the list without emptying it, so loading
// another set calls for ClearData first.
void tcForestBrush::LoadTrees(qkINI& forestSet)
{
    qkString section;
    tcBrushModule::GetBrushName(m_Id, section);
    tcBrushHooks& hooks = tcGetBrushHooks();
    for (int32_t n = 0;; ++n)
    {
        qkString key;
        key.Sprintf("Tree%d", n);
        const char* value = nullptr;
        // Numbering must be gapless: with Tree0, Tree1 and Tree3 present, the loop ends at n = 2
        // and Tree3 is not read.
        if (!forestSet.FindKeyValue(section.c_str(), key.c_str(), value) || value == nullptr)
            break;
        tcBrushTreeKind kind;
        if (hooks.m_FindTreePrototype.IsFilled() && hooks.m_FindTreePrototype(value, kind))
            m_Prototypes.push_back(kind);
    }
}

// Leaves m_Selected as it was; GetSelectedPrototype copes with an index that no longer fits the
// list.
void tcForestBrush::ClearData()
{
    m_Prototypes.clear();
}

// The pointer refers into m_Prototypes, so it goes stale once the list is cleared or grows.
const tcBrushTreeKind* tcForestBrush::GetSelectedPrototype() const
{
    if (m_Prototypes.empty())
        return nullptr;
    const int32_t count = int32_t(m_Prototypes.size());
    // The double modulo brings any index into range, negative ones included: with 5 prototypes, 7
    // gives 2 and -1 gives 4.
    return &m_Prototypes[size_t(((m_Selected % count) + count) % count)];
}

void tcForestBrush::SelectNext()
{
    if (!m_Prototypes.empty())
        m_Selected = (m_Selected + 1) % int32_t(m_Prototypes.size());
}

void tcForestBrush::SelectPrevious()
{
    if (!m_Prototypes.empty())
        m_Selected = (m_Selected > 0 ? m_Selected : int32_t(m_Prototypes.size())) - 1;
}

uint32_t tcForestBrush::GetColour(bool preview) const
{
    return preview ? PREVIEW_COLOUR : GROUND_COLOUR;
}

P2f tcForestBrush::ClampToMap(const P2f& point)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return point;
    const tcMapDimensions& d = terrain->GetDimensions();
    // The upper limit is one cell short of the full extent: 5 cells of size 100 give 400. A map
    // without cells gives 0 instead of a negative limit.
    const float maxX = float(d.m_CellsX > 0 ? d.m_CellsX - 1 : 0) * d.m_CellSize;
    const float maxY = float(d.m_CellsY > 0 ? d.m_CellsY - 1 : 0) * d.m_CellSize;
    return P2f(std::min(std::max(point.x, 0.0f), maxX), std::min(std::max(point.y, 0.0f), maxY));
}

bool tcForestBrush::IsClearOfChosen(const tcBrushStroke& stroke, const P2f& point, float radius,
                                    const qkVector<float>& radii)
{
    // radii[i] must belong to m_Trees[i]; PrepareStroke keeps the two lists in step by pushing to
    // both together.
    for (size_t i = 0; i < stroke.m_Trees.size(); ++i)
    {
        const float reach = radius + radii[i];
        const float dx = stroke.m_Trees[i].m_Point.x - point.x, dy = stroke.m_Trees[i].m_Point.y - point.y;
        // Squares are compared to avoid a root. Circles that just touch are allowed: radii 100 and
        // 150 accept a distance of exactly 250.
        if (dx * dx + dy * dy < reach * reach)
            return false;
    }
    return true;
}

void tcForestBrush::PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds)
{
    tcBrush::PrepareStroke(stroke, frameMilliseconds);
    // Cleared before any early return, so a reused stroke cannot carry the previous frame's trees.
    stroke.m_Trees.clear();
    if (m_Prototypes.empty())
        return;
    // Kept in thousandths of a tree, so that whole milliseconds at a whole density add up exactly.
    s_Credit += frameMilliseconds * m_Density;
    // At density 2, frames of 20 ms add 40 each: 25 frames reach 1000, which is not yet enough,
    // and the 26th plants one tree.
    if (!(s_Credit > 1000.0f))
        return;
    int32_t toPlant = int32_t(std::min(s_Credit * 0.001f, float(MAX_ATTEMPTS)));
    qkRandom& random = qkGetRandom();
    tcBrushHooks& hooks = tcGetBrushHooks();
    qkVector<float> radii;
    const int32_t count = int32_t(m_Prototypes.size());
    for (int32_t attempt = 0; attempt < MAX_ATTEMPTS && toPlant > 0; ++attempt)
    {
        const tcBrushTreeKind& kind = m_Prototypes[size_t(random.Next() % count)];
        const float radius = kind.m_Size * 0.5f;
        const float angle = float(random.Next()) / 32768.0f * 6.2831855f;
        // The distance is drawn evenly along the radius, not over the area, so trees gather more
        // densely near the centre.
        const float distance = float(random.Next()) / 32768.0f * m_Footprint.m_Size * 0.5f;
        const P2f point = ClampToMap(
            P2f(stroke.m_Cursor.x + std::cos(angle) * distance, stroke.m_Cursor.y + std::sin(angle) * distance));
        // A rejected candidate uses up an attempt but no tree, so a crowded circle may yield fewer
        // than toPlant.
        if (!hooks.m_IsSpotFree(point, radius) || !IsClearOfChosen(stroke, point, radius, radii))
            continue;
        if ((m_Module != nullptr && m_Module->IsSpotBlocked(point)) || !stroke.m_Mask.Passes(point.x, point.y))
            continue;
        tcBrushTree tree;
        tree.m_PrototypeIndex = kind.m_Index;
        tree.m_Point = point;
        tree.m_Rotation = float(random.Next()) / 32768.0f * 6.2831855f;
        stroke.m_Trees.push_back(tree);
        radii.push_back(radius);
        --toPlant;
    }
    // Fractions and trees that found no spot are dropped: a credit of 2500 asks for 2 trees and
    // the remaining 500 is lost.
    s_Credit = 0.0f;
}

// Does not go through the base PrepareStroke, so it fills in the brush id and footprint itself;
// the caller must already have set the cursor and mask. Unlike painting, it neither spends credit
// nor asks for distance to other trees.
bool tcForestBrush::PrepareClick(tcBrushStroke& stroke)
{
    stroke.m_BrushId = m_Id;
    stroke.m_Footprint = m_Footprint;
    stroke.m_Trees.clear();
    stroke.m_Click = true;
    const tcBrushTreeKind* kind = GetSelectedPrototype();
    if (kind == nullptr)
        return false;
    const P2f point = ClampToMap(stroke.m_Cursor);
    if ((m_Module != nullptr && m_Module->IsSpotBlocked(point)) || !stroke.m_Mask.Passes(point.x, point.y))
        return false;
    tcBrushTree tree;
    tree.m_PrototypeIndex = kind->m_Index;
    tree.m_Point = point;
    tree.m_Rotation = float(qkGetRandom().Next()) / 32768.0f * 6.2831855f;
    stroke.m_Trees.push_back(tree);
    return true;
}
