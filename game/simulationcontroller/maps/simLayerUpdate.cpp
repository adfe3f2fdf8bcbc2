// simLayerUpdate: the layer computation: the service, culture, population, worker, height and slope layers.
#include "simLayerUpdate.h"

#include "cSimParameters.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCityLandscapeParam.h"
#include "simCulture.h"
#include "simEvent.h"
#include "simLayerSmoother.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills the simulation layers from what buildings emit and from the terrain's shape. A service
// layer gathers the emitters' town-wide factor and total, lays down a cached terrain base where it
// has one, stamps the discs group by group, then hands the map to the smoother. The culture layers
// are plain sums of discs, and the population layer adds up their finished cells, so they have to
// be computed before it. Heights and slopes sample the terrain twice or buffer it, because the
// map's range is set before its values are written.
float LayerCoef()
{
    const cSimParameters* parameters = cSimParameters::Get();
    const float coef = parameters != nullptr ? parameters->m_CoefLayer : 1.0f;
    // The coefficient is used as a divisor, so zero or a non-finite value falls back to 1.
    return std::isfinite(coef) && coef != 0.0f ? coef : 1.0f;
}

float Ground(float x, float y)
{
    return simGetTerritoryHooks().m_GetTerrainHeight(x, y);
}

// The topography record of a terrain layer: the city's own when it overrides the parameters'.
simCityLandscapeParam* Topography(int32_t layer)
{
    simCity* city = simCity::Get();
    cSimParameters* parameters = cSimParameters::Get();
    // The city's override applies to all three records at once; without it the parameters must
    // exist. The pointer is not const because TopographyChanged writes the kept copy inside the
    // record.
    const bool own = city != nullptr && city->envBonus.m_OverrideDefault;
    if (!own && parameters == nullptr)
        return nullptr;
    switch (layer)
    {
    case 0:
        return own ? &city->envBonus.m_Env : &parameters->m_Env;
    case 4:
        return own ? &city->envBonus.m_Leisure : &parameters->m_Leisure;
    case 5:
        return own ? &city->envBonus.m_Health : &parameters->m_Health;
    default:
        return nullptr;
    }
}

// Compares the six values with their kept copy and refreshes the copy; true when any differed.
bool TopographyChanged(simCityLandscapeParam& t)
{
    const float values[6] = {t.m_BaseValue,     t.m_BonusHillValue, t.m_BonusHillZmin,
                             t.m_BonusHillZmax, t.m_BonusSeaValue,  t.m_BonusSeaDistMax};
    bool changed = false;
    // The negated equality also counts NaN as different, so a NaN among the values reports a
    // change on every call.
    for (int i = 0; i < 6; ++i)
        if (!(t.m_Working[i] == values[i]))
        {
            changed = true;
            t.m_Working[i] = values[i];
        }
    return changed;
}

qkVector<qkVector<entBase*>> Emitters(int32_t layer)
{
    qkVector<qkVector<entBase*>> groups;
    simGetCityHooks().m_ListLayerEmitters(uint32_t(layer), groups);
    return groups;
}

simMapManagerModule* Maps()
{
    return simMapManagerModule::Get();
}

bool PositionOf(const entBase* building, float& x, float& y)
{
    return simGetCitizenHooks().m_GetGroundPosition(building, x, y);
}

} // namespace

simEmission simGetEffectiveEmission(const entBase* building, const simTransmitter& t, uint32_t kind, bool withEvent)
{
    simEmission emission;
    // An unknown kind gives the zero emission before it can index the transmitter's arrays.
    if (kind >= simTransmitter::KindCount)
        return emission;
    const float workers = float(simGetWorkerCount(const_cast<entBase*>(building)));
    // The factors of the building's first event on the layer (value and range), 1 and 1 without one.
    const simEvent* event = withEvent ? simEvent::GetFirstEventOf(building) : nullptr;
    simEvent::ComputeInfluence(event, t, workers, int32_t(kind), emission.m_Value, emission.m_Radius);
    return emission;
}

