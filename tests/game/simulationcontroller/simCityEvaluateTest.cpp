// Tests of the consistency evaluation: the job, housing and activity checks, their boxes in order, answered
// headless, and the citizens marked leaving after a Yes.
#include "simCity.h"

#include "fwkTestSupport.h"
#include "pfMessageBox.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simTransmitterActivity.h"
#include "simTransmitterJob.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The buildings are keys only: the hooks below answer for them, and nothing reads through the pointers.
struct FakeTown
{
    // Eight 16-byte slots give eight distinct aligned addresses, so an index runs from 0 to 7 and
    // a test uses one number for one building throughout.
    alignas(16) unsigned char m_Storage[8][16] = {};
    entBase* Building(int index) { return reinterpret_cast<entBase*>(m_Storage[index]); }

    std::map<const entBase*, simJobComponent*> m_Jobs;
    std::map<const entBase*, simActivityComponent*> m_Activities;
    std::map<const entBase*, qkVector<simCitoyen*>> m_Residents;
    std::map<const entBase*, int32_t> m_Refused;
    qkVector<entBase*> m_Workplaces;
    qkVector<entBase*> m_Houses;
    qkVector<entBase*> m_All;
    std::vector<std::string> m_Traces;
};

// The hooks below are lambdas without captures, so they reach the running test's town through this
// pointer. It has to be set while a hook can be called.
FakeTown* s_Town = nullptr;

class simCityEvaluateTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        s_Town = &m_Town;
        simCitizenHooks& hooks = simGetCitizenHooks();
        // A building without an entry gets null, the answer for one that has no jobs.
        hooks.m_GetJobComponent = [](entBase* b) -> simJobComponent* {
            auto it = s_Town->m_Jobs.find(b);
            return it != s_Town->m_Jobs.end() ? it->second : nullptr;
        };
        hooks.m_GetActivityComponent = [](entBase* b) -> simActivityComponent* {
            auto it = s_Town->m_Activities.find(b);
            return it != s_Town->m_Activities.end() ? it->second : nullptr;
        };
        hooks.m_GetWorkplaces = []() -> const qkVector<entBase*>* { return &s_Town->m_Workplaces; };
        hooks.m_GetHousings = []() -> const qkVector<entBase*>* { return &s_Town->m_Houses; };
        hooks.m_GetResidents = [](const entBase* h) -> const qkVector<simCitoyen*>* {
            auto it = s_Town->m_Residents.find(h);
            return it != s_Town->m_Residents.end() ? &it->second : nullptr;
        };
        hooks.m_HouseAcceptsCulture = [](const entBase* h, int32_t culture) {
            auto it = s_Town->m_Refused.find(h);
            return it == s_Town->m_Refused.end() || it->second != culture;
        };
        hooks.m_ShowTrace = [](entBase*, const char* text) { s_Town->m_Traces.emplace_back(text); };
        simGetCityHooks().m_ListBuildings = [](qkVector<entBase*>& out) { out = s_Town->m_All; };
        m_City = std::make_unique<simCity>();
        // Both job components are built on this one data object, so seven places for culture 2
        // hold for each of them, and a later change of the number reaches both.
        m_JobData.m_JobCulture[2] = 7;
        m_Job = std::make_unique<simJobComponent>(&m_JobData);
        m_Other = std::make_unique<simJobComponent>(&m_JobData);
        m_ActivityData.m_CustomerMax = 10;
        m_Activity = std::make_unique<simActivityComponent>(&m_ActivityData);
    }
    void TearDown() override
    {
        // The answer is global to the process; without this reset a Yes would carry over into the
        // next test.
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        // The city goes before the pointer is cleared, so a hook called while it is destroyed
        // still finds the town.
        m_City.reset();
        s_Town = nullptr;
        fwkFolderTest::TearDown();
    }
    // The citizen gets a home but no job or other place; tests set those, since the mismatches
    // they build lie between a citizen's places and the buildings' lists.
    simCitoyen* Citizen(int32_t culture, entBase* home)
    {
        simCitoyen* citizen = m_City->GetCitizens()->CreateCitizen(culture);
        m_City->GetCitizens()->AddCitizen(citizen);
        citizen->SetHome(home);
        return citizen;
    }
    // The boxes shown, "caption: text" in order (every box goes to the error output first).
    std::vector<std::string> Evaluate()
    {
        testing::internal::CaptureStderr();
        m_City->EvaluateSimulation();
        const std::string output = testing::internal::GetCapturedStderr();
        std::vector<std::string> boxes;
        // Each text is looked up once in the whole capture, so the result follows the order of
        // this list (job, standing, activity) and holds a text at most once.
        for (const char* text :
             {"Simulation Job evaluation OK", "Error Found : Destroy Citoyens Job overflow ?",
              "Simulation Standing evaluation OK", "Simulation Standing evaluation error",
              "Error Found : Count Citoyens Activity overflow ! Crash will occurs", "Simulation Activity evaluation OK",
              "Error Found : Destroy Citoyens Activity overflow ?"})
            if (output.find(text) != std::string::npos)
                boxes.emplace_back(text);
        return boxes;
    }

    vhKeptHooks m_Kept;
    FakeTown m_Town;
    std::unique_ptr<simCity> m_City;
    simTransmitterJob m_JobData;
    simTransmitterActivity m_ActivityData;
    std::unique_ptr<simJobComponent> m_Job;
    std::unique_ptr<simJobComponent> m_Other;
    std::unique_ptr<simActivityComponent> m_Activity;
    fwkReportCatch m_Reports;
};

