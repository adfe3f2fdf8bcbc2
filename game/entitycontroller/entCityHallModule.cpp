// entCityHallModule: the city hall module of the entity controller: the look of the city hall, grown from parts.
#include "entCityHallModule.h"

#include "coDebugMenu.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "proBuildingManager.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <algorithm>

// Builds the look of the city hall from separate graphic parts: a central stack with its roof, two
// wings with ground floor, floors and roof, and an obelisk. Build is the one way to change it: it
// places parts by a frame read from the hall's own graphic, adds, moves or deletes what differs,
// and stores the numbers in s_Look. The numbers and the frame are static, while the parts belong
// to the module and go at Reset. LoadPartPrototypes must come before the first Build, or no part
// can be made. A load reads the numbers and drops the parts, and m_bLinkSituation builds them
// again.
const char* const entCityHallModule::PART_NAMES[PART_COUNT] = {"townhall_01",           "mairie",
                                                               "mairie_etage_central",  "mairie_roof_base",
                                                               "mairie_roof_frinallam", "mairie_roof_bobsuit",
                                                               "mairie_roof_preppy",    "mairie_etage_level01",
                                                               "mairie_rdc_level01",    "mairie_roof_level01",
                                                               "mairie_etage_level02",  "mairie_rdc_level02",
                                                               "mairie_roof_level02",   "mairie_obelisque"};

// The numbers of the last finished build. The debug commands start from them, Build compares
// against them, and they are what is saved.
entCityHallModule::Look entCityHallModule::s_Look;
// Once set, later builds use the stored base and step without looking at the hall's graphic again;
// Reset leaves it alone.
bool entCityHallModule::s_FrameRead = false;
P3f entCityHallModule::s_Base;
P3f entCityHallModule::s_Step;

namespace {

entCityHallModule* g_entCityHallModule = nullptr;

// The position of a node in the space of an ancestor: its local position carried up through each father below it.
P3f PositionIn(const sgNode* node, const sgNode* ancestor)
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    node->GetLocalPosition(x, y, z);
    P3f position(x, y, z);
    // The node's position is already in its father's space, so only the fathers between it and the
    // ancestor are applied, and the ancestor's own matrix is left out. For a node under A under
    // the ancestor, that is A's matrix alone. If the ancestor is not met, the walk ends at the
    // root.
    for (const sgNode* father = node->GetFather(); father != nullptr && father != ancestor;
         father = father->GetFather())
        position = qmTransformPoint(position, father->GetLocalMatrix());
    return position;
}

void ResolvePrototypes()
{
    // The module is looked up at the call, because the hook holds a plain function without an
    // object.
    if (entCityHallModule* module = entCityHallModule::Get())
        module->LoadPartPrototypes();
}

// The debug commands: each changes one number and builds.
template <class Change> void Command(Change change)
{
    entCityHallModule* module = entCityHallModule::Get();
    if (module == nullptr)
        return;
    // The change is made on a copy, and Build brings it within range before storing it. Taking a
    // floor from 0 asks for -1, which Build turns back into 0, so the commands need no limits of
    // their own.
    entCityHallModule::Look look = entCityHallModule::GetLook();
    change(look);
    module->Build(look.m_Central, look.m_Wing1, look.m_Wing2, look.m_Culture, look.m_Obelisk);
}

void AddObelisque()
{
    Command([](entCityHallModule::Look& l) { l.m_Obelisk = 1; });
}
void RemoveObelisque()
{
    Command([](entCityHallModule::Look& l) { l.m_Obelisk = 0; });
}
void AddStageCentral()
{
    Command([](entCityHallModule::Look& l) { ++l.m_Central; });
}
void RemoveStageCentral()
{
    Command([](entCityHallModule::Look& l) { --l.m_Central; });
}
void AddStageWing1()
{
    Command([](entCityHallModule::Look& l) { ++l.m_Wing1; });
}
void RemoveStageWing1()
{
    Command([](entCityHallModule::Look& l) { --l.m_Wing1; });
}
void AddStageWing2()
{
    Command([](entCityHallModule::Look& l) { ++l.m_Wing2; });
}
void RemoveStageWing2()
{
    Command([](entCityHallModule::Look& l) { --l.m_Wing2; });
}
void SetCultureLowLife()
{
    // The number chooses the roof in RoofPart. Cultures 4 and 5 have no command because they share
    // the roofs of 2 and 0.
    Command([](entCityHallModule::Look& l) { l.m_Culture = 3; });
}
void SetCultureAllAm()
{
    Command([](entCityHallModule::Look& l) { l.m_Culture = 2; });
}
void SetCultureSuits()
{
    Command([](entCityHallModule::Look& l) { l.m_Culture = 0; });
}
void SetCulturePreppy()
{
    Command([](entCityHallModule::Look& l) { l.m_Culture = 1; });
}

