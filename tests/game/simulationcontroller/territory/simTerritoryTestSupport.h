// simTerritoryTestSupport: the fixture of the territory tests: a module over a map of 100 by 100 metres, the
// link table of a load, and the reports caught.
#pragma once

#include "cLinkTable.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritoryNode.h"
#include "simTerritorySegment.h"
#include "vhKeptHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The reports of the corrupt-data and failure codes, caught while the object lives.
class simCaughtReports
{
public:
    simCaughtReports()
    {
        Messages().clear();
        m_Corrupt = qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt data", Catch});
        m_Failed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Catch});
    }
    ~simCaughtReports()
    {
        qkErrorManager::Get()->SetHandler({qkERR_CORRUPT_DATA, "Corrupt data", m_Corrupt});
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_Failed});
    }
    simCaughtReports(const simCaughtReports&) = delete;
    simCaughtReports& operator=(const simCaughtReports&) = delete;

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_Messages;
        return s_Messages;
    }
    static bool Contains(const char* text)
    {
        for (const std::string& message : Messages())
            if (message.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static bool Catch(const qkErrorInfo& info)
    {
        Messages().push_back(info.m_Message);
        return false;
    }

    qkErrorHandler m_Corrupt = nullptr;
    qkErrorHandler m_Failed = nullptr;
};

// A module on a map of 101 by 101 height-field cells of 100: the map runs from 0 to 10000 both ways.
class simTerritoryTest : public ::testing::Test
{
protected:
    static constexpr float MAX = 10000.0f;

    void SetUp() override
    {
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = 101;
            y = 101;
            size = 100.0f;
            return true;
        };
        cLinkTable::Publish(&m_Links);
        wdSetLoadedVersion(wdDATA_VERSION);
        m_Module.Reset();
    }
    void TearDown() override
    {
        cLinkTable::Publish(nullptr);
        wdSetLoadedVersion(wdDATA_VERSION);
    }

    void Add(float x0, float y0, float x1, float y1) { m_Module.AddSegment(P3f(x0, y0, 0.0f), P3f(x1, y1, 0.0f)); }

    // The module block as the controller writes it.
    std::vector<uint8_t> Save(simTerritoryModule& module)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        EXPECT_TRUE(module.Serialize(stream));
        m_Links.EndSave();
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }

    // Reads a block, then links and post-links it at the given data version; the Serialize result.
    bool Load(simTerritoryModule& module, const std::vector<uint8_t>& bytes, uint32_t dataVersion = wdDATA_VERSION)
    {
        qkStreamBin stream;
        if (!bytes.empty())
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        m_Links.Reset();
        wdSetLoadedVersion(dataVersion);
        const bool ok = module.Serialize(stream);
        module.m_bLinkSituation();
        module.m_bPostLinkSituation();
        m_Links.Free();
        wdSetLoadedVersion(wdDATA_VERSION);
        return ok;
    }

    simTerritoryCell* CellAt(float x, float y)
    {
        for (simTerritoryCell* cell : m_Module.GetCells())
            if (cell->ContainsPoint(x, y))
                return cell;
        return nullptr;
    }

    // The table is made first, so that the kept entries include it.
    simTerritoryHooks& m_Hooks = simGetTerritoryHooks();
    vhKeptHooks m_KeptHooks;
    cLinkTable m_Links;
    simTerritoryModule m_Module{nullptr};
};
