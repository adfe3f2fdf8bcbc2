// The bundled bookmarks.ini is what this generator writes (VH_WRITE_SAMPLE_DATA=1 rewrites it), and the game's
// overlay built from the bundled files gives the bookmark-citizens module every widget it binds: the chooser picks
// and shows candidates of a town, a saved one shows in the list with its name.
#include "cVirtualTable.h"
#include "ovwBookmarkCitizensModule.h"
#include "ovwOverlayWidgetController.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenTestSupport.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// VH_DATA_DIR is set at build time, so the tests find the bundled overlay whatever folder they run
// from. Only the rewriting mode writes here; the fixture below copies the folder and works on the
// copy.
std::filesystem::path BkSampleOverlay()
{
    return std::filesystem::path(VH_DATA_DIR) / "overlay";
}

// The order is shared with the colours below by index, and it also sets the order of the generated
// sections, so a change here means the stored file has to be written again.
const char* const kBkCultures[6] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
// Entry c belongs to kBkCultures[c], so FRINGE at index 4 has 146 82 176 255. Templates and
// chooser icons both read this table, which keeps a culture in one colour everywhere.
const char* const kBkCultureColours[6] = {"70 96 168 255",   "214 178 64 255", "178 62 58 255",
                                          "118 112 104 255", "146 82 176 255", "84 160 92 255"};

// Pads to two digits, so 7 gives "07" and 12 gives "12". The names built from it must match those
// the tests look up, such as the ones ending in HEAD_00.
std::string BkNumber(int32_t n)
{
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%02d", n);
    return digits;
}

// Writes the sections of the bookmark widgets in the overlay's definition syntax.
class BookmarkIniWriter
{
public:
    // An aggregate: the writers below fill it with braces by position, so moving or inserting a
    // field shifts the values of each call.
    struct Widget
    {
        std::string m_Name;
        const char* m_Type;
        std::string m_Parent;
        int32_t m_X, m_Y, m_Width, m_Height;
        // Kept as text so that the depth reaches the file exactly as typed, with no float
        // formatting to upset the byte comparison. In this layout the smaller value lies in front:
        // a portrait at 0.53 covers its button at 0.54.
        const char* m_Z;
        // Written as both VISIBLE and ENABLE, so a widget that starts hidden also starts disabled.
        bool m_Shown;
        // Complete "KEY = value" lines, written in this order after the fixed keys.
        std::vector<std::string> m_Keys;
    };
    // Appends one section to the text and its name to the list, so the names stay in file order
    // and a test can look up exactly the widgets that were written.
    void Add(const Widget& widget)
    {
        m_Names.push_back(widget.m_Name);
        m_Text << "\n[" << widget.m_Name << "]\nTYPE = " << widget.m_Type << "\nPARENT = " << widget.m_Parent
               << "\nSIZE = " << widget.m_X << " " << widget.m_Y << " " << widget.m_Width << " " << widget.m_Height
               << "\nZPRIORITY = " << widget.m_Z << "\nVISIBLE = " << (widget.m_Shown ? 1 : 0)
               << "\nENABLE = " << (widget.m_Shown ? 1 : 0) << "\n";
        for (const std::string& key : widget.m_Keys)
            m_Text << key << "\n";
    }
    std::string Text() const { return m_Text.str(); }
    const std::vector<std::string>& Names() const { return m_Names; }

private:
    // A string stream can be moved but not copied, so the writer can be returned by value from a
    // function yet not duplicated.
    std::ostringstream m_Text;
    std::vector<std::string> m_Names;
};

const std::vector<std::string> kBkSwitch = {"TEXTURE_BEHAVIOR = BUTTON_STANDARD", "BTN_SUB_TYPE = SWITCH",
                                            "TEXT_COLOR = 255 255 255 255", "TEXT_JUSTIFY = CENTER"};

// Works on a copy, so the shared key lists stay unchanged for the next button. The callers pass a
// widget's name, or the part common to a numbered group, as the text.
std::vector<std::string> BkLabelled(const std::vector<std::string>& keys, const std::string& text)
{
    std::vector<std::string> all = keys;
    all.push_back("TEXT = " + text);
    return all;
}