const struct
{
    const char* m_Label;
    coDebugCommandCallback m_Callback;
} s_Commands[] = {
    {"AddObelisque", &AddObelisque},           {"RemoveObelisque", &RemoveObelisque},
    {"AddStageCentral", &AddStageCentral},     {"RemoveStageCentral", &RemoveStageCentral},
    {"AddStageWing1", &AddStageWing1},         {"RemoveStageWing1", &RemoveStageWing1},
    {"AddStageWing2", &AddStageWing2},         {"RemoveStageWing2", &RemoveStageWing2},
    {"SetCultureLowLife", &SetCultureLowLife}, {"SetCultureAllAm", &SetCultureAllAm},
    {"SetCultureSuits", &SetCultureSuits},     {"SetCulturePreppy", &SetCulturePreppy},
};

} // namespace

entCityHallModule::entCityHallModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    g_entCityHallModule = this;
}

entCityHallModule::~entCityHallModule()
{
    // The parts are freed here as well, in case Shutdown did not run. After a Shutdown nothing is
    // left to free, and a second Reset does no harm.
    Reset();
    // Only the module that is still the registered one clears the pointer, so destroying an older
    // one leaves a newer one reachable.
    if (g_entCityHallModule == this)
        g_entCityHallModule = nullptr;
}

entCityHallModule* entCityHallModule::Get()
{
    return g_entCityHallModule;
}

bool entCityHallModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // The hook is set before the world editor is tested for, so part prototypes are resolved there
    // too; only the debug commands are left out.
    proGetSimulationHooks().m_ResolveCityHallPrototypes = &ResolvePrototypes;
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddCategory(DEBUG_CATEGORY);
            for (const auto& command : s_Commands)
                menu->AddCommand(DEBUG_CATEGORY, command.m_Label, command.m_Callback);
        }
    return true;
}

bool entCityHallModule::Shutdown()
{
    Reset();
    // The hook is emptied only while it still points to this function, so that an answer set by
    // somebody else stays.
    if (proGetSimulationHooks().m_ResolveCityHallPrototypes.Get() == &ResolvePrototypes)
        proGetSimulationHooks().m_ResolveCityHallPrototypes = nullptr;
    return wdModuleBase::Shutdown();
}

void entCityHallModule::LoadPartPrototypes()
{
    for (int32_t i = 0; i < PART_COUNT; ++i)
        m_Prototypes[i] = proFindPrototype(PART_NAMES[i]);
    // Cleared first because the search below runs only while this is null; a second call would
    // otherwise keep the earlier prototype. The first one marked as a city hall wins, and the
    // named town hall part serves when none is.
    m_CityHall = nullptr;
    if (const proBuildingManager* buildings = proBuildingManager::Get())
        for (uint32_t i = 0; i < buildings->GetCount() && m_CityHall == nullptr; ++i)
        {
            proPrototype* prototype = buildings->GetPrototype(i);
            if (prototype != nullptr && prototype->m_IsCityHall)
                m_CityHall = prototype;
        }
    if (m_CityHall == nullptr)
        m_CityHall = m_Prototypes[PART_TOWNHALL];
}

// Six cultures share four roofs. The -1 for any other number means no roof, and it must be tested
// before it is used as an index, as Build does.
int32_t entCityHallModule::RoofPart(int32_t culture)
{
    switch (culture)
    {
    case 0:
    case 5:
        return PART_ROOF_BOBSUIT;
    case 1:
        return PART_ROOF_PREPPY;
    case 2:
    case 4:
        return PART_ROOF_FRINALLAM;
    case 3:
        return PART_ROOF_BASE;
    default:
        return -1;
    }
}

P3f entCityHallModule::Level(int32_t i)
{
    // Level 0 is the base itself. With a base at height 10 and a step of 4, level 3 lies at 10 + 3
    // * 4 = 22.
    return s_Base + s_Step * static_cast<float>(i);
}