simEmission GetBuildingEmission(const entBase* building)
{
    const simTransmitter* t = building != nullptr ? simGetCityHooks().m_GetTransmitter(building) : nullptr;
    if (t == nullptr)
        return simEmission();
    // The counter is signed so that the loop can end below 0. With impacts on kinds 2 and 5, kind
    // 5 is returned and 2 is ignored.
    for (int32_t kind = int32_t(simTransmitter::KindCount) - 1; kind >= 0; --kind)
        if (t->m_Impact[kind] != 0.0f)
            return simGetEffectiveEmission(building, *t, uint32_t(kind));
    return simEmission();
}

void CalcSeaEffectOnEnvironment(qkVector<float>& out, uint32_t width, uint32_t height, float cellSize, float waterLevel,
                                const simCityLandscapeParam& t, simHeightFunction ground)
{
    // Every cell starts at the base value, so the early returns below still leave a usable grid.
    // The assignment replaces the old contents, which is why the hill bonus has to be added after
    // this function.
    out.assign(size_t(width) * height, t.m_BaseValue);
    if (width == 0 || height == 0 || !(cellSize > 0.0f))
        return;
    // The reach in whole cells: a distance of 50 over cells of 16 gives 3, hence a kernel 7 wide.
    // A negative or non-finite quotient gives 0, and the upper limit keeps the conversion to an
    // integer defined.
    const double cells = std::trunc(double(t.m_BonusSeaDistMax) / double(cellSize));
    const int64_t l = std::isfinite(cells) && cells > 0.0 ? int64_t(std::min(cells, 1.0e6)) : 0;
    const int64_t n = 2 * l + 1;
    // The widest kernel accepted is 127, a reach of 63 cells; a reach of 64 would need 129.
    if (n > simSEA_KERNEL_MAX)
    {
        qkREPORT(0xFFFFFFFFu, "La taille demandée est trop grande (%d) dans CalcSeaEffectOnEnvironment", int32_t(l));
        return;
    }
    auto wet = [&](uint32_t x, uint32_t y) { return ground(float(x) * cellSize, float(y) * cellSize) <= waterLevel; };
    // The square kernel is applied as a row pass and then a column pass, each dividing by n. With
    // n = 7 a water cell gives 1/49 of the bonus to each cell of a 7 x 7 square, so a cell whose
    // whole square is water collects the full bonus.
    const float weight = t.m_BonusSeaValue / float(n);
    qkVector<float> scratch(out.size(), 0.0f);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (wet(x, y))
                for (int64_t k = -l; k <= l; ++k)
                {
                    const int64_t at = int64_t(x) + k;
                    // The part of the kernel beyond the grid is dropped and not redistributed, so
                    // cells near the border collect less.
                    if (at >= 0 && at < int64_t(width))
                        scratch[size_t(y) * width + size_t(at)] += weight;
                }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float d = scratch[size_t(y) * width + x];
            if (d == 0.0f)
                continue;
            // The column pass reads the row sums and adds straight onto the base value already in
            // the output.
            for (int64_t k = -l; k <= l; ++k)
            {
                const int64_t at = int64_t(y) + k;
                if (at >= 0 && at < int64_t(height))
                    out[size_t(at) * width + x] += d / float(n);
            }
        }
    // Water cells are cleared last, since both the base value and the spread bonus have reached
    // them by now.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (wet(x, y))
                out[size_t(y) * width + x] = 0.0f;
}

void AddHillBonus(qkVector<float>& out, uint32_t width, uint32_t height, float cellSize, float waterLevel,
                  const simCityLandscapeParam& t, simHeightFunction ground)
{
    // The bonus is a triangle over height, zero at both limits and full halfway. With the water at
    // 0 and limits of 10 and 30, a height of 20 gets the whole bonus and 15 or 25 gets half.
    const float low = waterLevel + t.m_BonusHillZmin;
    const float high = waterLevel + t.m_BonusHillZmax;
    const float mid = (low + high) * 0.5f;
    const float half = mid - low;
    // An empty, reversed or NaN height band gives no bonus, which also keeps the division below
    // away from zero.
    if (!(half > 0.0f))
        return;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float z = ground(float(x) * cellSize, float(y) * cellSize);
            if (z > low && z < high)
                out[size_t(y) * width + x] += t.m_BonusHillValue * std::min(z - low, high - z) / half;
        }
}