// The keys with a text height, for buttons whose longest text needs a smaller one than the font's.
std::vector<std::string> BkAt(const std::vector<std::string>& keys, int32_t height)
{
    std::vector<std::string> all = keys;
    all.push_back("TEXT_HEIGHT = " + std::to_string(height));
    return all;
}

// The list on the right of the view: ten slots of a portrait, its culture mark and the name, a select button
// behind each, an open-chooser button in place of an empty slot, the hint-detail toggle and its panel; the ten
// name tags over the view.
void WriteList(BookmarkIniWriter& ini)
{
    const std::vector<std::string> frame = {"TEXTURE = PANEL", "BORDER_COLOR = 255 255 255 255"};
    const std::vector<std::string> portrait = {"BORDER_COLOR = 230 220 250 255"};
    const std::vector<std::string> name = {"TEXT_COLOR = 255 255 255 255", "TEXT_JUSTIFY = LEFT"};
    // The panel starts hidden until the module opens the list. It covers x 904 to 1020 and y 72 to
    // 652; the children below are placed from its corner.
    ini.Add({"WID_BOOKMARK_CITOYENS", "WIDGET", "INGAMESCREEN", 904, 72, 116, 580, "0.55", false, frame});
    for (int32_t i = 0; i < 10; ++i)
    {
        const std::string n = BkNumber(i);
        // A row every 54 units: slot 0 at 8, slot 9 at 494. The last select button then ends at
        // 540, above the hint-detail button at 552.
        const int32_t y = 8 + i * 54;
        // Starts 4 units left of and above the portrait and runs on to x 112, under the name as
        // well. It ends at y + 46 and the next one starts at y + 50, which leaves a gap of 4.
        ini.Add({"BUT_BOOKM_LIST_REGISTER_HEAD_" + n,
                 "BUTTON",
                 "WID_BOOKMARK_CITOYENS",
                 4,
                 y - 4,
                 108,
                 50,
                 "0.54",
                 true,
                 {"TEXTURE_BEHAVIOR = BUTTON_STANDARD", "BTN_SUB_TYPE = SWITCH"}});
        ini.Add({"WID_BOOKM_LIST_REGISTER_HEAD_" + n, "WIDGET", "WID_BOOKMARK_CITOYENS", 8, y, 40, 40, "0.53", true,
                 portrait});
        // Sits flush in the portrait's lower right corner, as 28 + 12 is the portrait's 40. It has
        // no colour of its own and starts hidden.
        ini.Add({"WID_BOOKM_LIST_REGISTER_HEAD_" + n + "_CULTURE",
                 "WIDGET",
                 "WID_BOOKM_LIST_REGISTER_HEAD_" + n,
                 28,
                 28,
                 12,
                 12,
                 "0.52",
                 false,
                 {}});
        // Lies over the portrait and most of the name area, so it and the slot's own widgets take
        // turns: saving a bookmark hides it and shows the select button. All ten carry the same
        // text, without the number.
        ini.Add({"BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD_" + n, "BUTTON", "WID_BOOKMARK_CITOYENS", 8, y, 100, 40,
                 "0.53", true, BkLabelled(kBkSwitch, "BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD")});
        // A bare holder for the two name lines. It starts hidden while its children are marked
        // shown, and the test below checks the holder's visibility once a bookmark is saved.
        ini.Add({"WID_BOOKM_LIST_REGISTER_NAME_HEAD_" + n,
                 "WIDGET",
                 "WID_BOOKMARK_CITOYENS",
                 52,
                 y,
                 60,
                 40,
                 "0.53",
                 false,
                 {}});
        // The upper of two lines of 18 units, at 2 and 20, which end at 38 inside the holder's 40.
        // This one receives the record's first name.
        ini.Add({"WID_BOOKM_LIST_REGISTER_NAME_HEAD_" + n + "_PRENOM", "WIDGET",
                 "WID_BOOKM_LIST_REGISTER_NAME_HEAD_" + n, 0, 2, 60, 18, "0.52", true, name});
        ini.Add({"WID_BOOKM_LIST_REGISTER_NAME_HEAD_" + n + "_NOM", "WIDGET", "WID_BOOKM_LIST_REGISTER_NAME_HEAD_" + n,
                 0, 20, 60, 18, "0.52", true, name});
    }
    ini.Add({"BUT_OPENCLOSE_WID_BOOKMARK_HINTDETAIL", "BUTTON", "WID_BOOKMARK_CITOYENS", 4, 552, 108, 22, "0.54", true,
             BkLabelled(kBkSwitch, "BUT_OPENCLOSE_WID_BOOKMARK_HINTDETAIL")});
    // A child of the screen, not of the list, since it stands to its left: it ends at x 900, just
    // before the list's 904, and both end at y 652.
    ini.Add({"WID_BOOKMARK_HINTDETAIL",
             "WIDGET",
             "INGAMESCREEN",
             660,
             560,
             240,
             92,
             "0.55",
             false,
             {"TEXTURE = PANEL", "BORDER_COLOR = 255 255 255 255", "TEXT = WID_BOOKMARK_HINTDETAIL",
              "TEXT_COLOR = 255 255 255 255", "TEXT_JUSTIFY = LEFT"}});
    // The position is only a placeholder, as the module moves a tag to its citizen's projected
    // place when it prepares a frame. Depth 0.6 puts the tags behind the panels at 0.55.
    for (int32_t i = 0; i < 10; ++i)
        ini.Add({"WID_BOOKM_HEAD_RENDERVIEW_" + BkNumber(i), "RENDER", "INGAMESCREEN", 0, 0, 96, 24, "0.6", false, {}});
}

