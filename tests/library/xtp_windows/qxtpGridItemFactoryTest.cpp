// Tests of the row factory on the sample object: the row kind and first text of every value type and of each
// restriction kind, a vector's sons following its elements, a merged row of several objects, and the folder and
// file rows' choices and chosen paths.
#include "qxtpGridItemFactory.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFolderDialog.h"
#include "qkString.h"
#include "qpIntersector.h"
#include "qpMultipleVariable.h"
#include "qpPropertyManager.h"
#include "qpRestrictionManager.h"
#include "qxtpCheckBoxItem.h"
#include "qxtpCheckBoxList.h"
#include "qxtpColorItem.h"
#include "qxtpComboItem.h"
#include "qxtpDirectoryItem.h"
#include "qxtpFileItem.h"
#include "qxtpFloatItem.h"
#include "qxtpSpinnerItem.h"
#include "vhGridSample.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

class qxtpGridItemFactoryTest : public testing::Test
{
protected:
    std::unique_ptr<qxtpPropertyGridItem> Make(vhGridSample& object, const char* path)
    {
        qpIterator it = m_Set.GetIterator(&object);
        EXPECT_TRUE(it.FindAbsolute(path)) << path;
        auto item = m_Factory.CreateItem(it);
        EXPECT_NE(item, nullptr) << path;
        return item;
    }
    static std::string Shown(const qxtpPropertyGridItem& item) { return item.GetValue().c_str(); }
    static std::string Choices(qxtpComboItem& item)
    {
        std::string joined;
        for (const qkString& choice : item.GetChoices())
            joined += std::string(choice.c_str()) + "|";
        return joined;
    }

    vhGridSampleSet m_Set;
    qxtpGridItemFactory m_Factory;
};

