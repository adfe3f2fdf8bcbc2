// srdRoadParameters: the dimensions, costs and texture bands that the roads, their meshes, furniture and
// bridges share.
#pragma once

#include "P2f.h"

#include <cstdint>

class qkINI;

enum : int32_t
{
    srdROAD_TYPE_COUNT = 4, // narrow, medium, wide, boulevard
    srdROAD_TEXCOORD_COUNT = 84,
    srdROAD_TURN_COUNT = 7, // the turns k·π/8, k = 1 .. 7
};

// The road manager's block of road parameters: fixed defaults made by the constructor, the twelve costs read
// from the global settings at the manager's start. Tables by road type hold four entries in type order; a
// type outside 0 .. 3 is taken as the nearest valid one, so that no table is read outside its bounds.
class srdRoadParameters
{
public:
    srdRoadParameters();

    // Reads the twelve cost keys of section "ROAD_PARAMETERS", each with its default.
    void ReadCosts(qkINI& ini);

    // Cost = factor of the type × length / road scale.
    float GetPosingCost(int32_t type, float length) const;
    float GetUpkeepCost(int32_t type, float length) const;
    float GetDestructionCost(int32_t type, float length) const;

    // The inner half width (the kerb line) of a road type.
    float GetHalfWidth(int32_t type) const { return m_HalfWidth[ClampType(type)]; }
    static int32_t ClampType(int32_t type);

    // The block the roads use: the one a road manager published, else a block of the defaults. Inline, since
    // the height queries along the roads ask for it on every call.
    static const srdRoadParameters& GetActive() { return s_Active != nullptr ? *s_Active : GetDefaults(); }
    static void Publish(const srdRoadParameters* parameters);
    static const srdRoadParameters& GetDefaults();

    float m_RoadScale;
    float m_OuterHalfWidth;
    float m_Width[srdROAD_TYPE_COUNT];
    float m_HalfWidth[srdROAD_TYPE_COUNT];
    float m_SpareWidth;
    float m_MedianHalfWidth;
    float m_CarriagewayDepth;
    float m_SkirtDepth;
    float m_EdgeDrop;
    float m_PointLift;
    float m_PointTolerance;
    float m_KerbOffset[srdROAD_TYPE_COUNT];
    float m_MinimumTrim;
    float m_SubdivisionStep;
    float m_PosingCost[srdROAD_TYPE_COUNT];
    float m_UpkeepCost[srdROAD_TYPE_COUNT];
    float m_DestructionCost[srdROAD_TYPE_COUNT];
    P2f m_TurnTable[srdROAD_TURN_COUNT]; // (cos, sin)
    float m_DerivedLength;
    float m_DerivedHalfLength;
    P2f m_TexCoords[srdROAD_TEXCOORD_COUNT]; // [a, b] ranges of the road atlas

private:
    void BuildTexCoords();

    static inline const srdRoadParameters* s_Active = nullptr;
};
