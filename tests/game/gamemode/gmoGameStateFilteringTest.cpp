// Tests that the game state chooses the overlay's filtering: point filtering in game, linear filtering elsewhere.
#include "gmoGameModeController.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "shdPass.h"
#include "shdShader.h"

#include <gtest/gtest.h>

namespace {

// The value of a sampler-0 state of the overlay shader's pass, 0 when it holds none.
uint32_t SamplerState(const qoGraphicCtrl& graphics, uint32_t state)
{
    const shdPass* pass = graphics.GetShader() ? graphics.GetShader()->GetPass(0) : nullptr;
    if (pass == nullptr)
        return 0;
    for (const shdStateSet::StageEntry& entry : pass->GetStateSet().GetSamplerStates())
        if (entry.m_Stage == 0 && entry.m_State == state)
            return entry.m_Value;
    return 0;
}

} // namespace

TEST(gmoGameStateFiltering, InGameIsPointFilteredEveryOtherStateLinear)
{
    qoWidgetManager widgets;
    struct Case
    {
        int m_State;
        bool m_Linear;
    };
    const Case cases[] = {{13, false}, {10, true}, {13, false}, {4, true}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_State);
        gmoGameModeController::SetGameState(c.m_State);
        EXPECT_EQ(widgets.GetGraphicCtrl().IsLinearFiltering(), c.m_Linear);
        const uint32_t filter = c.m_Linear ? 2u : 1u;
        for (uint32_t state : {5u, 6u, 7u})
            EXPECT_EQ(SamplerState(widgets.GetGraphicCtrl(), state), filter) << state;
    }
    gmoGameModeController::SetGameState(0);
}
