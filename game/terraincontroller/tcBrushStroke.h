// tcBrushStroke: one frame of a terrain brush as the world applies it: footprint, amount, mask and trees.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "qmPolygon.h"

#include <cstdint>

// The polygon that limits where the brushes that honour it act: while it is on and closed, a point passes
// when it lies inside the outline, or outside it when inverted. It travels with every stroke, so that the
// stroke does the same on every machine whatever each one's editor shows.
struct tcBrushMask
{
    bool m_On = false;
    bool m_Invert = false;
    bool m_Closed = false;
    // The corners in click order, the first again at the end once closed.
    qmPolygon m_Outline;
    P3f m_Centre{0.0f, 0.0f, 0.0f};
    float m_RadiusSquared = 0.0f;

    // True when the mask is off or open; beyond the largest corner distance from the centre the answer is the
    // invert flag; otherwise the even-odd test of the outline, turned round when inverted.
    bool Passes(float x, float y) const;
};

// The square under the cursor: origin, its two edges and their length, and the samples it may touch
// (indices, corners inclusive).
struct tcBrushFootprint
{
    P2f m_Origin{0.0f, 0.0f};
    P2f m_EdgeA{0.0f, 0.0f};
    P2f m_EdgeB{0.0f, 0.0f};
    float m_Size = 0.0f;
    int32_t m_MinColumn = 0;
    int32_t m_MinRow = 0;
    int32_t m_MaxColumn = -1;
    int32_t m_MaxRow = -1;
};

// A tree a forest brush chose to plant: the prototype's index in the prototype table, the point and the turn
// about z.
struct tcBrushTree
{
    int32_t m_PrototypeIndex = -1;
    P2f m_Point{0.0f, 0.0f};
    float m_Rotation = 0.0f;
};

// Everything one stroke frame changes the world with. The tool fills it from its mouse, camera and clock; the
// edit reads nothing else, so every machine applies the same stroke.
struct tcBrushStroke
{
    int32_t m_Player = 0;
    int32_t m_BrushId = -1;
    tcBrushFootprint m_Footprint;
    // The cursor on the ground (the clear-forest circle's centre, the buildings' square).
    P2f m_Cursor{0.0f, 0.0f};
    // The amount k of the height brushes: the real frame time in seconds times the brush's strength.
    float m_Amount = 0.0f;
    // The world height the level brushes aim at.
    float m_LevelHeight = 0.0f;
    tcBrushMask m_Mask;
    // The texture brush's splatting: group, layer index and variant bit (-1: a random bit per sample, drawn
    // from a generator of the seed).
    int32_t m_TextureGroup = 0;
    int32_t m_TextureLayer = 0;
    int32_t m_TextureVariant = 0;
    uint32_t m_Seed = 0;
    // A single click rather than a painting frame: the ground's cells are left alone (the forest brush's one
    // tree is planted).
    bool m_Click = false;
    // The buildings under the square cursor +- half the footprint's side become demolition sites (where the
    // mask passes them).
    bool m_RemoveBuildings = false;
    // The forest brushes' trees, chosen by the tool.
    qkVector<tcBrushTree> m_Trees;
};
