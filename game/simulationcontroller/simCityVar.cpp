// simCityVar: the variation state of the city: catastrophe records, the drifting city values and the level watch.
#include "simCityVar.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"

namespace {

// Set by the constructor and cleared by the destructor. The instance constructed last takes the
// pointer, which is why Serialize has to put it back after making its working copy.
simCityVar* s_Instance = nullptr;

// The position is the catastrophe's slot in m_Records. Reset reads all CATASTROPHE_COUNT entries,
// so a raised count needs a name here for each new slot, or the last pointers are null.
const char* const s_CatastropheNames[simCityVar::CATASTROPHE_COUNT] = {
    "CataWheat", "CataOrchard", "CataVineyard",     "CataKitchen",        "CataCow",
    "CataPorc",  "CataHen",     "CataSheep",        "CataHunt",           "CataFish",
    "CataWater", "CataHealth",  "CataReligiousWar", "CataFeastNeighbour", "CataNoSecurity"};

// Always writes the newest layout. Every field here has its match in ReadCatastrophe, in the same
// order; a field added on one side alone shifts everything after it.
void WriteCatastrophe(simBlockWriter& out, const simCityVar::Catastrophe& record)
{
    out.U32(simCityVar::CATASTROPHE_VERSION);
    out.String(qkString(""));
    out.String(record.m_AdvisorKey);
    out.I64(record.m_AdvisorTime);
    out.U8(record.m_AdvisorShown);
    // This value carries nothing; the reader takes it and drops it, but its four bytes must stay
    // in the layout.
    out.U32(0);
    out.String(record.m_Name);
    out.F32(record.m_Tuning[0]);
    out.F32(record.m_Tuning[1]);
    out.U8(record.m_Active);
    out.F32(record.m_Intensity);
    out.F32(record.m_Peak);
    for (int64_t time : record.m_Times)
        out.I64(time);
}

// False when the record is cut short or of a version this reader does not know.
bool ReadCatastrophe(simBlockReader& in, simCityVar::Catastrophe& record)
{
    const uint32_t version = in.U32();
    // A failed read must be caught before the version picks a layout.
    if (!in.Ok())
        return false;
    // The length of a newer record is unknown, so reading cannot go on past it; the refusal makes
    // the whole Serialize fail.
    if (version > simCityVar::CATASTROPHE_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Version Inconnue");
        return false;
    }
    // Only version 2 has this leading string, and its content is not kept.
    if (version == 2)
        in.SkipString();
    // A version 0 record begins directly at the name, and its advisor fields keep the values the
    // record already had.
    if (version >= 1)
    {
        in.String(record.m_AdvisorKey);
        record.m_AdvisorTime = in.I64();
        record.m_AdvisorShown = in.U8();
        in.U32();
    }
    in.String(record.m_Name);
    record.m_Tuning[0] = in.F32();
    record.m_Tuning[1] = in.F32();
    record.m_Active = in.U8();
    record.m_Intensity = in.F32();
    record.m_Peak = in.F32();
    for (int64_t& time : record.m_Times)
        time = in.I64();
    // One check covers all the reads above. Values from a failed read may already be in the
    // record, which does no harm because Serialize passes a record of its temporary copy.
    return in.Ok();
}

} // namespace

simCityVar::simCityVar(uint32_t catastrophes) : m_Catastrophes(catastrophes)
{
    s_Instance = this;
    Reset();
}

// Leaves m_VariationFirst and m_GraceEnd as they are; everything else in the saved block is set
// again.
void simCityVar::Reset()
{
    for (uint32_t i = 0; i < CATASTROPHE_COUNT; ++i)
    {
        m_Records[i] = Catastrophe();
        m_Records[i].m_Name.Assign(s_CatastropheNames[i]);
        // The first three slots, wheat, orchard and vineyard, get the tuning 0 and 1 in place of
        // the 0.125 and 0.5 that the other twelve keep from the struct.
        if (i < 3)
        {
            m_Records[i].m_Tuning[0] = 0.0f;
            m_Records[i].m_Tuning[1] = 1.0f;
        }
    }
    m_CataGlobalFactor = 1.0f;
    m_SecurityFeelingLevel = 2;
    m_VariationStart = 300;
    m_VariationEnd = 7200;
    m_VariationMode = 0;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The second values and the results start out equal to the first ones, which are 0 on a
        // newly constructed object.
        m_VariationSecond[i] = m_VariationFirst[i];
        m_VariationResult[i] = float(m_VariationFirst[i]);
    }
    m_LevelPercentile = 20;
    m_MaxWatchedLevel = 8;
    for (uint32_t level = 0; level < LEVEL_COUNT; ++level)
    {
        // Levels 0 and 1 wait 90000000, a hundred times the 900000 of levels 2 to 9; the delay is
        // the same for all ten.
        m_WaitPeriod[level] = level < 2 ? 90000000 : 900000;
        m_Delay[level] = 300000;
    }
    const float tax[5] = {1.0f, 0.9f, 0.75f, 0.5f, 0.33f};
    for (uint32_t i = 0; i < 5; ++i)
        m_TaxImpact[i] = tax[i];
    m_CityLevel = 0;
    m_UpsetState = 0;
    m_LastLevelChange = 0;
}

bool simCityVar::LoadSettings()
{
    return true;
}

