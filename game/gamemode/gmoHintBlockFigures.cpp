// gmoHintBlockFigures: the hint blocks of figures: road price and upkeep, service emissions, production, the
// helicopter, running costs, incomes and consumption, and the bottom of column 0.
#include "gmoHintBlockKinds.h"

#include "gmoHintRoadTypeIndex.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadParameters.h"

#include <cmath>

namespace {

using gmoHint::AddText;
using gmoHint::SetText;

// Drops the fraction towards zero, so 12.9 becomes 12 and -12.9 becomes -12. The totals below
// truncate each part before multiplying and adding, and truncating only the finished sum could
// give a different figure.
double HintTrunc(double value)
{
    return std::trunc(value);
}

// Divisor for the bridge figures. A scale of zero is replaced by 1, so the division in the Fill
// methods cannot produce infinity.
float HintRoadScale()
{
    const float scale = srdRoadParameters::GetActive().m_RoadScale;
    return scale != 0.0f ? scale : 1.0f;
}

} // namespace

// 5, 6 ------------------------------------------------------------------------------------------------------

gmoHintBlockRoadIdentity::gmoHintBlockRoadIdentity()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_ID_ROUTE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_ID_ROUTE_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_ID_ROUTE_LVL1_TITLE_HINTDETAIL",
                            .m_Text2 = "BOX_CONST_BLOC_ID_ROUTE_LVL1_COUT_HINTDETAIL",
                            .m_List = "LISTBOX_CONST_BLOC_ID_ROUTE_LVL1_DEFINITION_HINTDETAIL"})
{
}

// A bridge is recognised from its prototype and a road type from the name of its tree node alone.
// Either one is enough, so Fill has to tell the two cases apart again.
bool gmoHintBlockRoadIdentity::AppliesTo(const proPrototype* prototype, const qkString& nodeName)
{
    return gmoHint::IsBridge(prototype) || gmoHint::IsRoadType(nodeName);
}

void gmoHintBlockRoadIdentity::Fill(const proPrototype* prototype, const qkString& nodeName)
{
    // Emptied first, because the definition is added to the list at the end and would otherwise
    // follow the text of the node shown before.
    if (m_List != nullptr)
        m_List->Reset();
    // Provisional index taken from the node name. For a bridge it is replaced below by the segment
    // type stored in the pattern.
    int32_t type = gmoHintRoadTypeIndex(nodeName.c_str());
    const qkUniString unit = gmoHint::Text("ROAD_COSTS_BYMETER_HINT");
    // The bridge test comes first, so a bridge takes its name, price and lane text from its own
    // data whatever the node name yields.
    if (gmoHint::IsBridge(prototype))
    {
        // The pattern is dereferenced on the strength of IsBridge alone, so that test must hold
        // only for a prototype that has a pattern.
        const srdRoadBridgePattern& pattern = *prototype->m_BridgePattern;
        type = pattern.m_nRoadSegmentType;
        SetText(m_Text1, gmoHint::DisplayName(*prototype));
        // The bridge price is scaled by 100 and divided by the active road scale: a cost of 3 with
        // a scale of 2 is passed on as 150.
        SetText(m_Text2, gmoHint::PerMetre(double(pattern.m_fConstructionCost) * 100.0 / HintRoadScale(), unit));
    }
    else if (type < 4)
    {
        // Reached only for an index below 4. With a higher index neither the title nor the price
        // is written, and only the lane text below is added.
        SetText(m_Text1, gmoHint::Text(nodeName));
        const float cost = srdRoadParameters::GetActive().m_PosingCost[srdRoadParameters::ClampType(type)];
        // The two factors amount to 0.05, so a cost of 2000 becomes 100 per metre. Unlike the
        // bridge price, this one does not depend on the road scale.
        SetText(m_Text2, gmoHint::PerMetre(double(cost) * 100.0 * 0.0005, unit));
    }
    // Serves roads and bridges alike. Type 0 gives the one-lane text and type 1 the two-lane text,
    // while every other value falls through to the three-lane text.
    const char* key = type == 0 ? "ROAD_1LINE_HINT" : (type == 1 ? "ROAD_2LINE_HINT" : "ROAD_3LINE_HINT");
    AddText(m_List, gmoHint::Text(key));
}

