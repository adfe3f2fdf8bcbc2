// Tests of the prototype editor: the design tree, the merged selection, the saves and reloads and the duplicate.
#include "CPrototypeEditor.h"
#include "CEditorDesignFixture.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfFile.h"
#include "proPrototype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test writes design files below the data folder, calls StartPrototypes so that the
// controller reads them, then builds a CPrototypeEditor and calls OnActivate before it touches the
// tree. The editor is driven through its own tree, buttons and edit box, and the outcome is read
// from the prototypes in memory, the files on disk and the collected reports. The helpers turn a
// tree or a selection into one string, so that a single comparison covers order, nesting and
// duplicates.
class CPrototypeEditorTest : public CEditorDesignFixture
{
protected:
    // The texts of the tree at every depth, depth first, each folder's children in brackets.
    static std::string TreeText(const pfDesktopTreeCtrl& tree, pfDesktopTreeCtrl::Item item = pfDesktopTreeCtrl::ROOT)
    {
        std::string text;
        for (pfDesktopTreeCtrl::Item child : tree.GetChildren(item))
        {
            // The blank goes only between siblings. A nested call starts with its own empty text,
            // so no blank follows an opening bracket: "DIR trees [birch]".
            text += (text.empty() ? "" : " ") + tree.GetItemText(child);
            // An item without children gets no brackets, so an empty folder would differ from a
            // prototype only by its "DIR " prefix.
            if (!tree.GetChildren(child).empty())
                text += " [" + TreeText(tree, child) + "]";
        }
        return text;
    }
    // Keeps the order and any repeats of the list, so a prototype collected twice would show
    // twice.
    static std::string Names(const qkVector<proPrototype*>& prototypes)
    {
        std::string names;
        for (const proPrototype* prototype : prototypes)
            names += (names.empty() ? "" : " ") + std::string(prototype->m_Name.c_str());
        return names;
    }
    // Compares the text of the item found with the one asked for, so that a failed lookup is
    // reported here by name and not later as a puzzling selection.
    pfDesktopTreeCtrl::Item Item(CPrototypeEditor& editor, const std::string& text)
    {
        const pfDesktopTreeCtrl::Item item = editor.GetTree().FindItem(text, pfDesktopTreeCtrl::ROOT);
        EXPECT_EQ(editor.GetTree().GetItemText(item), text);
        return item;
    }
    // Counts files at every depth but not folders. Equal counts before and after an action show
    // that it added no file anywhere below the design folder.
    size_t DesignFileCount() const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Root / "DATA/DESIGN"))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_F(CPrototypeEditorTest, TheTreeShowsXmlDesignsAndFoldersAndSortsTheFirstFolder)
{
    WriteData("DESIGN/Houses/Zed.xml", EditorDesign("entBuilding"));
    // The upper-case extension is accepted like ".xml", and the tree shows the name in lower case
    // as "a".
    WriteData("DESIGN/Houses/A.XML", EditorDesign("entBuilding"));
    // Neither the INI design nor the text file below may appear in the expected tree.
    WriteData("DESIGN/Houses/b.ini", "[SIM]\nType = receptor\n");
    WriteData("DESIGN/Houses/notes.txt", "x");
    WriteData("DESIGN/Houses/Old/deep.xml", EditorDesign("entBuilding"));
    WriteData("DESIGN/Trees/birch.xml", EditorDesign("entTree"));
    StartPrototypes();
    CPrototypeEditor editor;
    editor.OnActivate();
    // "DIR old" sorts before the files of the first folder ('D' before the lower-case letters).
    EXPECT_EQ(TreeText(editor.GetTree()), "DIR houses [DIR old [deep] a zed] DIR trees [birch]");
    // Seven texts are three folders (houses, old, trees) and four prototypes (deep, a, zed,
    // birch); the root adds none.
    EXPECT_EQ(editor.GetTexts().size(), 7u);
}

