// cSimParameters: the tuning constants of the city simulation, published by path ("SIM/TimeOnYear").
#include "cSimParameters.h"

#include "cVirtualTable.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qkXMLNode.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "simCity.h"
#include "simDemography.h"
#include "simIncendieModule.h"
#include "simPropertyTable.h"
#include "simTitleBriefModule.h"
#include "wdMessageCodes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <type_traits>

namespace {

// Holds the simulation's tuning values and reaches them by path in three ways: a hash index for
// reads, a walk over the parameters for writes and lists, and a property table for the editor and
// the XML file. The list CSIM_PARAMETERS feeds them all, expanded in Init, Visit and
// GetPropertyTable, so a group in that list needs both a Visit and an AddGroup function of its
// name. Single values live in the object, while the families by culture, road type, transport mode
// or demand kind are arrays shared by the whole process. Load applies city.xml over the defaults,
// then checks the calendar and derives the lengths of month, day and year.
cSimParameters* s_Parameters = nullptr;
simHelicoTable* s_Helico = nullptr;

// The literal is split before the last letter because a hex escape takes in every hex digit that
// follows: written together, the final e would be read as part of the escape that starts with
// \xa9.
const char* const s_InYearShare = "en proportion d'ann\xc3\xa9"
                                  "e";
// Used by Save when no city.xml is found through the virtual table; reading has no such fallback.
const char* const s_DefaultPath = "../Data/System/city.xml";

// The position in this list is the culture index of every family array, and the spelling becomes
// part of the published path, so reordering moves values between cultures and renaming breaks
// existing XML files.
const char* const s_Cultures[cSimParameters::CULTURES] = {"Suits", "Preppy", "Allam", "Lowlife", "Fringe", "Bobos"};
// The same order in capitals, for the paths of the TV helicopter's meshes and animations.
const char* const s_UpperCultures[cSimParameters::CULTURES] = {"SUITS",   "PREPPY", "ALLAM",
                                                               "LOWLIFE", "FRINGE", "BOBOS"};
const char* const s_Modes[cSimParameters::TRANSPORT_MODES] = {"Bus", "Taxi", "Metro"};
// The rows of s_DemandDefaults follow this order: row 3, Safety, gives culture 3, Lowlife, a
// default of 0.
const char* const s_DemandKinds[cSimParameters::DEMAND_KINDS] = {"Job",       "Procurement",   "Health", "Safety",
                                                                 "Education", "Entertainment", "Land"};
// The demands of the cultures, kinds by row, cultures by column.
const float s_DemandDefaults[cSimParameters::DEMAND_KINDS][cSimParameters::CULTURES] = {
    {100, 100, 100, 90, 100, 100}, {90, 100, 70, 50, 70, 90}, {90, 100, 70, 50, 70, 90}, {50, 100, 30, 0, 30, 40},
    {40, 100, 30, 0, 30, 50},      {30, 70, 0, 0, 0, 30},     {20, 60, 0, 0, 0, 20}};

// The families: process-wide values, as there is one parameter object.
float s_MaxJobless[cSimParameters::CULTURES];
float s_GlobalTourism[cSimParameters::CULTURES];
float s_RoadTypeBonus[cSimParameters::ROAD_TYPES];
// Indexed by mode or kind first and culture second, like the path arrays in FamilyPaths; the two
// must agree, or a path would name another value.
float s_Transport[cSimParameters::TRANSPORT_MODES][cSimParameters::CULTURES];
float s_Exigence[cSimParameters::DEMAND_KINDS][cSimParameters::CULTURES];
float s_ExigenceMax[cSimParameters::DEMAND_KINDS][cSimParameters::CULTURES];
int32_t s_PopMax[cSimParameters::CULTURES];

// The paths of the families, made once.
struct FamilyPaths
{
    // 64 characters leave room to spare: the longest path built here,
    // "Exigence/ExigenceEntertainmentMax_Lowlife", takes 41 and its terminator.
    char m_MaxJobless[cSimParameters::CULTURES][64];
    char m_GlobalTourism[cSimParameters::CULTURES][64];
    char m_RoadTypeBonus[cSimParameters::ROAD_TYPES][64];
    char m_Transport[cSimParameters::TRANSPORT_MODES][cSimParameters::CULTURES][64];
    char m_Exigence[cSimParameters::DEMAND_KINDS][cSimParameters::CULTURES][64];
    char m_ExigenceMax[cSimParameters::DEMAND_KINDS][cSimParameters::CULTURES][64];
    char m_PopMax[cSimParameters::CULTURES][64];

