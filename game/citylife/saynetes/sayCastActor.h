// sayCastActor: one actor of a playing saynete: its type, its animated node and the meshes its weight fades.
#pragma once

#include "qkVector.h"

#include <cstdint>

struct sayActorType;
class sgActor;
class sgNode;

// An actor cast for a saynete. It owns its actor node (deleted with it, and with the node every node below);
// the mesh list points into that node's hierarchy.
class sayCastActor
{
public:
    sayCastActor() = default;
    ~sayCastActor();
    sayCastActor(const sayCastActor&) = delete;
    sayCastActor& operator=(const sayCastActor&) = delete;

    // The actor's type, null for a name that is no actor type (the name was then taken as a model file).
    const sayActorType* m_Type = nullptr;
    sgActor* m_Node = nullptr;
    float m_Weight = 0.0f;
    qkVector<sgNode*> m_Meshes;
    uint8_t m_CastsShadow = 1;
};
