// A run of a small town over two game years through the city's steps and its scheduler: citizens find homes and
// jobs, move and leave, and two runs from one seed write the same check state.
#include "simPassTestSupport.h"

#include "qkStreamBin.h"
#include "simComputeFunctions.h"
#include "simFunction.h"
#include "simGroupManager.h"
#include "simHousingMoves.h"
#include "simJobMoves.h"

#include <string>

namespace {

class simTownRunTest : public simPassTest
{
protected:
    struct Outcome
    {
        std::string m_Check;
        int32_t m_Housed = 0;
        int32_t m_Employed = 0;
        int32_t m_Leaving = 0;
        int32_t m_Moves = 0;
        int32_t m_JobChanges = 0;
    };

    // A new city over a town of twelve houses and three workplaces, sixty homeless arrivals whose satisfaction
    // is drawn from the city's stream, and the scheduler's functions of the passes and moves; two game years.
    Outcome Run(uint32_t seed)
    {
        m_City.reset();
        m_City = std::make_unique<simCity>();
        m_World.m_Events.clear();
        m_World.m_Reports.clear();
        m_City->SeedRandom(seed);
        TownSettings(30, 0.2f);
        simGroupManager groups;
        groups.CreateGroups(4);
        groups.SetPasses(RevaluateHousingGroup, RevaluateJobGroup, nullptr);
        for (entBase* house : m_Town.m_Houses)
            groups.AddBuilding(house);
        for (entBase* work : m_Town.m_Workplaces)
            groups.AddBuilding(work);
        simBindComputeFunctions();
        const std::string ini = (m_Temp.Path() / "SimFunctions.ini").string();
        const char* const functions[][2] = {{"Compute_HomelessFindResidence", "0.05"},
                                            {"Compute_AllJoblessFindAJob", "0.05"},
                                            {"Compute_RevaluationHouse", "0.01"},
                                            {"Compute_RevaluationIndustry", "0.01"},
                                            {"Compute_NoSatisfaction", "0.1"},
                                            {"Compute_AllSatisfactions", "0.02"},
                                            {"Compute_Historic", "0.1"},
                                            {"Compute_FindJobs", "0.3"}};
        std::string text;
        for (int32_t i = 0; i < 8; ++i)
            text += "[COMPUTE" + std::to_string(i) + "]\nfunc=" + functions[i][0] + "\ntime=" + functions[i][1] +
                    "\nstart=" + std::to_string(i) + "\nopen=1\n";
        std::ofstream(ini) << text;
        m_City->GetFunctions()->InitFromFile(ini.c_str());
        for (int32_t i = 0; i < 60; ++i)
        {
            simCitoyen* c = Manager().CreateCitizen(i % 6);
            Manager().AddCitizen(c);
            c->SetSatisfaction(float(m_City->GetRandom().Next() % 100));
            Manager().MakeHomeless(c);
        }
        const int64_t steps = int64_t(2.0f * Parameters().GetSecondsPerYear() * 1000.0f) / simCity::STEP_PERIOD;
        for (int64_t i = 0; i < steps; ++i)
            m_City->Step(simCity::STEP_PERIOD);
        Outcome outcome;
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        Manager().WriteCheckState(out);
        m_City->GetFunctions()->WriteCheckState(out);
        outcome.m_Check.assign(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
        for (const simCitoyen* c : Manager().GetCitizenList())
        {
            outcome.m_Housed += c->GetHome() != nullptr ? 1 : 0;
            outcome.m_Employed += c->HasJob() ? 1 : 0;
        }
        // Leavers are deleted at the steps after they leave; those that left in the last step are still listed.
        outcome.m_Leaving = 60 - int32_t(Manager().GetCitizenList().size()) + int32_t(Manager().GetLeaving().size());
        for (const simPassWorld::Event& e : m_World.m_Events)
            (e.m_Kind == 1 ? outcome.m_Moves : outcome.m_JobChanges) += 1;
        simFunction::UnbindAll();
        // The citizens go with the city; the town's buildings forget them.
        for (simFakeBuilding& b : m_Town.m_Buildings)
        {
            b.m_Residents.clear();
            if (b.m_Job != nullptr)
            {
                b.m_Job->DismissAll();
                b.m_Job->Reset();
            }
        }
        return outcome;
    }

    void BuildTown()
    {
        for (int32_t i = 0; i < 3; ++i)
            m_Town.AddWorkplace({5, 5, 5, 5, 5, 5});
        for (int32_t i = 0; i < 12; ++i)
        {
            simFakeBuilding& house = m_Town.AddHouse(i % 6);
            house.m_Capacity[6] = 4;
            for (int32_t c = 0; c < 6; ++c)
            {
                house.m_Attraction[c] = float(10 + (i * 17 + c * 7) % 80);
                simFakeBuilding& work = *simFakeTown::Of(m_Town.m_Workplaces[size_t(i % 3)]);
                Reach(house, 3, c, &work, 20.0f + float(i));
                Reach(house, 4, c, &work, 20.0f + float(i));
            }
        }
        // A house has room while it is not full; the attractions stay those of the town; a resident is as
        // satisfied as its home is attractive.
        m_Hooks.m_HouseHasRoomFor = [](const entBase* e, int32_t) {
            const simFakeBuilding* b = simFakeTown::Of(e);
            return b->m_ClassId == 11 && int32_t(b->m_Residents.size()) < b->m_Capacity[6];
        };
        m_Hooks.m_SetHouseAttraction = [](entBase*, int32_t, float) {};
        m_Hooks.m_ComputeSatisfaction = [](simCitoyen* c) {
            return c->GetHome() != nullptr ? simFakeTown::Of(c->GetHome())->m_Attraction[c->GetCulture()]
                                           : c->GetSatisfaction();
        };
    }
};

TEST_F(simTownRunTest, CitizensFindHomesAndJobsMoveAndLeaveAndTwoRunsFromOneSeedAgree)
{
    BuildTown();
    const Outcome first = Run(1234);
    EXPECT_GT(first.m_Housed, 0);
    EXPECT_GT(first.m_Employed, 0);
    EXPECT_GT(first.m_Leaving, 0) << "sixty arrivals for forty-eight places";
    EXPECT_GT(first.m_Moves, first.m_Housed) << "citizens moved after their first home";
    EXPECT_GT(first.m_JobChanges, 0);
    const Outcome second = Run(1234);
    EXPECT_EQ(first.m_Check, second.m_Check);
    EXPECT_EQ(first.m_Moves, second.m_Moves);
    EXPECT_EQ(first.m_Leaving, second.m_Leaving);
}

} // namespace