// The six culture marks: the templates the module copies for every candidate and slot, and the selected panel's.
void WriteCultureTemplates(BookmarkIniWriter& ini)
{
    // One hidden template per culture. The name's ending tells them apart, so it has to come from
    // the same table as the filters and the icons.
    for (int32_t c = 0; c < 6; ++c)
        ini.Add({std::string("WID_BOOKM_LIST_REGISTER_HEAD_CULTURE_") + kBkCultures[c],
                 "WIDGET",
                 "INGAMESCREEN",
                 0,
                 0,
                 14,
                 14,
                 "0.5",
                 false,
                 {std::string("BACK_COLOR = ") + kBkCultureColours[c], "BORDER_COLOR = 255 255 255 255"}});
}

// The chooser in the middle of the view: the filters, the twenty candidates in two rows, the selected candidate
// with its name, sex, age and culture, and the save and cancel buttons.
void WriteChooser(BookmarkIniWriter& ini)
{
    const std::vector<std::string> text = {"TEXT_COLOR = 255 255 255 255", "TEXT_JUSTIFY = LEFT"};
    // Ends at x 892, short of the list at 904, so both panels can be open side by side.
    ini.Add({"WID_BOOKMARK_CHOOSE_CITOYENS",
             "WIDGET",
             "INGAMESCREEN",
             372,
             120,
             520,
             400,
             "0.55",
             false,
             {"TEXTURE = PANEL", "BORDER_COLOR = 255 255 255 255"}});
    const char* const sexes[3] = {"ALL", "MALE", "FEMALE"};
    for (int32_t s = 0; s < 3; ++s)
        ini.Add({std::string("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_SEX_") + sexes[s], "BUTTON",
                 "WID_BOOKMARK_CHOOSE_CITOYENS", 8 + s * 64, 8, 60, 20, "0.54", true,
                 BkLabelled(BkAt(kBkSwitch, 12), std::string("BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_SEX_") + sexes[s])});
    ini.Add({"BUT_BOOKM_CHOOSE_HEAD_RECALC_PORTRAITS", "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 392, 8, 120, 20,
             "0.54", true,
             BkLabelled({"TEXTURE_BEHAVIOR = BUTTON_STANDARD", "BTN_SUB_TYPE = NORMAL", "TEXT_COLOR = 255 255 255 255",
                         "TEXT_JUSTIFY = CENTER"},
                        "BUT_BOOKM_CHOOSE_HEAD_RECALC_PORTRAITS")});
    // Seven buttons for six cultures: c = 0 is ALL and c = 1 to 6 take entry c - 1. The last
    // starts at 440 and ends at 508, inside the panel's 520.
    for (int32_t c = 0; c < 7; ++c)
    {
        const std::string word = c == 0 ? "ALL" : kBkCultures[c - 1];
        ini.Add({"BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_CULT_" + word, "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 8 + c * 72,
                 32, 68, 20, "0.54", true,
                 BkLabelled(BkAt(kBkSwitch, 11), "BUT_BOOKM_CHOOSE_HEAD_RECALC_BY_CULT_" + word)});
    }
    for (int32_t i = 0; i < 20; ++i)
    {
        const std::string n = BkNumber(i);
        // Ten to a row: candidate 13 is in column 3 of row 1, so x = 10 + 3 * 50 = 160 and y = 60
        // + 56 = 116.
        const int32_t x = 10 + (i % 10) * 50;
        const int32_t y = 60 + (i / 10) * 56;
        // Hidden at first, because the module shows a button only for a candidate it has found;
        // the test below counts the visible ones. It sticks out 2 units round the portrait and 6
        // below it.
        ini.Add({"BUT_BOOKM_CHOOSE_HEAD_" + n,
                 "BUTTON",
                 "WID_BOOKMARK_CHOOSE_CITOYENS",
                 x - 2,
                 y - 2,
                 48,
                 52,
                 "0.54",
                 false,
                 {"TEXTURE_BEHAVIOR = BUTTON_STANDARD", "BTN_SUB_TYPE = SWITCH"}});
        ini.Add({"WID_BOOKM_CHOOSE_HEAD_" + n,
                 "WIDGET",
                 "WID_BOOKMARK_CHOOSE_CITOYENS",
                 x,
                 y,
                 44,
                 44,
                 "0.53",
                 false,
                 {"BORDER_COLOR = 230 220 250 255"}});
        ini.Add({"WID_BOOKM_CHOOSE_HEAD_" + n + "_CULTURE",
                 "WIDGET",
                 "WID_BOOKM_CHOOSE_HEAD_" + n,
                 30,
                 30,
                 12,
                 12,
                 "0.52",
                 false,
                 {}});
    }
    // Begins at y 184, below the second candidate row, whose buttons end at 166. It stays hidden
    // until a candidate is selected.
    ini.Add({"WID_BOOKM_CHOOSE_HEAD_SELECT",
             "WIDGET",
             "WID_BOOKMARK_CHOOSE_CITOYENS",
             10,
             184,
             96,
             96,
             "0.53",
             false,
             {"BORDER_COLOR = 230 220 250 255"}});
    ini.Add({"WID_BOOKM_CHOOSE_HEAD_SELECT_CULTURE",
             "WIDGET",
             "WID_BOOKM_CHOOSE_HEAD_SELECT",
             80,
             80,
             14,
             14,
             "0.52",
             false,
             {}});
    ini.Add({"EDIT_BOOKM_CHOOSE_HEAD_NAME_EDIT",
             "EDIT",
             "WID_BOOKMARK_CHOOSE_CITOYENS",
             116,
             184,
             260,
             22,
             "0.53",
             false,
             {"BORDER_COLOR = 255 255 255 255", "TEXT_COLOR = 255 255 255 255"}});
    ini.Add({"WID_BOOKM_CHOOSE_HEAD_SELECT_SEXE", "WIDGET", "WID_BOOKMARK_CHOOSE_CITOYENS", 116, 212, 120, 20, "0.53",
             false, text});
    ini.Add({"WID_BOOKM_CHOOSE_HEAD_SELECT_AGE", "WIDGET", "WID_BOOKMARK_CHOOSE_CITOYENS", 240, 212, 60, 20, "0.53",
             true, text});
    // All six icons share one place and start hidden, so the selected candidate's culture is told
    // by which of them is shown.
    for (int32_t c = 0; c < 6; ++c)
        ini.Add({std::string("WID_BOOKM_CHOOSE_HEAD_SELECT_CULT_ICONE_") + kBkCultures[c],
                 "WIDGET",
                 "WID_BOOKMARK_CHOOSE_CITOYENS",
                 116,
                 240,
                 24,
                 24,
                 "0.53",
                 false,
                 {std::string("BACK_COLOR = ") + kBkCultureColours[c], "BORDER_COLOR = 255 255 255 255"}});
    // NORMAL here where the filters, slots and candidates use SWITCH: these buttons carry out an
    // action and have no checked state to keep.
    const std::vector<std::string> normal = {"TEXTURE_BEHAVIOR = BUTTON_STANDARD", "BTN_SUB_TYPE = NORMAL",
                                             "TEXT_COLOR = 255 255 255 255", "TEXT_JUSTIFY = CENTER"};
    ini.Add({"BUT_BOOKM_CHOOSE_HEAD_SAVE_IN_BOOKMARK", "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 272, 364, 120, 26,
             "0.54", true, BkLabelled(normal, "BUT_BOOKM_CHOOSE_HEAD_SAVE_IN_BOOKMARK")});
    ini.Add({"BUT_BOOKM_CHOOSE_HEAD_CANCEL", "BUTTON", "WID_BOOKMARK_CHOOSE_CITOYENS", 396, 364, 116, 26, "0.54", true,
             BkLabelled(normal, "BUT_BOOKM_CHOOSE_HEAD_CANCEL")});
}