qkVector<secGraphicVH*> entCityHallModule::GetParts() const
{
    qkVector<secGraphicVH*> parts(m_Central.begin(), m_Central.end());
    for (secGraphicVH* part : {m_Roof, m_Wing1Ground, m_Wing1Roof})
        parts.push_back(part);
    parts.insert(parts.end(), m_Wing1.begin(), m_Wing1.end());
    for (secGraphicVH* part : {m_Wing2Ground, m_Wing2Roof})
        parts.push_back(part);
    parts.insert(parts.end(), m_Wing2.begin(), m_Wing2.end());
    parts.push_back(m_Obelisk);
    // A roof, wing or obelisk may not exist, and a stack may hold null for a floor that could not
    // be made. They are all taken out here, so callers can use each part without a test.
    parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
    return parts;
}

bool entCityHallModule::ReadFrame(entBase* hall)
{
    if (s_FrameRead)
        return true;
    sgNode* graphic = hall->GetGraphic();
    sgNode* base = graphic != nullptr ? graphic->FindNode(DUMMY_BASE) : nullptr;
    // Both dummies make the frame: a graphic that lacks one is asked again at the next build.
    sgNode* step = graphic != nullptr ? graphic->FindNode(DUMMY_STEP) : nullptr;
    if (base == nullptr || step == nullptr)
        return false;
    s_Base = PositionIn(base, graphic);
    // The step is the distance between the two dummies, not the position of the second: with the
    // base at height 10 and the step dummy at 14, each level adds 4.
    s_Step = PositionIn(step, graphic) - s_Base;
    s_FrameRead = true;
    return true;
}

secGraphicVH* entCityHallModule::CreatePart(entBase* hall, const proPrototype* prototype, const qmMatrix& transform,
                                            const P3f& local)
{
    // The caller owns the part that comes back and frees it with DeletePart. Null means that the
    // hall or prototype was missing or that the graphic could not be made.
    if (hall == nullptr || prototype == nullptr)
        return nullptr;
    secGraphicVH* part = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    if (part == nullptr)
        return nullptr;
    if (!secGraphicVH::LoadGraphicObject(part, prototype, 0, 0))
    {
        qkDELETE(part);
        return nullptr;
    }
    qmSphere sphere;
    secGraphicVH::EncloseMeshSpheres(part, sphere);
    // The top is the highest point of the sphere: a centre at 3 with a radius of 5 gives 8. A
    // sphere without radius gives 0. A sphere wholly below the ground would give a negative top,
    // which the box raises to 0 so that it is never upside down.
    const float top = sphere.m_Radius > 0.0f ? sphere.m_Center.z + sphere.m_Radius : 0.0f;
    // The box is centred on the part, so a width of 20 reaches from -10 to 10. m_GabaritHeight is
    // the extent along y, not the height above the ground.
    const float w = prototype->m_GabaritWidth * 0.5f;
    const float d = prototype->m_GabaritHeight * 0.5f;
    part->SetLocalBoundingBox(-w, -d, 0.0f, w, d, std::max(top, 0.0f));
    part->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, std::max(sphere.m_Radius, 0.0f));
    secOwnerLink* link = qkNEW(qkMEM_CAT_DEFAULT, secOwnerLink);
    if (link != nullptr)
    {
        // The link leads from the part back to the hall it belongs to. Type 2 is what DeletePart
        // looks for when it frees the link, so the two must agree.
        link->m_Entity = hall;
        part->SetAttachment(2, link);
    }
    // This comes last because it puts the part into the quad tree, and by then the box and the
    // sphere have to be set.
    MovePart(part, transform, local);
    return part;
}

void entCityHallModule::MovePart(secGraphicVH* part, const qmMatrix& transform, const P3f& local)
{
    if (part == nullptr)
        return;
    // The part leaves the tree before its matrix changes and enters it again afterwards, so that
    // the tree does not hold it under its old place.
    secGraphQuadTree::Remove(part);
    qmMatrix matrix = transform;
    // The part takes the hall's rotation, and only the translation is its own. For an unrotated
    // hall at (100, 50, 0), a local point (0, 0, 12) ends at (100, 50, 12).
    matrix.SetTranslation(qmTransformPoint(local, transform));
    part->SetLocalMatrix(matrix);
    if (secGraphModule* graph = secGraphModule::Get())
        graph->InsertInQuadTree(part);
}

