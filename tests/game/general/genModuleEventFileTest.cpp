// Tests of the binding file: lines bound to slots, comments, blank lines, syntax errors, unknown names, the
// last of two bindings of one slot winning, UTF-16 files of either byte order, and the sample file.
#include "genEventEvt.h"
#include "genModuleEvent.h"
#include "qkErrorManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Catches the reports of the failure and warning codes while it lives.
class ReportCatch
{
public:
    // Each entry is copied into m_Old before its handler is swapped, so m_Old keeps the entry as
    // it was. Clearing s_Messages first gives a new catch an empty list, even when an earlier test
    // left reports behind.
    ReportCatch()
    {
        s_Messages.clear();
        for (uint32_t code : {0xFFFFFFFFu, 0xFFFFFFFDu})
        {
            qkErrorEntry entry;
            qkErrorManager::Get()->GetError(code, entry);
            m_Old.push_back(entry);
            entry.m_Handler = Handler;
            qkErrorManager::Get()->SetHandler(entry);
        }
    }
    // Puts the saved entries back; otherwise Handler would go on collecting the reports of later
    // tests in the same process.
    ~ReportCatch()
    {
        for (const qkErrorEntry& entry : m_Old)
            qkErrorManager::Get()->SetHandler(entry);
    }
    static bool Handler(const qkErrorInfo& info)
    {
        s_Messages.push_back(info.m_Message);
        return true;
    }
    // Static because Handler receives no object, so the list is shared by the whole process. Tests
    // that loop over rows clear it themselves before they read a line.
    static inline std::vector<std::string> s_Messages;

private:
    std::vector<qkErrorEntry> m_Old;
};

// Action callback that ignores the event's data and adds one to the int behind user. A test may
// pass a null user only while nothing dispatches the action.
bool Count(const void*, void* user)
{
    ++*static_cast<int*>(user);
    return true;
}

class genModuleEventFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Temp.Make("genModuleEventFile")); }
    // Binary mode keeps "\r\n" and the zero bytes of UTF-16 as given. The stream is a temporary
    // that closes at the end of its statement, so the file is complete before its path is
    // returned.
    qkString Write(const char* name, const std::string& bytes)
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return qkString(path.string().c_str());
    }
    // Writes the byte order mark, then widens each char with a zero high byte, which is right for
    // ASCII text only. 'Z' (0x5A) becomes 5A 00 in little endian and 00 5A in big endian.
    static std::string Utf16(const std::string& text, bool bigEndian)
    {
        std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
        for (char c : text)
        {
            if (bigEndian)
                out.push_back('\0');
            out.push_back(c);
            if (!bigEndian)
                out.push_back('\0');
        }
        return out;
    }

    // Declared first, so it is built before m_Events and destroyed after it; reports made at
    // either end of the module's life are caught too.
    ReportCatch m_Reports;
    vhTempFolder m_Temp;
    genModuleEvent m_Events{nullptr};
};

