// CustomizeInstance: the customization graphics of one placed building and its saved block.
#include "CustomizeInstance.h"

#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeMeshes.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "proEntityHooks.h"
#include "proEnvironmentHooks.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"

#include <cmath>
#include <cstring>

namespace {

// The smallest part record: header and start tag, kind, an empty name, two indices, an empty name, end tag.
constexpr uint32_t kMinPartBytes = 6 + 4 + 5 + 4 + 4 + 5 + 2;

// The fade levels of the groups that parts hang in: large graphics and particles fade with level 4.
constexpr int32_t kFadeLevel = 8;
constexpr int32_t kFadeLevelLarge = 4;

// The first actor of the subtree, in pre-order.
sgActor* FirstActor(sgNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (node->IsType(sgNode::Type_Actor))
        return static_cast<sgActor*>(node);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        if (sgActor* actor = FirstActor(node->GetSon(i)))
            return actor;
    return nullptr;
}

// The first fade-alpha group of the subtree, in pre-order, whose level mask shares a bit with the level.
sgNode* FindFadeGroup(sgNode* node, int32_t level)
{
    if (node->IsType(sgNode::Type_SectorFadeAlpha) && proGetSectorHooks().m_FadeAlphaHasLevel(*node, level))
        return node;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        if (sgNode* group = FindFadeGroup(node->GetSon(i), level))
            return group;
    return nullptr;
}

// The node of the entity graph that a part's graphic hangs in: its fade-alpha group of the level, made when it
// has none. Without the sector's fade groups the graphic hangs in the entity graph itself.
sgNode* FadeGroupFor(sgNode& entityGraph, int32_t level)
{
    if (proGetSectorHooks().m_FadeAlphaHasLevel)
        if (sgNode* group = FindFadeGroup(&entityGraph, level))
            return group;
    sgNode* group = proGetSectorHooks().m_CreateFadeAlphaGroup(level, entityGraph.GetWorldMatrix());
    if (group == nullptr || !group->SetFather(&entityGraph))
    {
        if (group != nullptr)
            qkDELETE(group);
        return &entityGraph;
    }
    return group;
}

// A propeller faces the wind: the dummy's first two axes become the current wind's direction and the one
// across it. Unchanged without weather or without wind.
void TurnToTheWind(qmMatrix& matrix)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!proGetEnvironmentHooks().m_GetWindVector(x, y))
        return;
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f)
        return;
    x /= length;
    y /= length;
    matrix.At(0, 0) = x;
    matrix.At(0, 1) = y;
    matrix.At(0, 2) = 0.0f;
    matrix.At(1, 0) = y;
    matrix.At(1, 1) = -x;
    matrix.At(1, 2) = 0.0f;
}

// The graphic's motion: the file "<title of its first model>.anim", when the data has one, played by the first
// actor of the graphic from the scene's current time.
void StartMotion(sgGraphEngine& engine, sgNode& group, const proPrototype& prototype, CustomizePart& part)
{
    cVirtualTable* table = cVirtualTable::Get();
    qgEngineDx* device = qgEngineDx::Get();
    if (table == nullptr || device == nullptr)
        return;
    qkString title;
    qkGetFileTitle(title, prototype.m_MeshState[0]);
    title.Append(".anim");
    const qkString* path = table->Find(title);
    sgActor* actor = FirstActor(&group);
    if (path == nullptr || actor == nullptr)
        return;
    boost::shared_ptr<motActorMotion> motion;
    device->GetMotionBank().Get(motion, *path, false);
    // An actor never plays an empty motion.
    if (!motion)
        return;
    actor->SetMotion(motion);
    actor->SetMotionStartTime(engine.GetCurrentTime());
    part.m_Motion = motion;
    part.m_Actor = actor;
}

} // namespace

CustomizeInstance::~CustomizeInstance()
{
    Clear();
}

void CustomizeInstance::Clear()
{
    for (CustomizePart& part : m_Parts)
        part.ReleaseGraphic();
    proGetEntityHooks().m_ReleaseLinkedParticles();
    m_Parts.clear();
}

void CustomizeInstance::SetTint(uint32_t colour, uint8_t on)
{
    auto tint = [colour, on](sgMesh& mesh) {
        mesh.m_Tint = on;
        mesh.m_TintColor = colour;
        mesh.m_ShadingFlags = on == 0 ? 1 : 0;
    };
    for (CustomizePart& part : m_Parts)
    {
        CustomizeForEachMesh(part.m_Node, tint);
        CustomizeForEachMesh(part.m_Actor, tint);
    }
}