gmoHintBlockRoadUpkeep::gmoHintBlockRoadUpkeep()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_COUT_ROUTE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_COUT_ROUTE_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_COUT_ROUTE_MENSUEL_LVL1_HINTDETAIL"})
{
}

bool gmoHintBlockRoadUpkeep::AppliesTo(const proPrototype* prototype, const qkString& nodeName)
{
    // The same condition as for the road identity block, so the price and upkeep frames apply to
    // the same nodes.
    return gmoHint::IsBridge(prototype) || gmoHint::IsRoadType(nodeName);
}

// Converts upkeep exactly as the identity block converts the price: times 100 over the road scale
// for a bridge, times 0.05 for a road. A road upkeep of 200 is therefore shown as 10 per metre.
void gmoHintBlockRoadUpkeep::Fill(const proPrototype* prototype, const qkString& nodeName)
{
    const qkUniString unit = gmoHint::Text("ROAD_COSTS_BYMETER_HINT");
    const int32_t type = gmoHintRoadTypeIndex(nodeName.c_str());
    if (gmoHint::IsBridge(prototype))
        SetText(m_Text1,
                gmoHint::PerMetre(double(prototype->m_BridgePattern->m_fUpkeepCost) * 100.0 / HintRoadScale(), unit));
    else if (type < 4)
        SetText(m_Text1,
                gmoHint::PerMetre(double(srdRoadParameters::GetActive().m_UpkeepCost[type]) * 100.0 * 0.0005, unit));
}

// 7 to 14, 15 -----------------------------------------------------------------------------------------------

gmoHintBlockEmission::gmoHintBlockEmission(int32_t service)
    : gmoHintBlockNamed(0, {}), m_Service(gmoHint::Services()[size_t(service)])
{
    // The widget names depend on the service, so the base is built with empty names and they are
    // composed here. This has to happen before Init, which looks the widgets up through m_Names.
    const char* word = m_Service.m_WidgetWord;
    m_MainName.Sprintf("BOX_CONST_BLOC_EMISSION_%s_LVL1_HINTDETAIL", word);
    // The overlay of service 0 carries an extra _1 at the end of its widget name, so it needs a
    // format of its own.
    m_DarkName.Sprintf(service == 0 ? "BOX_CONST_BLOC_EMISSION_%s_LVL1_HINTDETAIL_ALPHABLACK_1"
                                    : "BOX_CONST_BLOC_EMISSION_%s_LVL1_HINTDETAIL_ALPHABLACK",
                       word);
    m_TextName.Sprintf("BOX_CONST_BLOC_EMISSION_IMPACT_%s_LVL1_HINTDETAIL", word);
    // m_Names holds bare pointers into the three strings owned by this object. The strings must
    // stay unchanged and the object must not be copied or moved while the names are still to be
    // used, or the pointers would refer to another object's text or to freed memory.
    m_Names.m_Main = m_MainName.c_str();
    m_Names.m_Dark = m_DarkName.c_str();
    m_Names.m_Text1 = m_TextName.c_str();
}

// Both an emitter and a non-zero impact for this one service are required. A negative impact
// counts too, since the test is for difference from zero.
bool gmoHintBlockEmission::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::Emitter(prototype) != nullptr && gmoHint::Impact(prototype, m_Service) != 0.0f;
}

void gmoHintBlockEmission::Fill(const proPrototype* prototype, const qkString&)
{
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    if (emitter == nullptr)
        return;
    // The emitter's arrays are indexed by the service's kind, not by its position in the Services
    // list that the constructor received.
    const uint32_t k = m_Service.m_Kind;
    const float factor = emitter->m_AllTownFactor[k];
    // A factor of 1 means no town-wide multiplier. Any other factor is shown in place of the
    // percentage, and the impact and worker figures are then ignored.
    if (factor != 1.0f)
        SetText(m_Text1, gmoHint::Factor(factor));
    else
        SetText(m_Text1,
                gmoHint::Percent(HintTrunc(emitter->m_Impact[k]) +
                                 double(gmoHint::TotalJobs(prototype)) * HintTrunc(emitter->m_ImpactByWorker[k])));
}