    // Fills every path by index, so that entry [k][c] names the value at [k][c]: kind 0 and
    // culture 1 give "Exigence/ExigenceJob_Preppy" and "Exigence/ExigenceJobMax_Preppy".
    FamilyPaths()
    {
        for (int32_t c = 0; c < cSimParameters::CULTURES; ++c)
        {
            std::snprintf(m_MaxJobless[c], 64, "SIM/MaxJobless_%s", s_Cultures[c]);
            std::snprintf(m_GlobalTourism[c], 64, "SIM/GlobalTourismAttraction_%s", s_Cultures[c]);
            std::snprintf(m_PopMax[c], 64, "NoSatisfaction/PopMax_%s", s_Cultures[c]);
            for (int32_t m = 0; m < cSimParameters::TRANSPORT_MODES; ++m)
                std::snprintf(m_Transport[m][c], 64, "TRAFIC/Transport%s%s", s_Modes[m], s_Cultures[c]);
            for (int32_t k = 0; k < cSimParameters::DEMAND_KINDS; ++k)
            {
                std::snprintf(m_Exigence[k][c], 64, "Exigence/Exigence%s_%s", s_DemandKinds[k], s_Cultures[c]);
                std::snprintf(m_ExigenceMax[k][c], 64, "Exigence/Exigence%sMax_%s", s_DemandKinds[k], s_Cultures[c]);
            }
        }
        for (int32_t r = 0; r < cSimParameters::ROAD_TYPES; ++r)
            std::snprintf(m_RoadTypeBonus[r], 64, "SIM/RoadType%dBonus", r);
    }
};

// Built on the first call and kept until the process ends. The hash index and the lists of
// GetNumericPaths hold bare pointers into these buffers, so they must not move or be rewritten.
const FamilyPaths& Paths()
{
    static const FamilyPaths s_Paths;
    return s_Paths;
}

// Chosen for a parameter whose list entry carries the no-default marker: Init then leaves the
// member as it is.
template <class T> void SetDefault(T&, cSimNoDefault) {}
template <class T, class D> void SetDefault(T& value, D builtIn)
{
    value = T(builtIn);
}

// A float entering an integer parameter: truncated toward zero, NaN as 0 and kept within the type's range.
template <class T> T ToInteger(float value)
{
    // NaN fails every comparison below and would reach the final cast, whose result is undefined
    // for it.
    if (std::isnan(value))
        return T(0);
    // The limits are compared as doubles because a float cannot hold 2147483647 exactly. For
    // int32_t, -3.7 gives -3 and 3e9 gives 2147483647; for an unsigned type, -3.7 gives 0.
    const double truncated = std::trunc(double(value));
    const double low = double(std::numeric_limits<T>::min());
    const double high = double(std::numeric_limits<T>::max());
    if (truncated <= low)
        return std::numeric_limits<T>::min();
    if (truncated >= high)
        return std::numeric_limits<T>::max();
    return T(truncated);
}

template <class T> bool IsNumeric()
{
    return std::is_arithmetic_v<T>;
}

// Whether a file of the virtual table's name exists on disk; its path then.
const qkString* FindDataFile(const char* name)
{
    // The name is resolved by the virtual table, then the file is opened once to prove that it
    // exists, as a table entry alone does not. The result is the table's own string, not a copy,
    // and null stands for no table, no entry or no readable file.
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(name) : nullptr;
    if (path == nullptr)
        return nullptr;
    FILE* file = std::fopen(pfDiskPath(path->c_str()).c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::fclose(file);
    return path;
}

qkString PathOf(qpProperty* node)
{
    qkString path;
    if (node != nullptr)
        node->GetFullPath(path);
    return path;
}

// Checks without storing that every element naming a property holds a value its type reads.
bool CheckElements(qpProperty* node, qkXMLNode& element, qkString& failed)
{
    // A node without a variable of its own, such as a group, has nothing to check, but its
    // children are still walked.
    qpVariable* field = node->GetUnboundVariable();
    if (field != nullptr)
    {
        // The text is read into a clone, so a bad value is found before any parameter has changed.
        // The clone is freed on success and on failure alike.
        qpVariable* copy = field->CloneAsValue();
        const bool read = copy != nullptr && copy->SerializeXML(element, 0);
        if (copy != nullptr)
            qkDELETE(copy);
        if (!read)
        {
            failed = PathOf(node);
            return false;
        }
    }
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // An element that names no property is skipped with everything below it, so unknown
        // entries do not make a file fail.
        qpProperty* son = node->FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son != nullptr && !CheckElements(son, *child, failed))
            return false;
    }
    return true;
}

// The storing twin of CheckElements: the same walk, but with variables bound to the parameters. It
// stops at the first failure and does not undo what it has stored, which is why ApplyFile runs the
// check first.
bool ReadElements(qpProperty* node, qkXMLNode& element, cSimParameters* parameters, qkString& failed)
{
    qpVariable* variable = node->GetVariable(parameters);
    if (variable != nullptr && !variable->SerializeXML(element, 0))
    {
        failed = PathOf(node);
        return false;
    }
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        qpProperty* son = node->FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son != nullptr && !ReadElements(son, *child, parameters, failed))
            return false;
    }
    return true;
}

using cSimParametersTable = simPropertyTable<cSimParameters>;

} // namespace

// An open-addressed table of the numeric parameters: the hash of the case-folded path, the path, the value's
// address and how to read it as a float. A path given twice keeps its first parameter in table order, as the
// walk of the table found it.
struct cSimParameters::PathIndex
{
    // A null m_Path marks a free slot and ends a search. The path is not copied, so it must be a
    // literal or one of the buffers of Paths().
    struct Slot
    {
        uint64_t m_Hash = 0;
        const char* m_Path = nullptr;
        const void* m_Value = nullptr;
        // Made for the value's own type, since m_Value has lost it; reading goes to the live
        // variable, so the index stays right when a parameter changes.
        float (*m_Read)(const void*) = nullptr;
    };
    qkVector<Slot> m_Slots;
    size_t m_Mask = 0;

