// entResource: a natural resource (a fishing or hunting ground) that a hut exploits until it runs out.
#pragma once

#include "entBase.h"

#include <cstdint>

class qkStreamIO;

// A resource placed on the map: its remaining amount, the hut that exploits it (or none) and the radius
// within which it covers the ground (from its prototype, when its graphic is made). Its removal takes it out
// of the resource module's list and tells the exploiting hut, whose player sees the advisor's notice.
class entResource : public entBase
{
public:
    static constexpr uint32_t VERSION = 1;
    // The kinds of GetKindFromName.
    enum : int32_t
    {
        KIND_FISHING = 0,
        KIND_HUNTING = 1,
        KIND_OTHER = 2,
    };

    entResource() = default;
    ~entResource() override = default;

    uint32_t GetClassID() const override { return entCLASS_RESOURCE; }
    void GetClassName(qkString& out) const override { out = "entresource"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_RESOURCE || entBase::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;

    // With a prototype: the animation flag cleared, the base set-up, the amount from the prototype. Without
    // one: "No prototype defined." and nothing changes.
    void SetPrototype(proPrototype* prototype, bool makeRecords) override;
    void CreateGraphic(uint32_t variant) override;
    // Unselects it, takes it out of the resource module (which queues it for deletion), marks it removed,
    // then gives the exhaustion notice.
    void Remove() override;
    // Forgets the hut when it is the given entity; the argument is returned.
    entBase* Unlink(entBase* entity) override;
    // The base's release, then the hut's link to this resource is cleared.
    void Unregister() override;
    // The gameplay actions are the base's in game state 11 only, else refused.
    bool IsOrderShown(int32_t order) const override;
    bool IsOrderEnabled(int32_t order) const override;
    bool IssueOrder(int32_t order) override;
    // The entity section, then a section of version 1: the hut reference and the remaining amount.
    bool Serialize(qkStreamIO& stream) override;
    // The base's link, then the saved hut reference resolved; a found hut takes up its link to the resource.
    bool LinkSituation() override;

    // While the animation flag is set, the state is only stored (true); else the base's SetState runs.
    bool SetAnimationState(uint32_t state, bool force);
    // The hut stops working and the advisor's notice for this kind of ground is shown; nothing without a hut.
    void NotifyExhausted();

    // 0 for a fishing ground, 1 for a hunting ground, 2 for anything else or without a prototype.
    static int32_t GetKindFromName(const proPrototype* prototype);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    int32_t GetRemaining() const { return m_Remaining; }
    void SetRemaining(int32_t amount) { m_Remaining = amount; }
    entBase* GetHut() const { return m_Hut; }
    void SetHut(entBase* hut) { m_Hut = hut; }
    bool GetAnimationFlag() const { return m_AnimationFlag != 0; }
    void SetAnimationFlag(bool on) { m_AnimationFlag = on ? 1 : 0; }
    uint32_t GetStoredState() const { return m_StoredState; }

private:
    float m_Radius = 0.0f;
    int32_t m_Remaining = 0;
    uint8_t m_AnimationFlag = 0;
    uint32_t m_StoredState = 0;
    entBase* m_Hut = nullptr;
};
