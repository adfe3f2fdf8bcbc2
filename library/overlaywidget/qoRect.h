// qoRect: a rectangle of the overlay in screen pixels, and the turn the widget drawing gives pictures.
#pragma once

// A screen rectangle: its top-left corner, its width and its height, in pixels.
struct qoRect
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

// A turn of the pictures of a widget subtree: the centre in screen pixels and the angle in radians.
struct qoRotation
{
    float m_CentreX = 0.0f;
    float m_CentreY = 0.0f;
    float m_Angle = 0.0f;
};
