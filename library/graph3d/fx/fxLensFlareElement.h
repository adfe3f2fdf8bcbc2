// fxLensFlareElement: one textured quad of the lens flare, placed along the line through the sun and the centre.
#pragma once

#include "qkBoost.h"

class qgTextureDx;

// Where an element lies on the flare's line (axis: 1 on the sun, 0 at the screen centre, negative beyond it),
// how it turns with the line, and its size and opacity when the sun is at the screen's edge and at its centre;
// ElementUpdate computes the rest for the frame.
struct fxLensFlareElement
{
    float m_Axis = 0.5f;
    float m_Alpha = 0.0f;
    float m_AlphaEdge = 0.0f;
    float m_AlphaCentre = 1.0f;
    float m_PosX = 0.0f;
    float m_PosY = 0.0f;
    float m_Rotation = 0.0f;
    float m_RotationFactor = 1.0f;
    float m_Scale = 0.0f;
    float m_ScaleEdge = 1.0f;
    float m_ScaleCentre = 1.0f;
    boost::shared_ptr<qgTextureDx> m_Texture;
};
