// qpIntersectorProperty: a node of the merged tree of several objects.
#pragma once

#include "qpProperty.h"

// Its sons are of its own class, and its variable (a multiple variable) is given out only when enough of
// its objects still have the property: the instance handed to GetVariable is that minimum count.
class qpIntersectorProperty : public qpProperty
{
public:
    using qpProperty::qpProperty;

    qpProperty* AddSon(const char* name, qpProperty* source) override;
    qpVariable* GetVariable(void* instance) override;
};