TEST_F(CPrototypeEditorTest, SelectingAFolderOrAPrototypeWithAFolderMergesEveryPrototypeBelow)
{
    WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding", "", "<SIM><Level>3</Level></SIM>"));
    // Lies two folders below "houses", so collecting it needs a descent through every level, not
    // just the direct children.
    WriteData("DESIGN/Houses/Deep/Deeper/house09.xml", EditorDesign("entBuilding"));
    WriteData("DESIGN/Trees/birch.xml", EditorDesign("entTree"));
    WriteData("DESIGN/Trees/oak.xml", EditorDesign("entTree"));
    StartPrototypes();
    CPrototypeEditor editor;
    editor.OnActivate();
    pfDesktopTreeCtrl& tree = editor.GetTree();

    tree.Choose({Item(editor, "DIR houses")});
    // house09 comes first because the subfolder sorts before the files of its parent and is walked
    // to its end before them.
    EXPECT_EQ(Names(editor.CollectSelection()), "house09 house01");
    EXPECT_GT(editor.GetGrid().GetRowCount(), 0u);

    // The result follows the order of the selection, so birch stays ahead of the folder's
    // prototypes although its own folder comes later in the tree.
    tree.Choose({Item(editor, "birch"), Item(editor, "DIR houses")});
    EXPECT_EQ(Names(editor.CollectSelection()), "birch house09 house01");
    // A prototype that the folder holds as well is taken once.
    tree.Choose({Item(editor, "house01"), Item(editor, "DIR houses")});
    // house01 keeps the place its own item gave it, and the folder then adds only house09.
    EXPECT_EQ(Names(editor.CollectSelection()), "house01 house09");

    // An empty selection must clear the grid that the earlier choices filled.
    tree.Choose({});
    EXPECT_EQ(editor.GetGrid().GetRowCount(), 0u);
}

TEST_F(CPrototypeEditorTest, SaveAllStopsAtTheFirstWriteProtectedDesign)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        WriteData(std::string("DESIGN/") + name + ".xml", EditorDesign("entBuilding"));
    // The content does not matter, since the test asks only whether the file still exists after
    // the save.
    WriteData("Prototype.dat", "cache");
    StartPrototypes();
    // The level changes in memory only, so a 7 found in a design file proves that this file was
    // written.
    for (const char* name : {"alpha", "beta", "gamma"})
        m_Controller->FindPrototype(name)->m_Level = 7;
    // The read-only attribute is the protection whatever the rights of the test.
    ASSERT_TRUE(pfSetReadOnly((m_Root / "DATA/DESIGN/beta.xml").string().c_str(), true));
    CPrototypeEditor editor;
    editor.OnActivate();
    editor.GetButton(CPrototypeEditor::s_SaveAllId)->Click();
    // The cache is gone even though the save stopped halfway, since alpha.xml on disk no longer
    // matches what was there before.
    EXPECT_FALSE(DataExists("Prototype.dat"));
    EXPECT_NE(ReadData("DESIGN/alpha.xml").find("<Level>7</Level>"), std::string::npos);
    EXPECT_EQ(ReadData("DESIGN/beta.xml").find("<Level>7</Level>"), std::string::npos);
    // gamma was not protected; it keeps its old level only because the save ended at beta.
    EXPECT_EQ(ReadData("DESIGN/gamma.xml").find("<Level>7</Level>"), std::string::npos);
    EXPECT_EQ(m_Reports->CountContaining("File is write-protected"), 1u);
    EXPECT_EQ(m_Reports->CountContaining("beta.xml"), 1u);

    // Saving the selection goes on past it.
    m_Reports->Clear();
    // beta stands before gamma in the selection, so the 7 found in gamma.xml shows that the save
    // went on after the refusal.
    editor.GetTree().Choose({Item(editor, "beta"), Item(editor, "gamma")});
    editor.GetButton(CPrototypeEditor::s_SaveSelectionId)->Click();
    EXPECT_EQ(m_Reports->CountContaining("File is write-protected"), 1u);
    EXPECT_NE(ReadData("DESIGN/gamma.xml").find("<Level>7</Level>"), std::string::npos);
    // Takes the attribute off again, so that the test leaves no read-only file behind.
    pfSetReadOnly((m_Root / "DATA/DESIGN/beta.xml").string().c_str(), false);
}

