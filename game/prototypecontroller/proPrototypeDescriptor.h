// proPrototypeDescriptor: the property table of the prototypes, through which design files and the editor reach them.
#pragma once

#include "qpPropertySet.h"

class proPrototype;

// The one property table of proPrototype: every field that a design file, the editor's property grid or a
// script may reach, under its slash-separated path, in the order of registration. It is built by
// proPrototype::GetPropertyTable while the property manager runs and is owned by the manager; when the
// manager destroys it, the class's table pointer is cleared, so that the next request builds a new one.
class proPrototypeDescriptor : public qpPropertySet<proPrototype>
{
public:
    proPrototypeDescriptor();
    ~proPrototypeDescriptor() override;

    // The table while it exists, without building it.
    static proPrototypeDescriptor* GetExisting();

    // Registers every entry, in order; a second registration of a path keeps the first.
    void Build();

private:
    // The steps of Build, in the order of the entries.
    void BuildEntity();
    void BuildIdentityAndPosing();
    void BuildGraphicsAndSounds();
    void BuildSimulation();
    void BuildConditions();
};
