// simCityGenerator: the plan of a generated city by size, its building designs, and its placement in a world.
#include "simCityGenerator.h"

#include "PosingRoadPiece.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "siGraph.h"
#include "siNode.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simComputeFunctions.h"
#include "simCultureFormulas.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

const char* const s_Cultures[6] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};
const char* const s_ActivityKinds[3] = {"Shopping", "Entertainment", "Social"};
const char* const s_Layers[simCityGenerator::LAYERS] = {
    "Education", "Land", "Novelty", "Health", "Luxury", "Safety", "Procurement", "CalmingCulture", "FireProtect"};

// The model a design names, written beside the data's models: a scene of a bare root, which the builder reads
// whole and which gives the building no mesh. The generated buildings have no shape, as the pinned runs were
// made: a shape would give each a box and a top, and move its door and the city's results with it.
bool WriteModel(const std::filesystem::path& folder, const std::string& name)
{
    siGraph graph;
    siNode* root = qkNEW(qkMEM_CAT_DEFAULT, siNode);
    if (root == nullptr)
        return false;
    root->SetName("Root");
    graph.SetRoot(root);
    qkFile file;
    if (!file.Open((folder / (name + ".sg")).string().c_str(), "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    const bool written = graph.Serialize(file, false);
    file.Close();
    return written;
}

// A design into DESIGN/Building of the data folder, and the model it names into Mesh/Generated.
bool WriteDesign(const std::filesystem::path& data, const std::string& name, const char* className,
                 const std::string& entity, const std::string& identity, const std::string& sim)
{
    if (!WriteModel(data / "Mesh" / "Generated", name))
        return false;
    std::ofstream file(data / "DESIGN" / "Building" / (name + ".xml"), std::ios::binary | std::ios::trunc);
    file << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<PrototypeNameKey>" << name
         << "</PrototypeNameKey>\n<ENTITY><EntityClassName>" << className << "</EntityClassName>" << entity;
    // A mesh state per level, as the sample designs have: a building keeps its level when its graphic is made
    // again (a load), where a missing state would be drawn anew.
    for (int state = 0; state < 3; ++state)
        file << "<MeshState" << state << ">" << name << ".sg</MeshState" << state << ">";
    file << "</ENTITY>\n<IDENTITY>" << identity << "</IDENTITY>\n<SIM>" << sim << "</SIM>\n";
    return bool(file);
}

// A workplace's jobs, all for its own culture: the others are hired at a workplace only while they are fewer there
// than its own culture, so a town whose cultures come in any mix needs workplaces of each culture's own.
std::string OwnJobs(uint32_t total, uint32_t culture)
{
    // Each worker brings the town its payroll share.
    std::string text = "<SimTransmitterJob><TotalJob>" + std::to_string(total) + "</TotalJob><IncomeByCitoyen>" +
                       std::to_string(simCityGenerator::INCOME_BY_WORKER) + "</IncomeByCitoyen>";
    for (uint32_t c = 0; c < 6; ++c)
    {
        const std::string name(s_Cultures[c]);
        text += "<JobCulture_" + name + ">" + (c == culture ? std::to_string(total) : "0") + "</JobCulture_" + name +
                "><JobSatisfaction_" + name + ">" + (c == culture ? "70" : "0") + "</JobSatisfaction_" + name + ">";
    }
    return text + "</SimTransmitterJob>";
}

// Forty jobs over the six cultures: seven each for the first four, six for the last two. A worker's satisfaction
// is on the scale of the cultures' demands (0 to 100): the workplace's own culture is satisfied best (70), the
// others less (50); without a culture of its own (dominant -1) every culture gets 70 and the last one is its own.
std::string Jobs(uint32_t total, int32_t dominant = -1)
{
    std::string text = "<SimTransmitterJob><TotalJob>" + std::to_string(total) + "</TotalJob>";
    uint32_t left = total;
    for (uint32_t c = 0; c < 6; ++c)
    {
        const uint32_t share = c == 5 ? left : (total + 5 - c) / 6;
        left -= share;
        const char* satisfaction = dominant < 0 || int32_t(c) == dominant ? "70" : "50";
        text += "<JobCulture_" + std::string(s_Cultures[c]) + ">" + std::to_string(share) + "</JobCulture_" +
                s_Cultures[c] + ">";
        text += "<JobSatisfaction_" + std::string(s_Cultures[c]) + ">" + satisfaction + "</JobSatisfaction_" +
                s_Cultures[c] + ">";
    }
    return text + "</SimTransmitterJob>";
}

} // namespace

bool simCityGenerator::HousesForSize(const std::string& size, uint32_t& houses)
{
    const struct
    {
        const char* m_Name;
        uint32_t m_Houses;
    } sizes[] = {{"tiny", 20}, {"S", 1000 / HOUSE_PLACES}, {"M", 10000 / HOUSE_PLACES}, {"L", 100000 / HOUSE_PLACES}};
    for (const auto& s : sizes)
        if (size == s.m_Name)
        {
            houses = s.m_Houses;
            return true;
        }
    return false;
}

simCityGenerator::Counts simCityGenerator::CountsFor(uint32_t houses)
{
    Counts counts;
    if (houses == 0)
        return counts;
    counts.m_Houses = houses;
    // A job per place for each culture: the cultures come in the mix their attraction makes, and a workplace
    // employs its own culture only, so that any mix of the town's citizens finds work.
    counts.m_Workplaces = 6 * ((houses * HOUSE_PLACES + JOBS_PER_WORKPLACE - 1) / JOBS_PER_WORKPLACE);
    counts.m_ActivitiesPerKind = (houses + 49) / 50;
    counts.m_ServicesPerLayer = (houses + 399) / 400;
    counts.m_Training = 2;
    return counts;
}

std::string simCityGenerator::WorkplaceName(uint32_t culture)
{
    return std::string("simgen_workplace_") + s_Cultures[culture % 6];
}

std::string simCityGenerator::HouseName(uint32_t level, uint32_t culture)
{
    return "simgen_house" + std::to_string(level) + "_" + s_Cultures[culture % 6];
}

void simCityGenerator::Plan(uint32_t houses, std::vector<Lot>& lots, std::vector<Road>& roads)
{
    lots.clear();
    roads.clear();
    const Counts counts = CountsFor(houses);
    std::vector<std::pair<Kind, std::string>> order;
    order.reserve(counts.Total());
    // Levels and cultures mixed: house i has level i % 3 and the culture (i / 3) % 6. The houses come in groups of
    // fifty, each followed by the workplaces, activity and service buildings due for the houses so far, so that
    // every house has work and services near it however large the city; a city of one group has its houses first.
    uint32_t workplaces = 0;
    uint32_t activities = 0;
    uint32_t services = 0;
    for (uint32_t first = 0; first < counts.m_Houses; first += HOUSE_GROUP)
    {
        const uint32_t last = std::min(counts.m_Houses, first + HOUSE_GROUP);
        for (uint32_t i = first; i < last; ++i)
            order.emplace_back(Kind::House, HouseName(i % LEVELS, (i / LEVELS) % 6));
        // Rounded to the nearest, so that a building of which there are few stands amid the houses it serves.
        const auto due = [&](uint32_t total) {
            return uint32_t((uint64_t(total) * last + counts.m_Houses / 2) / counts.m_Houses);
        };
        for (; workplaces < due(counts.m_Workplaces); ++workplaces)
            order.emplace_back(Kind::Workplace, WorkplaceName(workplaces % 6));
        for (; activities < due(counts.m_ActivitiesPerKind); ++activities)
            for (const char* kind : s_ActivityKinds)
                order.emplace_back(Kind::Activity, std::string("simgen_") + kind);
        for (; services < due(counts.m_ServicesPerLayer); ++services)
            for (const char* layer : s_Layers)
                order.emplace_back(Kind::Service, std::string("simgen_service_") + layer);
    }
    for (uint32_t i = 0; i < counts.m_Training; ++i)
        order.emplace_back(Kind::Training, "simgen_training");
    if (order.empty())
        return;

    // A block is 8 x 8 cells of 100 m a side, a road along every side of every cell; a cell holds 4 x 4 lots of
    // 20 m, the first 20 m from its corner, so that every lot lies within 40 m of a road.
    const float block = SEGMENT * float(SEGMENTS_PER_BLOCK);
    const uint32_t lotsPerSide = uint32_t(SEGMENT / LOT) - 1;
    const uint32_t lotsPerCell = lotsPerSide * lotsPerSide;
    const uint32_t cellsPerBlock = SEGMENTS_PER_BLOCK * SEGMENTS_PER_BLOCK;
    const uint32_t lotsPerBlock = lotsPerCell * cellsPerBlock;
    const uint32_t blocks = uint32_t((order.size() + lotsPerBlock - 1) / lotsPerBlock);
    const uint32_t side = uint32_t(std::ceil(std::sqrt(double(blocks))));
    const uint32_t rows = (blocks + side - 1) / side;
    for (uint32_t index = 0; index < order.size(); ++index)
    {
        const uint32_t b = index / lotsPerBlock;
        const uint32_t cell = (index % lotsPerBlock) / lotsPerCell;
        const uint32_t slot = index % lotsPerCell;
        const float x0 = float(b % side) * block + float(cell % SEGMENTS_PER_BLOCK) * SEGMENT;
        const float y0 = float(b / side) * block + float(cell / SEGMENTS_PER_BLOCK) * SEGMENT;
        lots.push_back({order[index].first, order[index].second, x0 + float(slot % lotsPerSide + 1) * LOT,
                        y0 + float(slot / lotsPerSide + 1) * LOT});
    }
    // The grid's roads segment by segment: rows of horizontal segments, then columns of vertical ones.
    for (uint32_t r = 0; r <= rows * SEGMENTS_PER_BLOCK; ++r)
        for (uint32_t s = 0; s < side * SEGMENTS_PER_BLOCK; ++s)
            roads.push_back({float(s) * SEGMENT, float(r) * SEGMENT, float(s + 1) * SEGMENT, float(r) * SEGMENT});
    for (uint32_t c = 0; c <= side * SEGMENTS_PER_BLOCK; ++c)
        for (uint32_t s = 0; s < rows * SEGMENTS_PER_BLOCK; ++s)
            roads.push_back({float(c) * SEGMENT, float(s) * SEGMENT, float(c) * SEGMENT, float(s + 1) * SEGMENT});
}

void simCityGenerator::Extent(const std::vector<Road>& roads, float& width, float& height)
{
    width = 0.0f;
    height = 0.0f;
    for (const Road& road : roads)
    {
        width = std::max({width, road.m_X0, road.m_X1});
        height = std::max({height, road.m_Y0, road.m_Y1});
    }
}

bool simCityGenerator::PlaceRoads(const std::vector<Road>& roads)
{
    srdRoadManager* manager = srdRoadManager::Get();
    if (manager == nullptr)
        return roads.empty();
    for (const Road& road : roads)
        manager->AddStraightRoad(PosingRoadPiece{P3f(road.m_X0, road.m_Y0, 0.0f), P3f(road.m_X1, road.m_Y1, 0.0f)},
                                 false, false, false);
    return true;
}

srdMeshSegment* simCityGenerator::FindNearestSegment(const P3f& from, P3f& point, float& distance)
{
    srdRoadManager* manager = srdRoadManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The nearest segment within one cell, the first of equals in the manager's order.
    srdMeshSegment* nearest = nullptr;
    float best = 0.0f;
    for (srdMeshSegment* segment :
         manager->GetSegmentsInRect(from.x - SEGMENT, from.y - SEGMENT, from.x + SEGMENT, from.y + SEGMENT))
    {
        const P3f a = segment->GetStart()->GetPosition();
        const P3f b = segment->GetEnd()->GetPosition();
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = dx * dx + dy * dy;
        const float t =
            length > 0.0f ? std::clamp(((from.x - a.x) * dx + (from.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
        const P3f on(a.x + dx * t, a.y + dy * t, a.z + (b.z - a.z) * t);
        const float d = std::sqrt((from.x - on.x) * (from.x - on.x) + (from.y - on.y) * (from.y - on.y));
        if (nearest == nullptr || d < best)
        {
            nearest = segment;
            best = d;
            point = on;
        }
    }
    distance = best;
    return nearest;
}

uint32_t simCityGenerator::LinkToRoads(const std::vector<entBase*>& buildings)
{
    uint32_t linked = 0;
    for (entBase* entity : buildings)
    {
        if (entity == nullptr || !entity->IsKindOf(entCLASS_BUILDING))
            continue;
        entBuilding* building = static_cast<entBuilding*>(entity);
        building->RelinkToNearestRoad();
        linked += building->GetRoadSegment() != nullptr ? 1u : 0u;
    }
    return linked;
}

bool simCityGenerator::WriteDesigns(const std::filesystem::path& dataFolder)
{
    std::error_code error;
    std::filesystem::create_directories(dataFolder / "DESIGN" / "Building", error);
    if (!error)
        std::filesystem::create_directories(dataFolder / "Mesh" / "Generated", error);
    bool ok = !error;
    for (uint32_t level = 0; level < LEVELS; ++level)
        for (uint32_t c = 0; c < 6; ++c)
        {
            const std::string culture = "<SimTansmitterCulture><Radius>2000</Radius><Intensity>10</Intensity><" +
                                        std::string(s_Cultures[c]) + ">1</" + s_Cultures[c] +
                                        "></SimTansmitterCulture>";
            ok = WriteDesign(dataFolder, HouseName(level, c), "entStanding",
                             "<TransmitterCulture>1</TransmitterCulture><SimBuilding>1</SimBuilding>", "",
                             culture + "<MaxCitoyen>" + std::to_string(HOUSE_PLACES) + "</MaxCitoyen><Level>" +
                                 std::to_string(level) + "</Level><IncomeByCitoyen>" +
                                 std::to_string(INCOME_BY_RESIDENT) + "</IncomeByCitoyen>") &&
                 ok;
        }
    for (uint32_t c = 0; c < 6; ++c)
        ok = WriteDesign(dataFolder, WorkplaceName(c), "entBuilding", "<TransmitterJob>1</TransmitterJob>", "",
                         OwnJobs(JOBS_PER_WORKPLACE, c)) &&
             ok;
    for (const char* kind : s_ActivityKinds)
    {
        std::string activity = "<SimTransmitterActivity><CustomerMax>40</CustomerMax>";
        for (const char* c : s_Cultures)
            activity += "<CultureAdmit_" + std::string(c) + ">1</CultureAdmit_" + c + "><Satisfaction_" + c +
                        ">3</Satisfaction_" + c + ">";
        for (const char* k : s_ActivityKinds)
            activity += "<ActivityType_" + std::string(k) + ">" + (k == kind ? "1" : "0") + "</ActivityType_" + k + ">";
        activity += "</SimTransmitterActivity>";
        ok = WriteDesign(dataFolder, std::string("simgen_") + kind, "entBuilding",
                         "<TransmitterActivity>1</TransmitterActivity><TransmitterJob>1</TransmitterJob>", "",
                         activity + Jobs(6)) &&
             ok;
    }
    for (const char* layer : s_Layers)
    {
        const std::string l(layer);
        ok = WriteDesign(dataFolder, "simgen_service_" + l, "entBuilding",
                         "<SimTransmitter>1</SimTransmitter><TransmitterJob>1</TransmitterJob>", "",
                         "<SimTansmitter><Transmit_Type>1</Transmit_Type><Transmit_UpkeepCost>" +
                             std::to_string(SERVICE_UPKEEP) + "</Transmit_UpkeepCost><" + l + "Impact>60</" + l +
                             "Impact><" + l + "ImpactRangeMin>30000</" + l + "ImpactRangeMin><" + l +
                             "ImpactRangeMax>60000</" + l + "ImpactRangeMax></SimTansmitter>" + Jobs(6)) &&
             ok;
    }
    ok = WriteDesign(dataFolder, "simgen_training", "entBuilding", "<TransmitterJob>1</TransmitterJob>",
                     "<IsTrainingBuilding>1</IsTrainingBuilding><TrainingBuildingNbStudents>20</"
                     "TrainingBuildingNbStudents>",
                     Jobs(12)) &&
         ok;
    return ok;
}

entBase* simCityGenerator::PlaceOne(const std::string& name, float x, float y)
{
    proPrototype* prototype = proFindPrototype(name.c_str());
    const entClassRegister* classes = entClassRegister::Get();
    entManager* manager = entManager::Get();
    if (prototype == nullptr || classes == nullptr || manager == nullptr)
        return nullptr;
    const bool house = name.compare(0, 12, "simgen_house") == 0;
    const entBase* exemplar = classes->FindByClassID(house ? entCLASS_STANDING : entCLASS_BUILDING);
    if (exemplar == nullptr)
        return nullptr;
    entBase* entity = exemplar->CreateInstance();
    entity->SetPlayerID(OWNER);
    entity->SetPosition(x, y, 0.0f);
    entity->SetPrototype(prototype, true);
    entity->CreateGraphicAndNotify(0);
    manager->GetIdRegister()->AssignEntityId(entity);
    manager->AddEntity(entity);
    return entity;
}

bool simCityGenerator::Place(const std::vector<Lot>& lots, std::vector<entBase*>* placed)
{
    for (const Lot& lot : lots)
    {
        entBase* entity = PlaceOne(lot.m_Prototype, lot.m_X, lot.m_Y);
        if (entity == nullptr)
            return false;
        if (placed != nullptr)
            placed->push_back(entity);
    }
    return true;
}

int32_t simCityGenerator::FillByImmigration(int32_t citizens, const std::function<bool()>& step, bool indexed)
{
    simCity* city = simCity::Get();
    simCultureManager* cultures = simCultureManager::Get();
    simCitoyenManager* manager = simCitoyenManager::Get();
    if (city == nullptr || cultures == nullptr || manager == nullptr || !cultures->IsReady())
        return city != nullptr ? city->GetCitizenCount() : 0;
    // The service layers and the houses' attraction for each culture, as the scheduler's passes compute them,
    // before anybody comes: a culture settles only where the services meet its demands.
    {
        qkRandom* previous = qkSetCurrentRandom(&city->GetRandom());
        RefreshAllLayers();
        qkSetCurrentRandom(previous);
    }
    // The job reach along the roads for every culture, as the scheduler's culture passes spread it.
    simCityHooks& cityHooks = simGetCityHooks();
    const auto spreadJobs = [&](int32_t culture) {
        qkRandom* previous = qkSetCurrentRandom(&city->GetRandom());
        cityHooks.m_RefreshCultureActivity(3, culture);
        qkSetCurrentRandom(previous);
    };
    for (int32_t c = 0; c < 6; ++c)
        spreadJobs(c);
    // A house takes a newcomer only so often: rounds of arrivals until one brings nobody, then a step of the
    // city, until the city is full, a number of steps brought nobody or more steps brought it no nearer to full.
    FillProgress progress(citizens, city->GetCitizenCount());
    while (city->GetCitizenCount() < citizens)
    {
        const int32_t atStep = city->GetCitizenCount();
        if (indexed)
            manager->BeginArrivalIndex();
        for (;;)
        {
            const int32_t before = city->GetCitizenCount();
            qkRandom* previous = qkSetCurrentRandom(&city->GetRandom());
            for (simCultureState* state : cultures->states)
                if (city->GetCitizenCount() < citizens)
                    state->TryImmigration();
            qkSetCurrentRandom(previous);
            if (city->GetCitizenCount() == before || city->GetCitizenCount() >= citizens)
                break;
        }
        manager->EndArrivalIndex();
        // The step after the last arrivals runs also when the fill then ends short of full.
        const bool goesOn = progress.Step(atStep, city->GetCitizenCount());
        if ((city->GetCitizenCount() < citizens && !step()) || !goesOn)
            break;
    }
    return city->GetCitizenCount();
}

bool simCityGenerator::FillProgress::Step(int32_t before, int32_t after)
{
    m_IdleSteps = after == before ? m_IdleSteps + 1 : 0;
    if (after > m_Best)
    {
        m_Best = after;
        m_StalledSteps = 0;
    }
    else
        ++m_StalledSteps;
    return after < m_Target && m_IdleSteps < MAX_IDLE_FILL_STEPS && m_StalledSteps < MAX_STALLED_FILL_STEPS;
}

namespace {

template <float (*Formula)()> float NoArgument(int32_t)
{
    return Formula();
}

float RateOf(int32_t culture)
{
    return ComputeRateImmigrationByCulture(culture);
}

} // namespace

void simCityGenerator::BindNativeFormulas()
{
    simCultureManager* cultures = simCultureManager::Get();
    if (cultures == nullptr)
        return;
    genScriptFunction::Native attractiveness[6] = {
        NoArgument<ComputeCulture_Suits>,   NoArgument<ComputeCulture_Preppy>, NoArgument<ComputeCulture_AllAm>,
        NoArgument<ComputeCulture_LowLife>, NoArgument<ComputeCulture_Fringe>, NoArgument<ComputeCulture_Bobos>};
    for (simCultureInfo* info : cultures->infos)
    {
        if (info == nullptr || info->index >= 6)
            continue;
        info->cultureFunction.SetNative(attractiveness[info->index]);
        info->satisfactionFunction.SetNative(simCultureManager::NativeSatisfaction);
        info->rateFunction.SetNative(RateOf);
    }
}
