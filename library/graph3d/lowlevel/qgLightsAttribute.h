// qgLightsAttribute: the instances of a batched draw (render attribute of kind 6).
#pragma once

#include "P4f.h"
#include "qgRenderAttribute.h"
#include "qkVector.h"
#include "qmMatrix.h"

// The instance lists of a batched draw, which the batch flush of the game's shader set points at a batch's
// pending instance matrices and values before it draws the batch (not owned; null when absent). A shader that
// draws n instances a draw call makes as many calls as the matrices need.
class qgLightsAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 6;
    using MatrixList = qkVector<qmMatrix>;
    using ValueList = qkVector<P4f>;
    qgLightsAttribute() : qgRenderAttribute(Kind) {}

    // The draw calls for the matrix list at batchSize instances a call: the quotient rounded up (0 for no
    // list, and for a batch size of 0).
    uint32_t GetDrawCount(uint32_t batchSize) const;

    const MatrixList* m_Matrices = nullptr;
    const ValueList* m_Values = nullptr;
};