void CustomizeInstance::ClearTint()
{
    auto clear = [](sgMesh& mesh) {
        mesh.m_Tint = 0;
        mesh.m_ShadingFlags = 0;
    };
    for (CustomizePart& part : m_Parts)
    {
        CustomizeForEachMesh(part.m_Node, clear);
        CustomizeForEachMesh(part.m_Actor, clear);
    }
}

uint32_t CustomizeInstance::FreeDummies(const char* pattern, const CustomizeRepro& repro, qkVString& out) const
{
    for (uint32_t slot = 0; slot < repro.GetSlotCount(); ++slot)
    {
        const CustomizeReproElement* element = repro.GetElement(slot);
        if (element == nullptr || pattern == nullptr || std::strstr(element->m_DummyName.c_str(), pattern) == nullptr)
            continue;
        bool occupied = false;
        for (const CustomizePart& part : m_Parts)
            occupied = occupied || part.m_DummyName.IsEqual(element->m_DummyName.c_str());
        if (!occupied)
            out.push_back(element->m_DummyName);
    }
    return static_cast<uint32_t>(out.size());
}

void CustomizeInstance::AddPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName, int32_t category,
                                int32_t list, int32_t chance, int32_t kind)
{
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    const proPrototype* prototype = graphics != nullptr ? graphics->PickPrototype(category, list, chance) : nullptr;
    if (prototype == nullptr)
        return;
    CustomizePart part;
    AttachPart(engine, entityGraph, dummyName, prototype->m_Name, category, list, part, kind);
    m_Parts.push_back(part);
}

void CustomizeInstance::AttachPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName,
                                   const qkString& prototypeName, int32_t category, int32_t list, CustomizePart& part,
                                   int32_t kind)
{
    sgNode* dummy = entityGraph != nullptr ? engine.FindNode(dummyName, entityGraph) : nullptr;
    if (dummy == nullptr)
        return;
    // A part attached again lets go of what it showed before. Its names may be the caller's arguments, so
    // they are copied before the part is written.
    const qkString dummyCopy = dummyName;
    const qkString prototypeCopy = prototypeName;
    part.ReleaseGraphic();
    part.m_Category = category;
    part.m_List = list;
    part.m_DummyName = dummyCopy;
    part.m_PrototypeName = prototypeCopy;
    part.m_Kind = kind;

    const proPrototype* prototype = proFindPrototype(prototypeCopy.c_str());
    if (prototype == nullptr)
        return;
    // What the graphic is made of is built under a group of its own and moved to its place below: a plain
    // node for a particle, the sectors' graphic node for a model that their loader builds.
    sgNode* group = nullptr;
    if (prototype->m_IsParticle)
    {
        group = qkNEW(sgNode::s_MemCategory, sgNode);
        if (group == nullptr)
            return;
        linkParticleLink* particle = proGetEntityHooks().m_TakeLinkedParticle();
        part.m_Particle = particle;
        if (particle != nullptr)
            proGetEntityHooks().m_StartLinkedParticle(*particle, prototype->m_MeshState[0], dummy->GetWorldPosition(),
                                                      -1.0f, *group, 1, 1);
    }
    else
    {
        group = proGetSectorHooks().m_LoadGraphicObject(*prototype, 1, 0);
        if (group == nullptr)
            return;
        part.m_Node = group->GetSon(0);
        StartMotion(engine, *group, *prototype, part);
        if (CustomizeGraphicsSuperClass::CultureOfGraphicName(prototypeCopy) != CustomizeGraphicsSuperClass::NO_CULTURE)
            part.m_Kind = CustomizePart::KIND_CULTURE;
    }

    qmMatrix matrix = dummy->GetWorldMatrix();
    if (dummyCopy.IsEqual("dum_anim_helice"))
        TurnToTheWind(matrix);

    const bool large = proGetSectorHooks().m_IsGraphicLarge(*group);
    const int32_t level = prototype->m_IsParticle || large ? kFadeLevelLarge : kFadeLevel;
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    const bool preview = graphics != nullptr && graphics->m_Preview != 0;
    sgNode* father = preview ? engine.GetRoot() : FadeGroupFor(*entityGraph, level);
    qmMatrix local = matrix;
    if (!preview)
    {
        // Placed so that its world matrix is the dummy's, whatever the matrix of the node it hangs under.
        qmMatrix inverse;
        if (inverse.Inverse(father->GetWorldMatrix()))
            local.SetProduct(inverse, matrix);
    }
    while (group->GetNbSons() > 0)
    {
        sgNode* son = group->GetSon(0);
        if (son->SetFather(father))
            son->SetLocalMatrix(local);
        else
        {
            if (son == part.m_Node)
                part.m_Node = nullptr;
            if (part.m_Actor != nullptr && son->IsInSubtree(part.m_Actor))
            {
                part.m_Actor = nullptr;
                part.m_Motion.reset();
            }
            qkDELETE(son);
        }
    }
    if (entityGraph->IsType(sgNode::Type_SectorBuilding))
        proGetSectorHooks().m_RefreshBuilding(*entityGraph);
    qkDELETE(group);
}

