// srdTestGround: a ground of real height samples and carpets for the road tests.
#pragma once

#include "srdRoadGround.h"

#include <functional>
#include <vector>

// A height field of samples x samples with a given cell size and height scale, filled by a function of the
// world position; carpets are positions; every change notice is kept. Published while it lives.
class srdTestGround : public srdRoadGround
{
public:
    // The arguments of one OnHeightsChanged call, stored as they came.
    struct Notice
    {
        int32_t column0;
        int32_t row0;
        int32_t column1;
        int32_t row1;
    };

    // The body calls m_Height and not the parameter, which has already been moved from.
    srdTestGround(int32_t samples, float cellSize, float heightScale, std::function<float(float, float)> height)
        : m_Samples(samples), m_CellSize(cellSize), m_HeightScale(heightScale), m_Height(std::move(height)),
          m_Raw(static_cast<size_t>(samples * samples))
    {
        for (int32_t row = 0; row < samples; ++row)
            for (int32_t column = 0; column < samples; ++column)
            {
                const float h = m_Height(static_cast<float>(column) * cellSize, static_cast<float>(row) * cellSize);
                // The cast drops the fraction, so with a scale of 4 a height of 10 is stored as 2
                // and stands for 8. Heights must lie between 0 and 65535 times the scale to fit.
                m_Raw[static_cast<size_t>(column + row * samples)] = static_cast<uint16_t>(h / heightScale);
            }
        // Publishing comes last, when the samples are filled.
        Publish(this);
    }
    // Null is published whatever ground is current, so the lifetimes of two grounds should not
    // overlap.
    ~srdTestGround() override { Publish(nullptr); }

    // The answer comes from the function, not the samples, so SetRawHeight does not change it.
    float GetHeight(float x, float y) const override { return m_Height(x, y); }
    float GetCellSize() const override { return m_CellSize; }
    float GetHeightScale() const override { return m_HeightScale; }
    int32_t GetSamplesX() const override { return m_Samples; }
    int32_t GetSamplesY() const override { return m_Samples; }
    uint16_t GetRawHeight(int32_t column, int32_t row) const override
    {
        // Rows follow one another in m_Raw. Neither index is checked, so both must be from 0 to
        // m_Samples - 1.
        return m_Raw[static_cast<size_t>(column + row * m_Samples)];
    }
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override
    {
        m_Raw[static_cast<size_t>(column + row * m_Samples)] = raw;
    }
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t column0, int32_t row0, int32_t column1, int32_t row1) override
    {
        m_Notices.push_back(Notice{column0, row0, column1, row1});
    }
    void GetCarpetPositionsInRect(float xmin, float ymin, float xmax, float ymax,
                                  qkVector<P2f>& positions) const override
    {
        // Carpets on the edge count as inside, and matches are appended without clearing the list.
        for (const P2f& carpet : m_Carpets)
            if (carpet.x >= xmin && carpet.x <= xmax && carpet.y >= ymin && carpet.y <= ymax)
                positions.push_back(carpet);
    }

    int32_t m_Samples;
    float m_CellSize;
    float m_HeightScale;
    std::function<float(float, float)> m_Height;
    std::vector<uint16_t> m_Raw;
    std::vector<P2f> m_Carpets;
    std::vector<Notice> m_Notices;
};
