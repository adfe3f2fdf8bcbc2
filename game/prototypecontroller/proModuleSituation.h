// proModuleSituation: the situation block that the building and tree modules share.
#pragma once

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// A tagged section of version 1 around the manager's situation hook. Reading a section of another version
// closes it and answers false without running the hook.
template <class Hook> bool proSerializeModuleSituation(qkStreamIO& stream, Hook hook)
{
    qkSerializeTag tag(stream, 1);
    if (stream.GetMode() == qkSTREAM_MODE_READ && tag.GetVersion() != 1)
    {
        tag.CheckSectionTag();
        return false;
    }
    hook(stream);
    tag.CheckSectionTag();
    return true;
}
