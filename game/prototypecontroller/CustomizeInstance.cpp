// CustomizeInstance: the customization graphics of one placed building and its saved block.
#include "CustomizeInstance.h"

#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"

#include <cstring>

namespace {

// The smallest part record: header and start tag, kind, an empty name, two indices, an empty name, end tag.
constexpr uint32_t kMinPartBytes = 6 + 4 + 5 + 4 + 4 + 5 + 2;

// Every mesh of the subtree, its root included; a work list rather than recursion.
template <class F> void ForEachMesh(sgNode* root, F&& visit)
{
    if (root == nullptr)
        return;
    qkVector<sgNode*> work;
    work.push_back(root);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(sgNode::Type_Mesh))
            visit(*static_cast<sgMesh*>(node));
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            work.push_back(node->GetSon(i));
    }
}

} // namespace

CustomizeInstance::~CustomizeInstance()
{
    Clear();
}

void CustomizeInstance::Clear()
{
    // A part's linked particle goes back to the entity controller's particle manager once that manager exists;
    // until then no part is given one.
    for (CustomizePart& part : m_Parts)
    {
        if (part.m_Node != nullptr)
            qkDELETE(part.m_Node);
        part.m_Node = nullptr;
        part.m_Actor = nullptr;
    }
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
        ForEachMesh(part.m_Node, tint);
        ForEachMesh(part.m_Actor, tint);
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
        ForEachMesh(part.m_Node, clear);
        ForEachMesh(part.m_Actor, clear);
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
    if (entityGraph == nullptr || engine.FindNode(dummyName, entityGraph) == nullptr)
        return;
    part.m_Category = category;
    part.m_List = list;
    part.m_DummyName = dummyName;
    part.m_PrototypeName = prototypeName;
    part.m_Kind = kind;
    part.m_Particle = nullptr;
    part.m_Actor = nullptr;
    // The graphic of the prototype (a linked particle, or the sector graphics' model with its motion, grouped
    // under the entity graph's fade groups at the dummy's matrix) is built here once the sector graphics and
    // the linked particles exist; a part of a culture's graphic then takes the culture kind.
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
            m_Parts.erase(m_Parts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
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
