// proPuppetObject: an object a puppet can carry or use, registered by name.
#pragma once

#include "qkString.h"

// A prop of the puppets (a banner, a torch...) that puppet links name; the manager's object registry owns
// it. The puppet drawing that would show it is not part of the puppets yet.
class proPuppetObject
{
public:
    qkString m_Name;
    qkString m_File;
};