TEST_F(simCityEvaluateTest, AnEmptyCityShowsTheThreeOkBoxesInOrder)
{
    // Other tests in the same process may have shown boxes, so the count is compared with its
    // value before the run: three more, one for each check.
    const uint32_t before = pfMessageBoxGetLast(nullptr);
    const std::vector<std::string> boxes = Evaluate();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Simulation Job evaluation OK", "Simulation Standing evaluation OK",
                                               "Simulation Activity evaluation OK"}));
    pfMessageBoxRecord last;
    EXPECT_EQ(pfMessageBoxGetLast(&last), before + 3);
    EXPECT_STREQ(last.m_Caption, "Infos");
}

TEST_F(simCityEvaluateTest, WorkersBeyondACulturesJobsAreOfferedForRemovalInWorkerOrder)
{
    entBase* workplace = m_Town.Building(0);
    entBase* home = m_Town.Building(1);
    m_Town.m_Jobs[workplace] = m_Job.get();
    m_Town.m_Workplaces.push_back(workplace);
    std::vector<simCitoyen*> workers;
    // Seven workers fill the seven places of culture 2 exactly. The job slot is set too, so that
    // citizen and workplace agree and only the number can be wrong later.
    for (int i = 0; i < 7; ++i)
    {
        simCitoyen* worker = Citizen(2, home);
        worker->SetPlace(simSLOT_JOB, workplace, 0.0f);
        ASSERT_TRUE(m_Job->AddWorker(worker));
        workers.push_back(worker);
    }
    // Five places are left for seven workers, two too many. The number drops only after all are
    // hired, when the component already lists them.
    m_JobData.m_JobCulture[2] = 5;
    // No comes first because it changes nothing: the Yes round then starts from the same seven
    // workers and empty lists.
    for (pfMessageBoxAnswer answer : {pfMessageBoxAnswer::No, pfMessageBoxAnswer::Yes})
    {
        SCOPED_TRACE(answer == pfMessageBoxAnswer::Yes ? "Yes" : "No");
        pfSetMessageBoxAnswer(answer);
        const std::vector<std::string> boxes = Evaluate();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], "Error Found : Destroy Citoyens Job overflow ?");
        if (answer == pfMessageBoxAnswer::No)
        {
            EXPECT_TRUE(m_City->GetCitizens()->GetLeaving().empty()) << "No leaves every citizen where it is";
            EXPECT_TRUE(m_Town.m_Traces.empty());
            continue;
        }
        ASSERT_EQ(m_City->GetCitizens()->GetLeaving().size(), 2u);
        // The surplus is taken from the front of the worker list: with 7 workers and 5 places the
        // first two go and the other five stay.
        EXPECT_EQ(m_City->GetCitizens()->GetLeaving()[0], workers[0]);
        EXPECT_EQ(m_City->GetCitizens()->GetLeaving()[1], workers[1]);
        ASSERT_EQ(m_Town.m_Traces.size(), 2u);
        EXPECT_EQ(m_Town.m_Traces[0].rfind("-1 ", 0), 0u);
        EXPECT_NE(m_Town.m_Traces[0].find("(invalid job) 0x"), std::string::npos);
    }
}

