// entBaseDescriptor: the property set of the entities.
#pragma once

#include "qpPropertySet.h"

class entBase;

// The one property set of entBase: its current state, open flag, player id and guid (read-only) and its hit
// points. It is built on the first request while the property manager runs and owned by the manager from then
// on; when the manager destroys it, the next request builds a new one.
class entBaseDescriptor : public qpPropertySet<entBase>
{
public:
    entBaseDescriptor();
    ~entBaseDescriptor() override;

    // The set, built when missing; null while no property manager runs.
    static entBaseDescriptor* Get();

    void Build();
};
