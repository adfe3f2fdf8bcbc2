// entTestSupport: a small world for the entity tests: prototypes, the class register, the manager, the link table
// and a city of players whose money and budgets the simulation hooks keep.
#pragma once

#include "appGameCommandsManager.h"
#include "cLinkTable.h"
#include "entBase.h"
#include "entClassRegister.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The city's side of the hooks, as the tests set it up: players 0 to 3 exist, each with money and budgets.
struct entTestCity
{
    static inline std::map<int32_t, float> s_Money;
    static inline std::map<std::pair<int32_t, int32_t>, float> s_Budget;
    static inline std::map<int32_t, std::vector<entBase*>> s_PlayerEntities;
    static inline int32_t s_CurrentPlayer = 0;
    static inline uint64_t s_StepTime = 0;
    static inline int32_t s_GameState = 0;
    static inline uint32_t s_SimDraws = 0;
    static inline uint32_t s_FxDraws = 0;
    static inline std::vector<std::string> s_Sent;

    static void Install()
    {
        s_Money = {{0, 1000.0f}, {1, 1000.0f}, {2, 1000.0f}, {3, 1000.0f}};
        s_Budget.clear();
        s_PlayerEntities.clear();
        s_CurrentPlayer = 0;
        s_StepTime = 0;
        s_SimDraws = s_FxDraws = 0;
        s_Sent.clear();
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_GetStepTime = [] { return s_StepTime; };
        sim.m_SimRandom = [] { return static_cast<int32_t>(++s_SimDraws * 7); };
        sim.m_FxRandom = [] { return static_cast<int32_t>(++s_FxDraws * 7); };
        sim.m_GetCurrentPlayer = [] { return s_CurrentPlayer; };
        sim.m_PlayerExists = [](int32_t player) { return s_Money.count(player) != 0; };
        sim.m_GetPlayerMoney = [](int32_t player) { return s_Money[player]; };
        sim.m_CanAfford = [](int32_t player, float cost) { return cost <= 0.0f || s_Money[player] >= cost; };
        sim.m_AddPlayerMoney = [](int32_t player, float amount) { s_Money[player] += amount; };
        sim.m_AddToBudget = [](int32_t player, int32_t category, float amount) {
            s_Budget[{player, category}] += amount;
        };
        sim.m_PlayerAddEntity = [](int32_t player, entBase* entity) { s_PlayerEntities[player].push_back(entity); };
        sim.m_PlayerRemoveEntity = [](int32_t player, entBase* entity) {
            std::vector<entBase*>& list = s_PlayerEntities[player];
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == entity)
                {
                    list.erase(list.begin() + static_cast<long>(i));
                    break;
                }
        };
        // Service kinds by the prototype's name: "school" gives 3, "temple" 1 and 7 + 2 (a culture).
        sim.m_GetServiceKinds = [](const proPrototype* p) -> uint32_t {
            if (p->GetName() == qkString("school"))
                return 1u << 3;
            if (p->GetName() == qkString("temple"))
                return (1u << 1) | (1u << 9);
            return 0u;
        };
    }
    // The network's side of the game-command manager: commands 5 and 8 as text ("5 player guid cost",
    // "8 player guid action").
    static void RecordSent(qkStreamBin& stream)
    {
        int32_t words[4] = {};
        std::memcpy(words, stream.GetBuffer(), std::min<uint32_t>(stream.Tell(), 16));
        if (words[0] == appGameCommandsManager::CMD_DESTROY_ENTITY)
        {
            float cost = 0.0f;
            std::memcpy(&cost, &words[3], 4);
            s_Sent.push_back("5 " + std::to_string(words[1]) + " " + std::to_string(uint32_t(words[2])) + " " +
                             std::to_string(static_cast<int>(cost)));
        }
        else if (words[0] == appGameCommandsManager::CMD_ENTITY_ACTION)
            s_Sent.push_back("8 " + std::to_string(words[1]) + " " + std::to_string(uint32_t(words[2])) + " " +
                             std::to_string(words[3]));
    }
    static void Uninstall()
    {
        entGetSimulationHooks() = entSimulationHooks();
        entGetInterfaceHooks() = entInterfaceHooks();
    }
};

// A world of the least services: a building manager with named prototypes, every entity kind registered, the
// manager, a published link table, the city hooks; reports are caught.
class entWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousHandler = qkErrorManager::Get()->SetDefaultHandler(Record);
        s_Reports.clear();
        entTestCity::Install();
        m_Commands.SetSendCallback(entTestCity::RecordSent);
        m_Classes.RegisterAllKinds();
        cLinkTable::Publish(&m_Links);
        for (const char* name : {"villa", "school", "temple", "house", "house2", "house3", "bridge", "rock"})
            AddPrototype(name);
    }
    void TearDown() override
    {
        m_Manager.Reset();
        cLinkTable::Publish(nullptr);
        entTestCity::Uninstall();
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousHandler);
    }

    proPrototype* AddPrototype(const char* name)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->SetIndex(static_cast<int32_t>(m_Buildings.GetCount()));
        prototype->m_DamagePoints = 100.0f;
        prototype->m_ConstructionCost = 50.0f;
        prototype->m_DestructionCost = 20.0f;
        m_Buildings.AddPrototype(prototype);
        return prototype;
    }
    proPrototype* Prototype(const char* name) { return m_Buildings.FindByName(name); }

    // A new entity of the class, owned by the player, bound to the prototype, with a guid, in the manager.
    entBase* Make(uint32_t classId, const char* prototype, int32_t player = 0, float x = 100.0f, float y = 100.0f)
    {
        entBase* entity = m_Classes.FindByClassID(classId)->CreateInstance();
        entity->SetPlayerID(player);
        entity->SetPrototype(Prototype(prototype), true);
        entity->CreateGraphicAndNotify(0);
        entity->SetPosition(x, y, 0.0f);
        m_Manager.GetIdRegister()->AssignEntityId(entity);
        m_Manager.AddEntity(entity);
        return entity;
    }

    // The entity block written into bytes, with the link table numbering a save.
    std::vector<uint8_t> SaveBlock()
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        EXPECT_TRUE(m_Manager.Save(out));
        m_Links.EndSave();
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    bool LoadBlock(const std::vector<uint8_t>& bytes)
    {
        qkStreamBin in;
        in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        m_Links.Reset();
        const bool ok = m_Manager.Load(in);
        m_Manager.Link();
        m_Links.Free();
        return ok;
    }

    static size_t CountReports(const std::string& text)
    {
        size_t count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }
    static inline std::vector<std::string> s_Reports;

    proBuildingManager m_Buildings;
    // Executes at once; a test that sets its recording flag sees the commands as text in s_Sent.
    appGameCommandsManager m_Commands;
    entClassRegister m_Classes;
    cLinkTable m_Links;
    entManager m_Manager;
    qkErrorHandler m_PreviousHandler = nullptr;
};