    // FNV-1a over 64 bits, with ASCII capitals folded to small letters so that paths equal to
    // strcasecmp share a hash: "SIM/TimeOnYear" and "sim/timeonyear" start at the same slot.
    static uint64_t Hash(const char* path)
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (const char* at = path; *at != 0; ++at)
        {
            const unsigned char c = static_cast<unsigned char>(*at);
            hash = (hash ^ (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 0x100000001b3ull;
        }
        return hash;
    }
    const Slot* Find(const char* path) const
    {
        const uint64_t hash = Hash(path);
        // Linear probing from the slot given by the low bits of the hash. With 16 slots the mask
        // is 15, and after slot 15 the search goes on at slot 0. It ends only at a match or a free
        // slot, so the table must never be full; BuildPathIndex keeps at least half of it free.
        for (size_t i = size_t(hash) & m_Mask;; i = (i + 1) & m_Mask)
        {
            const Slot& slot = m_Slots[i];
            if (slot.m_Path == nullptr)
                return nullptr;
            // The stored hash is compared first to spare most string comparisons; the string
            // decides, as two paths may share a hash.
            if (slot.m_Hash == hash && strcasecmp(slot.m_Path, path) == 0)
                return &slot;
        }
    }
};

namespace {

template <class T> float ReadAsFloat(const void* value)
{
    return float(*static_cast<const T*>(value));
}

} // namespace

cSimParameters::cSimParameters()
{
    // The object made last is the one that Get returns.
    s_Parameters = this;
    Init();
    BuildPathIndex();
}

cSimParameters::~cSimParameters()
{
    // Another object made since then stays published; only the one being destroyed is withdrawn.
    if (s_Parameters == this)
        s_Parameters = nullptr;
    delete m_PathIndex;
}

// Walks the parameters twice: first to count the numeric ones and size the table, then to fill it.
// It stores addresses of members and of the static families, so it need not run again when values
// change.
void cSimParameters::BuildPathIndex()
{
    size_t count = 0;
    Visit([&](const char*, auto& value) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            ++count;
    });
    auto* index = new PathIndex;
    // The size is a power of two, as the mask requires, and at least twice the count: 100
    // parameters need 200 slots and get 256.
    size_t size = 16;
    while (size < count * 2)
        size *= 2;
    index->m_Slots.resize(size);
    index->m_Mask = size - 1;
    Visit([index](const char* path, auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_arithmetic_v<T>)
        {
            // The first parameter of a path wins, as in GetFloatByWalk and SetFloat, so reads and
            // writes by path meet the same variable.
            if (path == nullptr || index->Find(path) != nullptr)
                return;
            const uint64_t hash = PathIndex::Hash(path);
            size_t i = size_t(hash) & index->m_Mask;
            while (index->m_Slots[i].m_Path != nullptr)
                i = (i + 1) & index->m_Mask;
            index->m_Slots[i] = PathIndex::Slot{hash, path, &value, &ReadAsFloat<T>};
        }
    });
    m_PathIndex = index;
}

cSimParameters* cSimParameters::Get()
{
    return s_Parameters;
}

void cSimParameters::Init()
{
    // The pointer behind the "DEMOGRAPHY" properties is taken as it stands now; this assignment
    // does not see a demography object made later.
    m_Demography = simDemography::Get();
#define CSIM_INIT(type, name, path, value, description) SetDefault(m_##name, value);
#define CSIM_NO_GROUP(name)
    // Groups expand to nothing here; the loops and the assignments below give their defaults.
    CSIM_PARAMETERS(CSIM_INIT, CSIM_NO_GROUP)
#undef CSIM_INIT
#undef CSIM_NO_GROUP
    for (int32_t c = 0; c < CULTURES; ++c)
    {
        // The family arrays belong to the process, so running Init on any object resets them for
        // all.
        s_MaxJobless[c] = 20.0f;
        s_GlobalTourism[c] = 0.05f;
        // Culture 0 starts at 0 and the other cultures at 20.
        s_PopMax[c] = c == 0 ? 0 : 20;
        for (int32_t m = 0; m < TRANSPORT_MODES; ++m)
            s_Transport[m][c] = 0.5f;
        for (int32_t k = 0; k < DEMAND_KINDS; ++k)
        {
            s_Exigence[k][c] = s_DemandDefaults[k][c];
            s_ExigenceMax[k][c] = 100.0f;
        }
    }
    for (float& bonus : s_RoadTypeBonus)
        bonus = 0.0f;
    m_Env.Set(0.0f, 0.3f, 2000.0f, 10000.0f, 0.6f, 20000.0f);
    m_Leisure.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_Health.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_HelicoStartMode = 1;
}

// The family accessors return a reference into the shared arrays and do not check the index: it
// must be from 0 to the family's size less one.
float& cSimParameters::MaxJobless(int32_t culture)
{
    return s_MaxJobless[culture];
}

float& cSimParameters::GlobalTourismAttraction(int32_t culture)
{
    return s_GlobalTourism[culture];
}

float& cSimParameters::RoadTypeBonus(int32_t type)
{
    return s_RoadTypeBonus[type];
}

float& cSimParameters::Transport(int32_t mode, int32_t culture)
{
    return s_Transport[mode][culture];
}

float& cSimParameters::Exigence(int32_t kind, int32_t culture)
{
    return s_Exigence[kind][culture];
}

float& cSimParameters::ExigenceMax(int32_t kind, int32_t culture)
{
    return s_ExigenceMax[kind][culture];
}

int32_t& cSimParameters::PopMax(int32_t culture)
{
    return s_PopMax[culture];
}