// Which row each value type gets, and the text it shows at once.
TEST_F(qxtpGridItemFactoryTest, EveryValueTypeGetsItsRowShowingTheObjectsValue)
{
    struct Case
    {
        const char* m_Path;
        const std::type_info& m_Kind;
        const char* m_Text;
    };
    const Case cases[] = {
        {"Numbers/S64", typeid(qxtpSpinnerItem), "-705032704"}, // the low 32 bits of -5000000000
        {"Numbers/U64", typeid(qxtpSpinnerItem), "7"},
        {"Numbers/U32", typeid(qxtpSpinnerItem), "-2147483648"},
        {"Numbers/S32", typeid(qxtpSpinnerItem), "3"},
        {"Numbers/U16", typeid(qxtpSpinnerItem), "65535"},
        {"Numbers/S16", typeid(qxtpSpinnerItem), "-2"},
        {"Numbers/U8", typeid(qxtpSpinnerItem), "200"},
        {"Numbers/S8", typeid(qxtpSpinnerItem), "-100"},
        {"Numbers/Bool", typeid(qxtpCheckBoxItem), "1"},
        {"Numbers/F32", typeid(qxtpFloatItem), "1.5"},
        {"Numbers/F64", typeid(qxtpFloatItem), "0.25"},
        {"Weather", typeid(qxtpComboItem), "RAIN"},
        {"Name", typeid(qxtpPropertyGridItem), "abc"},
        {"Tint", typeid(qxtpColorItem), "10,20,30,255"},
        {"Points/P4f", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P3f", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P2f", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P4s32", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P3s32", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P2s32", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P4u32", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P3u32", typeid(qxtpPropertyGridItem), nullptr},
        {"Points/P2u32", typeid(qxtpPropertyGridItem), nullptr},
        {"Wide", typeid(qxtpPropertyGridItem), "wide"},
        {"Floats", typeid(qxtpPropertyGridItem), nullptr},
        // Limits leave the row to the type.
        {"Camera/Params/Near", typeid(qxtpFloatItem), "1"},
        {"Camera/Params/Level", typeid(qxtpSpinnerItem), "5"},
        {"Camera/Budget", typeid(qxtpSpinnerItem), "100"},
    };
    vhGridSample object;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        auto item = Make(object, c.m_Path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(typeid(*item), c.m_Kind);
        qpVariable* variable = item->GetIterator().GetVariable();
        ASSERT_NE(variable, nullptr);
        qkString own;
        ASSERT_TRUE(variable->ToString(own));
        // Rows of the text kinds show the variable's own text.
        EXPECT_EQ(Shown(*item), c.m_Text != nullptr ? c.m_Text : own.c_str());
        // The row is bound to the property it was made for.
        EXPECT_EQ(item->GetIterator().GetCurrentProperty()->GetName()->c_str(),
                  std::string(item->GetCaption().c_str()));
    }
}

TEST_F(qxtpGridItemFactoryTest, RestrictionsChooseListsCheckListsAndChoosers)
{
    vhGridSample object;
    auto weather = Make(object, "Weather");
    // An enumeration without a restriction lists its names by value.
    EXPECT_EQ(Choices(static_cast<qxtpComboItem&>(*weather)), "SUN|RAIN|SNOW|");
    EXPECT_EQ(weather->GetFlags(), 5u);
    auto style = Make(object, "Looks/Style");
    ASSERT_EQ(typeid(*style), typeid(qxtpComboItem));
    // The restriction's names in name order; the value shows at the next refresh.
    EXPECT_EQ(Choices(static_cast<qxtpComboItem&>(*style)), "High|Low|Medium|");
    EXPECT_EQ(Shown(*style), "");
    EXPECT_TRUE(style->Update(false));
    EXPECT_EQ(Shown(*style), "Low");
    auto layers = Make(object, "Layers");
    ASSERT_EQ(typeid(*layers), typeid(qxtpCheckBoxList));
    auto& list = static_cast<qxtpCheckBoxList&>(*layers);
    ASSERT_EQ(list.GetPairs().size(), 4u);
    EXPECT_EQ(list.GetPairs()[0].first, 1u);
    EXPECT_STREQ(list.GetPairs()[3].second.c_str(), "LAND");
    auto texture = Make(object, "Looks/Texture");
    ASSERT_EQ(typeid(*texture), typeid(qxtpFileItem));
    // Folder and file rows show the stored text at once.
    EXPECT_EQ(Shown(*texture), "wall");
    EXPECT_EQ(texture->GetFlags(), 7u);
    auto folder = Make(object, "Looks/Folder");
    ASSERT_EQ(typeid(*folder), typeid(qxtpDirectoryItem));
    EXPECT_EQ(Shown(*folder), "north");
}

// The check list toggles a pair's bits: set when none is, cleared when any is; the new number reaches the
// object through the value-changed hook.
TEST_F(qxtpGridItemFactoryTest, TheCheckListTogglesBitsAndWritesTheNumber)
{
    vhGridSample object;
    auto item = Make(object, "Layers");
    auto& list = static_cast<qxtpCheckBoxList&>(*item);
    item->SetValueChangedHandler([](qxtpPropertyGridItem& changed) { changed.Update(true); });
    list.SetCellRect({100, 20, 200, 38});
    EXPECT_TRUE(list.Update(false));
    EXPECT_EQ(list.GetBits(), 2u);
    list.OnLButtonDown(150, 30);
    ASSERT_TRUE(list.IsPopupOpen());
    EXPECT_EQ(list.GetRowHeight(), 18);
    EXPECT_EQ(list.GetPopupRect().m_Top, 39);
    EXPECT_EQ(list.GetPopupRect().Height(), 5 * 18 + 2);
    list.OnPopupClick(5); // ROADS: 2 | 1
    EXPECT_EQ(object.m_Layers, 3);
    list.OnPopupClick(3 * 18 + 1); // LAND (6) shares WATER's bit: cleared
    EXPECT_EQ(object.m_Layers, 1);
    list.OnPopupClick(3 * 18 + 1); // none of 6 set now: both set
    EXPECT_EQ(object.m_Layers, 7);
    list.OnPopupClick(4 * 18); // the "Close" row
    EXPECT_FALSE(list.IsPopupOpen());
    list.SetReadOnly(true);
    list.OnInplaceButtonDown();
    EXPECT_FALSE(list.IsPopupOpen());
}

TEST_F(qxtpGridItemFactoryTest, AComboListOpensOnTheShownChoiceAndAChoiceIsWritten)
{
    vhGridSample object;
    auto item = Make(object, "Looks/Style");
    auto& combo = static_cast<qxtpComboItem&>(*item);
    item->SetValueChangedHandler([](qxtpPropertyGridItem& changed) { changed.Update(true); });
    combo.Update(false);
    // No list without a place to show it.
    combo.OnInplaceButtonDown();
    EXPECT_FALSE(combo.IsListShown());
    combo.SetCellRect({100, 20, 200, 38});
    object.m_Style = "LOW";
    combo.Update(false);
    combo.OnLButtonDown(150, 25);
    ASSERT_TRUE(combo.IsListShown());
    EXPECT_EQ(combo.GetListSelection(), 1); // "Low", without regard to case
    EXPECT_EQ(combo.GetListRect().m_Right, 202);
    EXPECT_EQ(combo.GetListRect().m_Bottom, 38 + 550);
    combo.ChooseEntry(2);
    EXPECT_STREQ(object.m_Style.c_str(), "Medium");
    EXPECT_FALSE(combo.IsListShown());
    combo.OnLButtonDown(50, 25); // outside the value: the list goes
    EXPECT_FALSE(combo.HasList());
    combo.SetReadOnly(true);
    combo.OnInplaceButtonDown();
    EXPECT_FALSE(combo.IsListShown());
}

// A vector of three shows three sons; when it shrinks to one, the next refresh removes the other two.
TEST_F(qxtpGridItemFactoryTest, AVectorsSonsFollowItsElements)
{
    vhGridSample object;
    auto item = Make(object, "Floats");
    m_Factory.CreateArrayItems(*item, item->GetIterator());
    ASSERT_EQ(item->GetChildCount(), 3u);
    EXPECT_STREQ(item->GetChild(0)->GetCaption().c_str(), "Floats[0]");
    EXPECT_STREQ(item->GetChild(2)->GetCaption().c_str(), "Floats[2]");
    EXPECT_EQ(typeid(*item->GetChild(1)), typeid(qxtpFloatItem));
    EXPECT_EQ(Shown(*item->GetChild(1)), "2");
    object.m_Floats.resize(1);
    object.m_Floats[0] = 8.5f;
    EXPECT_TRUE(item->Update(false));
    ASSERT_EQ(item->GetChildCount(), 1u);
    EXPECT_EQ(Shown(*item->GetChild(0)), "8.5");
    object.m_Floats.push_back(4.0f);
    item->Update(false);
    ASSERT_EQ(item->GetChildCount(), 2u);
    EXPECT_STREQ(item->GetChild(1)->GetCaption().c_str(), "Floats[1]");
    EXPECT_EQ(Shown(*item->GetChild(1)), "4");
    // A son writes its element.
    item->GetChild(1)->SetValue(qkString("6.25"));
    EXPECT_TRUE(item->GetChild(1)->Update(true));
    EXPECT_EQ(object.m_Floats[1], 6.25f);
}

// Typing in the selected row's edit while a refresh brings another value: the typed text stays unless the
// whole text is selected or the caret stands at the start with nothing selected.
TEST_F(qxtpGridItemFactoryTest, ARefreshLeavesWhatIsBeingTypedAlone)
{
    struct Case
    {
        const char* m_Typed;
        uint32_t m_SelStart;
        uint32_t m_SelEnd;
        bool m_Replaced;
    };
    const Case cases[] = {
        {"45", 2, 2, false}, // the caret at the end
        {"45", 1, 1, false}, // in the middle
        {"45", 0, 1, false}, // part selected from the start
        {"45", 0, 0, true},  // the caret at the start
        {"45", 0, 2, true},  // all selected
    };
    vhGridSample object;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Typed + std::to_string(c.m_SelStart) + std::to_string(c.m_SelEnd));
        object.m_S32 = 3;
        auto item = Make(object, "Numbers/S32");
        item->OnSelect();
        ASSERT_NE(item->GetEdit(), nullptr);
        item->TypeInEdit(qkString(c.m_Typed), c.m_SelStart, c.m_SelEnd);
        object.m_S32 = 77;
        item->Update(false);
        EXPECT_STREQ(item->GetEdit()->m_Text.c_str(), c.m_Replaced ? "77" : c.m_Typed);
    }
    // A row that is not selected always takes the new value.
    auto item = Make(object, "Numbers/S32");
    object.m_S32 = 12;
    EXPECT_TRUE(item->Update(false));
    EXPECT_EQ(Shown(*item), "12");
}