void entCityHallModule::DeletePart(secGraphicVH*& part)
{
    if (part == nullptr)
        return;
    secGraphQuadTree::Remove(part);
    if (part->GetAttachmentType() == 2)
    {
        secOwnerLink* link = static_cast<secOwnerLink*>(part->GetAttachment());
        // The link is detached before it is freed, so the part does not point to freed memory
        // while it is deleted itself.
        part->SetAttachment(0, nullptr);
        if (link != nullptr)
            qkDELETE(link);
    }
    qkDELETE(part);
    // The caller's pointer is cleared, so deleting the same slot twice does nothing and Build sees
    // that the part is gone.
    part = nullptr;
}

void entCityHallModule::BuildStack(qkVector<secGraphicVH*>& stack, int32_t count, int32_t part, entBase* hall,
                                   const qmMatrix& transform)
{
    // A part that cannot be made keeps its place in the stack, so that the levels above stay where they are.
    while (static_cast<int32_t>(stack.size()) < count)
        stack.push_back(CreatePart(hall, m_Prototypes[part], transform, Level(static_cast<int32_t>(stack.size()))));
    // Floors go from the top down, and those that stay are not touched or moved. A stack of 3
    // asked for 5 gains levels 3 and 4; asked for 1 it loses levels 2 and 1.
    while (static_cast<int32_t>(stack.size()) > count)
    {
        DeletePart(stack.back());
        stack.pop_back();
    }
}

void entCityHallModule::BuildWing(int32_t count, secGraphicVH*& ground, secGraphicVH*& roof,
                                  qkVector<secGraphicVH*>& floors, int32_t first, entBase* hall,
                                  const qmMatrix& transform)
{
    // first: the wing's floor prototype, followed by its ground floor and its roof.
    if (count > 0)
    {
        // The ground floor tells whether the wing stands. If it does, only the roof has to move to
        // its new level, as the floors below are handled by BuildStack.
        if (ground != nullptr)
            MovePart(roof, transform, Level(count));
        else
        {
            // The offsets rest on the order of PART_NAMES, where floor, ground floor and roof
            // stand together at 7, 8, 9 for one wing and 10, 11, 12 for the other. Moving an entry
            // there would build the wrong part here.
            ground = CreatePart(hall, m_Prototypes[first + 1], transform, P3f());
            // A roof can be left from an earlier build whose ground floor could not be made; it is
            // freed before the pointer is overwritten.
            DeletePart(roof);
            roof = CreatePart(hall, m_Prototypes[first + 2], transform, Level(count));
        }
    }
    else
    {
        DeletePart(ground);
        DeletePart(roof);
    }
    BuildStack(floors, count, first, hall, transform);
}

int32_t entCityHallModule::Build(int32_t central, int32_t wing1, int32_t wing2, int32_t culture, uint8_t obelisk)
{
    entManager* manager = entManager::Get();
    entBase* hall = manager != nullptr ? manager->GetCityHall() : nullptr;
    if (hall == nullptr)
        return 0;
    // The stored numbers stay as they were on this early return and on the one above, so a build
    // refused here is not remembered.
    if (!ReadFrame(hall))
        return culture;
    central = std::clamp(central, 0, MAX_FLOORS);
    wing1 = std::clamp(wing1, 0, MAX_FLOORS);
    wing2 = std::clamp(wing2, 0, MAX_FLOORS);
    const qmMatrix transform = hall->GetMatrix();

    BuildStack(m_Central, central, PART_CENTRAL_FLOOR, hall, transform);
    const P3f top = Level(static_cast<int32_t>(m_Central.size()));
    // The roof is kept only for the same culture, since another may have another shape. After a
    // Reset the culture can match while the roof is gone, so the pointer is tested too.
    if (culture == s_Look.m_Culture && m_Roof != nullptr)
        MovePart(m_Roof, transform, top);
    else
    {
        DeletePart(m_Roof);
        const int32_t roof = RoofPart(culture);
        if (roof >= 0)
            m_Roof = CreatePart(hall, m_Prototypes[roof], transform, top);
    }
    BuildWing(wing1, m_Wing1Ground, m_Wing1Roof, m_Wing1, PART_WING1_FLOOR, hall, transform);
    BuildWing(wing2, m_Wing2Ground, m_Wing2Roof, m_Wing2, PART_WING2_FLOOR, hall, transform);
    // The obelisk follows the flag whatever the stored one says, so that a look rebuilt after a load has it.
    if (obelisk != 0 && m_Obelisk == nullptr)
        m_Obelisk = CreatePart(hall, m_Prototypes[PART_OBELISK], transform, P3f());
    else if (obelisk == 0)
        DeletePart(m_Obelisk);

    // The comparison uses the numbers after they were limited, so asking for more than the maximum
    // when it is already built counts as no change.
    const Look look{central, wing1, wing2, culture, obelisk};
    if (!(look == s_Look))
    {
        entGetInterfaceHooks().m_ClearTownPanelRefresh();
        // Growth is measured against the stored look, so this must come before s_Look is
        // overwritten below. Shrinking or changing only the culture refreshes the panel but sends
        // no report.
        const bool grew = central > s_Look.m_Central || wing1 > s_Look.m_Wing1 || wing2 > s_Look.m_Wing2 ||
                          (obelisk != 0 && s_Look.m_Obelisk == 0);
        // The report is chosen by whether the second wing stands, not by which part grew: a new
        // central floor also sends the big one once that wing has a floor.
        if (grew)
            entGetSimulationHooks().m_RequestMediaReportAt(wing2 != 0 ? REPORT_GROW_BIG : REPORT_GROW,
                                                           hall->GetPosition());
    }
    s_Look = look;
    return culture;
}

