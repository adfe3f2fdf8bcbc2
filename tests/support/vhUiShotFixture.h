// vhUiShotFixture: the interface driver drawn over the sample overlay on the GL device, for the pictures of the
// game-mode screens, headless through EGL or in the window of an Xvfb child run.
#pragma once

#include "qoWidget.h"
#include "simBuildingColor.h"
#include "vhEngineGL.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Each case starts a GL context of the screen's size (skipped headless where none can be made, failed where a window
// was asked for), puts the building colouring's display flags back where the game starts them and starts the
// driver drawn over the data folder; after the case the driver and the context stop.
class vhUiShotFixture : public testing::Test
{
public:
    static constexpr uint32_t s_Width = 1024;
    static constexpr uint32_t s_Height = 768;

protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_Width, s_Height);
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        // The display flags outlive the cases of the binary that ran before: back to their start, the alert toggle
        // stands as the game starts it.
        simBuildingColor::SetDisplayFlag(1, 0);
        simBuildingColor::SetDisplayFlag(1, 1);
        ASSERT_TRUE(m_Ui.StartDrawn(VH_DATA_DIR));
    }
    void TearDown() override
    {
        m_Ui.Stop();
        m_GL.Stop();
    }
    // The overlay's picture (0xRRGGBB words from the top row), checked to have the screen's size.
    std::vector<uint32_t> Shot()
    {
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = m_Ui.Shot(width, height);
        EXPECT_EQ(width, s_Width);
        EXPECT_EQ(height, s_Height);
        return pixels;
    }
    // The pixel of the picture at a point of the widget, in fractions of its size.
    static uint32_t At(const std::vector<uint32_t>& pixels, const qoWidget* widget, float dx = 0.5f, float dy = 0.5f)
    {
        const uint32_t x = uint32_t(widget->GetX() + widget->GetWidth() * dx);
        const uint32_t y = uint32_t(widget->GetY() + widget->GetHeight() * dy);
        return pixels[size_t(y) * s_Width + x];
    }

    vhEngineGL m_GL;
    vhUiDriver m_Ui;
};
