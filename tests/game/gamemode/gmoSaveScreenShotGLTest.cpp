// The save screen's picture on the GL device, drawn by the interface driver over the sample overlay, headless
// through EGL and again in a window on Xvfb: opened from the in-game menu with a name typed, its panel, name box,
// buttons and preview frame stand at their widgets' places in their colours within 2 a channel, and its title, the
// typed name and the buttons' labels are written over them in the overlay's font.
#include "gmoInGameScreenModule.h"
#include "gmoSaveScreen.h"
#include "qoWidget.h"
#include "vhUiShotFixture.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Whether two colours are within 2 of each other in every channel.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 2 || d < -2)
            return false;
    }
    return true;
}

std::string Hex(uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", c & 0xFFFFFFu);
    return text;
}

class gmoSaveScreenShotGLTest : public vhUiShotFixture
{
protected:
    // The pixel at a point of the widget, in fractions of its size.
    uint32_t At(const qoWidget* widget, float dx, float dy) const
    {
        return vhUiShotFixture::At(m_Pixels, widget, dx, dy);
    }
    // The pixels inside the widget's rectangle (a border of 3 left out) farther than 2 from its colour at the
    // point given: the strokes of its text.
    uint32_t Strokes(const qoWidget* widget, float dx, float dy) const
    {
        const uint32_t ground = At(widget, dx, dy);
        uint32_t count = 0;
        for (uint32_t y = uint32_t(widget->GetY()) + 3; y + 3 < uint32_t(widget->GetY() + widget->GetHeight()); ++y)
            for (uint32_t x = uint32_t(widget->GetX()) + 3; x + 3 < uint32_t(widget->GetX() + widget->GetWidth()); ++x)
                count += Near(m_Pixels[size_t(y) * s_Width + x], ground) ? 0 : 1;
        return count;
    }

    std::vector<uint32_t> m_Pixels;
};

} // namespace

TEST_F(gmoSaveScreenShotGLTest, TheSaveScreenOverTheGameWithItsTextsWritten)
{
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    gmoInGameScreenModule::Get()->ToggleMenu();
    m_Ui.Frames(1, 0);
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    ASSERT_TRUE(m_Ui.IsVisible("SAUVEGARDE_ECRAN"));
    ASSERT_TRUE(m_Ui.IsVisible("EDIT_SAUVEGARDE"));
    gmoSaveScreen::Get()->SetTypedName(qkUniString(u"Paris"));
    m_Ui.Frames(1, 0);
    m_Pixels = Shot();
    ASSERT_EQ(m_Pixels.size(), size_t(s_Width) * s_Height);

    // The colours the widget files and the interface's panel and button pictures give: the opaque backdrop, the
    // panel, the name box's and the preview's white borders, a button's face.
    const struct
    {
        const char* m_Widget;
        float m_X, m_Y;
        uint32_t m_Colour;
    } pixels[] = {
        {"SAUVEGARDE_ECRAN_BLACK", 0.05f, 0.9f, 0x000000u}, {"SAUVEGARDE_ECRAN", 0.3f, 0.3f, 0x475162u},
        {"EDIT_SAUVEGARDE", 0.5f, 0.0f, 0xFFFFFFu},         {"PICTURE_LEVEL_SAUVEGARDE", 0.5f, 0.0f, 0xFFFFFFu},
        {"SAUVEGARDE_VALID", 0.15f, 0.5f, 0x2346C8u},       {"SAUVEGARDE_EXIT", 0.85f, 0.5f, 0x2346C8u},
    };
    for (const auto& p : pixels)
    {
        SCOPED_TRACE(p.m_Widget);
        const qoWidget* widget = m_Ui.Find(p.m_Widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(Near(At(widget, p.m_X, p.m_Y), p.m_Colour))
            << Hex(At(widget, p.m_X, p.m_Y)) << " against " << Hex(p.m_Colour);
    }

    // The title, the typed name and the buttons' labels are written: strokes of another colour than the ground
    // they stand on. The load screen's title is hidden: nothing over the panel there.
    const struct
    {
        const char* m_Widget;
        float m_X, m_Y; // a point of the widget's ground, clear of its text
        uint32_t m_Least;
    } texts[] = {
        {"LOAD_SAVE_TXT_SAUVEGARDE", 0.05f, 0.5f, 40}, {"EDIT_SAUVEGARDE", 0.9f, 0.5f, 40},
        {"SAUVEGARDE_VALID", 0.15f, 0.5f, 20},         {"SAUVEGARDE_DELETE", 0.15f, 0.5f, 20},
        {"SAUVEGARDE_EXIT", 0.15f, 0.5f, 20},
    };
    for (const auto& t : texts)
    {
        SCOPED_TRACE(t.m_Widget);
        const qoWidget* widget = m_Ui.Find(t.m_Widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_GE(Strokes(widget, t.m_X, t.m_Y), t.m_Least);
    }
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_SAVE_TXT_CHARGEMENT"));
}

// The same picture in a window on an X server, in a child process that takes the display and the windowed mode from
// its settings.
TEST(gmoSaveScreenShotGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("gmoSaveScreenShotGLTest.*", 1));
}