TEST_F(genModuleEventFileTest, LinesBindTheirSlots)
{
    struct Row
    {
        const char* m_Line;
        int32_t m_Event;
        uint8_t m_Key;
        int32_t m_Modifier;
        int32_t m_Slot;
        size_t m_Reports;
    };
    // Two slot layouts are expected. Key events (0 to 2) use (event + 4 * modifier) * 256 + key:
    // F12 down with no modifier is (2 + 12) * 256 + 123 = 3707. The others use modifier * 1024 +
    // 768 + event: WHEELFORWARD with none is 3072 + 768 + 21 = 3861. A missing modifier counts as
    // 3. An unknown one is reported once and the line still binds under 3. Key names may be lower
    // case, as "escape" shows.
    const Row rows[] = {
        {"CameraZoomIn WHEELFORWARD", 21, 0, 3, 3 * 1024 + 768 + 21, 0},
        {"CameraZoomIn WHEELFORWARD CONTROL", 21, 0, 0, 0 * 1024 + 768 + 21, 0},
        {"CameraZoomIn\tWHEELFORWARD\tSHIFT \r", 21, 0, 2, 2 * 1024 + 768 + 21, 0},
        {"Snap KEYDOWN F12", 2, 0x7B, 3, (2 + 12) * 256 + 0x7B, 0},
        {"Snap KEYDOWN escape ALT", 2, 27, 1, (2 + 4) * 256 + 27, 0},
        {"Snap KEYREPEAT UP CONTROL", 0, 0x26, 0, 0x26, 0},
        {"Snap KEYUP A SHIFT // comment after it", 1, 'A', 2, (1 + 8) * 256 + 'A', 0},
        {"Snap ONBORDERBOTTOM NOSUCHMODIFIER", 27, 0, 3, 3 * 1024 + 768 + 27, 1},
        {"Snap KEYDOWN SPACE NOSUCHMODIFIER", 2, 32, 3, (2 + 12) * 256 + 32, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Line);
        // A new module per row, so a binding count of 1 can come from this row's line alone.
        genModuleEvent events(nullptr);
        int calls = 0;
        // The first letter picks the action, so a new row has to use one of these two names or
        // extend this choice.
        const char* action = row.m_Line[0] == 'C' ? "CameraZoomIn" : "Snap";
        events.SetActionCallback(action, Count, &calls);
        ReportCatch::s_Messages.clear();
        events.ReadBindingText(qkString(row.m_Line), "EventDefault.ini");
        EXPECT_EQ(ReportCatch::s_Messages.size(), row.m_Reports);
        EXPECT_EQ(genModuleEvent::GetSlot(row.m_Event, row.m_Key, row.m_Modifier), row.m_Slot);
        EXPECT_STREQ(events.GetBoundAction(row.m_Event, row.m_Key, row.m_Modifier), action);
        EXPECT_EQ(events.GetBindingCount(), 1u);
        // Dispatch takes no modifier and looks up the slot with the one set here, so this must
        // come first.
        events.SetInputModifier(row.m_Modifier);
        EXPECT_TRUE(events.Dispatch(row.m_Event, row.m_Key, nullptr));
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(genModuleEventFileTest, BadLinesAreReportedAndBindNothing)
{
    struct Row
    {
        const char* m_Line;
        const char* m_Report;
    };
    // The texts are compared byte for byte, accents included, so this file's encoding has to agree
    // with that of the reports. A line with too few words is quoted whole; KEYDOWN needs a key
    // name after it. Event names, unlike key names, are case sensitive: "wheelforward" is unknown.
    const Row rows[] = {
        {"CameraZoomIn", "Erreur de syntaxe dans le fichier EventDefault.ini à la ligne CameraZoomIn"},
        {"CameraZoomIn KEYDOWN", "Erreur de syntaxe dans le fichier EventDefault.ini à la ligne CameraZoomIn KEYDOWN"},
        {"CameraZoomIn WHEELFORWARDS", "WHEELFORWARDS Is An Unknown EventName In genEventEvt::DecodeEventName"},
        {"CameraZoomIn wheelforward", "wheelforward Is An Unknown EventName In genEventEvt::DecodeEventName"},
        {"CameraZoomIn KEYDOWN NOSUCHKEY", "NOSUCHKEY Is An Unknown KeyName In genModuleEvent::ReadBindingFile"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Line);
        genModuleEvent events(nullptr);
        // The action is declared so that a wrongly made binding would show up by name below. The
        // null counter is fine because this test dispatches nothing.
        events.SetActionCallback("CameraZoomIn", Count, nullptr);
        ReportCatch::s_Messages.clear();
        events.ReadBindingText(qkString(row.m_Line), "EventDefault.ini");
        // ASSERT rather than EXPECT, since the next line reads element 0 of the list.
        ASSERT_EQ(ReportCatch::s_Messages.size(), 1u);
        EXPECT_EQ(ReportCatch::s_Messages[0], row.m_Report);
        EXPECT_EQ(events.GetBindingCount(), 0u);
        for (int32_t modifier = 0; modifier < 4; ++modifier)
            for (int32_t event = 0; event < genModuleEvent::EVENT_COUNT; ++event)
                for (int32_t key = 0; key < 256; ++key)
                    ASSERT_EQ(events.GetBoundAction(event, uint8_t(key), modifier), nullptr);
    }
}

TEST_F(genModuleEventFileTest, CommentsBlankLinesAndTheLastOfTwoBindings)
{
    int first = 0;
    int second = 0;
    m_Events.SetActionCallback("First", Count, &first);
    m_Events.SetActionCallback("Second", Count, &second);
    // CLICDOWNLEFT is bound to First and later to Second, which replaces it. RETURN stays with
    // First and the TAB line is commented out, so two bindings remain.
    m_Events.ReadBindingText(qkString("// whole line\n   \t \n\nFirst CLICDOWNLEFT // cut\r\n"
                                      "   \nFirst KEYDOWN RETURN\n// First KEYDOWN TAB\nSecond CLICDOWNLEFT"),
                             "EventDefault.ini");
    EXPECT_TRUE(ReportCatch::s_Messages.empty());
    EXPECT_EQ(m_Events.GetBindingCount(), 2u);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), "Second");
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_KEYDOWN, 13, 3), "First");
    EXPECT_EQ(m_Events.GetBoundAction(genModuleEvent::EVENT_KEYDOWN, 9, 3), nullptr);
    // A real press confirms the lookup: Second runs once, and the replaced First is not called as
    // well.
    EXPECT_TRUE(m_Events.OnMouseButton(0, true));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(genModuleEventFileTest, FilesOfEveryEncodingAreRead)
{
    const std::string text = "Zoom WHEELFORWARD\r\nSnap KEYDOWN F12 SHIFT\r\n";
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
    } files[] = {
        {"utf8.ini", text},
        {"utf8mark.ini", "\xEF\xBB\xBF// marked\n" + text},
        {"utf16le.ini", Utf16(text, false)},
        {"utf16be.ini", Utf16(text, true)},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.m_Name);
        genModuleEvent events(nullptr);
        ReportCatch::s_Messages.clear();
        EXPECT_TRUE(events.ReadBindingFile(Write(file.m_Name, file.m_Bytes)));
        // The streamed part runs only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ReportCatch::s_Messages.empty()) << ReportCatch::s_Messages.front();
        // The file is read before its actions exist. The binding is held meanwhile, and
        // GetBoundAction gives null until SetActionCallback declares the name.
        EXPECT_STREQ(events.GetBoundAction(genModuleEvent::EVENT_WHEELFORWARD, 0, 3), nullptr)
            << "bound to an action not declared yet";
        events.SetActionCallback("Zoom", Count, nullptr);
        events.SetActionCallback("Snap", Count, nullptr);
        EXPECT_STREQ(events.GetBoundAction(genModuleEvent::EVENT_WHEELFORWARD, 0, 3), "Zoom");
        EXPECT_STREQ(events.GetBoundAction(genModuleEvent::EVENT_KEYDOWN, 0x7B, 2), "Snap");
        EXPECT_EQ(events.GetBindingCount(), 2u);
    }
}