gmoHintBlockEmissionDetail::gmoHintBlockEmissionDetail()
    : gmoHintBlockNamed(1, {.m_Main = "BOX_CONST_BLOC_EMISSION_LVL2_HINTDETAIL",
                            .m_Text1 = "BOX_CONST_BLOC_EMISSION_IMPACT_MINI_LVL2_HINTDETAIL",
                            .m_Text2 = "BOX_CONST_BLOC_EMISSION_IMPACT_BONUSWORKER_LVL2_HINTDETAIL",
                            .m_Text3 = "BOX_CONST_BLOC_EMISSION_IMPACT_RANGE_LVL2_HINTDETAIL"})
{
}

bool gmoHintBlockEmissionDetail::AppliesTo(const proPrototype* prototype, const qkString&)
{
    if (gmoHint::Emitter(prototype) == nullptr)
        return false;
    // One service with an impact is enough. Fill repeats the same test to choose its service, so
    // the two conditions must be changed together.
    for (const gmoHintService& service : gmoHint::Services())
        if (gmoHint::Impact(prototype, service) != 0.0f)
            return true;
    return false;
}

void gmoHintBlockEmissionDetail::Fill(const proPrototype* prototype, const qkString&)
{
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    if (emitter == nullptr)
        return;
    const gmoHintService* last = nullptr;
    // The loop has no early exit, so the last matching service in list order wins. If the entries
    // at positions 1 and 4 both have an impact, the detail describes the one at position 4.
    for (const gmoHintService& service : gmoHint::Services())
        if (gmoHint::Impact(prototype, service) != 0.0f)
            last = &service;
    if (last == nullptr)
        return;
    const uint32_t k = last->m_Kind;
    const qkUniString dash(u"-");
    // The three cases are tried in order of precedence: a town-wide factor, then a town-wide
    // addition, then a local impact with a range. An emitter with both town-wide values set shows
    // only the factor. Every case writes all three texts, so nothing remains from the building
    // shown before.
    if (emitter->m_AllTownFactor[k] != 1.0f)
    {
        SetText(m_Text1, dash);
        SetText(m_Text2, dash);
        SetText(m_Text3, gmoHint::Factor(emitter->m_AllTownFactor[k]));
    }
    else if (emitter->m_AllTownAdd[k] != 0.0f)
    {
        SetText(m_Text1, dash);
        SetText(m_Text2, dash);
        // A town-wide addition has no distance to show, so the range text names the whole city and
        // the other two figures are dashes.
        SetText(m_Text3, gmoHint::Text("RANGE_CITY"));
    }
    else
    {
        // Base and per-worker impact are listed separately here, where the level 0 block shows
        // their truncated sum for a full staff.
        SetText(m_Text1, gmoHint::Percent(emitter->m_Impact[k]));
        SetText(m_Text2, gmoHint::Percent(emitter->m_ImpactByWorker[k]));
        // Divides the stored range by 100 and rounds to the nearest whole metre by adding one half
        // before truncating: 1260 gives 12.6 + 0.5 and shows 13, while 1240 shows 12.
        SetText(m_Text3, gmoHint::IntegerWith(HintTrunc(double(emitter->m_ImpactRangeMin[k]) * 0.01 + 0.5),
                                              gmoHint::Text("ROAD_METER_SHORT_HINT")));
    }
}

// 16 to 19 --------------------------------------------------------------------------------------------------

gmoHintBlockProduction::gmoHintBlockProduction(int32_t level, const gmoHintBlockNames& names, int32_t baseFigure,
                                               bool detail)
    : gmoHintBlockNamed(level, names), m_BaseFigure(baseFigure), m_Detail(detail)
{
}

