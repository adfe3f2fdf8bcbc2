// Tests of the editor's shared tree images: the six 16 x 16 images the palette host reads from the bundled
// TreeImages.bmp, white showing through, and the building palette's, the prototype editor's and the
// customization editor's trees carrying them, every item's images within the list.
#include "CEditorDesignFixture.h"
#include "CPaletteHost.h"
#include "CPrototypeEditor.h"
#include "CustomizeGraphicsEditor.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "cBuildingPalette.h"
#include "pfDesktopImageList.h"
#include "pfDesktopTreeCtrl.h"
#include "pfWindowSystem.h"
#include "qkMem.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

class CPaletteHostTreeImagesTest : public CEditorDesignFixture
{
protected:
    void SetUp() override
    {
        CEditorDesignFixture::SetUp();
        std::filesystem::create_directories(m_Root / "DATA/Editor");
        std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Editor/TreeImages.bmp",
                                   m_Root / "DATA/Editor/TreeImages.bmp");
    }
    // The images of every item of the tree, each item's normal and selected one, checked against the list; the
    // set of the images used.
    static std::set<int32_t> UsedImages(const pfDesktopTreeCtrl& tree)
    {
        std::set<int32_t> used;
        for (pfDesktopTreeCtrl::Item item = 1; item <= tree.GetCount(); ++item)
        {
            EXPECT_GE(tree.GetImage(item), 0) << tree.GetItemText(item);
            EXPECT_LT(size_t(tree.GetImage(item)), tree.GetImageList().GetCount()) << tree.GetItemText(item);
            EXPECT_LT(size_t(tree.GetSelectedImage(item)), tree.GetImageList().GetCount()) << tree.GetItemText(item);
            used.insert(tree.GetImage(item));
            used.insert(tree.GetSelectedImage(item));
        }
        return used;
    }
};

TEST_F(CPaletteHostTreeImagesTest, TheHostReadsSixImagesWithWhiteShowingThrough)
{
    CPaletteHost host;
    const pfDesktopImageList& images = host.GetTreeImages();
    ASSERT_EQ(images.GetCount(), 6u);
    EXPECT_EQ(images.GetWidth(), 16);
    EXPECT_EQ(images.GetHeight(), 16);
    for (size_t i = 0; i < images.GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<uint32_t>& image = images.GetImage(i);
        ASSERT_EQ(image.size(), 256u);
        // The top left corner is white, so it shows through; each image draws something.
        EXPECT_EQ(image[0], 0u);
        size_t opaque = 0;
        for (uint32_t pixel : image)
            opaque += (pixel >> 24) == 0xFFu;
        EXPECT_GT(opaque, 40u);
    }
    EXPECT_NE(images.GetImage(0), images.GetImage(1)) << "the folder and the open folder differ";
    EXPECT_TRUE(images.GetImage(6).empty());
}

