// simCityGenerator: the plan of a generated city by size, its building designs, and its placement in a world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "P3f.h"

class entBase;
class srdMeshSegment;

// A city laid out on road blocks of 8 x 8 road segments of 100 m, a road along every side of every cell. Houses of
// eight places in three levels, mixed over the cultures; for each culture a workplace of 40 jobs of its own per 40
// places, the cultures in turn; an activity building per 50 houses and kind (shopping, entertainment, social); a
// service building per layer and 400 houses; two training buildings. The buildings stand on lots of 20 m inside the
// cells, in groups of fifty houses followed by the buildings due for them, each linked to its nearest road; nobody
// lives there at the start: the city fills by immigration.
class simCityGenerator
{
public:
    enum class Kind : uint8_t
    {
        House,
        Workplace,
        Activity,
        Service,
        Training,
    };
    struct Lot
    {
        Kind m_Kind;
        std::string m_Prototype;
        float m_X;
        float m_Y;
    };
    struct Road
    {
        float m_X0, m_Y0, m_X1, m_Y1;
    };
    struct Counts
    {
        uint32_t m_Houses = 0;
        uint32_t m_Workplaces = 0;
        uint32_t m_ActivitiesPerKind = 0;
        uint32_t m_ServicesPerLayer = 0;
        uint32_t m_Training = 0;
        uint32_t Total() const
        {
            return m_Houses + m_Workplaces + 3 * m_ActivitiesPerKind + LAYERS * m_ServicesPerLayer + m_Training;
        }
    };

    static constexpr uint32_t HOUSE_PLACES = 8;
    // The player who owns every generated building, so that the monthly income and upkeep run for the town.
    static constexpr int32_t OWNER = 1;
    // The monthly income of a house's resident and of a workplace's worker, and a service's monthly upkeep.
    static constexpr int32_t INCOME_BY_RESIDENT = 2;
    static constexpr int32_t INCOME_BY_WORKER = 3;
    static constexpr int32_t SERVICE_UPKEEP = 30;
    // The houses a group of the plan holds before the other buildings due for them.
    static constexpr uint32_t HOUSE_GROUP = 50;
    static constexpr uint32_t JOBS_PER_WORKPLACE = 40;
    static constexpr uint32_t LEVELS = 3;
    static constexpr uint32_t LAYERS = 9;
    // In world units (centimetres): a road segment of 100 m, a block of 8 segments a side, a lot of 20 m.
    static constexpr float SEGMENT = 10000.0f;
    static constexpr uint32_t SEGMENTS_PER_BLOCK = 8;
    static constexpr float LOT = 2000.0f;

    // The sizes by name: "tiny" (20 houses), "S" (1,000 places), "M" (10,000), "L" (100,000); false for another.
    static bool HousesForSize(const std::string& size, uint32_t& houses);
    static Counts CountsFor(uint32_t houses);
    // The lots, block by block, and the roads of the blocks' grid (every segment once).
    static void Plan(uint32_t houses, std::vector<Lot>& lots, std::vector<Road>& roads);
    // The extent of a plan's roads from the origin (world units): the ground it needs.
    static void Extent(const std::vector<Road>& roads, float& width, float& height);
    // Writes the designs the plan names into DESIGN/Building of a data folder, and the models they name (empty
    // scenes) into its Mesh/Generated.
    static bool WriteDesigns(const std::filesystem::path& dataFolder);
    // The design name of a house of that level and culture (the culture its emitter spreads).
    static std::string HouseName(uint32_t level, uint32_t culture);
    // The design name of a workplace of a culture (all its jobs are that culture's); the plan's workplaces take
    // the cultures in turn.
    static std::string WorkplaceName(uint32_t culture);

    // Places the plan's buildings in the running world, owned by player 0, in plan order; false when a
    // prototype is missing.
    static bool Place(const std::vector<Lot>& lots, std::vector<entBase*>* placed = nullptr);
    // Builds the plan's roads in the running world (before the buildings); false without a road manager.
    static bool PlaceRoads(const std::vector<Road>& roads);
    // The road segment nearest to a point within a cell, with the point on it and its distance; null for none.
    // The driver's world answers the buildings' road search with it.
    static srdMeshSegment* FindNearestSegment(const P3f& from, P3f& point, float& distance);
    // Links each building to its nearest road segment; the number linked.
    static uint32_t LinkToRoads(const std::vector<entBase*>& buildings);
    static entBase* PlaceOne(const std::string& prototype, float x, float y);
    // Immigration until the city holds that many citizens: each culture in turn tries to immigrate into its
    // best house, drawing from the city's stream, round after round; when a round brings nobody the city steps
    // through the step function (a house takes a newcomer only so often; false ends the fill), until it is full, that
    // many steps in a row brought nobody, or MAX_STALLED_FILL_STEPS in a row brought it no nearer to full (a city
    // whose citizens come and go, as when its houses burn, empty and fill again). The citizens counted at the end.
    static constexpr uint32_t MAX_IDLE_FILL_STEPS = 60;
    static constexpr uint32_t MAX_STALLED_FILL_STEPS = 400;
    // The fill's progress over its steps.
    class FillProgress
    {
    public:
        FillProgress(int32_t target, int32_t start) : m_Target(target), m_Best(start) {}
        // The count before and after a step's arrivals; true while the fill goes on.
        bool Step(int32_t before, int32_t after);

    private:
        int32_t m_Target;
        int32_t m_Best;
        uint32_t m_IdleSteps = 0;
        uint32_t m_StalledSteps = 0;
    };
    // Between two steps the best-house search is indexed (the citizen manager's arrival index) unless indexed is
    // false: the answers are the same, the plain search tests every house on every arrival.
    static int32_t FillByImmigration(int32_t citizens, const std::function<bool()>& step, bool indexed = true);
    // The culture formulas' native forms bound to the cultures read (the attractiveness of each culture, the
    // citizens' satisfaction and the immigration rate); they run while the code-pure switch is on.
    static void BindNativeFormulas();
};
