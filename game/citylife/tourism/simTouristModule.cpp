// simTouristModule: the tourist module (slot 16 of the simulation controller).
#include "simTouristModule.h"

#include "cSimParameters.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simCultureFormulas.h"
#include "simProfileScope.h"
#include "simScoringModule.h"
#include "simStateHash.h"
#include "simTourismHooks.h"
#include "simTransfer.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out per culture how many tourists the city draws, how many its hotels can lodge and how
// they spread over the hotels, then sums this up for the poor and rich groups.
// ComputeTouristRepartition does it all in one pass whose steps build on each other: potential and
// capacity bound the tourists, the distribution corrects that number to those really placed, and
// the summary reads the corrected number. The results stay in the public members, which Serialize
// stores and AddToHash hashes. Buildings, hotels and their emitters are reached through the hook
// tables.
simTouristModule* s_TouristModule = nullptr;

// Culture indices of the two groups; together they name each of the six cultures once, so the two
// sums cover all tourists.
constexpr int32_t s_Poor[3] = {2, 3, 4};
constexpr int32_t s_Rich[3] = {0, 1, 5};

int32_t Truncate(double value)
{
    // Written as a negated comparison so that NaN lands here too and gives 0.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Takes only arrays of exactly six elements and succeeds only when all six were transferred.
template <class T> bool Fields(qkStreamIO& stream, T (&values)[6])
{
    return stream.Serialize(values, sizeof(T), 6) == 6;
}

} // namespace

simTouristModule::simTouristModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_TouristModule = this;
}

simTouristModule::~simTouristModule()
{
    if (s_TouristModule == this)
        s_TouristModule = nullptr;
}

simTouristModule* simTouristModule::Get()
{
    return s_TouristModule;
}

bool simTouristModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    EnsureRegistered();
    return ok;
}

void simTouristModule::Process()
{
    EnsureRegistered();
}

void simTouristModule::EnsureRegistered()
{
    // The check for an existing registration lets Ignite, Process, the computation and Serialize
    // all call this freely.
    if (simCity* city = simCity::Get(); city != nullptr && !city->GetStateHashParts().IsRegistered(STATE_HASH_ID))
        city->RegisterStateHashPart(STATE_HASH_ID, &HashPart);
}

int32_t simTouristModule::ComputeLevel(float mapAttraction, float a, float b, float c, float worst, float best)
{
    if (best == worst)
        return 0;
    // With worst 0, best 4, a map factor of 1 and three attractions of 1, the mean is 1 and v is
    // 0.25; 0.25 x 7 + 0.5 = 2.25 gives level 2.
    float v = (mapAttraction * (a + b + c) * 0.33333334f - worst) / (best - worst);
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    // A full v of 1 would give 7, so the result is capped at 6.
    return std::min(6, Truncate(v * 7.0f + 0.5f));
}