// Both the expected file text and the list of names to look up come from here, so they cannot
// drift apart. The order of the three calls is the order in the file.
BookmarkIniWriter BkGenerated()
{
    BookmarkIniWriter ini;
    WriteList(ini);
    WriteCultureTemplates(ini);
    WriteChooser(ini);
    return ini;
}

// The introduction and the default section go before the widgets. Each doubled backslash in the
// literal is a single one in the file, and any edit to this text, even in its comments, makes the
// stored file differ.
std::string BookmarkIni()
{
    return "; bookmarks.ini: the bookmarked citizens: the list of ten on the right of the view, the chooser of twenty\n"
           "; candidates, the six culture marks the module copies, and the name tags over the view. Written by the\n"
           "; overlay tests' generator (VH_WRITE_SAMPLE_DATA=1 test_game_overlay); change the generator, not this "
           "file.\n\n"
           "; Every widget of this file writes its text in the overlay's font.\n"
           "[#DEFAULT]\n"
           "TEXT_FONT = ..\\Data\\Fonte\\Arial_Bold_14.fnt\n" +
           BkGenerated().Text();
}

// Binary mode keeps line ends as stored, which an exact comparison needs. A file that cannot be
// opened gives an empty string, so the test fails on the comparison instead of throwing.
std::string BkReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ovwBookmarkSampleData, TheBundledFileIsWhatTheGeneratorWrites)
{
    const std::filesystem::path stored = BkSampleOverlay() / "bookmarks.ini";
    // Any value of the variable turns writing on, even 0. The temporary stream closes at the end
    // of the statement, so the read that follows sees the whole new file.
    if (std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr)
        std::ofstream(stored, std::ios::binary) << BookmarkIni();
    EXPECT_EQ(BkReadText(stored), BookmarkIni()) << "write it with VH_WRITE_SAMPLE_DATA=1 test_game_overlay";
    // The game's overlay includes it.
    EXPECT_NE(BkReadText(BkSampleOverlay() / "overlay.ini").find("= bookmarks.ini"), std::string::npos);
}