// m_BaseFigure is the first of two neighbouring entries in m_MonthFigures: the fixed amount, then
// the amount per worker. Base 4 reads entries 4 and 5, and base 6 reads entries 6 and 7. One
// positive entry is enough, so a building that produces only through its workers still qualifies.
bool gmoHintBlockProduction::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return prototype != nullptr &&
           (prototype->m_MonthFigures[m_BaseFigure] > 0.0f || prototype->m_MonthFigures[m_BaseFigure + 1] > 0.0f);
}

void gmoHintBlockProduction::Fill(const proPrototype* prototype, const qkString&)
{
    if (prototype == nullptr)
        return;
    const double base = prototype->m_MonthFigures[m_BaseFigure];
    const double byWorker = prototype->m_MonthFigures[m_BaseFigure + 1];
    // The detail variant lists the two parts in separate texts, so its names must include m_Text2.
    // The other variant shows one total for all jobs filled: 100.7 plus 2.5 per worker with 8 jobs
    // is 100 + 8 * 2 = 116.
    if (m_Detail)
    {
        SetText(m_Text1, gmoHint::Integer(base));
        SetText(m_Text2, gmoHint::Integer(byWorker));
    }
    else
        SetText(m_Text1,
                gmoHint::Integer(HintTrunc(base) + double(gmoHint::TotalJobs(prototype)) * HintTrunc(byWorker)));
}

gmoHintBlockPowerProduction::gmoHintBlockPowerProduction()
    : gmoHintBlockProduction(0,
                             {.m_Main = "BOX_CONST_BLOC_PRODUCTION_ELEC_LVL1_HINTDETAIL",
                              .m_Dark = "BOX_CONST_BLOC_PRODUCTION_ELEC_LVL1_HINTDETAIL_ALPHABLACK",
                              .m_Text1 = "BOX_CONST_BLOC_PRODUCTION_ELEC_PROD_LVL1_HINTDETAIL"},
                             4, false)
{
}

// Reads the same pair of figures as the level 0 power block. The index 4 must stay equal in both
// constructors, or the detail would no longer explain the total.
gmoHintBlockPowerProductionDetail::gmoHintBlockPowerProductionDetail()
    : gmoHintBlockProduction(1,
                             {.m_Main = "BOX_CONST_BLOC_PRODUCTION_ELEC_LVL2_HINTDETAIL",
                              .m_Text1 = "BOX_CONST_BLOC_PRODUCTION_ELEC_MINI_LVL2_HINTDETAIL",
                              .m_Text2 = "BOX_CONST_BLOC_PRODUCTION_ELEC_BONUSWORKER_LVL2_HINTDETAIL"},
                             4, true)
{
}

gmoHintBlockWasteTreatment::gmoHintBlockWasteTreatment()
    : gmoHintBlockProduction(0,
                             {.m_Main = "BOX_CONST_BLOC_PRODUCTION_WASTE_LVL1_HINTDETAIL",
                              .m_Dark = "BOX_CONST_BLOC_PRODUCTION_WASTE_LVL1_HINTDETAIL_ALPHABLACK",
                              .m_Text1 = "BOX_CONST_BLOC_PRODUCTION_WASTE_PROD_LVL1_HINTDETAIL"},
                             6, false)
{
}

// Shares index 6 with the level 0 waste block, under the same rule as the power pair.
gmoHintBlockWasteTreatmentDetail::gmoHintBlockWasteTreatmentDetail()
    : gmoHintBlockProduction(1,
                             {.m_Main = "BOX_CONST_BLOC_PRODUCTION_WASTE_LVL2_HINTDETAIL",
                              .m_Text1 = "BOX_CONST_BLOC_PRODUCTION_WASTE_MINI_LVL2_HINTDETAIL",
                              .m_Text2 = "BOX_CONST_BLOC_PRODUCTION_WASTE_BONUSWORKER_LVL2_HINTDETAIL"},
                             6, true)
{
}

// 20 --------------------------------------------------------------------------------------------------------