// Calls the visitor with the path and a reference to each variable, in the order of the list. The
// references are writable even from a const method, which lets one walk serve both SetFloat and
// the readers. Types differ from call to call, so visitors take auto& and filter at compile time.
template <class Visitor> void cSimParameters::Visit(Visitor&& visitor) const
{
    auto* self = const_cast<cSimParameters*>(this);
    const FamilyPaths& paths = Paths();
#define CSIM_VISIT(type, name, path, value, description) visitor(path, self->m_##name);
// A group name is pasted after Visit and so picks one of the local functions below; the names of
// the two must match.
#define CSIM_VISIT_GROUP(name) Visit##name(visitor, paths);
    // The visitor is taken by reference because its state, such as a count or a found flag, has to
    // carry over from one call to the next.
    auto VisitMaxJobless = [](auto& v, const FamilyPaths& p) {
        for (int32_t c = 0; c < CULTURES; ++c)
            v(p.m_MaxJobless[c], s_MaxJobless[c]);
    };
    auto VisitGlobalTourismAttraction = [](auto& v, const FamilyPaths& p) {
        for (int32_t c = 0; c < CULTURES; ++c)
            v(p.m_GlobalTourism[c], s_GlobalTourism[c]);
    };
    auto VisitRoadTypeBonus = [](auto& v, const FamilyPaths& p) {
        for (int32_t r = 0; r < ROAD_TYPES; ++r)
            v(p.m_RoadTypeBonus[r], s_RoadTypeBonus[r]);
    };
    auto VisitTransport = [](auto& v, const FamilyPaths& p) {
        for (int32_t m = 0; m < TRANSPORT_MODES; ++m)
            for (int32_t c = 0; c < CULTURES; ++c)
                v(p.m_Transport[m][c], s_Transport[m][c]);
    };
    auto VisitExigence = [](auto& v, const FamilyPaths& p) {
        for (int32_t k = 0; k < DEMAND_KINDS; ++k)
            for (int32_t c = 0; c < CULTURES; ++c)
            {
                v(p.m_Exigence[k][c], s_Exigence[k][c]);
                v(p.m_ExigenceMax[k][c], s_ExigenceMax[k][c]);
            }
    };
    auto VisitPopMax = [](auto& v, const FamilyPaths& p) {
        for (int32_t c = 0; c < CULTURES; ++c)
            v(p.m_PopMax[c], s_PopMax[c]);
    };
    auto VisitSpeedNormal = [self](auto& v, const FamilyPaths&) {
        // The array is local, but its strings are literals, so the index may keep the pointers.
        const char* const names[3] = {"TRAFIC/SpeedNormalTrafic1Way", "TRAFIC/SpeedNormalTrafic2Way",
                                      "TRAFIC/SpeedNormalTrafic3Way"};
        for (int32_t i = 0; i < 3; ++i)
            v(names[i], self->m_SpeedNormal[i]);
    };
    // These groups are published through getters and setters or through tables of other classes
    // and hand no variable to the walk. Their paths are therefore not reached through it by
    // GetFloat or SetFloat, only through the property table.
    auto VisitNothing = [](auto&, const FamilyPaths&) {};
    auto& VisitDemography = VisitNothing;
    auto& VisitTopography = VisitNothing;
    auto& VisitHelico = VisitNothing;
    auto& VisitZeppelin = VisitNothing;
    auto& VisitText = VisitNothing;
    auto& VisitFireMap = VisitNothing;
    CSIM_PARAMETERS(CSIM_VISIT, CSIM_VISIT_GROUP)
#undef CSIM_VISIT
#undef CSIM_VISIT_GROUP
}

// One probe of the index in place of a walk. A null or unknown path gives the default, and so does
// a parameter that is not numeric. Integers are converted to float, so those above 16777216 may
// lose their last digits.
float cSimParameters::GetFloat(const char* path, float defaultValue) const
{
    if (path == nullptr)
        return defaultValue;
    const PathIndex::Slot* slot = m_PathIndex != nullptr ? m_PathIndex->Find(path) : nullptr;
    return slot != nullptr ? slot->m_Read(slot->m_Value) : defaultValue;
}

// Gives the result of GetFloat without the index, by visiting every parameter. The walk cannot be
// stopped early, so the flag keeps the first match from being replaced by a later one of the same
// path.
float cSimParameters::GetFloatByWalk(const char* path, float defaultValue) const
{
    float result = defaultValue;
    bool found = false;
    Visit([&](const char* name, auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_arithmetic_v<T>)
            if (!found && path != nullptr && strcasecmp(name, path) == 0)
            {
                result = float(value);
                found = true;
            }
    });
    return result;
}

// The pointers stay the property of the literals and of Paths(), and must not be freed. A path
// given twice in the list appears twice here.
qkVector<const char*> cSimParameters::GetNumericPaths() const
{
    qkVector<const char*> paths;
    Visit([&](const char* name, auto& value) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            paths.push_back(name);
    });
    return paths;
}

// Writes the first numeric parameter of the path and tells whether there was one. Only that
// variable changes: the lengths that Load derives from SIM/TimeMonth are not worked out again.
bool cSimParameters::SetFloat(const char* path, float number)
{
    bool found = false;
    Visit([&](const char* name, auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_arithmetic_v<T>)
            if (!found && path != nullptr && strcasecmp(name, path) == 0)
            {
                // The choice is made at compile time, as the integer branch would not suit a
                // floating-point type; 12.9 enters an integer parameter as 12.
                if constexpr (std::is_floating_point_v<T>)
                    value = number;
                else
                    value = ToInteger<T>(number);
                found = true;
            }
    });
    return found;
}

// Drops the fraction by way of int32_t: 12.9 gives 12, and NaN gives 0.
float cSimParameters::TruncateSpeed(float speed)
{
    return float(ToInteger<int32_t>(speed));
}

// Only the pointer is kept, for the whole process, so the table must outlive its use here or be
// replaced by null first. While it is null, the getters give empty strings or 0 and the setters do
// nothing.
void cSimParameters::SetHelicoTable(simHelicoTable* table)
{
    s_Helico = table;
}

simHelicoTable* cSimParameters::GetHelicoTable()
{
    return s_Helico;
}

