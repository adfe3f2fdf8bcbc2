// mktreeRaster: the tool's processor renderer: a computed tree drawn with a depth buffer into a picture.
#pragma once

#include "mktreePicture.h"
#include "stTreeLight.h"

class pfTreeRuntime;

// Where a world point lands: picture column = (p[u axis] - u0) x u scale, row = (p[v axis] - v0) x v scale,
// nearer for a larger p[depth axis]; the view looks against the depth axis.
struct mktreeProjection
{
    int m_AxisU = 0;
    int m_AxisV = 2;
    int m_AxisDepth = 1;
    float m_U0 = 0.0f, m_UScale = 1.0f;
    float m_V0 = 0.0f, m_VScale = -1.0f;
    uint32_t m_X0 = 0, m_Y0 = 0, m_Size = 128; // the square of the picture drawn into
};

// Draws the tree's branches, fronds and leaves at full detail, lit as the trees' vertex programs light them, the
// leaves and fronds from the atlas with their alpha; with silhouette set, everything in one dark colour and
// unlit. bark: the colour of the branches.
void mktreeDrawTree(pfTreeRuntime& tree, const mktreePicture& atlas, const stTreeLight& light, const float bark[3],
                    const mktreeProjection& projection, bool silhouette, mktreePicture& picture);
