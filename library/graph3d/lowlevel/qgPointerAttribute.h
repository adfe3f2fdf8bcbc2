// qgPointerAttribute: a render attribute of kind 1, one pointer that its setter and its reader agree on.
#pragma once

#include "qgRenderAttribute.h"

// One pointer, null by default and not owned.
class qgPointerAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 1;
    qgPointerAttribute() : qgRenderAttribute(Kind) {}

    void* m_Pointer = nullptr;
};