namespace {

// Returns the word that is inserted into the text keys, not a text to display, or null when the
// building has no helicopter. AppliesTo and Fill both go through it, so they cannot disagree about
// the type.
const char* HelicopterWord(const proPrototype* prototype)
{
    if (prototype == nullptr)
        return nullptr;
    // The first flag set wins, in the order fire, SWAT, police, media. A building flagged for both
    // SWAT and police is therefore described as SWAT.
    if (prototype->m_IsHelicoFireMenBuilding)
        return "POMPIER";
    if (prototype->m_IsHelicoSwatBuilding)
        return "SWAT";
    if (prototype->m_IsHelicoPoliceBuilding)
        return "POLICE";
    return prototype->m_IsHelicoMediaBuilding ? "MEDIA" : nullptr;
}

} // namespace

gmoHintBlockHelicopter::gmoHintBlockHelicopter()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_HELICO_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_HELICO_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_HELICO_TYPE_LVL1_HINTDETAIL",
                            .m_List = "LISTBOX_CONST_BLOC_HELICO_LVL1_DEFINITION_HINTDETAIL"})
{
}

bool gmoHintBlockHelicopter::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return HelicopterWord(prototype) != nullptr;
}

void gmoHintBlockHelicopter::Fill(const proPrototype* prototype, const qkString&)
{
    // The list is cleared before the type is known, so a building without a helicopter leaves it
    // empty rather than showing the earlier definition.
    if (m_List != nullptr)
        m_List->Reset();
    const char* word = HelicopterWord(prototype);
    if (word == nullptr)
        return;
    // Title and definition differ only in the end of their key. The word POLICE leads to
    // HELICO_ID_POLICE_DETAIL_HINT for the title, so a new helicopter type needs both keys in the
    // texts.
    SetText(m_Text1, gmoHint::Text(gmoHint::Key("HELICO_ID_%s_DETAIL_HINT", qkString(word))));
    AddText(m_List, gmoHint::Text(gmoHint::Key("HELICO_ID_%s_DEFINITION_DETAIL_HINT", qkString(word))));
}

// 21, 22 ----------------------------------------------------------------------------------------------------

gmoHintBlockCosts::gmoHintBlockCosts()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_COUTS_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_COUTS_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_COUTS_MENSUELS_LVL1_HINTDETAIL"})
{
}

// The presence of an emitter decides, not the amount, so a building whose upkeep is zero still
// gets the block.
bool gmoHintBlockCosts::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::Emitter(prototype) != nullptr;
}

void gmoHintBlockCosts::Fill(const proPrototype* prototype, const qkString&)
{
    if (const simTransmitter* emitter = gmoHint::Emitter(prototype))
        SetText(m_Text1,
                gmoHint::Integer(HintTrunc(emitter->m_UpkeepCost) +
                                 double(gmoHint::TotalJobs(prototype)) * HintTrunc(emitter->m_UpkeepCostByWorker)));
}

gmoHintBlockCostsDetail::gmoHintBlockCostsDetail()
    : gmoHintBlockNamed(1, {.m_Main = "BOX_CONST_BLOC_COUTS_LVL2_HINTDETAIL",
                            .m_Text1 = "BOX_CONST_BLOC_COUTS_ENTRETIENS_LVL2_HINTDETAIL",
                            .m_Text2 = "BOX_CONST_BLOC_COUTS_BYWORKER_LVL2_HINTDETAIL"})
{
}

bool gmoHintBlockCostsDetail::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::Emitter(prototype) != nullptr;
}

// Shows the two terms of the level 0 total unmultiplied. The values are handed over without
// HintTrunc, so their rounding is left to the formatting helper.
void gmoHintBlockCostsDetail::Fill(const proPrototype* prototype, const qkString&)
{
    if (const simTransmitter* emitter = gmoHint::Emitter(prototype))
    {
        SetText(m_Text1, gmoHint::Integer(emitter->m_UpkeepCost));
        SetText(m_Text2, gmoHint::Integer(emitter->m_UpkeepCostByWorker));
    }
}

// 23 to 25, 27, 28 ------------------------------------------------------------------------------------------