// Writes straight from the members, but reads in two stages: the block goes into a temporary
// object, and the members change only after the last check has passed.
bool simCityVar::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.I64(m_GraceEnd);
        out.I32(m_LevelPercentile);
        out.I32(m_CityLevel);
        out.I32(m_MaxWatchedLevel);
        out.I32(m_UpsetState);
        out.I64(m_LastLevelChange);
        for (uint32_t level = 0; level < LEVEL_COUNT; ++level)
        {
            out.I64(m_WaitPeriod[level]);
            out.I64(m_Delay[level]);
        }
        for (float impact : m_TaxImpact)
            out.F32(impact);
        out.I32(m_VariationStart);
        out.I32(m_VariationEnd);
        out.I32(m_VariationMode);
        for (int32_t value : m_VariationFirst)
            out.I32(value);
        for (int32_t value : m_VariationSecond)
            out.I32(value);
        for (float value : m_VariationResult)
            out.F32(value);
        // No count is written before the records, so CATASTROPHE_COUNT is part of the format, as
        // LEVEL_COUNT is for the loop above.
        for (const Catastrophe& record : m_Records)
            WriteCatastrophe(out, record);
        out.F32(m_CataGlobalFactor);
        out.I32(m_SecurityFeelingLevel);
        return out.Ok() && tag.CheckSectionTag();
    }
    if (version > BLOCK_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Version Inconnue");
        // A newer block can still return true, if the section tag and the stream are in order; the
        // caller then goes on with the values held before.
        return tag.CheckSectionTag() && !stream.HasDataError();
    }
    // Read into a copy, so that a damaged record changes nothing.
    simCityVar copy(m_Catastrophes);
    // Constructing the copy has just published it as the instance. Without this line Get would
    // return the copy until its destructor cleared the pointer, and null afterwards.
    s_Instance = this;
    if (version == 0)
        copy.Reset();
    simBlockReader in(stream);
    if (version == 2)
        copy.m_GraceEnd = in.I64();
    // A version 0 block holds only the catastrophe records and the two values after them; the
    // level, tax and variation fields then come from the copy's defaults.
    if (version >= 1)
    {
        copy.m_LevelPercentile = in.I32();
        copy.m_CityLevel = in.I32();
        copy.m_MaxWatchedLevel = in.I32();
        copy.m_UpsetState = in.I32();
        copy.m_LastLevelChange = in.I64();
        for (uint32_t level = 0; level < LEVEL_COUNT; ++level)
        {
            copy.m_WaitPeriod[level] = in.I64();
            copy.m_Delay[level] = in.I64();
        }
        for (float& impact : copy.m_TaxImpact)
            impact = in.F32();
        copy.m_VariationStart = in.I32();
        copy.m_VariationEnd = in.I32();
        copy.m_VariationMode = in.I32();
        for (int32_t& value : copy.m_VariationFirst)
            value = in.I32();
        for (int32_t& value : copy.m_VariationSecond)
            value = in.I32();
        for (float& value : copy.m_VariationResult)
            value = in.F32();
    }
    for (Catastrophe& record : copy.m_Records)
        if (!ReadCatastrophe(in, record))
            return false;
    copy.m_CataGlobalFactor = in.F32();
    copy.m_SecurityFeelingLevel = in.I32();
    // Older blocks have no grace end, so they get -1, not the member's initial 0.
    if (version < 2)
        copy.m_GraceEnd = -1;
    if (!in.Ok() || !tag.CheckSectionTag() || stream.HasDataError())
        return false;
    // The class cannot be copied, so the fields are moved over one by one. A new saved field needs
    // a line here as well as in the writing and reading branches, or it is read and then lost.
    // m_Catastrophes is not in the block and stays.
    for (uint32_t i = 0; i < CATASTROPHE_COUNT; ++i)
        m_Records[i] = copy.m_Records[i];
    m_CataGlobalFactor = copy.m_CataGlobalFactor;
    m_SecurityFeelingLevel = copy.m_SecurityFeelingLevel;
    m_VariationStart = copy.m_VariationStart;
    m_VariationEnd = copy.m_VariationEnd;
    m_VariationMode = copy.m_VariationMode;
    for (uint32_t i = 0; i < 4; ++i)
    {
        m_VariationFirst[i] = copy.m_VariationFirst[i];
        m_VariationSecond[i] = copy.m_VariationSecond[i];
        m_VariationResult[i] = copy.m_VariationResult[i];
    }
    m_LevelPercentile = copy.m_LevelPercentile;
    m_MaxWatchedLevel = copy.m_MaxWatchedLevel;
    for (uint32_t level = 0; level < LEVEL_COUNT; ++level)
    {
        m_WaitPeriod[level] = copy.m_WaitPeriod[level];
        m_Delay[level] = copy.m_Delay[level];
    }
    for (uint32_t i = 0; i < 5; ++i)
        m_TaxImpact[i] = copy.m_TaxImpact[i];
    m_CityLevel = copy.m_CityLevel;
    m_UpsetState = copy.m_UpsetState;
    m_LastLevelChange = copy.m_LastLevelChange;
    m_GraceEnd = copy.m_GraceEnd;
    return true;
}

simCityVar::~simCityVar()
{
    // The test matters for the temporary copy in Serialize: by the time it is destroyed the
    // pointer names the real instance again and must survive.
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCityVar* simCityVar::Get()
{
    return s_Instance;
}