void ComputeLayer(int32_t layer, bool force)
{
    simMapManagerModule* maps = Maps();
    simRawSimulationMap* map = maps != nullptr ? maps->FindMapById(layer) : nullptr;
    if (map == nullptr || layer < 0 || layer >= int32_t(simTransmitter::KindCount))
        return;
    ++map->m_ComputeCount;
    simCityHooks& hooks = simGetCityHooks();
    const qkVector<qkVector<entBase*>> groups = Emitters(layer);
    const uint32_t a = uint32_t(layer);
    // The whole-town pass: one prototype gives its values once.
    float q = 1.0f;
    float total = 0.0f;
    for (const qkVector<entBase*>& group : groups)
    {
        const simTransmitter* t = group.empty() ? nullptr : hooks.m_GetTransmitter(group[0]);
        if (t == nullptr)
            continue;
        // The factors of all groups multiply together, so a single factor of 0 silences the discs
        // and the total of the whole layer.
        q *= t->m_AllTownFactor[a];
        float v = t->m_AllTownAdd[a] * 0.01f;
        // A range that covers the town is counted here through the emission, because the disc
        // loops of the positive emitters skip such radii. The event is left out since the value
        // stands for the group and not for one building.
        if (v > 0.0001f || t->m_ImpactRangeMin[a] >= simWHOLE_TOWN_RADIUS)
            v = simGetEffectiveEmission(group[0], *t, a, false).m_Value;
        total += v;
    }
    // The city keeps the factor and the total separately, before they are multiplied for the
    // offset at the end.
    if (simCity* city = simCity::Get())
    {
        city->m_AllTownFactors[a] = q;
        city->m_AllTownTotals[a] = total;
    }
    map->Fill(0.0f);
    if (layer == 0 || layer == 4 || layer == 5)
    {
        // The base array caches the terrain part in raw cells, so later runs copy it instead of
        // sampling the terrain again.
        qkVector<int16_t>& base = maps->GetBaseArray(layer);
        simCityLandscapeParam* topography = Topography(layer);
        // Evaluated ahead of the condition so that the kept copy is refreshed on a forced rebuild
        // too; otherwise the next run would see the same change again and rebuild once more.
        const bool changed = topography != nullptr && TopographyChanged(*topography);
        // The size test catches a base that was never built or that belongs to another grid size.
        if (topography != nullptr && (force || changed || base.size() != map->GetCells().size()))
        {
            qkVector<float> values;
            const float level = maps->GetWaterLevel();
            CalcSeaEffectOnEnvironment(values, map->GetWidth(), map->GetHeight(), map->GetCellSize(), level,
                                       *topography, Ground);
            AddHillBonus(values, map->GetWidth(), map->GetHeight(), map->GetCellSize(), level, *topography, Ground);
            for (uint32_t y = 0; y < map->GetHeight(); ++y)
                for (uint32_t x = 0; x < map->GetWidth(); ++x)
                    map->SetValueAtCell(x, y, values[size_t(y) * map->GetWidth() + x]);
            // The values were written through the map, so the copy holds them already converted to
            // its raw units.
            base = map->GetCells();
        }
        if (base.size() == map->GetCells().size())
            map->GetCells() = base;
    }
    for (const qkVector<entBase*>& group : groups)
    {
        const simTransmitter* t0 = group.empty() ? nullptr : hooks.m_GetTransmitter(group[0]);
        if (t0 == nullptr)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        // The first building's transmitter decides the sign for the whole group. Negative impacts
        // take neither workers nor events into account, only the town factor and the layer
        // coefficient.
        if (t0->m_Impact[a] < 0.0f)
        {
            // A negative emitter's discs add up, whatever their prototype.
            const float v = t0->m_Impact[a] * q / LayerCoef();
            if (v != 0.0f)
                for (entBase* building : group)
                    if (PositionOf(building, x, y))
                        map->AddDisc(x, y, v, t0->m_ImpactRangeMin[a], t0->m_ImpactRangeMin[a]);
            continue;
        }
        // Layers 15 and 16 read percentages from the group's first transmitter, without the event
        // or the layer coefficient. For layer 16 the workers count only when the disc is raised,
        // not when the marks are cleared.
        auto emission = [&](entBase* building, bool second) {
            if (layer == 15)
                return simEmission{t0->m_Impact[15] * 0.01f, t0->m_ImpactRangeMin[15]};
            if (layer == 16)
            {
                const float workers = second ? float(simGetWorkerCount(building)) : 0.0f;
                return simEmission{(t0->m_Impact[16] + workers * t0->m_ImpactByWorker[16]) * 0.01f,
                                   t0->m_ImpactRangeMin[16]};
            }
            const simTransmitter* t = hooks.m_GetTransmitter(building);
            return t != nullptr ? simGetEffectiveEmission(building, *t, a) : simEmission();
        };
        // Marks are cleared for the whole group before its first disc is raised. In a single loop,
        // a later building would clear marks in the area of discs already raised by its own group.
        for (entBase* building : group)
        {
            const simEmission e = emission(building, false);
            if (e.m_Value != 0.0f && e.m_Radius < simWHOLE_TOWN_RADIUS && PositionOf(building, x, y))
                map->ClearMarks(x, y, e.m_Radius);
        }
        for (entBase* building : group)
        {
            const simEmission e = emission(building, true);
            if (e.m_Value == 0.0f || !(e.m_Radius < simWHOLE_TOWN_RADIUS) || !PositionOf(building, x, y))
                continue;
            // The cap comes after the town factor: 0.8 with a factor of 1.5 gives 1, not 1.2.
            const float v = std::min(e.m_Value * q, 1.0f);
            map->RaiseDisc(x, y, v, v, e.m_Radius, e.m_Radius);
        }
    }
    map->SetModified();
    simLayerSmoother& smoother = maps->GetSmoother();
    // The offset goes in before the smoothing, which sets the outer rows and columns to 0; in the
    // other order the border would keep the offset.
    smoother.AddToLayer(layer, total * q);
    smoother.SmoothLayer(layer, 1.0f);
}

