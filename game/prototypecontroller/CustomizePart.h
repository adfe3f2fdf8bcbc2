// CustomizePart: one graphic of a building's customization, attached to one dummy of its model.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

class linkParticleLink;
class motActorMotion;
class qkStreamIO;
class sgActor;
class sgGraphEngine;
class sgNode;

// What one dummy of a placed building carries: the prototype whose graphic was placed there, the catalogue
// list it was drawn from, and the scene objects that show it (the graphic's node, or a linked particle for a
// particle prototype, and the actor playing its motion). The instance block of an entity's saved data keeps
// the kind, the names and the indices; the scene objects are made again when the entity is reattached.
class CustomizePart
{
public:
    // Kinds of part: drawn from the template, added later as a decoration, or shown by culture.
    enum : int32_t
    {
        KIND_TEMPLATE = 0,
        KIND_DECORATION = 1,
        KIND_CULTURE = 2,
    };

    // The part record of the instance block: a tagged section of version 0 with the kind, the dummy name,
    // the category and list indices and the prototype name. A record of another version keeps the part as
    // it was and reads only its end tag. False on a cut record.
    bool Serialize(qkStreamIO& stream);

    // The day and night looks of the graphic's actor: every mesh under it whose name holds "_night" (or
    // "_NIGHT") is shown at night and hidden by day; otherwise one whose name holds "_day" (or "_DAY") is
    // hidden at night and shown by day; other meshes are left alone. Nothing for a part without an actor.
    void SetNight(sgGraphEngine& engine);
    void SetDay(sgGraphEngine& engine);
    // Lets go of what shows the part: the node is deleted (which detaches it from its father), the linked
    // particle handed back to its manager, the actor and the motion forgotten. The names, indices and kind stay.
    void ReleaseGraphic();

    sgNode* m_Node = nullptr; // owned; null for a particle graphic or while the part shows nothing
    qkString m_DummyName;
    int32_t m_Category = -1;
    int32_t m_List = -1;
    qkString m_PrototypeName;
    linkParticleLink* m_Particle = nullptr;
    boost::shared_ptr<motActorMotion> m_Motion;
    sgActor* m_Actor = nullptr;
    int32_t m_Kind = KIND_TEMPLATE;
};