void CustomizeInstance::AddDecorationPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName,
                                          const proPrototype& prototype, int32_t kind)
{
    CustomizePart part;
    AttachPart(engine, entityGraph, dummyName, prototype.m_Name, -1, -1, part, kind);
    m_Parts.push_back(part);
}

void CustomizeInstance::Reattach(sgGraphEngine& engine, sgNode* entityGraph)
{
    for (CustomizePart& part : m_Parts)
    {
        // The part's own fields are passed by copy: AttachPart writes them back into the same part.
        const qkString dummy = part.m_DummyName;
        const qkString prototype = part.m_PrototypeName;
        AttachPart(engine, entityGraph, dummy, prototype, part.m_Category, part.m_List, part, part.m_Kind);
    }
}

void CustomizeInstance::RemoveDecorationParts()
{
    for (size_t i = 0; i < m_Parts.size();)
        if (m_Parts[i].m_Kind == CustomizePart::KIND_DECORATION)
        {
            m_Parts[i].ReleaseGraphic();
            m_Parts.erase(m_Parts.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
}

void CustomizeInstance::UpdateCultureVisibility()
{
    if (!proGetSimulationHooks().m_GetCultureCitizenCount)
        return;
    for (CustomizePart& part : m_Parts)
    {
        if (part.m_Kind != CustomizePart::KIND_CULTURE || part.m_Node == nullptr)
            continue;
        const int32_t culture = CustomizeGraphicsSuperClass::CultureOfGraphicName(part.m_PrototypeName);
        if (culture >= CustomizeGraphicsSuperClass::NO_CULTURE)
            continue;
        if (proGetSimulationHooks().m_GetCultureCitizenCount(culture) != 0)
            part.m_Node->Show();
        else
            part.m_Node->Hide();
    }
}

void CustomizeInstance::UpdateAnimations(int64_t time)
{
    const genModuleChrono* clock = genModuleChrono::Get();
    const double factor = clock != nullptr ? static_cast<double>(clock->GetTimeFactor()) : 1.0;
    const int64_t scaled = static_cast<int64_t>(static_cast<double>(time) * factor);
    for (CustomizePart& part : m_Parts)
        if (part.m_Actor != nullptr)
            part.m_Actor->UpdateMotions(scaled);
}

void CustomizeInstance::SetNight(sgGraphEngine& engine)
{
    for (CustomizePart& part : m_Parts)
        part.SetNight(engine);
}

void CustomizeInstance::SetDay(sgGraphEngine& engine)
{
    for (CustomizePart& part : m_Parts)
        part.SetDay(engine);
}

bool CustomizeInstance::Serialize(qkStreamIO& stream)
{
    const bool damagedBefore = stream.HasDataError();
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(m_Parts.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (!reading)
    {
        for (CustomizePart& part : m_Parts)
            if (!part.Serialize(stream))
                return false;
        return tag.CheckSectionTag();
    }
    if (count > stream.GetRemaining() / kMinPartBytes)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization instance: %u parts do not fit in the saved data", count);
        return false;
    }
    qkVector<CustomizePart> parts(count);
    for (CustomizePart& part : parts)
        if (!part.Serialize(stream))
            return false;
    // A damaged tag is reported by the tag and marks the stream; the block is then refused as a whole.
    if (!tag.CheckSectionTag() || (stream.HasDataError() && !damagedBefore))
        return false;
    Clear();
    m_Parts.swap(parts);
    return true;
}
