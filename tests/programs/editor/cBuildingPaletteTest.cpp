// Tests of the building palette and its folder filler: the design tree, the placement of a chosen kind built at
// once, and the model a double click shows in the mesh viewer.
#include "cBuildingPalette.h"
#include "CEditorDesignFixture.h"
#include "CMainFrame.h"
#include "FillDesignFolder.h"
#include "cMeshView.h"
#include "entConstructionManager.h"
#include "gmoConstructionPanel.h"
#include "proPrototype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds two helpers to the design fixture: one writes sample designs to disk, the other turns a
// whole tree into one string, so that nesting, order and texts are checked by a single comparison.
class cBuildingPaletteTest : public CEditorDesignFixture
{
protected:
    // The texts of the tree, each item's children in brackets; the images after a colon when asked.
    static std::string TreeText(const pfDesktopTreeCtrl& tree, pfDesktopTreeCtrl::Item item = pfDesktopTreeCtrl::ROOT,
                                bool images = false)
    {
        std::string text;
        // Recurses depth first. An item without children still gets its brackets, so a folder
        // holding one design reads "houses [house01 []]".
        for (pfDesktopTreeCtrl::Item child : tree.GetChildren(item))
        {
            text += (text.empty() ? "" : " ") + tree.GetItemText(child);
            if (images)
                text += ":" + std::to_string(tree.GetImage(child)) + std::to_string(tree.GetSelectedImage(child));
            text += " [" + TreeText(tree, child, images) + "]";
        }
        return text;
    }
    void WriteSampleFolders()
    {
        // Each entry covers one filler rule: both design extensions, one of them in capitals, a
        // text file that must be left out, and a folder that holds nothing but another folder.
        WriteData("DESIGN/Buildings/Mairie.ini", "[SIM]\nType = receptor\n");
        WriteData("DESIGN/Buildings/notes.txt", "not a design");
        WriteData("DESIGN/Buildings/Parc.XML", EditorDesign("entBuilding", "parc.sg"));
        // Made directly because there is no file to write in it; unlike the paths given to
        // WriteData, this one has to name DATA itself.
        std::filesystem::create_directories(m_Root / "DATA/DESIGN/Buildings/Empty/Emptier");
        WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding", "Models\\Houses\\house01.sg"));
    }
};

TEST_F(cBuildingPaletteTest, TheFillerListsIniAndXmlDesignsAndEveryFolderAtAnyDepth)
{
    WriteSampleFolders();
    pfDesktopTreeCtrl tree(nullptr, 1);
    // The path is in lower case with backslashes while the folders on disk are
    // DATA/DESIGN/Buildings, so the lookup must accept both differences.
    FillDesignFolder(tree, pfDesktopTreeCtrl::ROOT, qkString("..\\data\\design\\buildings"));
    // The listing's order is the folder's own: compare the items as a set.
    std::vector<std::string> items;
    // The two digits after the colon are the normal and the selected image: a folder gives "01", a
    // design "22". Only this level shows images, since TreeText is called without them.
    for (pfDesktopTreeCtrl::Item item : tree.GetChildren(pfDesktopTreeCtrl::ROOT))
        items.push_back(tree.GetItemText(item) + ":" + std::to_string(tree.GetImage(item)) +
                        std::to_string(tree.GetSelectedImage(item)) + " [" + TreeText(tree, item) + "]");
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"Empty:01 [Emptier []]", "Mairie:22 []", "Parc:22 []"}));
    // A folder that is not there adds nothing.
    FillDesignFolder(tree, pfDesktopTreeCtrl::ROOT, qkString("..\\data\\design\\missing"));
    // The count is still that of the first fill: filling appends under the given item and does not
    // clear what is there.
    EXPECT_EQ(tree.GetChildren(pfDesktopTreeCtrl::ROOT).size(), 3u);
}

TEST_F(cBuildingPaletteTest, ShowingThePaletteRebuildsBothRootsFromDisk)
{
    WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding"));
    cBuildingPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_EQ(TreeText(palette.GetTree()), "Buildings [] houses [house01 []]");
    WriteData("DESIGN/Houses/house02.ini", "[SIM]\n");
    palette.OnActivate();
    // House01 and house02 make two: the second activation read the disk again. The root is fetched
    // anew from the tree rather than kept from before the rebuild.
    EXPECT_EQ(palette.GetTree().GetChildren(palette.GetTree().GetChildren(0)[1]).size(), 2u);
    EXPECT_FALSE(palette.GetTree().IsExpanded(palette.GetTree().GetChildren(0)[0]));
}