TEST_F(CPrototypeEditorTest, TheReloadsReadTheDesignsBack)
{
    WriteData("DESIGN/alpha.xml", EditorDesign("entBuilding", "", "<SIM><Level>2</Level></SIM>"));
    WriteData("DESIGN/beta.xml", EditorDesign("entBuilding", "", "<SIM><Level>4</Level></SIM>"));
    StartPrototypes();
    CPrototypeEditor editor;
    editor.OnActivate();
    // Both pointers are taken before the reloads and read after them, so a reload has to refill
    // the existing objects and not replace them.
    proPrototype* alpha = m_Controller->FindPrototype("alpha");
    proPrototype* beta = m_Controller->FindPrototype("beta");
    ASSERT_EQ(alpha->m_Level, 2u);
    // 9 stands in neither file, so a level of 2 or 4 afterwards can only have come from the disk.
    alpha->m_Level = beta->m_Level = 9;
    editor.GetTree().Choose({Item(editor, "alpha")});
    editor.GetButton(CPrototypeEditor::s_ReloadSelectionId)->Click();
    EXPECT_EQ(alpha->m_Level, 2u);
    EXPECT_EQ(beta->m_Level, 9u);
    // A design file gone is skipped.
    std::filesystem::remove(m_Root / "DATA/DESIGN/alpha.xml");
    alpha->m_Level = 9;
    // alpha has no file left and keeps its 9, while beta still goes from 9 back to 4: one missing
    // file does not end the reload.
    editor.GetButton(CPrototypeEditor::s_ReloadAllId)->Click();
    EXPECT_EQ(alpha->m_Level, 9u);
    EXPECT_EQ(beta->m_Level, 4u);
}

// "Destroy ini" set: an INI design is written as XML beside it and then put aside as ".bak"; off, it is left.
TEST_F(CPrototypeEditorTest, DestroyIniWritesAnIniDesignAsXmlAndOnlyThenRemovesIt)
{
    WriteData("DESIGN/alpha.xml", EditorDesign("entBuilding"));
    StartPrototypes();
    // Written after the prototypes were started, so it makes no prototype of its own; alpha is
    // pointed at it by hand below.
    WriteData("DESIGN/old.ini", "[SIM]\nType = receptor\n");
    proPrototype* alpha = m_Controller->FindPrototype("alpha");
    const qkString ini("../DATA/DESIGN/old.ini");
    alpha->m_DesignFile = ini;
    alpha->m_Level = 5;
    CPrototypeEditor editor;
    editor.OnActivate();
    // First pass with the box still off: the INI file keeps its text and no XML appears beside it.
    editor.GetButton(CPrototypeEditor::s_SaveAllId)->Click();
    EXPECT_EQ(ReadData("DESIGN/old.ini"), "[SIM]\nType = receptor\n");
    EXPECT_FALSE(DataExists("DESIGN/old.xml"));

    // One click turns the box on, so this half relies on it starting unset.
    editor.GetDestroyIni().Click();
    editor.GetButton(CPrototypeEditor::s_SaveAllId)->Click();
    EXPECT_NE(ReadData("DESIGN/old.xml").find("<Level>5</Level>"), std::string::npos);
    EXPECT_FALSE(DataExists("DESIGN/old.ini"));
    EXPECT_EQ(ReadData("DESIGN/old.ini.bak"), "[SIM]\nType = receptor\n");
    // The prototype has to follow to the new file, or it would go on naming an INI file that is no
    // longer there.
    EXPECT_EQ(alpha->m_DesignFile, qkString("../DATA/DESIGN/old.xml"));
}