TEST_F(genModuleEventFileTest, AMissingFileIsReportedAndKeepsTheBindings)
{
    m_Events.SetActionCallback("Zoom", Count, nullptr);
    m_Events.BindAction("Zoom", genModuleEvent::EVENT_WHEELFORWARD, 3);
    // A failed read must not empty the table first: the binding made just above has to survive it.
    EXPECT_FALSE(m_Events.ReadBindingFile(qkString((m_Temp.Path() / "none.ini").string().c_str())));
    EXPECT_EQ(ReportCatch::s_Messages.size(), 1u);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_WHEELFORWARD, 0, 3), "Zoom");
}

TEST_F(genModuleEventFileTest, TheSampleFileReadsCleanly)
{
    const std::filesystem::path path = std::filesystem::path(VH_DATA_DIR) / "system" / "eventdefault.ini";
    EXPECT_TRUE(m_Events.ReadBindingFile(qkString(path.string().c_str())));
    EXPECT_TRUE(ReportCatch::s_Messages.empty()) << ReportCatch::s_Messages.front();
    // A lower bound, so bindings can be added to the sample file without touching this test.
    EXPECT_GE(m_Events.GetBindingCount(), 24u);
    // Needed before the lookup, because a bound name is returned only once its action is declared.
    // Key 27 is Escape.
    m_Events.SetActionEventCallback("ResetEventDefault", Count, nullptr);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_KEYDOWN, 27, 3), "ResetEventDefault");
}

TEST(genEventEvtTest, NamesAndNumbersMatch)
{
    // Round trip from number to name and back, which also fails if two events share a name.
    for (int32_t event = 0; event < genEventEvt::EventCount; ++event)
        EXPECT_EQ(genEventEvt::DecodeEventName(genEventEvt::GetEventName(event)), event);
    // 28 is one past ONBORDERBOTTOM (27) and has no name.
    EXPECT_EQ(genEventEvt::GetEventName(28), nullptr);
    EXPECT_EQ(genEventEvt::DecodeModifName("CONTROL"), 0);
    EXPECT_EQ(genEventEvt::DecodeModifName("ALT"), 1);
    EXPECT_EQ(genEventEvt::DecodeModifName("SHIFT"), 2);
    // "NULL" spells out the modifier number that a line without a modifier gets.
    EXPECT_EQ(genEventEvt::DecodeModifName("NULL"), 3);
}

} // namespace