TEST_F(simCityEvaluateTest, ACitizenFoundTwiceIsMarkedLeavingOnce)
{
    entBase* listing = m_Town.Building(0);
    entBase* claimed = m_Town.Building(2);
    m_Town.m_Jobs[listing] = m_Job.get();
    m_Town.m_Jobs[claimed] = m_Other.get();
    m_Town.m_Workplaces.push_back(listing);
    m_Town.m_Workplaces.push_back(claimed);
    simCitoyen* citizen = Citizen(2, m_Town.Building(1));
    // The two sides are made to disagree: the slot names one workplace, while AddWorker below puts
    // the citizen on the list of the other. One citizen thus gives two findings, but the leaving
    // list takes a citizen once.
    citizen->SetPlace(simSLOT_JOB, claimed, 0.0f);
    ASSERT_TRUE(m_Job->AddWorker(citizen));
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    Evaluate();
    EXPECT_EQ(m_City->GetCitizens()->GetLeaving().size(), 1u);
    EXPECT_EQ(m_Town.m_Traces.size(), 2u) << "the trace is shown for each finding";
}

TEST_F(simCityEvaluateTest, AResidentOfARefusedCultureGivesTheStandingErrorAndNoQuestion)
{
    entBase* house = m_Town.Building(1);
    m_Town.m_Houses.push_back(house);
    m_Town.m_Refused[house] = 4;
    m_Town.m_Residents[house].push_back(Citizen(4, house));
    // Yes is set to show that this check asks nothing: had it asked, the resident would stand in
    // the leaving list.
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    const std::vector<std::string> boxes = Evaluate();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Simulation Job evaluation OK", "Simulation Standing evaluation error",
                                               "Simulation Activity evaluation OK"}));
    EXPECT_TRUE(m_City->GetCitizens()->GetLeaving().empty());
}

TEST_F(simCityEvaluateTest, VisitorsCountedWithoutCitizensGiveTheErrorsBoxBeforeTheActivityResult)
{
    entBase* park = m_Town.Building(3);
    m_Town.m_Activities[park] = m_Activity.get();
    m_Town.m_All.push_back(park);
    // The manager never hears of this citizen, so the park has one visitor while the city has no
    // citizen who could be there.
    simCitoyen outsider;
    outsider.SetCulture(1);
    ASSERT_TRUE(m_Activity->AddCustomer(&outsider));
    testing::internal::CaptureStderr();
    m_City->EvaluateSimulation();
    const std::string output = testing::internal::GetCapturedStderr();
    const size_t errors = output.find("Error Found : Count Citoyens Activity overflow ! Crash will occurs");
    ASSERT_NE(errors, std::string::npos);
    EXPECT_LT(errors, output.find("Simulation Activity evaluation OK"));
    EXPECT_NE(output.find("Errors"), std::string::npos);
    // The outsider dies at the end of this test and the component only with the fixture, so it
    // must be taken off the list first.
    m_Activity->RemoveCustomer(&outsider);
}

TEST_F(simCityEvaluateTest, ACitizenThatItsEntertainmentPlaceDoesNotListIsOfferedForRemoval)
{
    entBase* park = m_Town.Building(3);
    m_Town.m_Activities[park] = m_Activity.get();
    simCitoyen* citizen = Citizen(0, m_Town.Building(1));
    // The job is made valid on both sides so that it adds no finding. Culture 0 needs a place of
    // its own, since SetUp gives places to culture 2 only.
    citizen->SetPlace(simSLOT_JOB, m_Town.Building(0), 0.0f);
    m_Town.m_Jobs[m_Town.Building(0)] = m_Other.get();
    m_JobData.m_JobCulture[0] = 1;
    ASSERT_TRUE(m_Other->AddWorker(citizen));
    citizen->SetPlace(simSLOT_ENTERTAINMENT, park, 0.0f);
    // Takes the citizen off the park's list while the entertainment slot still names the park,
    // which is the one mismatch of this test and gives the one trace.
    m_Activity->RemoveCustomer(citizen);
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    const std::vector<std::string> boxes = Evaluate();
    EXPECT_EQ(boxes.back(), "Error Found : Destroy Citoyens Activity overflow ?");
    ASSERT_EQ(m_City->GetCitizens()->GetLeaving().size(), 1u);
    ASSERT_EQ(m_Town.m_Traces.size(), 1u);
    EXPECT_NE(m_Town.m_Traces[0].find("(invalid activity) 0x"), std::string::npos);
}

} // namespace
