// simCity: the city's saved block, which carries the city with its loans, objectives, events and citizens.
#include "simCity.h"

#include "cSimParameters.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"
#include "simCitoyenManager.h"
#include "simCityCata.h"
#include "simCityHooks.h"
#include "simCityVar.h"
#include "simDifficulty.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simObjectifManager.h"
#include "simScenarioE3.h"
#include "simSimulationController.h"
#include "simTimeModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The calendar's record inside the city block: the calendar module's, or a first day of the seventh month of 2005
// written (and a record read and left) when no calendar module runs.
bool SerializeCalendar(qkStreamIO& stream)
{
    if (simTimeModule* calendar = simTimeModule::Get())
        return calendar->SerializeRecord(stream);
    // Month and day count from zero here, so 6 and 0 mean the first day of the seventh month.
    int64_t dayClock = 0;
    float secondsIntoYear = 0.0f;
    int32_t year = 2005;
    int32_t month = 6;
    int32_t day = 0;
    return simTimeModule::SerializeRecord(stream, dayClock, secondsIntoYear, year, month, day);
}

// The smallest stored name: its count and its terminator.
constexpr uint32_t MIN_NAME = 5;

// The file title of a situation name: between the last '/' or '\' and the last '.', narrowed to its low bytes.
qkString FileTitle(const qkUniString& name)
{
    std::string text;
    for (uint32_t i = 0; i < name.GetLength(); ++i)
        text.push_back(char(name.c_str()[i] & 0xFF));
    const size_t slash = text.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = text.find_last_of('.');
    // A dot before the last separator belongs to a folder. For "maps/old.town/city" the start is
    // 14 and the last dot is at 8, so the end moves to the text's length and the title is "city".
    if (dot == std::string::npos || dot < start)
        dot = text.size();
    return qkString(text.substr(start, dot - start).c_str());
}

// Equal without regard to the case of the Latin letters.
bool EqualNoCase(const qkUniString& a, const qkUniString& b)
{
    // Equal lengths are required first, which also keeps the index valid for both texts below.
    if (a.GetLength() != b.GetLength())
        return false;
    for (uint32_t i = 0; i < a.GetLength(); ++i)
    {
        char16_t x = a.c_str()[i];
        char16_t y = b.c_str()[i];
        // Only a to z are raised, by 32; accented letters must match exactly.
        x = x >= u'a' && x <= u'z' ? char16_t(x - 32) : x;
        y = y >= u'a' && y <= u'z' ? char16_t(y - 32) : y;
        if (x != y)
            return false;
    }
    return true;
}

// A name that is the localised "DETROIT_KEYLOC" (or empty as that text is) becomes the localised "RANGE_CITY".
void MendCityName(qkUniString& name)
{
    if (EqualNoCase(name, simCity::GetLocalisedText("DETROIT_KEYLOC")))
        name = simCity::GetLocalisedText("RANGE_CITY");
}

bool IsNoneOrEmpty(const qkString& name)
{
    return name.GetLength() == 0 || name == "NONE";
}

// A count that must be the size of the city's array, then the array's floats.
void ReadArray(simBlockReader& in, float* values, uint32_t size)
{
    // The stored count must equal the expected size, so a block written with another number of
    // layers or cultures is refused. The size may not exceed LAYER_COUNT, the length of the local
    // buffer.
    const uint32_t count = in.Count(4);
    if (!in.Ok() || count != size)
    {
        in.Fail();
        return;
    }
    float read[simCity::LAYER_COUNT] = {};
    for (uint32_t i = 0; i < size; ++i)
        read[i] = in.F32();
    // The array is replaced whole or not at all.
    if (in.Ok())
        std::memcpy(values, read, size * 4);
}

void WriteArray(simBlockWriter& out, const float* values, uint32_t size)
{
    out.U32(size);
    for (uint32_t i = 0; i < size; ++i)
        out.F32(values[i]);
}

} // namespace

