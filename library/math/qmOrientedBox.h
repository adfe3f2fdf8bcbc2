// qmOrientedBox: an axis-aligned box placed by a matrix, with its eight world corners cached.
#pragma once

#include "P3f.h"
#include "qmBox3f.h"
#include "qmMatrix.h"

#include <cstdint>

// A box in its own frame and the matrix that places it in the world. The eight world corners are worked
// out on demand and kept until the box or the matrix changes (the dirty flag).
class qmOrientedBox
{
public:
    qmOrientedBox(const qmBox3f& box, const qmMatrix& matrix);

    // The eight world corners in the order of qmBox3f::GetCorners, recomputed when the dirty flag is set.
    const P3f* GetWorldCorners();

    const qmBox3f& GetBox() const { return m_Box; }
    const qmMatrix& GetMatrix() const { return m_Matrix; }
    void SetBox(const qmBox3f& box);
    void SetMatrix(const qmMatrix& matrix);
    bool IsDirty() const { return m_Dirty != 0; }
    // A second flag, set on construction; nothing here reads or changes it.
    uint8_t GetSecondFlag() const { return m_SecondFlag; }

private:
    uint8_t m_Dirty = 1;
    uint8_t m_SecondFlag = 1;
    qmBox3f m_Box;
    qmMatrix m_Matrix;
    P3f m_WorldCorners[8];
};