// A limited value gets a spinner; a value outside the limits is corrected by the variable when written.
TEST_F(qxtpGridItemFactoryTest, ASpinnerStepsTheValueAndTheLimitsActWhenWritten)
{
    vhGridSample object;
    auto item = Make(object, "Camera/Params/Level");
    auto& spinner = static_cast<qxtpSpinnerItem&>(*item);
    item->SetValueChangedHandler([](qxtpPropertyGridItem& changed) { changed.Update(true); });
    spinner.OnSpinClick(1);
    EXPECT_EQ(object.m_Level, 5); // no button before the row is selected
    spinner.OnSelect();
    ASSERT_TRUE(spinner.IsSpinShown());
    spinner.OnSpinClick(1);
    EXPECT_EQ(object.m_Level, 6);
    // Dragging: the first move records the height, each later one adds the distance moved up.
    spinner.OnSpinMouseMove(300, true);
    EXPECT_EQ(object.m_Level, 6);
    spinner.OnSpinMouseMove(297, true);
    EXPECT_EQ(object.m_Level, 9);
    spinner.OnSpinClick(1); // ignored while dragging
    EXPECT_EQ(object.m_Level, 9);
    spinner.OnSpinMouseMove(290, true);
    EXPECT_EQ(object.m_Level, 10); // 16 is corrected to the upper limit
    spinner.OnSpinMouseMove(290, false);
    EXPECT_FALSE(spinner.IsDragging());
    // What the person typed counts before the step.
    spinner.Update(false);
    spinner.TypeInEdit(qkString("2"), 1, 1);
    spinner.OnSpinClick(-1);
    EXPECT_EQ(object.m_Level, 1);
    spinner.OnDeselect();
    EXPECT_FALSE(spinner.IsSpinShown());
    spinner.SetReadOnly(true);
    spinner.OnSelect();
    EXPECT_FALSE(spinner.IsSpinShown());
}