void ComputeLayer_Culture(int32_t layer)
{
    qkProbase::StartSample("ComputeLayer_Culture");
    simMapManagerModule* maps = Maps();
    // A layer outside 7 to 12 is treated like a missing map, so the profiling sample is still
    // stopped at the end.
    simRawSimulationMap* map = maps != nullptr && layer >= 7 && layer <= 12 ? maps->FindMapById(layer) : nullptr;
    if (map != nullptr)
    {
        ++map->m_ComputeCount;
        map->Fill(0.0f);
        for (const qkVector<entBase*>& group : Emitters(layer))
            for (entBase* building : group)
            {
                const simTransmitterCulture* culture = simGetCityHooks().m_GetCultureTransmitter(building);
                float x = 0.0f;
                float y = 0.0f;
                // Discs of different buildings add up here, whatever their group, with no town
                // factor, terrain base or smoothing.
                if (culture != nullptr && culture->m_Intensity != 0.0f && PositionOf(building, x, y))
                    map->AddDisc(x, y, culture->m_Intensity, culture->m_Radius, culture->m_Radius);
            }
        map->SetModified();
    }
    qkProbase::StopSample();
}

void ComputeLayer_Population()
{
    qkProbase::StartSample("ComputeLayer_Population");
    simMapManagerModule* maps = Maps();
    simRawSimulationMap* population = maps != nullptr ? maps->GetLayer(13) : nullptr;
    if (population != nullptr)
    {
        population->Fill(0.0f);
        // Six 16-bit cells can exceed 16 bits, so they are summed in 32 bits: three cultures at
        // 10000 make 30000, stored as 16383.
        qkVector<int32_t> sums(population->GetCells().size(), 0);
        for (int32_t layer = 7; layer <= 12; ++layer)
        {
            const simRawSimulationMap* culture = maps->GetLayer(layer);
            // A culture map that is missing or of another size is left out, and the others still
            // count.
            if (culture == nullptr || culture->GetCells().size() != sums.size())
                continue;
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += culture->GetCells()[i];
        }
        // The sum is capped at the top of the range; a negative sum keeps within the cell's range too.
        for (size_t i = 0; i < sums.size(); ++i)
            population->GetCells()[i] =
                int16_t(std::clamp(sums[i], -simRawSimulationMap::CELL_MAX, simRawSimulationMap::CELL_MAX));
    }
    qkProbase::StopSample();
}