// Runs the module on a private copy of the bundled overlay, with the bookmark folder beside it in
// the same temporary folder, so the test leaves the bundled data as it was.
class ovwBookmarkSampleOverlayTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("ovwBookmarkSample"));
        // The whole folder is copied, not just bookmarks.ini, because overlay.ini is the entry
        // point and includes the other files by name.
        std::filesystem::copy(BkSampleOverlay(), m_Folder.Path() / "overlay", std::filesystem::copy_options::recursive);
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder(((m_Folder.Path() / "overlay").string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Module = m_Controller->GetBookmarks();
        ASSERT_NE(m_Module, nullptr);
        m_Bookmarks.SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        m_Module->Reset();
    }
    // The controller goes first, while the engine and the town still exist; the overlay folder is
    // then put back to its default, so that later tests don't look in the temporary one.
    void TearDown() override
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
        simCitizenTest::TearDown();
    }

    vhTempFolder m_Folder;
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    // Borrowed from the controller, so it must not be used once the controller is reset.
    ovwBookmarkCitizensModule* m_Module = nullptr;
};

TEST_F(ovwBookmarkSampleOverlayTest, TheModuleFindsEveryWidgetAndTheChooserWorksOnThem)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    ASSERT_NE(widgets, nullptr);
    const BookmarkIniWriter generated = BkGenerated();
    // Checks the widgets the game's overlay really built against the generator's names, so a
    // section that is lost on loading is reported by its name.
    for (const std::string& name : generated.Names())
        EXPECT_NE(widgets->FindWidget(name.c_str()), nullptr) << name;
    // Every culture template was copied for the twenty candidates and the ten slots.
    for (int32_t c = 0; c < 6; ++c)
        for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT; ++i)
            ASSERT_NE(m_Module->GetCandidateBadge(c, i), nullptr) << c << " " << i;

    // Five citizens of cultures 0 to 4, fewer than the chooser's twenty places, so the count
    // expected below is exactly the town's population.
    for (int32_t i = 0; i < 5; ++i)
        Citizen(i % 6);
    // The identities come from the data's citoyen.ini.
    cVirtualTable* table = cVirtualTable::Create();
    // The table has to know the data folder before the citizen manager's Init reads from it, and
    // it can go as soon as Init is done.
    table->AddFolder(qkString(VH_DATA_DIR));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    // The list is opened before the chooser: opening the chooser with the list closed would go
    // through the game-mode interface's tab first.
    m_Module->ShowBookmarkList(true);
    EXPECT_TRUE(m_Module->IsBookmarkListVisible());
    // No bookmark exists yet, so each of the ten slots offers its open-chooser button.
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_TRUE(
            widgets->FindWidget(("BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD_" + BkNumber(i)).c_str())->IsVisible());
    m_Module->OpenChoosePanel(true);
    EXPECT_TRUE(m_Module->IsChoosePanelVisible());
    int32_t shown = 0;
    for (int32_t i = 0; i < ovwBookmarkCitizensModule::CANDIDATE_COUNT; ++i)
        shown += m_Module->GetCandidateButton(i)->IsVisible();
    EXPECT_EQ(shown, 5);
    // The first candidate chosen and saved shows in the first slot with its names.
    ovwBookmarkCitizensModule::OnCandidate(m_Module->GetCandidateButton(0), 0, nullptr);
    ASSERT_NE(m_Module->GetSelectedRecord(), nullptr);
    EXPECT_TRUE(widgets->FindWidget("WID_BOOKM_CHOOSE_HEAD_SELECT")->IsVisible());
    // Holds its own reference taken before the save, so the check below doesn't depend on what the
    // module keeps selected afterwards.
    const simCitizenIdentityRef chosen = m_Module->GetSelectedRecord();
    ovwBookmarkCitizensModule::OnSave(m_Module->GetCandidateButton(0), 0, nullptr);
    // Compares pointers: the slot must hold the very record that was chosen, not an equal copy,
    // and the first save must land in slot 0.
    ASSERT_EQ(m_Bookmarks.GetBookmark(0), chosen);
    EXPECT_TRUE(m_Module->GetSlotButton(0)->IsVisible());
    EXPECT_FALSE(widgets->FindWidget("BUT_BOOKM_LIST_REGISTER_OPENCHOOSE_HEAD_00")->IsVisible());
    EXPECT_TRUE(widgets->FindWidget("WID_BOOKM_LIST_REGISTER_NAME_HEAD_00")->IsVisible());
    EXPECT_EQ(widgets->FindWidget("WID_BOOKM_LIST_REGISTER_NAME_HEAD_00_PRENOM")->GetText(), chosen->m_FirstName);
}

} // namespace
