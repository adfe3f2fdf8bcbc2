// qmOrientedBox: the placed box and its cache of world corners.
#include "qmOrientedBox.h"

// Setting the box or the matrix only raises the dirty flag, and the corners are transformed at the
// next GetWorldCorners, so several changes in a row cost one transform.
qmOrientedBox::qmOrientedBox(const qmBox3f& box, const qmMatrix& matrix) : m_Box(box), m_Matrix(matrix) {}

const P3f* qmOrientedBox::GetWorldCorners()
{
    if (m_Dirty)
    {
        m_Box.GetTransformedCorners(m_Matrix, m_WorldCorners);
        m_Dirty = 0;
    }
    return m_WorldCorners;
}

void qmOrientedBox::SetBox(const qmBox3f& box)
{
    m_Box = box;
    m_Dirty = 1;
}

void qmOrientedBox::SetMatrix(const qmMatrix& matrix)
{
    m_Matrix = matrix;
    m_Dirty = 1;
}
