// proPuppetStateRiot: the behaviour state in which puppets gather around the hot spots of a riot.
#pragma once

#include "P3f.h"
#include "proPuppetState.h"

#include <cstdint>

// Rioters walk to the hottest cell near them on an 11 x 11 heat grid around the riot's centre, leaving heat
// where they stand and taking it where they go, and face the centre while the riot lasts.
class proPuppetStateRiot : public proPuppetState
{
public:
    static constexpr int32_t GRID = 11;
    static constexpr int32_t HALF = 5;

    void LoadSettings() override;
    bool Enter(proPuppetMaster& walker) override;
    bool Update(proPuppetMaster& walker) override;

    // Starts a riot: the centre, the cell size, cleared heat, weights of 1, and the end time from now.
    void StartRiot(const P3f* centre, float cellSize);

    void WorldToCell(float x, float y, int32_t& col, int32_t& row) const;
    void CellToWorld(int32_t col, int32_t row, float& x, float& y) const;
    void AddHeat(const P3f& point, float amount);
    float Score(int32_t col, int32_t row) const;
    bool FindHotCell(P3f& out, const P3f& from) const;

    float m_RadiusSquared = 4000000.0f;
    int64_t m_TimeLength = 2000;
    float m_Speed1 = 1.5f;
    float m_Speed2 = 0.5f;
    float m_Heat[GRID][GRID] = {};
    float m_Weight[GRID][GRID] = {};
    const P3f* m_Centre = nullptr;
    float m_CellSize = 1000.0f;
    uint8_t m_Active = 0;
    int64_t m_EndTime = 0;

private:
    P3f CentreOrOrigin() const { return m_Centre != nullptr ? *m_Centre : P3f(); }
};
