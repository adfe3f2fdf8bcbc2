// qoGraphicEntry: one named graphic of the overlay's bank, and one scene-graph description of the same file.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qgTextureDx;

// A frame's place on a texture page, in normalised texture coordinates.
struct qoFrameRect
{
    float m_U = 0.0f;
    float m_V = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

// A graphic: an image file, the pixel rectangle of its first frame, how many frames follow it as a strip and
// which of them are absent (bit n of the skip mask: frame n), the texture once loaded, and the frames' places on
// the texture pages when the page builder filled them.
struct qoGraphicEntry
{
    qkString m_FileName = "NULL";
    int32_t m_Index = -1;
    boost::shared_ptr<qgTextureDx> m_Texture;
    // The image file's own size, read when the texture is loaded (0 before): the texture may be resized to
    // powers of two, while the frames are cut from the image.
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 1;
    int32_t m_Height = 1;
    uint32_t m_FrameCount = 1;
    uint32_t m_SkipMask = 0;
    qkVector<qoFrameRect> m_FrameRects;
    qkVector<boost::shared_ptr<qgTextureDx>> m_PageTextures;
    bool m_Exclude = false;
};

// A 3-D object described in the graphics file: its scene file, animation, user string and drawing factors.
struct qoSceneGraphDesc
{
    qkString m_FileName;
    qkString m_Animation;
    qkString m_UserString;
    float m_Speed = 1.0f;
    float m_NvDepthOffset = -0.002f;
    float m_AtiDepthBias = 1.015f;
    float m_ShadowDensity = 0.75f;
};
