// qgListAttribute: a render attribute of kind 2, a list whose elements its setter and its reader agree on.
#pragma once

#include "qgRenderAttribute.h"
#include "qkVector.h"

// A core vector of pointers, empty by default; its storage goes with the attribute.
class qgListAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 2;
    qgListAttribute() : qgRenderAttribute(Kind) {}

    qkVector<void*> m_Items;
};