void ComputeLayer_Worker()
{
    qkProbase::StartSample("ComputeLayer_Worker");
    simMapManagerModule* maps = Maps();
    simRawSimulationMap* map = maps != nullptr ? maps->GetLayer(14) : nullptr;
    if (map != nullptr)
    {
        map->Fill(0.0f);
        qkVector<entBase*> buildings;
        simGetCityHooks().m_ListBuildings(buildings);
        for (entBase* building : buildings)
        {
            const int32_t workers = simGetWorkerCount(building);
            float x = 0.0f;
            float y = 0.0f;
            if (workers <= 0 || !PositionOf(building, x, y))
                continue;
            const simTransmitterCulture* culture = simGetCityHooks().m_GetCultureTransmitter(building);
            // A workplace without a culture transmitter still adds its value, with a radius of 0.
            // Five workers add 0.5.
            const float radius = culture != nullptr ? culture->m_Radius : 0.0f;
            map->AddDisc(x, y, 0.1f * float(workers), radius, radius);
        }
        map->SetModified();
    }
    qkProbase::StopSample();
}

namespace {

// The terrain's samples: the map extent's grid and its cell size.
bool TerrainGrid(uint32_t& columns, uint32_t& rows, float& size)
{
    // The extent is read only after the hook has succeeded. Counts above zero also let callers
    // subtract 1 from them without wrapping.
    return simGetTerritoryHooks().m_GetMapExtent(columns, rows, size) && columns > 0 && rows > 0 && size > 0.0f;
}

} // namespace

void ComputeHeightsLayer()
{
    simMapManagerModule* maps = Maps();
    simRawSimulationMap* map = maps != nullptr ? maps->GetLayer(21) : nullptr;
    uint32_t columns = 0;
    uint32_t rows = 0;
    float size = 0.0f;
    if (map == nullptr || !TerrainGrid(columns, rows, size))
        return;
    const float level = maps->GetWaterLevel();
    // Starting at the water level keeps the range from being reversed when all the land is under
    // water.
    float top = level;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            top = std::max(top, Ground(float(c) * size, float(r) * size));
    map->Fill(0.0f);
    map->SetRange(level, top);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
        {
            const float z = Ground(float(c) * size, float(r) * size);
            // Points at or below the water keep what Fill left.
            if (z > level)
                map->SetValueAt(float(c) * size, float(r) * size, z);
        }
    map->SetModified();
}

void ComputeSlopesLayer()
{
    simMapManagerModule* maps = Maps();
    simRawSimulationMap* map = maps != nullptr ? maps->GetLayer(22) : nullptr;
    uint32_t columns = 0;
    uint32_t rows = 0;
    float size = 0.0f;
    if (map == nullptr || !TerrainGrid(columns, rows, size))
        return;
    const float level = maps->GetWaterLevel();
    // Beyond the last row or column the last sample is repeated, so the far corner compares a
    // height with itself and gets slope 0.
    auto height = [&](uint32_t c, uint32_t r) {
        return Ground(float(std::min(c, columns - 1)) * size, float(std::min(r, rows - 1)) * size);
    };
    // The value -1 marks cells touching water, which sets them apart from flat ground with slope
    // 0.
    qkVector<float> slopes(size_t(columns) * rows, -1.0f);
    float steepest = 0.0f;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
        {
            const float h[4] = {height(c, r), height(c + 1, r), height(c, r + 1), height(c + 1, r + 1)};
            if (*std::min_element(h, h + 4) < level)
                continue;
            // The slope is the height difference over the four corners, not divided by the cell
            // size: corners of 10, 12, 11 and 15 give 5.
            const float slope = *std::max_element(h, h + 4) - *std::min_element(h, h + 4);
            slopes[size_t(r) * columns + c] = slope;
            steepest = std::max(steepest, slope);
        }
    map->Fill(0.0f);
    // The steepest slope is known only after the first pass, so the slopes wait in the buffer
    // until the range is set.
    map->SetRange(0.0f, steepest);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            if (slopes[size_t(r) * columns + c] >= 0.0f)
                map->SetValueAt(float(c) * size, float(r) * size, slopes[size_t(r) * columns + c]);
    map->SetModified();
}
