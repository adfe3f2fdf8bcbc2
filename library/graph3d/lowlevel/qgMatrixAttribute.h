// qgMatrixAttribute: a render attribute of kind 5, two flags and a matrix.
#pragma once

#include "qgRenderAttribute.h"
#include "qmMatrix.h"

// Two flags, false by default, and a matrix, the identity by default.
class qgMatrixAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 5;
    qgMatrixAttribute() : qgRenderAttribute(Kind) {}

    bool m_Flag0 = false;
    bool m_Flag1 = false;
    qmMatrix m_Matrix;
};
