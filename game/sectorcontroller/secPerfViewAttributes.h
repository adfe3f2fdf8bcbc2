// secPerfViewAttributes: the performance-view render attributes (kinds 7 to 12) the sector's render context holds.
#pragma once

#include "qgRenderAttribute.h"

#include <cstdint>

// A colour as four bytes: alpha, red, green, blue.
struct secPerfViewColour
{
    uint8_t m_Alpha = 0;
    uint8_t m_Red = 0;
    uint8_t m_Green = 0;
    uint8_t m_Blue = 0;
};

// "Perfview/Enable": the performance view's switch.
class secPerfViewEnable : public qgRenderAttribute
{
public:
    secPerfViewEnable() : qgRenderAttribute(7) {}
    bool m_Enabled = false;
};

// "Perfview/Max Batch Size": the batch limit (none by default).
class secPerfViewBatchLimit : public qgRenderAttribute
{
public:
    secPerfViewBatchLimit() : qgRenderAttribute(8) {}
    void* m_Limit = nullptr;
};

// "Perfview/DrawPrim Count": the colours of the draw-call counts, a value and a count.
class secPerfViewDrawCalls : public qgRenderAttribute
{
public:
    secPerfViewDrawCalls() : qgRenderAttribute(9) {}
    secPerfViewColour m_Colours[6] = {{255, 255, 0, 128}, {255, 255, 0, 255}, {255, 255, 0, 0},
                                      {255, 255, 128, 0}, {255, 255, 255, 0}, {255, 0, 255, 0}};
    uint32_t m_Value = 0;
    uint32_t m_Count = 1;
};

// "Perfview/Optimal Size": the colours of the texture sizes and a value.
class secPerfViewTextureSize : public qgRenderAttribute
{
public:
    secPerfViewTextureSize() : qgRenderAttribute(10) {}
    secPerfViewColour m_Colours[6] = {{255, 255, 0, 255}, {255, 255, 0, 0}, {255, 255, 128, 0},
                                      {255, 255, 255, 0}, {255, 0, 255, 0}, {255, 0, 0, 255}};
    uint32_t m_Value = 0;
};

// "Perfview/Delta Texture": the colours of the texture changes and a switch.
class secPerfViewTextureDelta : public qgRenderAttribute
{
public:
    secPerfViewTextureDelta() : qgRenderAttribute(11) {}
    secPerfViewColour m_Colours[5] = {
        {255, 255, 0, 0}, {255, 255, 128, 0}, {255, 255, 255, 0}, {255, 0, 255, 0}, {255, 0, 0, 255}};
    bool m_Enabled = false;
};

// "Perfview/Wireframe": three switches, the wire colour and the background colour.
class secPerfViewWireframe : public qgRenderAttribute
{
public:
    secPerfViewWireframe() : qgRenderAttribute(12) {}
    bool m_Switches[3] = {false, false, false};
    secPerfViewColour m_Wire = {255, 255, 255, 255};
    secPerfViewColour m_Back = {255, 0, 0, 0};
};