// Kind and field are template arguments because the property table takes plain member function
// pointers, which leave no room for an index. Field 0 is the mesh and any other the animation.
template <int32_t Kind, int32_t Field> qkString cSimParameters::GetHelicoText() const
{
    if (s_Helico == nullptr)
        return qkString();
    const simHelicoSettings* record = s_Helico->m_Kinds[Kind];
    if (record == nullptr)
        return qkString();
    return Field == 0 ? record->m_Mesh : record->m_Anim;
}

// Without a table or a record of this kind the text is dropped, not kept for later, so the
// helicopter table has to be set before a file with these values is applied.
template <int32_t Kind, int32_t Field> void cSimParameters::SetHelicoText(qkString text)
{
    if (s_Helico == nullptr)
        return;
    simHelicoSettings* record = s_Helico->m_Kinds[Kind];
    if (record != nullptr)
        (Field == 0 ? record->m_Mesh : record->m_Anim) = text;
}

namespace {

// The order, from 0 to 4, matches the names in AddHelicoKind and the TV entries in AddHelico;
// changing one alone would publish a number under another's name. The field is not range-checked.
float* HelicoNumber(simHelicoSettings& record, int32_t field)
{
    float* const fields[] = {&record.m_TimeStay, &record.m_Speed, &record.m_Range, &record.m_Height, &record.m_Offset};
    return fields[field];
}

} // namespace

template <int32_t Kind, int32_t Field> float cSimParameters::GetHelicoNumber() const
{
    return s_Helico != nullptr && s_Helico->m_Kinds[Kind] != nullptr ? *HelicoNumber(*s_Helico->m_Kinds[Kind], Field)
                                                                     : 0.0f;
}

template <int32_t Kind, int32_t Field> void cSimParameters::SetHelicoNumber(float value)
{
    if (s_Helico != nullptr && s_Helico->m_Kinds[Kind] != nullptr)
        *HelicoNumber(*s_Helico->m_Kinds[Kind], Field) = value;
}

// The TV helicopter has a mesh and an animation for each culture, kept in two arrays of the table
// instead of in its record in m_Kinds.
template <int32_t Culture, int32_t Field> qkString cSimParameters::GetTVText() const
{
    const qkString* texts = s_Helico != nullptr ? (Field == 0 ? s_Helico->m_TVMesh : s_Helico->m_TVAnim) : nullptr;
    return texts != nullptr ? texts[Culture] : qkString();
}

template <int32_t Culture, int32_t Field> void cSimParameters::SetTVText(qkString text)
{
    qkString* texts = s_Helico != nullptr ? (Field == 0 ? s_Helico->m_TVMesh : s_Helico->m_TVAnim) : nullptr;
    if (texts != nullptr)
        texts[Culture] = text;
}

qkString cSimParameters::GetTitleKey() const
{
    const simTitleBriefModule* module = simTitleBriefModule::Get();
    return module != nullptr ? module->GetTitleKey() : qkString();
}

// An empty key is ignored, so an empty element in the XML file leaves the module's key standing.
void cSimParameters::SetTitleKey(qkString key)
{
    simTitleBriefModule* module = simTitleBriefModule::Get();
    if (module != nullptr && !key.IsEmpty())
        module->SetTitleKey(key);
}

qkString cSimParameters::GetBriefKey() const
{
    const simTitleBriefModule* module = simTitleBriefModule::Get();
    return module != nullptr ? module->GetBriefKey() : qkString();
}

void cSimParameters::SetBriefKey(qkString key)
{
    simTitleBriefModule* module = simTitleBriefModule::Get();
    if (module != nullptr && !key.IsEmpty())
        module->SetBriefKey(key);
}

// The factor lives in the fire module, which hands out its address; without the module it reads as
// 0 and a write is lost.
float cSimParameters::GetFireMapFactor() const
{
    simIncendieModule* module = simIncendieModule::Get();
    return module != nullptr ? *module->GetFireMapFactor() : 0.0f;
}

void cSimParameters::SetFireMapFactor(float factor)
{
    if (simIncendieModule* module = simIncendieModule::Get())
        *module->GetFireMapFactor() = factor;
}

// Gives the settings themselves, not a copy, so writing through the result changes either the
// city's or the parameters' set.
simCityLandscapeParam& cSimParameters::GetLandscapeParam(int32_t layer)
{
    simCity* city = simCity::Get();
    // Asked on every call, so switching the city's override takes effect on the next one; a
    // reference kept from before still points to the former set.
    const bool override = city != nullptr && city->envBonus.m_OverrideDefault;
    switch (layer)
    {
    case 0:
        return override ? city->envBonus.m_Env : m_Env;
    case 4:
        return override ? city->envBonus.m_Leisure : m_Leisure;
    case 5:
        return override ? city->envBonus.m_Health : m_Health;
    default:
        return m_Health;
    }
}

// Load already replaces a useless year, but SetFloat or the property table can store one
// afterwards. Zero, negative, infinite and NaN lengths give DEFAULT_YEAR here, so callers may
// divide by the result.
float cSimParameters::GetSecondsPerYear() const
{
    return std::isfinite(m_TimeOnYear) && m_TimeOnYear > 0.0f ? m_TimeOnYear : DEFAULT_YEAR;
}

