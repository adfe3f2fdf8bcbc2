// entGroup: an entity drawn as a set of separately placed part objects (bridges and forests derive from it).
#pragma once

#include "entBase.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkStreamIO;
class sgNode;

// An entity drawn as a set of part objects, each placed by its own transform and made from its own prototype:
// two parallel vectors, in the same order. The group owns the part objects; each carries an owner link that
// names the group (kind 2), so that picking a part leads to the group. Its record adds the parts to the
// entity section: their count, prototype ids, prototype names and transforms.
class entGroup : public entBase
{
public:
    entGroup() = default;
    ~entGroup() override;

    uint32_t GetClassID() const override { return entCLASS_GROUP; }
    void GetClassName(qkString& out) const override { out = "entgroup"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_GROUP || entBase::IsKindOf(classId); }
    entBase* CreateInstance() const override;

    // A group neither changes its prototype nor pays a construction cost.
    bool ChangePrototype(proPrototype* prototype, uint32_t variant) override;
    bool PayConstructionCost(bool free, int32_t player) override;
    // Unselects the group, queues it for deletion, hides its graphics and marks it removed.
    void Remove() override;
    // The entity section, then a word (0; any other value ends the record there) and the parts.
    bool Serialize(qkStreamIO& stream) override;

    // Appends the part, gives it its owner link and puts it into the sector quad tree.
    void AddPart(sgNode* graphic, proPrototype* prototype);
    // Takes every part out of the quad tree, frees its owner link, detaches and deletes it.
    void RemoveAllParts();
    // Re-inserts the main graphic and every part into the sector quad tree (a built group's graphics moved).
    void ReinsertGraphics();
    // The animation state of a group is only a number: it is stored and the graphics are left alone.
    bool SetAnimationState(uint32_t state);
    uint32_t GetAnimationState() const { return m_AnimationState; }

    uint32_t GetPartCount() const { return static_cast<uint32_t>(m_Parts.size()); }
    sgNode* GetPart(uint32_t index) const { return m_Parts[index]; }
    proPrototype* GetPartPrototype(uint32_t index) const { return m_PartPrototypes[index]; }

protected:
    // Takes part i out of both vectors and deletes its object (with its owner link); the parts after it move
    // down by one.
    void RemovePart(uint32_t index);
    // What a group's record holds after the entity section; a forest adds its own word after it.
    bool SerializeParts(qkStreamIO& stream);

    qkVector<sgNode*> m_Parts;
    qkVector<proPrototype*> m_PartPrototypes;

private:
    void DeletePartObject(sgNode* part);

    uint32_t m_AnimationState = 0;
};