gmoHintBlockDemographyGain::gmoHintBlockDemographyGain()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_GAIN_DEMOGRAPHIE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_GAIN_DEMOGRAPHIE_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_GAIN_DEMOGRAPHIE_MENSUELS_LVL1_HINTDETAIL"})
{
}

bool gmoHintBlockDemographyGain::AppliesTo(const proPrototype* prototype, const qkString&)
{
    // Tested after truncation, so an income of 0.8 hides the block instead of showing it with
    // nothing to report.
    return prototype != nullptr && HintTrunc(prototype->m_IncomeMaxByDemography) > 0.0;
}

void gmoHintBlockDemographyGain::Fill(const proPrototype* prototype, const qkString&)
{
    if (prototype != nullptr)
        SetText(m_Text1, gmoHint::Integer(prototype->m_IncomeMaxByDemography));
}

gmoHintBlockIndustryGain::gmoHintBlockIndustryGain()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_GAIN_INDUSTRIE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_GAIN_INDUSTRIE_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_GAIN_INDUSTRIE_MENSUELS_LVL1_HINTDETAIL"})
{
}

// Needs a positive income per worker and also an emitter, because Fill subtracts the emitter's
// upkeep. The level 1 detail inherits this condition unchanged.
bool gmoHintBlockIndustryGain::AppliesTo(const proPrototype* prototype, const qkString&)
{
    const simTransmitterJob* jobs = gmoHint::Jobs(prototype);
    return jobs != nullptr && jobs->m_IncomeByCitoyen > 0 && gmoHint::Emitter(prototype) != nullptr;
}

void gmoHintBlockIndustryGain::Fill(const proPrototype* prototype, const qkString&)
{
    const simTransmitterJob* jobs = gmoHint::Jobs(prototype);
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    // Net income with all jobs filled: 20 per worker times 15 jobs less an upkeep of 120.7 is 300
    // - 120 = 180. The result is negative when the upkeep exceeds the income.
    if (jobs != nullptr && emitter != nullptr)
        SetText(m_Text1, gmoHint::Integer(double(jobs->m_IncomeByCitoyen) * double(jobs->m_TotalJob) -
                                          HintTrunc(emitter->m_UpkeepCost)));
}

gmoHintBlockIndustryGainDetail::gmoHintBlockIndustryGainDetail()
{
    // The base constructor has already set level 0 and the level 0 names, so both are replaced
    // here. Assigning the whole structure also resets the unnamed members, which leaves this block
    // without a dark overlay.
    m_Level = 1;
    m_Names = {.m_Main = "BOX_CONST_BLOC_GAIN_INDUSTRIE_LVL2_HINTDETAIL",
               .m_Text1 = "BOX_CONST_BLOC_GAIN_INDUSTRIE_ENTRETIENS_LVL2_HINTDETAIL",
               .m_Text2 = "BOX_CONST_BLOC_GAIN_INDUSTRIE_BYWORKER_LVL2_HINTDETAIL"};
}

void gmoHintBlockIndustryGainDetail::Fill(const proPrototype* prototype, const qkString&)
{
    const simTransmitterJob* jobs = gmoHint::Jobs(prototype);
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    if (jobs == nullptr || emitter == nullptr)
        return;
    // The two inputs of the level 0 calculation, upkeep first and then income per worker, without
    // the number of jobs.
    SetText(m_Text1, gmoHint::Integer(emitter->m_UpkeepCost));
    SetText(m_Text2, gmoHint::Integer(jobs->m_IncomeByCitoyen));
}

gmoHintBlockResidenceGain::gmoHintBlockResidenceGain()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_GAIN_RESIDENCE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_GAIN_RESIDENCE_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_GAIN_RESIDENCE_MENSUEL_LVL1_HINTDETAIL"})
{
}

bool gmoHintBlockResidenceGain::AppliesTo(const proPrototype* prototype, const qkString&)
{
    // Decided by the building's class alone. Whether it has an income or an emitter plays no part,
    // and the level 1 detail inherits that.
    const uint32_t kind = gmoHint::ClassOf(prototype);
    return kind == gmoHint::ClassHousing || kind == gmoHint::ClassHotel;
}

