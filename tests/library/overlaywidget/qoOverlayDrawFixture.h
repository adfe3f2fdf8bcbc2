// qoOverlayDrawFixture: the engine on the null device, a widget manager and a temporary folder of pictures and
// graphics files, for the tests of the graphic bank and the widget drawing.
#pragma once

#include "pfWindowSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class qoOverlayDrawFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Temp.Make("qoOverlayDraw"));
        m_Widgets = std::make_unique<qoWidgetManager>();
        Graphics().CreateVertexBuffer();
        ASSERT_NE(Graphics().GetVertexBuffer(), nullptr);
    }
    void TearDown() override
    {
        m_Widgets.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    qoGraphicCtrl& Graphics() { return m_Widgets->GetGraphicCtrl(); }
    std::string PathOf(const char* name) const { return (m_Temp.Path() / name).string(); }

    // A picture of the size, every pixel the colour (0xAARRGGBB); its path.
    std::string Picture(const char* name, uint32_t width, uint32_t height, uint32_t colour = 0xFFFFFFFFu)
    {
        qgImageClass image;
        EXPECT_TRUE(image.SetSize(width, height, qgImageClass::PixelFormat_32Alpha));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                uint8_t* pixel = image.GetRow(y) + size_t(x) * 4;
                pixel[0] = uint8_t(colour);
                pixel[1] = uint8_t(colour >> 8);
                pixel[2] = uint8_t(colour >> 16);
                pixel[3] = uint8_t(colour >> 24);
            }
        const std::string path = PathOf(name);
        EXPECT_TRUE(image.Save(path.c_str()));
        return path;
    }
    // Writes a graphics file; its path.
    std::string Ini(const char* name, const std::string& text)
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The draws of the kind recorded since the last clear.
    std::vector<qgDrawRecord> Draws(qgDrawRecord::Kind kind) const
    {
        std::vector<qgDrawRecord> out;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == kind)
                out.push_back(record);
        return out;
    }
    // The overlay batches drawn since the last clear.
    std::vector<qgDrawRecord> Batches() const
    {
        std::vector<qgDrawRecord> out;
        for (const qgDrawRecord& record : Draws(qgDrawRecord::Kind_Buffer))
            if (record.m_Text.IsEqual("overlay"))
                out.push_back(record);
        return out;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    std::unique_ptr<qoWidgetManager> m_Widgets;
    bool m_HadRender = false;
    std::string m_Render;
};