void simTouristModule::ComputeTouristRepartition()
{
    simProfileScope profile("ComputeTouristRepartition");
    EnsureRegistered();
    simTourismHooks& hooks = simGetTourismHooks();
    simCitizenHooks& citizens = simGetCitizenHooks();
    const simCity* city = simCity::Get();
    const float map = city != nullptr ? city->tourismMapAttraction : 1.0f;

    // 1 to 3: citizens, attraction, potential.
    float attraction[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    qkVector<entBase*> buildings;
    simGetCityHooks().m_ListBuildings(buildings);
    for (entBase* building : buildings)
        if (const simTransmitterTourism* tourism = hooks.m_GetTourismEmitter(building))
            for (int32_t c = 0; c < 6; ++c)
                attraction[c] += tourism->m_CultureAttraction[c];
    for (int32_t c = 0; c < 6; ++c)
    {
        m_Citizens[c] = simCountCitizensOfCulture(c);
        // The second test catches NaN, which the comparison with 1 lets through. The attraction is
        // therefore never below 1, and a city without tourism buildings still draws visitors in
        // proportion to its citizens.
        m_Attraction[c] = attraction[c] < 1.0f || attraction[c] != attraction[c] ? 1.0f : attraction[c];
        m_Potential[c] = Truncate(
            double(float(m_Citizens[c]) * cSimParameters::GlobalTourismAttraction(c) * m_Attraction[c] * map) + 0.5);
    }

    // 4 and 5: capacity, housed.
    const qkVector<entBase*>* hotels = hooks.m_GetHotels();
    for (int32_t c = 0; c < 6; ++c)
        m_Capacity[c] = 0;
    if (hotels != nullptr)
        for (entBase* hotel : *hotels)
        {
            const simTransmitterHotel* rooms = hooks.m_GetHotelEmitter(hotel);
            if (rooms == nullptr)
                continue;
            // ComputeHotelCultureAttraction is given only the culture, so the hotel must be made
            // the current subject before it is called, here and in the distribution.
            citizens.m_SetAsCurrentSubject(hotel);
            for (int32_t c = 0; c < 6; ++c)
                m_Capacity[c] +=
                    Truncate(double(ComputeHotelCultureAttraction(c)) * double(rooms->m_CultureRooms[c]) * 0.01 + 0.5);
        }
    for (int32_t c = 0; c < 6; ++c)
        m_Tourists[c] = std::min(m_Potential[c], m_Capacity[c]);

    // 6: the distribution, culture by culture.
    for (int32_t q = 0; q < 6; ++q)
    {
        m_HotelWeights.clear();
        double total = 0.0;
        if (hotels != nullptr)
            for (entBase* hotel : *hotels)
            {
                // Each hotel is set to 0 first, even one without rooms for the culture, so no
                // number from an earlier run survives.
                hooks.m_SetHotelTourists(hotel, q, 0);
                const simTransmitterHotel* emitter = hooks.m_GetHotelEmitter(hotel);
                const uint32_t rooms = emitter != nullptr ? emitter->m_CultureRooms[q] : 0u;
                if (rooms == 0)
                    continue;
                citizens.m_SetAsCurrentSubject(hotel);
                const float weight = float(double(ComputeHotelCultureAttraction(q)) * double(rooms) * 0.01);
                total += weight;
                m_HotelWeights.push_back({hotel, weight, int32_t(std::min<uint32_t>(rooms, INT32_MAX))});
            }
        // Equal weights keep the hotels' list order.
        std::stable_sort(m_HotelWeights.begin(), m_HotelWeights.end(),
                         [](const HotelWeight& a, const HotelWeight& b) { return a.m_Weight > b.m_Weight; });
        // From here on given runs parallel to the sorted weights, so their order must not change
        // again.
        int32_t remaining = m_Tourists[q];
        qkVector<int32_t> given(m_HotelWeights.size(), 0);
        for (size_t i = 0; i < m_HotelWeights.size() && remaining > 0; ++i)
        {
            // Shares are taken from the full tourist number, not from what remains. For 10
            // tourists and weights of 15 and 5 the shares round to 8 and 3; the second is cut to
            // the 2 remaining, so rounding up never places too many. Without a usable total the
            // shares are 0 and the next loop does the placing.
            const int32_t share =
                total > 0.0001 ? Truncate(double(m_HotelWeights[i].m_Weight) / total * m_Tourists[q] + 0.5) : 0;
            given[i] = std::max(0, std::min({share, remaining, m_HotelWeights[i].m_Rooms}));
            remaining -= given[i];
        }
        // Hands out what rounding down or full hotels left over, heaviest hotel first. Ten
        // tourists over three equal hotels give 3 each, and the tenth goes to the first hotel with
        // a free room.
        for (size_t i = 0; i < m_HotelWeights.size() && remaining > 0; ++i)
            if (given[i] < m_HotelWeights[i].m_Rooms)
            {
                const int32_t more = std::min(m_HotelWeights[i].m_Rooms - given[i], remaining);
                given[i] += more;
                remaining -= more;
            }
        for (size_t i = 0; i < m_HotelWeights.size(); ++i)
            if (given[i] > 0)
                hooks.m_SetHotelTourists(m_HotelWeights[i].m_Hotel, q, given[i]);
        // From here on the number means lodged tourists, which the free capacity, the unhoused and
        // the scoring all rely on.
        m_Tourists[q] -= remaining;
    }

    // 7: the summary and the ratings.
    int32_t capacity[2] = {0, 0}, potential[2] = {0, 0};
    m_PoorTourists = m_RichTourists = 0;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_PoorTourists += m_Tourists[s_Poor[i]];
        m_RichTourists += m_Tourists[s_Rich[i]];
        capacity[0] += m_Capacity[s_Poor[i]];
        capacity[1] += m_Capacity[s_Rich[i]];
        potential[0] += m_Potential[s_Poor[i]];
        potential[1] += m_Potential[s_Rich[i]];
    }
    m_FreePoorCapacity = capacity[0] - m_PoorTourists;
    m_FreeRichCapacity = capacity[1] - m_RichTourists;
    m_UnhousedPoor = potential[0] - m_PoorTourists;
    m_UnhousedRich = potential[1] - m_RichTourists;
    const cSimParameters* parameters = cSimParameters::Get();
    // Without parameters the rating runs on a range of 0 to 4.
    const float worst = parameters != nullptr ? parameters->m_WorstFlowTourismAttraction : 0.0f;
    const float best = parameters != nullptr ? parameters->m_BestFlowTourismAttraction : 4.0f;
    m_PoorLevel = ComputeLevel(map, m_Attraction[2], m_Attraction[3], m_Attraction[4], worst, best);
    m_RichLevel = ComputeLevel(map, m_Attraction[5], m_Attraction[1], m_Attraction[0], worst, best);
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateTourists(m_PoorTourists + m_RichTourists);
}