namespace {

using C = cSimParameters;

// Publishes two texts and three or five numbers of one kind. Each accessor is spelled out because
// its field must be a compile-time constant, so a loop over the names would not do.
template <int32_t Kind> void AddHelicoKind(qpPropertySet<C>* table, const char* kind, bool withHeight)
{
    char path[96];
    const char* const texts[2] = {"Mesh", "Anim"};
    const char* const numbers[5] = {"TimeStay", "Speed", "Range", "Height", "Offset"};
    // Kind 5 has its own group and is given an empty kind name, which makes
    // "Zeppelin/ZeppelinSpeed"; kind 0 with "Police" makes "Helico/HelicoPoliceSpeed".
    const char* group = Kind == 5 ? "Zeppelin/Zeppelin" : "Helico/Helico";
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, texts[0]);
    table->AddProperty<qkString>(path, &C::GetHelicoText<Kind, 0>, &C::SetHelicoText<Kind, 0>);
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, texts[1]);
    table->AddProperty<qkString>(path, &C::GetHelicoText<Kind, 1>, &C::SetHelicoText<Kind, 1>);
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, numbers[0]);
    table->AddProperty<float>(path, &C::GetHelicoNumber<Kind, 0>, &C::SetHelicoNumber<Kind, 0>);
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, numbers[1]);
    table->AddProperty<float>(path, &C::GetHelicoNumber<Kind, 1>, &C::SetHelicoNumber<Kind, 1>);
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, numbers[2]);
    table->AddProperty<float>(path, &C::GetHelicoNumber<Kind, 2>, &C::SetHelicoNumber<Kind, 2>);
    // The zeppelin stops here, so its height and offset are not published and cannot be set from
    // the file.
    if (!withHeight)
        return;
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, numbers[3]);
    table->AddProperty<float>(path, &C::GetHelicoNumber<Kind, 3>, &C::SetHelicoNumber<Kind, 3>);
    std::snprintf(path, sizeof path, "%s%s%s", group, kind, numbers[4]);
    table->AddProperty<float>(path, &C::GetHelicoNumber<Kind, 4>, &C::SetHelicoNumber<Kind, 4>);
}

// Field 0 and culture 0 give "Helico/HelicoTVMesh_SUITS". The field arrives at run time, so each
// branch names its own pair of accessors.
template <int32_t Culture> void AddTVCulture(qpPropertySet<C>* table, int32_t field)
{
    char path[96];
    std::snprintf(path, sizeof path, "Helico/HelicoTV%s_%s", field == 0 ? "Mesh" : "Anim", s_UpperCultures[Culture]);
    if (field == 0)
        table->AddProperty<qkString>(path, &C::GetTVText<Culture, 0>, &C::SetTVText<Culture, 0>);
    else
        table->AddProperty<qkString>(path, &C::GetTVText<Culture, 1>, &C::SetTVText<Culture, 1>);
}

void AddHelico(qpPropertySet<C>* table)
{
    table->AddProperty<bool>("Helico/IsStartHelicoModeAuto", &C::IsHelicoStartMode<0>, &C::SetHelicoStartMode<0>);
    table->AddProperty<bool>("Helico/IsStartHelicoModeManual", &C::IsHelicoStartMode<1>, &C::SetHelicoStartMode<1>);
    table->AddProperty<bool>("Helico/IsStartHelicoModeStayBase", &C::IsHelicoStartMode<2>, &C::SetHelicoStartMode<2>);
    AddHelicoKind<0>(table, "Police", true);
    AddHelicoKind<1>(table, "Swat", true);
    AddHelicoKind<2>(table, "FireMen", true);
    // Kind 4 is added by hand because AddHelicoKind would also publish the single mesh and
    // animation of its record, where the TV helicopter has one of each per culture.
    table->AddProperty<float>("Helico/HelicoTVTimeStay", &C::GetHelicoNumber<4, 0>, &C::SetHelicoNumber<4, 0>);
    table->AddProperty<float>("Helico/HelicoTVSpeed", &C::GetHelicoNumber<4, 1>, &C::SetHelicoNumber<4, 1>);
    table->AddProperty<float>("Helico/HelicoTVRange", &C::GetHelicoNumber<4, 2>, &C::SetHelicoNumber<4, 2>);
    table->AddProperty<float>("Helico/HelicoTVHeight", &C::GetHelicoNumber<4, 3>, &C::SetHelicoNumber<4, 3>);
    table->AddProperty<float>("Helico/HelicoTVOffset", &C::GetHelicoNumber<4, 4>, &C::SetHelicoNumber<4, 4>);
    // All the meshes come first and then all the animations; the cultures are written out because
    // they are template arguments.
    for (int32_t field = 0; field < 2; ++field)
    {
        AddTVCulture<0>(table, field);
        AddTVCulture<1>(table, field);
        AddTVCulture<2>(table, field);
        AddTVCulture<3>(table, field);
        AddTVCulture<4>(table, field);
        AddTVCulture<5>(table, field);
    }
}

// The family groups give the address of a static variable instead of a member, so these properties
// reach the same value whichever object the table is bound to.
void AddGroupMaxJobless(qpPropertySet<C>* table)
{
    for (int32_t c = 0; c < C::CULTURES; ++c)
        table->AddProperty(Paths().m_MaxJobless[c], &s_MaxJobless[c]);
}

void AddGroupGlobalTourismAttraction(qpPropertySet<C>* table)
{
    for (int32_t c = 0; c < C::CULTURES; ++c)
        table->AddProperty(Paths().m_GlobalTourism[c], &s_GlobalTourism[c]);
}

void AddGroupRoadTypeBonus(qpPropertySet<C>* table)
{
    for (int32_t r = 0; r < C::ROAD_TYPES; ++r)
        table->AddProperty(Paths().m_RoadTypeBonus[r], &s_RoadTypeBonus[r]);
}

