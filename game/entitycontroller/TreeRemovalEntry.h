// TreeRemovalEntry: the cost and place of one tree that a placement would remove.
#pragma once

// Appended by every forest query to a caller's list: the tree's destruction cost, its position, and the height
// 1000 above it where the floating cost label is drawn.
struct TreeRemovalEntry
{
    float m_Cost = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