// Empties the text whatever the prototype is, so no amount appears at this level. The level 1
// subclass overrides this to write the figures.
void gmoHintBlockResidenceGain::Fill(const proPrototype*, const qkString&)
{
    SetText(m_Text1, qkUniString());
}

gmoHintBlockResidenceGainDetail::gmoHintBlockResidenceGainDetail()
{
    // Replaces the level and names set by the base constructor, and must do so before Init looks
    // the widgets up.
    m_Level = 1;
    m_Names = {.m_Main = "BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL",
               .m_Text1 = "BOX_CONST_BLOC_GAIN_RESIDENCE_ENTRETIEN_LVL2_HINTDETAIL",
               .m_Text2 = "BOX_CONST_BLOC_GAIN_RESIDENCE_BYCITOYEN_LVL2_HINTDETAIL"};
}

void gmoHintBlockResidenceGainDetail::Fill(const proPrototype* prototype, const qkString&)
{
    if (prototype == nullptr)
        return;
    // AppliesTo does not ask for an emitter, so a residence can arrive without one. Its upkeep is
    // then shown as 0 instead of leaving an old figure in place.
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    SetText(m_Text1, gmoHint::Integer(emitter != nullptr ? emitter->m_UpkeepCost : 0.0f));
    SetText(m_Text2, gmoHint::Integer(prototype->m_IncomeByCitoyen));
}

// 29, 30 ----------------------------------------------------------------------------------------------------

gmoHintBlockConsumption::gmoHintBlockConsumption()
    : gmoHintBlockNamed(1, {.m_Main = "BOX_CONST_BLOC_ELEC_LVL2_HINTDETAIL",
                            .m_Text1 = "BOX_CONST_BLOC_COUTS__ELEC_NEED_LVL2_HINTDETAIL",
                            .m_Text2 = "BOX_CONST_BLOC_COUTS_WASTEPROD_LVL2_HINTDETAIL"})
{
}

bool gmoHintBlockConsumption::AppliesTo(const proPrototype* prototype, const qkString&)
{
    if (prototype == nullptr)
        return false;
    // The first four month figures are two pairs of a fixed amount and an amount per occupant,
    // electricity first and waste second. The production blocks read the entries from 4 onwards.
    for (int32_t i = 0; i < 4; ++i)
        if (prototype->m_MonthFigures[i] > 0.0f)
            return true;
    return false;
}

void gmoHintBlockConsumption::Fill(const proPrototype* prototype, const qkString&)
{
    if (prototype == nullptr)
        return;
    // Who counts as an occupant depends on the class: workers by default, residents for housing,
    // guest places for a hotel. Housing and hotels replace the number of jobs rather than adding
    // to it.
    double occupants = double(gmoHint::TotalJobs(prototype));
    if (gmoHint::ClassOf(prototype) == gmoHint::ClassHousing)
        occupants = double(prototype->m_MaxCitoyen);
    else if (gmoHint::ClassOf(prototype) == gmoHint::ClassHotel)
    {
        // Starts again from zero so that the hotel's own jobs are not counted, then adds up the
        // places of all cultures.
        occupants = 0.0;
        for (int32_t rooms : gmoHint::HotelCounts(prototype))
            occupants += double(rooms);
    }
    const float* f = prototype->m_MonthFigures;
    // Consumption at full occupancy, with fractions kept until the end: 10 plus 0.5 for each of 20
    // occupants gives 20. Truncating the rate first, as the production total does, would turn 0.5
    // into 0 and lose the occupants' share.
    SetText(m_Text1, gmoHint::Integer(double(f[0]) + double(f[1]) * occupants));
    SetText(m_Text2, gmoHint::Integer(double(f[2]) + double(f[3]) * occupants));
}

// Has only a frame and an overlay and applies to everything, so column 0 is closed whichever
// blocks stand above it.
gmoHintBlockEnd::gmoHintBlockEnd()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_THE_END", .m_Dark = "BOX_CONST_BLOC_THE_END_ALPHABLACK"})
{
}