TEST_F(cBuildingPaletteTest, AKindChosenIsPlacedBuiltAtOnceAndAnotherChosenDuringThePlacementReplacesIt)
{
    WriteSampleFolders();
    WriteData("DESIGN/Houses/villa.xml", EditorDesign("entBuilding"));
    // The design files must be on disk before the prototypes start, or house01 and villa would
    // have no prototype to place.
    StartPrototypes();
    // The palette is handed neither object, yet its choices show in both, so both must stay alive
    // while items are chosen.
    entConstructionManager constructions;
    gmoConstructionPanel panel;
    std::vector<std::string> placed;
    std::vector<int32_t> modes;
    // Recorders stand in for the panel's two services, so that the test sees each placement
    // started and the prototype given to it.
    panel.Services().m_StartPosing = [&modes](int32_t mode, bool) { modes.push_back(mode); };
    panel.Services().m_SetPrototype = [&placed](proPrototype* prototype) {
        placed.push_back(prototype->m_Name.c_str());
    };
    cBuildingPalette palette(nullptr);
    palette.OnActivate();
    pfDesktopTreeCtrl& tree = palette.GetTree();
    const pfDesktopTreeCtrl::Item houses = tree.GetChildren(0)[1];
    // A folder item, and a design whose prototype did not load, place nothing.
    tree.Choose({houses});
    // Mairie is listed because its .ini file exists, but it has no prototype. A refused choice
    // must also leave instant construction off.
    tree.Choose({tree.FindItem("Mairie", 0)});
    EXPECT_TRUE(placed.empty());
    EXPECT_FALSE(constructions.IsInstant());
    tree.Choose({tree.FindItem("house01", 0)});
    // Chosen while house01 is still being placed: the second choice starts a new posing, hence two
    // modes and two names.
    tree.Choose({tree.FindItem("villa", 0)});
    EXPECT_EQ(placed, (std::vector<std::string>{"house01", "villa"}));
    EXPECT_EQ(modes.size(), 2u);
    EXPECT_TRUE(constructions.IsInstant());
}

TEST_F(cBuildingPaletteTest, ADoubleClickShowsATreeAnActorOrAMeshAndNothingForAPlainSceneFile)
{
    // The actor flag is set on this tree too, yet the viewer must show it as a tree: the tree kind
    // wins over the flag.
    WriteData(
        "DESIGN/Houses/pin.xml",
        EditorDesign("entTree", "Trees\\Pin.spt",
                     "<IDENTITY><IsSgActor>1</IsSgActor></IDENTITY><GRAPHIC><SpeedTreeHeight>12.5</SpeedTreeHeight>"
                     "<SpeedTreeSeed>7</SpeedTreeSeed></GRAPHIC>"));
    WriteData("DESIGN/Houses/walker.xml",
              EditorDesign("entBuilding", "walker.sg", "<IDENTITY><IsSgActor>1</IsSgActor></IDENTITY>"));
    WriteData("DESIGN/Houses/box.xml", EditorDesign("entBuilding", "Models\\box.MESH"));
    WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding", "Models\\Houses\\house01.sg"));
    // The models lie elsewhere than their design says: only the file name is looked up.
    WriteData("Models/Elsewhere/Pin.spt", "tree");
    WriteData("Models/Elsewhere/walker.sg", "actor");
    WriteData("Models/Elsewhere/box.MESH", "mesh");
    StartPrototypes();
    CMainFrame frame;
    ASSERT_EQ(frame.OnCreate(""), 0);
    auto* view = dynamic_cast<cMeshView*>(frame.GetMember(CMainFrame::MESH_VIEW));
    ASSERT_NE(view, nullptr);
    auto* palette = dynamic_cast<cBuildingPalette*>(frame.GetMember(CMainFrame::BUILDING));
    ASSERT_NE(palette, nullptr);
    palette->OnActivate();
    pfDesktopTreeCtrl& tree = palette->GetTree();
    // The rows run in order on one viewer and depend on it: house01 expects the mesh that the box
    // row left.
    const struct
    {
        const char* m_Item;
        cMeshView::Kind m_Kind;
        const char* m_File;
    } cases[] = {
        {"pin", cMeshView::Kind::TREE, "pin.spt"},
        {"walker", cMeshView::Kind::ACTOR, "walker.sg"},
        {"box", cMeshView::Kind::MESH, "box.mesh"},
        // A scene file that is no actor shows nothing: the viewer keeps what it showed.
        {"house01", cMeshView::Kind::MESH, "box.mesh"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Item);
        tree.SelectItem(tree.FindItem(row.m_Item, 0));
        // Hidden before each double click, so that IsShown tells whether this click opened the
        // window; otherwise house01 would find it still open from box.
        view->ShowWindow(false);
        tree.DoubleClick(tree.GetSelectedItem());
        EXPECT_EQ(view->GetKind(), row.m_Kind);
        std::string file = view->GetFile().c_str();
        // Lowered because box.MESH is written with capitals and the expected names are not. For
        // pin, whose design says Trees\Pin.spt, the path must contain "elsewhere\pin.spt", the
        // folder where the file really lies.
        std::transform(file.begin(), file.end(), file.begin(), [](char c) { return char(std::tolower(c)); });
        EXPECT_NE(file.find(std::string("elsewhere\\") + row.m_File), std::string::npos) << file;
        EXPECT_EQ(view->GetWindow()->IsShown(), std::string(row.m_Item) != "house01");
        if (row.m_Kind == cMeshView::Kind::TREE)
        {
            EXPECT_FLOAT_EQ(view->GetTreeHeight(), 12.5f);
            EXPECT_EQ(view->GetTreeSeed(), 7);
        }
    }
    // A model the table does not know leaves none.
    EXPECT_FALSE(view->ShowMesh(qkString("Models\\unknown.mesh")));
    // A failed ShowMesh empties the viewer, whereas the double click on house01 left the mesh in
    // place.
    EXPECT_EQ(view->GetKind(), cMeshView::Kind::NONE);
}

} // namespace