void AddGroupSpeedNormal(qpPropertySet<C>* table)
{
    table->AddProperty<float>("TRAFIC/SpeedNormalTrafic1Way", &C::GetSpeedNormal<0>, &C::SetSpeedNormal<0>);
    table->AddProperty<float>("TRAFIC/SpeedNormalTrafic2Way", &C::GetSpeedNormal<1>, &C::SetSpeedNormal<1>);
    table->AddProperty<float>("TRAFIC/SpeedNormalTrafic3Way", &C::GetSpeedNormal<2>, &C::SetSpeedNormal<2>);
}

void AddGroupTransport(qpPropertySet<C>* table)
{
    for (int32_t m = 0; m < C::TRANSPORT_MODES; ++m)
        for (int32_t c = 0; c < C::CULTURES; ++c)
            table->AddProperty(Paths().m_Transport[m][c], &s_Transport[m][c]);
}

// Adds nothing when the demography table cannot be had; the other groups are not affected.
void AddGroupDemography(qpPropertySet<C>* table)
{
    // "DEMOGRAPHY" aggregates the table of the demography object the parameters were made with.
    if (qpPropertySet<simDemography>* demography = simDemography::GetPropertyTable())
        table->AddAggregation(demography, &C::m_Demography, "DEMOGRAPHY");
}

// One table serves three sets under three prefixes. They are the parameters' own members, so
// editing them does not touch the city's sets that GetLandscapeParam returns while the override is
// on.
void AddGroupTopography(qpPropertySet<C>* table)
{
    qpPropertySet<simCityLandscapeParam>* sets = simCityLandscapeParam::GetPropertyTable();
    if (sets == nullptr)
        return;
    table->AddAggregation(sets, &C::m_Env, "TOPOGRAPHY/Env");
    table->AddAggregation(sets, &C::m_Leisure, "TOPOGRAPHY/Leisure");
    table->AddAggregation(sets, &C::m_Health, "TOPOGRAPHY/Health");
}

void AddGroupHelico(qpPropertySet<C>* table)
{
    AddHelico(table);
}

void AddGroupZeppelin(qpPropertySet<C>* table)
{
    AddHelicoKind<5>(table, "", false);
}

// Publishes each demand followed by its maximum, in the order in which Visit walks them.
void AddGroupExigence(qpPropertySet<C>* table)
{
    for (int32_t k = 0; k < C::DEMAND_KINDS; ++k)
        for (int32_t c = 0; c < C::CULTURES; ++c)
        {
            table->AddProperty(Paths().m_Exigence[k][c], &s_Exigence[k][c]);
            table->AddProperty(Paths().m_ExigenceMax[k][c], &s_ExigenceMax[k][c]);
        }
}

void AddGroupPopMax(qpPropertySet<C>* table)
{
    for (int32_t c = 0; c < C::CULTURES; ++c)
        table->AddProperty(Paths().m_PopMax[c], &s_PopMax[c]);
}

void AddGroupText(qpPropertySet<C>* table)
{
    table->AddProperty<qkString>("TEXT/TitleLocalizationKey", &C::GetTitleKey, &C::SetTitleKey);
    table->AddProperty<qkString>("TEXT/BriefLocalizationKey", &C::GetBriefKey, &C::SetBriefKey);
}

void AddGroupFireMap(qpPropertySet<C>* table)
{
    table->AddProperty<float>("FIRE/FireMapFactor", &C::GetFireMapFactor, &C::SetFireMapFactor);
}

} // namespace

// Needs the property manager to exist. A null result is not remembered, so a later call tries
// again; until then ApplyFile and Save report failure.
qpPropertySet<cSimParameters>* cSimParameters::GetPropertyTable()
{
    if (qpPropertySet<cSimParameters>* current = cSimParametersTable::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    cSimParametersTable* table = qkNEW(qkMEM_CAT_PROPERTIES, cSimParametersTable);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
// Members are published directly with their description, whereas a group name picks the AddGroup
// function that knows its paths and accessors.
#define CSIM_ADD(type, name, path, value, description) table->AddProperty(path, &C::m_##name, 0, description);
#define CSIM_ADD_GROUP(name) AddGroup##name(table);
    CSIM_PARAMETERS(CSIM_ADD, CSIM_ADD_GROUP)
#undef CSIM_ADD
#undef CSIM_ADD_GROUP
    manager->RegisterClass(table);
    return table;
}

qpIterator cSimParameters::GetPropertySet()
{
    qpPropertySet<cSimParameters>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// The variable returned is bound to this object; null stands for a missing table or an unknown
// path.
qpVariable* cSimParameters::FindVariable(const char* path)
{
    qpPropertySet<cSimParameters>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

// Applies an XML file in two passes, the first reading every value into a clone and the second
// storing. A parameter that the file does not name keeps its present value, so a partial file is a
// valid one.
bool cSimParameters::ApplyFile(const char* path)
{
    qpPropertySet<cSimParameters>* table = GetPropertyTable();
    if (table == nullptr || table->GetRoot() == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "City parameters %s: the parameter properties are not registered; defaults kept",
                 pfDisplayPath(path).c_str());
        return false;
    }
    qkXML document;
    if (!document.XML_InitFromFile(path))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "City parameters %s cannot be read as XML; the parameters are unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    qkString failed;
    // Everything that can fail in reading is tried here, before the first store, so that one bad
    // value does not leave the parameters half changed.
    if (!CheckElements(table->GetRoot(), document, failed))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "City parameters %s: the value of %s cannot be read; the parameters are unchanged",
                 pfDisplayPath(path).c_str(), failed.c_str());
        return false;
    }
    // A failure at this point comes after some values may have been stored, hence the message that
    // does not promise unchanged parameters.
    if (!ReadElements(table->GetRoot(), document, this, failed))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "City parameters %s: the value of %s could not be stored",
                 pfDisplayPath(path).c_str(), failed.c_str());
        return false;
    }
    return true;
}

