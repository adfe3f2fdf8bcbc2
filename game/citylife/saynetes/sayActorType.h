// sayActorType: one actor type of the casting file: the models it may become and its walk and flight.
#pragma once

#include "qkString.h"
#include "qkVString.h"

// An actor type: the model files of the type (joined to the casting path when one is picked), the animation
// its actors walk with and the one they flee with.
struct sayActorType
{
    qkVString m_Models;
    qkString m_WalkAnimation;
    qkString m_RunPanicAnimation;
};
