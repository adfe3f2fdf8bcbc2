// Tests of the fires' grid: its neighbours are the plain scan's, in the same order, whatever the positions.
#include "simFireGrid.h"

#include "qkRandom.h"
#include "simFireHooks.h"
#include "simIncendieModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(simFireGrid, GivesTheNeighboursOfTheScanInTheSameOrder)
{
    qkRandom random;
    // A fixed seed gives the same positions on every run, so a failure can be repeated.
    random.Seed(7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float radius : {10000.0f, 1000.0f, 250.0f, 1.0e-3f})
    {
        SCOPED_TRACE(radius);
        qkVector<simFireEntity> entities(600);
        for (size_t i = 0; i < entities.size(); ++i)
        {
            P3f& p = entities[i].m_Position;
            // x lies in -6000 to 5999, so cells on both sides of zero are used; y lies in 0 to
            // 11999 and z in 0 to 2999.
            p = P3f(float(random.Next() % 12000) - 6000.0f, float(random.Next() % 12000), float(random.Next() % 3000));
            // Entities exactly a radius apart along x, and positions that are not finite.
            if (i % 37 == 1)
                p = P3f(entities[i - 1].m_Position.x + radius, entities[i - 1].m_Position.y,
                        entities[i - 1].m_Position.z);
            if (i % 101 == 3)
                p.x = nan;
            if (i % 133 == 5)
                p.y = inf;
        }
        simFireGrid grid;
        grid.Build(entities, radius);
        // At a radius of 0.001 a span of 12000 would need 12 million cells along one axis. The
        // grid then stays unbuilt, and its FindNeighbours must still give the scan's answer.
        EXPECT_EQ(grid.IsBuilt(), radius >= 1.0f) << "too many cells: the grid scans";
        qkVector<uint32_t> scanned;
        qkVector<uint32_t> found;
        size_t total = 0;
        for (uint32_t i = 0; i < entities.size(); ++i)
        {
            // Both searches take the square of the radius, 62500 for 250, while Build takes the
            // radius itself.
            simIncendieModule::FindNeighbours(entities, i, radius * radius, scanned);
            grid.FindNeighbours(entities, i, radius * radius, found);
            ASSERT_EQ(found, scanned) << "entity " << i;
            total += found.size();
        }
        if (radius >= 1000.0f)
        {
            // Two empty lists are equal as well, so this makes sure that neighbours were found.
            // Small radii may find none among 600 entities and are left out.
            EXPECT_GT(total, 0u);
        }
    }
}
