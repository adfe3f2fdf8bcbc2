// simScoringTestSupport: the fixture of the scoring and media report tests: a game clock, a player manager with
// a profile in a temporary save root, a media report manager with the medal kinds, the scoring module, and
// entities described by the tests themselves.
#pragma once

#include "fwkTestSupport.h"
#include "genModuleChrono.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"
#include "simScoringEntity.h"
#include "simScoringHooks.h"
#include "simScoringModule.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class simScoringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the game's start does: the clock starts paused.
        m_Clock.SetSpeed(1, true);
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        ASSERT_TRUE(m_Temp.Make("simScoring"));
        m_Root = m_Temp.Path() / "root";
        std::filesystem::create_directories(m_Root / "SAVE");
        std::filesystem::create_directories(m_Temp.Path() / "work");
        m_Players.SetFolders(qkString(m_Root.string().c_str()), qkString((m_Temp.Path() / "work").string().c_str()));
        m_Players.CreatePlayers(simPlayerManager::PLAYERS);
        ASSERT_TRUE(m_Players.CreateProfile(qkToWideString(qkString("Ann"))));
        m_Players.SelectProfile(qkToWideString(qkString("Ann")));
        WriteKinds("[MR_404]\n[MR_SCORING_BRONZE]\nPriority=5\n[MR_SCORING_SILVER]\n[MR_SCORING_GOLD]\n");
        m_Reports.GetRequests()->Init();
        simScoringHooks& hooks = simGetScoringHooks();
        // The tests' entities are their descriptions.
        hooks.m_DescribeEntity = [](const entBase* entity, simScoringEntity& out) {
            out = *reinterpret_cast<const simScoringEntity*>(entity);
            return true;
        };
        hooks.m_ListEntities = [](qkVector<entBase*>& entities) {
            entities.clear();
            for (const auto& entity : Listed())
                entities.push_back(reinterpret_cast<entBase*>(entity.get()));
        };
        hooks.m_IsSaveScreenShown = nullptr;
        // A link with no entity lifts any suspension left by an earlier reset.
        Listed().clear();
        m_Scoring.m_bLinkSituation();
    }
    void TearDown() override
    {
        simMediaReportManager::SetTextTable(nullptr);
        Listed().clear();
        qpPropertyManager::Stop();
    }

    void WriteKinds(const std::string& text)
    {
        const std::string path = (m_Temp.Path() / "MediaReports.ini").string();
        std::ofstream(path) << text;
        ASSERT_TRUE(m_Reports.LoadKinds(path.c_str()));
    }
    static std::vector<std::unique_ptr<simScoringEntity>>& Listed()
    {
        static std::vector<std::unique_ptr<simScoringEntity>> s_Listed;
        return s_Listed;
    }
    static entBase* AsEntity(simScoringEntity& entity) { return reinterpret_cast<entBase*>(&entity); }

    // One frame of the game clock and, as the city steps while the clock runs, one step of the scoring's check;
    // the frame's own processing checks nothing.
    void Frame(int64_t milliseconds)
    {
        m_Clock.Advance(milliseconds);
        m_Scoring.Process();
        if (!m_Clock.IsPaused())
            m_Scoring.Step(float(milliseconds) * 0.001f);
    }
    // The names of the queued reports, oldest first.
    std::vector<std::string> Queued() const
    {
        std::vector<std::string> names;
        for (const simMediaReport& report : m_Reports.GetQueue())
            names.push_back(report.m_Kind != nullptr ? report.m_Kind->m_Name.c_str() : "");
        return names;
    }
    int32_t StoredMedal() const
    {
        simProfileMedal medal;
        medal.Load((m_Root / "SAVE" / "Ann" / "player.profile").string().c_str());
        return medal.GetBestMedal();
    }

    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    genModuleChrono m_Clock{nullptr};
    simPlayerManager m_Players{nullptr};
    simMediaReportManager m_Reports{nullptr};
    simScoringModule m_Scoring{nullptr};
};