TEST_F(CPrototypeEditorTest, DuplicatingHouse01MakesHouse02WithItsModelAndSelectsIt)
{
    // The model's file name matches the prototype's name. The copy swaps that part and keeps the
    // folder: Models\Houses\house01.sg becomes Models\Houses\house02.sg.
    WriteData("DESIGN/Houses/house01.xml",
              EditorDesign("entBuilding", "Models\\Houses\\house01.sg", "<SIM><Level>6</Level></SIM>"));
    WriteData("DESIGN/Houses/villa.xml", EditorDesign("entBuilding"));
    StartPrototypes();
    CPrototypeEditor editor;
    editor.OnActivate();
    editor.GetTree().Choose({Item(editor, "house01")});
    editor.GetNewName().Type("house02");
    proPrototype* copy = editor.DuplicateSelected();
    ASSERT_NE(copy, nullptr);
    const std::string text = ReadData("DESIGN/Houses/house02.xml");
    EXPECT_NE(text.find("<MeshState0>Models\\Houses\\house02.sg</MeshState0>"), std::string::npos) << text;
    EXPECT_NE(text.find("<PrototypeNameKey>house02</PrototypeNameKey>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Level>6</Level>"), std::string::npos);
    EXPECT_EQ(m_Controller->FindPrototype("house02"), copy);
    // The copy must be found by its internal ID as well as by its name, and both must give the
    // same object.
    EXPECT_EQ(m_Controller->GetPrototype(uint32_t(copy->m_InternalID)), copy);
    EXPECT_TRUE(DataExists("Prototype.dat"));
    // The source is untouched.
    EXPECT_NE(ReadData("DESIGN/Houses/house01.xml").find("house01.sg"), std::string::npos);
    const pfDesktopTreeCtrl& tree = editor.GetTree();
    ASSERT_EQ(tree.GetSelections().size(), 1u);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "house02");
    // A successful duplicate empties the name box; a refused one leaves the typed name standing,
    // as the next test checks.
    EXPECT_EQ(editor.GetNewName().GetText(), "");
}

TEST_F(CPrototypeEditorTest, ABadOrTakenDuplicateNameIsRefusedAndNothingIsWritten)
{
    WriteData("DESIGN/Houses/house01.xml", EditorDesign("entBuilding", "house01.sg"));
    WriteData("DESIGN/Houses/villa.xml", EditorDesign("entBuilding"));
    StartPrototypes();
    CPrototypeEditor editor;
    editor.OnActivate();
    const size_t files = DesignFileCount();
    // The names cover a slash, a backslash, a bare "..", an empty name, 300 characters, a blank
    // and two names in use. "HOUSE01" is refused because house01 exists, so case makes no
    // difference.
    for (const std::string& name :
         {std::string("a/b"), std::string(".."), std::string(), std::string(300, 'h'), std::string("villa"),
          std::string("HOUSE01"), std::string("..\\up"), std::string("with space")})
    {
        // Cut to 20 characters, so that the name of 300 letters does not flood a failure message.
        SCOPED_TRACE(name.substr(0, 20));
        editor.GetTree().Choose({Item(editor, "house01")});
        editor.GetNewName().Type(name);
        EXPECT_EQ(editor.DuplicateSelected(), nullptr);
        EXPECT_EQ(DesignFileCount(), files);
        EXPECT_EQ(editor.GetNewName().GetText(), name);
    }
    // The file count would not reveal an overwritten villa.xml, so its content is compared as
    // well.
    EXPECT_EQ(ReadData("DESIGN/Houses/villa.xml"), EditorDesign("entBuilding"));
    // A folder item names no prototype: nothing happens.
    editor.GetTree().Choose({Item(editor, "DIR houses")});
    editor.GetNewName().Type("house03");
    EXPECT_EQ(editor.DuplicateSelected(), nullptr);
    EXPECT_EQ(DesignFileCount(), files);
    // A model named without a folder keeps none.
    editor.GetTree().Choose({Item(editor, "house01")});
    // "house03" is still in the box, because the refusal on the folder left it there; only the
    // selection had to change.
    ASSERT_NE(editor.DuplicateSelected(), nullptr);
    EXPECT_NE(ReadData("DESIGN/Houses/house03.xml").find("<MeshState0>house03.sg</MeshState0>"), std::string::npos);
}

} // namespace
