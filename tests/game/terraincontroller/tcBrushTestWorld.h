// tcBrushTestWorld: a started terrain of 64 x 64 samples 800 apart, flat at a raw height, for the brush tests;
// the brushes' hooks kept and put back, the input bindings the brushes declare their actions to, the reports
// recorded.
#pragma once

#include "genModuleEvent.h"
#include "qkErrorManager.h"
#include "tcBrushHooks.h"
#include "tcBrushModule.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class tcBrushTestWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousHandler = qkErrorManager::Get()->SetDefaultHandler(Record);
        s_Reports.clear();
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 64;
        d.m_CellSize = 800.0f;
        m_Terrain->SetMapDimensions(d);
        Field().Reset(64, 64, 30000.0f);
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousHandler);
    }

    tcBrushModule& Brushes() { return *m_Terrain->GetBrushModule(); }
    tcHeightField& Field() { return *m_Terrain->GetHeightField(); }
    uint16_t Raw(int32_t column, int32_t row) { return Field().GetHeights().At(uint32_t(column), uint32_t(row)); }

    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }
    static int Reported(const std::string& text)
    {
        int count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    static inline std::vector<std::string> s_Reports;

    // The brushes' table exists before the entries are kept, so that they are put back.
    tcBrushHooks& m_Table = tcGetBrushHooks();
    vhKeptHooks m_Hooks;
    // The input bindings, to which the brushes declare their actions when the terrain starts.
    genModuleEvent m_Events{nullptr};
    qkErrorHandler m_PreviousHandler = nullptr;
    tcTerrainController* m_Terrain = nullptr;
};