// A strip cut into whole images from the left: the columns and rows past them are left out, a strip lower than
// an image gives none.
TEST_F(CPaletteHostTreeImagesTest, AStripIsCutIntoWholeImagesFromTheLeft)
{
    pfDesktopImageList list(2, 2);
    const std::vector<uint32_t> strip = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFFFFFF, 11, 12, 13, 14, 15, 0xFFFFFF, 17, 18};
    EXPECT_EQ(list.AddStrip(6, 3, strip, 0xFFFFFF), 3u);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetImage(0), (std::vector<uint32_t>{0xFF000001u, 0xFF000002u, 0xFF000007u, 0xFF000008u}));
    EXPECT_EQ(list.GetImage(1), (std::vector<uint32_t>{0xFF000003u, 0xFF000004u, 0xFF000009u, 0u}));
    EXPECT_EQ(list.AddStrip(6, 1, strip, 0xFFFFFF), 0u);
    EXPECT_EQ(list.AddStrip(6, 3, std::vector<uint32_t>(4, 0), 0xFFFFFF), 0u) << "pixels that do not fill it";
    EXPECT_EQ(list.LoadStrip("../DATA/Editor/missing.bmp", 0xFFFFFF), 0u);
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST_F(CPaletteHostTreeImagesTest, TheThreeEditorsTreesCarryTheHostsImages)
{
    WriteData("DESIGN/Buildings/Mairie.ini", "[SIM]\nType = receptor\n");
    WriteData("DESIGN/Buildings/Annexes/Parc.xml", EditorDesign("entBuilding"));
    WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding"));
    StartPrototypes();
    CPaletteHost host;
    ASSERT_EQ(host.GetTreeImages().GetCount(), 6u);

    cBuildingPalette buildings(nullptr);
    buildings.OnActivate();
    EXPECT_EQ(buildings.GetTree().GetImageList(), host.GetTreeImages());
    ASSERT_GT(buildings.GetTree().GetCount(), 0u);
    EXPECT_EQ(UsedImages(buildings.GetTree()), (std::set<int32_t>{0, 1, 2})) << "folders and design files";

    CPrototypeEditor prototypes;
    prototypes.OnActivate();
    EXPECT_EQ(prototypes.GetTree().GetImageList(), host.GetTreeImages());
    ASSERT_GT(prototypes.GetTree().GetCount(), 0u);
    EXPECT_EQ(UsedImages(prototypes.GetTree()), (std::set<int32_t>{0, 2})) << "prototypes and folders";

    // The customization editor: the unit that has a template shows image 3 in both trees.
    setenv("VH_WINDOW", "headless", 1);
    pfWindowShutdown();
    CustomizeGraphicsSuperClass graphics;
    CustomizeGraphicsSuperClass::Publish(&graphics);
    CustomizeRepro* stored = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    graphics.AddGraphic(qkString("house01"), stored);
    {
        CustomizeGraphicsEditor editor;
        const std::string design = (m_Root / "DATA/DESIGN").string();
        editor.SetDesignFolders((m_Root / "DATA/DESIGN/Buildings").string(), (m_Root / "DATA/DESIGN/Houses").string(),
                                design);
        editor.OnActivate();
        for (int32_t id : {CustomizeGraphicsEditor::ID_UNITS, CustomizeGraphicsEditor::ID_DESIGN,
                           CustomizeGraphicsEditor::ID_TEMPLATES})
        {
            SCOPED_TRACE(id);
            EXPECT_EQ(editor.GetTree(id).GetImageList(), host.GetTreeImages());
        }
        const pfDesktopTreeCtrl& units = editor.GetTree(CustomizeGraphicsEditor::ID_UNITS);
        EXPECT_EQ(UsedImages(units), (std::set<int32_t>{0, 1, 2, 3}));
        for (pfDesktopTreeCtrl::Item item = 1; item <= units.GetCount(); ++item)
            EXPECT_EQ(units.GetImage(item) == 3, units.GetItemText(item) == "house01") << units.GetItemText(item);
        EXPECT_EQ(UsedImages(editor.GetTree(CustomizeGraphicsEditor::ID_DESIGN)), (std::set<int32_t>{0, 1, 2}));
        const pfDesktopTreeCtrl& templates = editor.GetTree(CustomizeGraphicsEditor::ID_TEMPLATES);
        ASSERT_EQ(templates.GetCount(), 1u);
        EXPECT_EQ(templates.GetItemText(1), "house01");
        EXPECT_EQ(UsedImages(templates), (std::set<int32_t>{3}));
    }
    CustomizeGraphicsSuperClass::Publish(nullptr);
    pfWindowShutdown();
    unsetenv("VH_WINDOW");
}

// A tree without a host's images shows none; a tree given a list keeps its own copy.
TEST_F(CPaletteHostTreeImagesTest, WithoutAHostATreeHasNoImages)
{
    cBuildingPalette palette(nullptr);
    EXPECT_TRUE(palette.GetTree().GetImageList().IsEmpty());
    pfDesktopImageList images(16, 16);
    {
        CPaletteHost host;
        images = host.GetTreeImages();
        CPaletteHost::GiveTreeImages(palette.GetTree());
    }
    EXPECT_EQ(palette.GetTree().GetImageList(), images);
    EXPECT_EQ(palette.GetTree().GetImageList().GetCount(), 6u);
}

} // namespace