TEST_F(qxtpGridItemFactoryTest, ClickingAReadOnlyCheckBoxDoesNothing)
{
    vhGridSample object;
    auto item = Make(object, "Numbers/Bool");
    item->SetValueChangedHandler([](qxtpPropertyGridItem& changed) { changed.Update(true); });
    item->SetCellRect({100, 0, 200, 18});
    item->OnLButtonDown(150, 5); // on the value, not the box
    EXPECT_TRUE(object.m_Bool);
    item->OnLButtonDown(105, 5); // on the box
    EXPECT_FALSE(object.m_Bool);
    item->OnLButtonDblClk();
    EXPECT_TRUE(object.m_Bool);
    item->SetReadOnly(true);
    item->OnLButtonDown(105, 5);
    item->OnLButtonDblClk();
    EXPECT_TRUE(object.m_Bool);
}

// Several objects merged: the row edits all of them and shows a value only while they agree.
TEST_F(qxtpGridItemFactoryTest, AMergedRowWritesEveryObject)
{
    vhGridSample a, b, c;
    b.m_S32 = 4;
    qpIntersector merger;
    merger.AddIterator(m_Set.GetIterator(&a));
    merger.AddIterator(m_Set.GetIterator(&b));
    merger.AddIterator(m_Set.GetIterator(&c));
    qpIterator it;
    merger.GetIterator(it);
    ASSERT_TRUE(it.FindAbsolute("Numbers/S32"));
    auto item = m_Factory.CreateItem(it);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(typeid(*item), typeid(qxtpSpinnerItem));
    EXPECT_TRUE(item->GetIterator().GetVariable()->IsMultiple());
    item->Update(false);
    EXPECT_EQ(Shown(*item), "");
    item->SetValue(qkString("21"));
    EXPECT_TRUE(item->Update(true));
    EXPECT_EQ(a.m_S32, 21);
    EXPECT_EQ(b.m_S32, 21);
    EXPECT_EQ(c.m_S32, 21);
    item->Update(false);
    EXPECT_EQ(Shown(*item), "21");
}