bool simTouristModule::Serialize(qkStreamIO& stream)
{
    simProfileScope profile("Tourist_load");
    EnsureRegistered();
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    // Only version 2 has the eight summary values, ahead of the arrays. A version 1 record leaves
    // the summary members as they were, and for other versions nothing is transferred.
    if (version == 2)
        ok = simTransfer(stream, m_PoorTourists) && simTransfer(stream, m_RichTourists) &&
             simTransfer(stream, m_FreePoorCapacity) && simTransfer(stream, m_FreeRichCapacity) &&
             simTransfer(stream, m_UnhousedPoor) && simTransfer(stream, m_UnhousedRich) &&
             simTransfer(stream, m_PoorLevel) && simTransfer(stream, m_RichLevel);
    // The order of the arrays is the record's layout, so changing it would make stored records
    // read wrongly.
    if (ok && (version == 1 || version == 2))
        ok = Fields(stream, m_Citizens) && Fields(stream, m_Potential) && Fields(stream, m_Capacity) &&
             Fields(stream, m_Tourists) && Fields(stream, m_Attraction);
    return tag.CheckSectionTag() && ok;
}

// The hotel weights are left out, as each run rebuilds them.
void simTouristModule::AddToHash(simStateHash& hash) const
{
    hash.AddValue(m_Citizens);
    hash.AddValue(m_Potential);
    hash.AddValue(m_Capacity);
    hash.AddValue(m_Tourists);
    hash.AddValue(m_Attraction);
    const int32_t summary[8] = {m_PoorTourists, m_RichTourists, m_FreePoorCapacity, m_FreeRichCapacity,
                                m_UnhousedPoor, m_UnhousedRich, m_PoorLevel,        m_RichLevel};
    hash.AddValue(summary);
}

void simTouristModule::HashPart(const simCity&, simStateHash& hash)
{
    if (const simTouristModule* module = Get())
        module->AddToHash(hash);
}
