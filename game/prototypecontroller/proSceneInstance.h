// proSceneInstance: the scene of one placed entity: its people and the dummies they stand at.
#pragma once

#include "qkVector.h"

#include <cstdint>

class proPlacedEntity;
class proPuppetIA;
class sgNode;

// Made by the scene registry for a placed entity whose prototype has a scene: one puppet per people dummy
// of the entity's model ("DUMMY_PEOPLE1", "DUMMY_PEOPLE2"...) or per virtual dummy of the entity, each
// given the scene's model and one of its actions. It owns its puppets.
class proSceneInstance
{
public:
    proSceneInstance();
    ~proSceneInstance();
    proSceneInstance(const proSceneInstance&) = delete;
    proSceneInstance& operator=(const proSceneInstance&) = delete;

    // Makes the puppets of the entity.
    void Create(proPlacedEntity* entity);

    qkVector<sgNode*> m_Dummies;
    qkVector<proPuppetIA*> m_Puppets;
    proPlacedEntity* m_Entity = nullptr;
    uint8_t m_Civil = 0;
    uint8_t m_Disabled = 0;
    uint8_t m_Movable = 0;
    uint8_t m_Military = 0;
    uint8_t m_AlwaysAnimation = 0;
    uint8_t m_Visible = 1;
    uint32_t m_Word1 = 0;
    uint32_t m_Word2 = 0;
    float m_Delay1;
    float m_Delay2;

private:
    // Hands the puppet one action drawn from the scene's list; none when the list is empty.
    void RequestAction(proPuppetIA* puppet, const qkVector<int32_t>& actions);
};
