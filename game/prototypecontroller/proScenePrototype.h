// proScenePrototype: the scene of one prototype: its puppet model, its switches and its people's actions.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkINI;
class qkStreamIO;

// What a placed entity of the prototype shows around it: which puppet model its people use, whether they
// follow the entity, whether the scene is military, and the actions they draw from. The prototype owns it.
class proScenePrototype
{
public:
    // Reads [SCENE]: the puppet name, the four switches and the actions of "anim0", "anim1"... up to the
    // first missing key; names outside the known list add nothing.
    void LoadIni(qkINI& ini);
    // The scene block of the cache record; false when it cannot be read whole.
    bool Serialize(qkStreamIO& stream);

    // The ids a scene action name adds ("applause" adds four); none for an unknown name.
    static void AppendActionIds(const qkString& name, qkVector<int32_t>& out);

    qkVector<int32_t> m_Actions;
    qkString m_Puppet;
    uint8_t m_Movable = 0;
    uint8_t m_Military = 0;
    uint8_t m_AlwaysAnimation = 0;
    uint8_t m_UseVirtualDummy = 0;
};
