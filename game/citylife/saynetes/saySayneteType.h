// saySayneteType: a named group of saynete descriptions, as a type list file gives it.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "saySayneteDscr.h"

#include <cstdint>
#include <memory>

// One saynete type: its name and its descriptions in the order of the Saynete%d keys. A description whose
// files could not be read stays in the list, so that the numbering holds, but is never chosen.
class saySayneteType
{
public:
    // True when at least one description can be played: a type without one is never chosen.
    bool HasPlayableDescription() const;

    qkString m_Name;
    qkVector<std::unique_ptr<saySayneteDscr>> m_Descriptions;
};