// A missing city.xml counts as success and leaves the parameters as they are; false means that a
// file was there and could not be applied.
bool cSimParameters::ReloadFile()
{
    const qkString* path = FindDataFile("city.xml");
    return path == nullptr || ApplyFile(path->c_str());
}

bool cSimParameters::Load()
{
    // The result is kept for the end: after a failed file the calendar must still be checked and
    // derived from the values in place.
    const bool applied = ReloadFile();
    // A calendar without a year or a month would stop every date: such values take the standard lengths.
    if (!(std::isfinite(m_TimeOnYear) && m_TimeOnYear > 0.0f))
    {
        qkREPORT(wdMSG_WARNING, "City parameters: SIM/TimeOnYear %g is not a length; %g s are taken instead",
                 double(m_TimeOnYear), double(DEFAULT_YEAR));
        m_TimeOnYear = DEFAULT_YEAR;
    }
    // The month is unsigned, so 0 is the only value that cannot serve as a length.
    if (m_TimeMonth == 0)
    {
        qkREPORT(wdMSG_WARNING, "City parameters: SIM/TimeMonth is 0; %g s are taken instead", double(DEFAULT_MONTH));
        m_TimeMonth = uint32_t(DEFAULT_MONTH);
    }
    // A year this short lets a step at the fastest speed (6 s) pass half a month, so that months may be missed.
    if (m_TimeOnYear <= 144.0f)
        qkREPORT(wdMSG_WARNING, "City parameters: a year of %g s is so short that fast steps skip months",
                 double(m_TimeOnYear));
    // Only reported, not mended: a month of 60 s fits a year of 720 s exactly, and any other year
    // is kept as given.
    if (m_TimeOnYear != float(m_TimeMonth) * 12.0f)
        qkREPORT(wdMSG_WARNING, "City parameters: a year of %g s is not twelve months of %u s", double(m_TimeOnYear),
                 m_TimeMonth);
    // From here on the lengths follow the month, not the year, so this must come after the month
    // has been checked.
    m_MonthSeconds = float(m_TimeMonth);
    // A thirtieth of the month in milliseconds: a month of 60 s gives 60000 ms, and so days of
    // about 2000 ms.
    m_DayMilliseconds = float(m_TimeMonth) * 1000.0f * 0.033333335f;
    // Twelve months, which may differ from SIM/TimeOnYear: with a month of 60 s this is 720 even
    // when GetSecondsPerYear gives 800.
    m_YearSeconds = float(m_TimeMonth) * 12.0f;
    m_FactorDomination = 2.0f;
    // Cleared here as well, since LoadDisplaySteps is not called when the file is missing; a
    // reload then leaves no old steps behind.
    m_DisplaySteps.clear();
    if (const qkString* steps = FindDataFile("PopDisplaySteps.ini"))
        LoadDisplaySteps(steps->c_str());
    return applied;
}

// Replaces the list with the sections POP0 to POP99 of the file. A null path or a file that cannot
// be loaded leaves it empty.
void cSimParameters::LoadDisplaySteps(const char* path)
{
    m_DisplaySteps.clear();
    qkINI ini;
    if (path == nullptr || !ini.Load(qkString(path), false, true))
        return;
    for (int32_t i = 0; i < 100; ++i)
    {
        char section[16];
        std::snprintf(section, sizeof section, "POP%d", i);
        // The default of 0 doubles as the end mark: a missing section reads as 0 and stops the
        // loop, so the sections must be numbered without a gap.
        const int32_t citizens = ini.GetInt(section, "citizens", 0);
        const int32_t display = ini.GetInt(section, "display", 0);
        if (citizens == 0 || display == 0)
            break;
        // A step whose citizens do not rise would divide by zero in the interpolation: it is left out.
        if (citizens < 0 || display < 0 ||
            (!m_DisplaySteps.empty() && uint32_t(citizens) <= m_DisplaySteps.back().m_Citizens))
        {
            qkREPORT(wdMSG_WARNING, "Population display steps %s: POP%d does not rise and is ignored",
                     pfDisplayPath(path).c_str(), i);
            continue;
        }
        // Kept steps rise strictly in citizens. With 100, 80 and 200 in POP0 to POP2, the 80 is
        // skipped and the 200 is compared with the 100, the last step kept.
        m_DisplaySteps.push_back({uint32_t(citizens), uint32_t(display)});
    }
}

// Writes back to the city.xml that reading would use, or to the default path when there is none.
// False is returned without a report when there is no property table or the tree cannot be
// serialized.
bool cSimParameters::Save()
{
    qpPropertySet<cSimParameters>* table = GetPropertyTable();
    if (table == nullptr || table->GetRoot() == nullptr)
        return false;
    const qkString* found = FindDataFile("city.xml");
    const char* path = found != nullptr ? found->c_str() : s_DefaultPath;
    // A file that exists and may not be written is said so, and left as it is.
    pfFileInfo info;
    if (pfGetFileInfo(path, &info) && !info.m_IsFolder && (info.m_IsReadOnly || !pfIsWritable(path)))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(path).c_str());
        return false;
    }
    qkXML document;
    // The document is built in memory first, so a failure here happens before the file on disk is
    // touched.
    if (!table->GetRoot()->SerializeXML(document, 2, this))
        return false;
    if (!document.XML_SaveAs(path))
    {
        qkREPORT(qkERR_FILE_WRITE, "City parameters %s could not be written", pfDisplayPath(path).c_str());
        return false;
    }
    return true;
}
