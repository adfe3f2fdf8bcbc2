// sayCastActor: the end of a cast actor.
#include "sayCastActor.h"

#include "qkMem.h"
#include "sgActor.h"

sayCastActor::~sayCastActor()
{
    m_Meshes.clear();
    if (m_Node != nullptr)
        qkDELETE(m_Node);
    m_Node = nullptr;
}
