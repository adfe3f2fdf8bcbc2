// entAnimationLink: the animation record of a built entity whose prototype carries animation data.
#pragma once

#include <cstdint>

class proPrototype;
class sgNode;

// Made when an entity becomes built and its prototype carries animation data, and registered with the
// animation manager; removing the entity unregisters it. It names the entity's graphic and prototype and
// keeps a state word.
class entAnimationLink
{
public:
    entAnimationLink(sgNode* graphic, proPrototype* prototype) : m_Graphic(graphic), m_Prototype(prototype) {}

    // Starts the motion of every actor of the graphic at the time (milliseconds of the game clock); called
    // when the entity's graphics are shown.
    void Play(int64_t time);

    sgNode* GetGraphic() const { return m_Graphic; }
    proPrototype* GetPrototype() const { return m_Prototype; }
    uint32_t m_State = 0;
    uint32_t m_Reserved[3] = {0, 0, 0};

private:
    sgNode* m_Graphic;
    proPrototype* m_Prototype;
};

// The formula hook of the animation links' relation to cultures: always 0.
float LinkInterface_RelationCulture();
