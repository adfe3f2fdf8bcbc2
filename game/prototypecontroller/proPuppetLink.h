// proPuppetLink: the puppet link of a prototype: its puppet objects and, per puppet action, its model.
#pragma once

#include "proActionIds.h"
#include "qkVector.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class proPuppetModel;
class proPuppetObject;

// Which puppet objects a unit of the prototype uses and which model plays each of the 21 linked puppet
// actions (null when the design names none). The prototype owns it; the models and objects belong to the
// puppet manager's registries.
class proPuppetLink
{
public:
    static constexpr uint32_t MAX_OBJECTS = 5;

    // Reads [PUPPETLINK]: "object0" to "object4" up to the first empty one, then one model per action.
    void Load(qkINI& ini);
    // The puppet link block of the cache record; a read name is resolved through the puppet manager. False
    // when the block cannot be read whole.
    bool Serialize(qkStreamIO& stream);

    qkVector<proPuppetObject*> m_Objects;
    qkVector<proPuppetModel*> m_Models;
};