class qxtpChooserTest : public qxtpGridItemFactoryTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qxtpChooser"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "textures" / "old");
        std::ofstream(m_Root / "textures" / "wall.dds") << "x";
        std::ofstream(m_Root / "roof.tga") << "x";
        m_Manager = qpPropertyManager::Start(true);
        m_Sample = std::make_unique<vhGridSampleSet>(m_Root.string().c_str());
        pfDesktopFileDialog::ClearAnswers();
        pfDesktopFolderDialog::ClearAnswers();
    }
    void TearDown() override
    {
        m_Sample.reset();
        qpPropertyManager::Stop();
    }
    std::unique_ptr<qxtpPropertyGridItem> MakeIn(vhGridSample& object, const char* path)
    {
        qpIterator it = m_Sample->GetIterator(&object);
        EXPECT_TRUE(it.FindAbsolute(path)) << path;
        auto item = m_Factory.CreateItem(it);
        item->SetValueChangedHandler([](qxtpPropertyGridItem& changed) { changed.Update(true); });
        return item;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    qpPropertyManager* m_Manager = nullptr;
    std::unique_ptr<vhGridSampleSet> m_Sample;
};

// One mask: the chosen file is stored without its extension; two masks keep it.
TEST_F(qxtpChooserTest, AFileChosenBelowTheBaseFolderIsStoredRelativeToIt)
{
    vhGridSample object;
    auto texture = MakeIn(object, "Looks/Texture");
    pfDesktopFileDialog::PushAnswer((m_Root / "textures" / "wall.dds").string());
    texture->OnInplaceButtonDown();
    EXPECT_STREQ(object.m_Texture.c_str(), "textures\\wall");
    pfDesktopFileRequest request;
    pfDesktopFileDialog::GetLast(&request);
    ASSERT_EQ(request.m_Filters.size(), 2u);
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.dds");
    EXPECT_EQ(request.m_Filters[1].m_Description, "All files (*.*)");
    auto model = MakeIn(object, "Looks/Model");
    pfDesktopFileDialog::PushAnswer((m_Root / "textures" / "wall.dds").string());
    model->OnInplaceButtonDown();
    EXPECT_STREQ(object.m_Model.c_str(), "textures\\wall.dds");
    pfDesktopFileDialog::GetLast(&request);
    EXPECT_EQ(request.m_Filters[0].m_Pattern, "*.dds;*.tga");
    // A cancelled dialog changes nothing.
    model->OnInplaceButtonDown();
    EXPECT_STREQ(object.m_Model.c_str(), "textures\\wall.dds");
}

TEST_F(qxtpChooserTest, AFolderChosenBelowTheBaseFolderIsStoredRelativeToIt)
{
    vhGridSample object;
    auto folder = MakeIn(object, "Looks/Folder");
    pfDesktopFolderDialog::PushAnswer((m_Root / "textures" / "old").string());
    folder->OnInplaceButtonDown();
    EXPECT_STREQ(object.m_Folder.c_str(), "textures\\old");
    pfDesktopFolderRequest request;
    pfDesktopFolderDialog::GetLast(&request);
    EXPECT_EQ(request.m_Title, "Select your folder");
}

// A click in the value lists the base folder's files the first time and opens the list on them.
TEST_F(qxtpChooserTest, AClickInTheValueListsTheFolderOnce)
{
    vhGridSample object;
    qkVString masks;
    masks.push_back(qkString("dds"));
    // The restriction manager's own restriction, whose list its refresh fills.
    auto restriction = m_Manager->GetRestrictionManager()->CreateFileRestriction(m_Root.string().c_str(), masks);
    qxtpFileItem item(qkString("Texture"), restriction.get());
    item.SetCellRect({100, 0, 200, 18});
    item.OnLButtonDown(150, 5);
    EXPECT_EQ(item.GetFlags(), 3u);
    ASSERT_EQ(item.GetChoices().size(), 1u);
    EXPECT_STREQ(item.GetChoices()[0].c_str(), "textures\\wall");
    EXPECT_TRUE(restriction->GetList()->m_Scanned);
    item.OnLButtonDown(150, 5);
    EXPECT_TRUE(item.IsListShown());
    EXPECT_EQ(item.GetListEntries().size(), 1u);
    item.OnLButtonDown(20, 5);
    EXPECT_FALSE(item.HasList());
}

} // namespace