// Writes the block in one fixed order, or reads it back with each newer part guarded by the
// version that introduced it. Reading is not all or nothing: parts taken before a failure stay in
// the city, so after false the caller must not treat the city as unchanged. Any mode but writing
// takes the reading path, yet only the plain read mode applies some of the resets.
bool simCity::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool writing = mode == qkSTREAM_MODE_WRITE;
    simCityHooks& hooks = simGetCityHooks();
    // Both counters restart before the version is looked at, so a refused block restarts them as
    // well.
    hooks.m_ResetScaffoldingActions();
    hooks.m_ResetCommandFrameCounter();
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    if (mode == qkSTREAM_MODE_READ)
    {
        // These stand in for blocks older than version 8, which hold no name, and older than 9,
        // which hold no editable flag.
        cityName = GetLocalisedText("RANGE_CITY");
        cityNameEditable = true;
    }
    // A block newer than this code is refused before any of its content is read, as its layout is
    // unknown.
    if (!writing && version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    // Blocks before version 15 have no override, so it is switched off and its sets take the
    // parameters' values, not those of the city held before.
    if (!writing && version < 15)
    {
        envBonus.m_OverrideDefault = false;
        if (m_Parameters != nullptr)
        {
            envBonus.m_Env.CopyValues(m_Parameters->m_Env);
            envBonus.m_Leisure.CopyValues(m_Parameters->m_Leisure);
            envBonus.m_Health.CopyValues(m_Parameters->m_Health);
        }
    }
    if (!writing && version < 13 && mode == qkSTREAM_MODE_READ)
        tourismMapAttraction = 1.0f;

    // Gathers the results of the parts that write themselves straight to the stream; the writer
    // keeps its own state, and both are joined at the end.
    bool ok = true;
    if (writing)
    {
        simBlockWriter out(stream);
        // From here to the end, the order and width of every write must match the reading half
        // below. A new field needs a higher BLOCK_VERSION and a guard there.
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        {
            out.F32(m_CultureSatisfaction[c]);
            out.U32(m_CultureCap[c]);
        }
        out.U32(m_MapScreenIndex);
        ok = envBonus.Serialize(stream) && ok;
        // A placeholder word that reading drops, from version 14 on.
        out.U32(0);
        out.F32(tourismMapAttraction);
        // One byte and five words, 21 bytes in all, which reading skips from version 12 on.
        out.U8(1);
        for (int32_t i = 0; i < 5; ++i)
            out.U32(0);
        WriteArray(out, m_SocialPeaceMalus, simCULTURE_COUNT);
        WriteArray(out, m_AllTownTotals, LAYER_COUNT);
        out.U8(cityNameEditable ? 1 : 0);
        ok = cityName.Serialize(stream) && ok;
        WriteArray(out, m_AllTownFactors, LAYER_COUNT);
        out.I32(m_DayNumber);
        ok = m_EventScript->Serialize(stream) && ok;
        ok = m_Objectives->Serialize(stream) && ok;
        out.F32(m_ElapsedTime);
        ok = m_Loans->Serialize(stream) && ok;
        out.U8(m_ScenarioFlag ? 1 : 0);
        ok = m_CitySeries.Serialize(stream) && ok;
        ok = m_CityIntSeries.Serialize(stream) && ok;
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            for (auto& array : m_CultureSeries)
                ok = array[c].Serialize(stream) && ok;
        ok = m_Citizens->Serialize(stream) && ok;
        // Sorted, so that a save of a loaded city gives the same bytes.
        std::vector<std::string> locked(m_LockedPrototypes.begin(), m_LockedPrototypes.end());
        std::sort(locked.begin(), locked.end());
        out.U32(uint32_t(locked.size()));
        for (const std::string& name : locked)
            out.String(qkString(name.c_str()));
        out.U32(TaxeChoice);
        out.String(KeyHistory);
        out.String(KeyTitle);
        out.U32(GoldAtBegin);
        out.I32(MisionID);
        out.I32(SubMisionID);
        // The version of the scenario name that follows; reading takes the name only when this is
        // 0.
        out.U32(0);
        out.String(m_ScenarioName);
        ok = m_Difficulty->Serialize(stream) && ok;
        ok = m_CityCata->Serialize(stream) && ok;
        ok = m_CityVar->Serialize(stream) && ok;
        out.U8(simSimulationController::IsCityUpdateOn() ? 1 : 0);
        // The reading half expects exactly nine words here.
        for (uint32_t word : m_ReservedWords)
            out.U32(word);
        out.U32(m_ReservedCounter);
        out.Bytes(&m_ReservedTime, 8);
        ok = SerializeCalendar(stream) && ok;
        out.U32(0);
        out.U32(m_ReservedWord);
        // The name has already gone out above, so this changes only the name in memory; reading
        // mends its own copy at its end.
        MendCityName(cityName);
        return out.Ok() && ok && tag.CheckSectionTag();
    }

    // A failure in the reader lasts for the rest of the block. Values are therefore read into
    // locals and stored only while it is still Ok.
    simBlockReader in(stream);
    // The newest parts stand first, so an older block simply enters further down: one of version
    // 12 skips the guards for 17 to 13 and starts with the byte and five words.
    if (version >= 17)
        for (int32_t c = 0; c < simCULTURE_COUNT && in.Ok(); ++c)
        {
            const float satisfaction = in.F32();
            const uint32_t cap = in.U32();
            if (in.Ok())
            {
                m_CultureSatisfaction[c] = satisfaction;
                m_CultureCap[c] = cap;
            }
        }
    if (version >= 16)
    {
        const uint32_t index = in.U32();
        if (in.Ok())
            m_MapScreenIndex = index;
    }
    // Parts that read the stream themselves do not see the reader's state, so each is called only
    // while it is Ok, and a failure of theirs is passed on to it.
    if (version >= 15 && in.Ok() && !envBonus.Serialize(stream))
        in.Fail();
    if (version >= 14)
        in.U32();
    if (version >= 13)
    {
        const float attraction = in.F32();
        if (in.Ok())
            tourismMapAttraction = attraction;
    }
    if (version >= 12)
        for (int32_t i = 0; i < 6; ++i)
            i == 0 ? void(in.U8()) : void(in.U32());
    if (version >= 11)
        ReadArray(in, m_SocialPeaceMalus, simCULTURE_COUNT);
    if (version >= 10)
        ReadArray(in, m_AllTownTotals, LAYER_COUNT);
    if (version >= 9)
    {
        const uint8_t editable = in.U8();
        if (in.Ok())
            cityNameEditable = editable != 0;
    }
    if (version >= 8 && in.Ok())
    {
        // Read into a local, so that a failed read leaves the city's present name in place.
        qkUniString name;
        if (name.Serialize(stream))
            cityName = name;
        else
            in.Fail();
    }
    if (version >= 7)
        ReadArray(in, m_AllTownFactors, LAYER_COUNT);
    if (version >= 6)
    {
        const int32_t day = in.I32();
        if (in.Ok())
            m_DayNumber = day;
    }
    if (version >= 5 && in.Ok() && !m_EventScript->Serialize(stream))
        in.Fail();
    if (version >= 4 && in.Ok() && !m_Objectives->Serialize(stream))
        in.Fail();
    if (version >= 3)
    {
        // The elapsed time of a city is a finite count of seconds from 0 to the calendar's end; anything else is a
        // damaged block.
        const float elapsed = in.F32();
        if (in.Ok() && !IsTimeInRange(elapsed))
            in.Fail();
        if (in.Ok())
            m_ElapsedTime = elapsed;
    }
    if (version >= 2 && in.Ok() && !m_Loans->Serialize(stream))
        in.Fail();
    if (version >= 1)
    {
        const uint8_t scenario = in.U8();
        if (in.Ok())
            SetScenarioFlag(scenario != 0);
    }
    // There is no version guard from here on: the series, the citizens and all that follows belong
    // to every version, 0 included.
    if (in.Ok() && (!m_CitySeries.Serialize(stream) || !m_CityIntSeries.Serialize(stream)))
        in.Fail();
    // Culture outside and series inside, as in the writing half; swapping the loops would hand the
    // data to the wrong series.
    for (int32_t c = 0; c < simCULTURE_COUNT && in.Ok(); ++c)
        for (auto& array : m_CultureSeries)
            if (in.Ok() && !array[c].Serialize(stream))
                in.Fail();
    if (in.Ok() && !m_Citizens->Serialize(stream))
        in.Fail();
    // m_ScenarioName still holds the name from before this load. If it was a real one, it becomes
    // the title of the situation being loaded, or "NONE"; the name stored in the block may replace
    // it further down.
    if (in.Ok() && mode == qkSTREAM_MODE_READ && !IsNoneOrEmpty(m_ScenarioName))
    {
        qkUniString situation;
        m_ScenarioName = hooks.m_GetSituationName(situation) ? FileTitle(situation) : qkString("NONE");
    }
    // The smallest size of a name is passed along with the count, so that a count can be judged
    // against the bytes left.
    const uint32_t lockedCount = in.Count(MIN_NAME);
    std::unordered_set<std::string> locked;
    for (uint32_t i = 0; i < lockedCount && in.Ok(); ++i)
    {
        qkString name;
        in.String(name);
        locked.insert(name.c_str());
    }
    // The names replace the old set only when all were read; a name stored twice counts once.
    if (in.Ok())
        m_LockedPrototypes.swap(locked);
    const uint32_t taxes = in.U32();
    qkString history;
    qkString title;
    in.String(history);
    in.String(title);
    const uint32_t gold = in.U32();
    const int32_t mission = in.I32();
    const int32_t subMission = in.I32();
    const uint32_t nameVersion = in.U32();
    // Starts from the present name, which is thus kept when the block's name version is not 0.
    qkString scenario = m_ScenarioName;
    if (in.Ok() && nameVersion == 0)
        in.String(scenario);
    // The fields since the locked names are stored together, so a cut among them changes none.
    if (in.Ok())
    {
        TaxeChoice = taxes;
        KeyHistory = history;
        KeyTitle = title;
        GoldAtBegin = gold;
        MisionID = mission;
        SubMisionID = subMission;
        m_ScenarioName = scenario;
    }
    // The order is that of writing, and the first failure keeps the remaining parts from reading
    // at a wrong position.
    if (in.Ok() &&
        (!m_Difficulty->Serialize(stream) || !m_CityCata->Serialize(stream) || !m_CityVar->Serialize(stream)))
        in.Fail();
    // The update switch and the reserved values wait in locals until the calendar and the last
    // words have been read as well.
    const uint8_t cityUpdate = in.U8();
    uint32_t reservedWords[9] = {};
    for (uint32_t& word : reservedWords)
        word = in.U32();
    const uint32_t reservedCounter = in.U32();
    uint64_t reservedTime = 0;
    in.Bytes(&reservedTime, 8);
    if (in.Ok() && !SerializeCalendar(stream))
        in.Fail();
    in.U32();
    const uint32_t reservedWord = in.U32();
    if (in.Ok())
    {
        simSimulationController::SetCityUpdateOn(cityUpdate != 0);
        // Copies the size of the local array, nine words or 36 bytes, so the member must hold at
        // least that many.
        std::memcpy(m_ReservedWords, reservedWords, sizeof reservedWords);
        m_ReservedCounter = reservedCounter;
        m_ReservedTime = reservedTime;
        m_ReservedWord = reservedWord;
        if (mode == qkSTREAM_MODE_READ)
            m_LastStepTime = 0;
        // Only the day is kept; month and year are there because GetDate fills all three.
        int32_t month = 1;
        int32_t year = 0;
        GetDate(m_RememberedDay, month, year);
    }
    MendCityName(cityName);
    // Called in a statement of its own, so the tag is checked even when reading has already
    // failed.
    const bool closed = tag.CheckSectionTag();
    const bool whole = in.Ok() && closed && !stream.HasDataError();
    if (!whole)
        qkREPORT(qkERR_CORRUPT_DATA, "[simCity] the city block is damaged and was not read whole");
    return whole;
}
