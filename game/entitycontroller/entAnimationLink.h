// entAnimationLink: the animation record of a built entity whose prototype carries animation data.
#pragma once

#include <cstdint>

class entBase;
class proPrototype;
class sgNode;

// Made when the prototype of an entity carries animation data (entBase::MakeAnimationRecord), and registered
// with the animation manager; the entity that goes unregisters and frees it. It names its owner, whose graphic
// it plays (the graphic is made again when the entity changes prototype), and the prototype, and keeps a mode
// word (4 once the customized graphic is applied).
class entAnimationLink
{
public:
    // The mode of a link whose entity has its customized graphic.
    static constexpr uint32_t MODE_CUSTOMIZED = 4;

    entAnimationLink(entBase* owner, proPrototype* prototype) : m_Owner(owner), m_Prototype(prototype) {}

    // Starts the motion of every actor of the owner's graphic at the time (milliseconds of the game clock);
    // called when the entity's graphics are shown.
    void Play(int64_t time);

    entBase* GetOwner() const { return m_Owner; }
    sgNode* GetGraphic() const;
    proPrototype* GetPrototype() const { return m_Prototype; }
    uint32_t m_State = 0;
    uint32_t m_Reserved[3] = {0, 0, 0};

private:
    entBase* m_Owner;
    proPrototype* m_Prototype;
};

// The formula hook of the animation links' relation to cultures: always 0.
float LinkInterface_RelationCulture();

// Starts the motion of every actor in the subtree of the node at the time (milliseconds of the game clock).
void entStartActorMotions(sgNode* root, int64_t time);