void entCityHallModule::SetHighlight(uint32_t colour, bool on)
{
    // Only the parts that stand now are tinted; a part made by a later Build starts without the
    // tint.
    for (secGraphicVH* part : GetParts())
        secGraphicVH::SetMeshTint(part, colour, true, on);
}

void entCityHallModule::ClearHighlight()
{
    for (secGraphicVH* part : GetParts())
        secGraphicVH::SetMeshTint(part, 0, false, false);
}

void entCityHallModule::Reset()
{
    // Taken by reference because DeletePart clears the pointer it is given. Only the graphics go;
    // s_Look keeps its numbers, so the same look can be built again.
    for (secGraphicVH*& part : m_Central)
        DeletePart(part);
    m_Central.clear();
    for (qkVector<secGraphicVH*>* floors : {&m_Wing1, &m_Wing2})
    {
        for (secGraphicVH*& part : *floors)
            DeletePart(part);
        floors->clear();
    }
    for (secGraphicVH** part : {&m_Roof, &m_Wing1Ground, &m_Wing1Roof, &m_Wing2Ground, &m_Wing2Roof, &m_Obelisk})
        DeletePart(*part);
}

bool entCityHallModule::m_bLinkSituation()
{
    // The stored look is passed back unchanged, so Build makes the parts that are absent but finds
    // no difference, and no panel refresh or report follows.
    Build(s_Look.m_Central, s_Look.m_Wing1, s_Look.m_Wing2, s_Look.m_Culture, s_Look.m_Obelisk);
    return true;
}

bool entCityHallModule::SerializeState(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, STATE_VERSION);
    bool ok = true;
    // A section of another version is skipped: the numbers stay as they are.
    if (tag.GetVersion() == STATE_VERSION)
    {
        // All five fields go through a copy, so a read that fails halfway leaves s_Look untouched.
        // When writing, the copy simply holds the current numbers. A change to the fields or their
        // order needs a new STATE_VERSION.
        Look look = s_Look;
        ok = stream.Serialize32(&look.m_Central) == 1 && stream.Serialize32(&look.m_Wing1) == 1 &&
             stream.Serialize32(&look.m_Wing2) == 1 && stream.Serialize32(&look.m_Culture) == 1 &&
             stream.Serialize(&look.m_Obelisk, 1, 1) == 1;
        if (reading && ok)
        {
            // A saved count outside 0 to 64 is brought within it, so that no load builds without end.
            look.m_Central = std::clamp(look.m_Central, 0, MAX_FLOORS);
            look.m_Wing1 = std::clamp(look.m_Wing1, 0, MAX_FLOORS);
            look.m_Wing2 = std::clamp(look.m_Wing2, 0, MAX_FLOORS);
            s_Look = look;
        }
    }
    if (!tag.CheckSectionTag())
        ok = false;
    // The parts are dropped on every read, even one that failed or was skipped, so that
    // m_bLinkSituation makes them again from whatever numbers now stand.
    if (reading)
        Reset();
    return ok && !(reading && stream.HasDataError());
}
