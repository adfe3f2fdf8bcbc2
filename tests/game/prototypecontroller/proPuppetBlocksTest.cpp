// Tests of the scene, animation set and puppet link records: their design-file readers and cache blocks.
#include "cVirtualTable.h"
#include "proAnimation.h"
#include "proAnimationRecord.h"
#include "proPrototype.h"
#include "proPuppetLink.h"
#include "proPuppetManager.h"
#include "proPuppetModel.h"
#include "proPuppetObject.h"
#include "proScenePrototype.h"
#include "proTestSupport.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes plain text, so a test can hold its whole design file as one string with a newline after
// each key.
void Parse(qkINI& ini, const std::string& text)
{
    ini.Parse(qkString(text.c_str()), false);
}

// Copies the ids into a std::vector, because the expected lists are std::vectors and gtest can
// compare and print those directly.
std::vector<int32_t> Actions(const proScenePrototype& scene)
{
    return std::vector<int32_t>(scene.m_Actions.begin(), scene.m_Actions.end());
}

// Writes the object into a fresh stream and rewinds it for reading.
template <class T> void WriteThenRewind(T& object, qkStreamBin& stream)
{
    // Serialize is one function for both directions and follows the mode of the stream. The mode
    // therefore has to be set before the call, and it is switched to reading only after the block
    // is written and the position is back at 0.
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // ASSERT_TRUE needs a function that returns void, so the stream is passed in by reference
    // instead of being returned. A failure here leaves just this helper; the calling test runs on.
    ASSERT_TRUE(object.Serialize(stream));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

// A stream holding the bytes, ready for reading.
void ReadFrom(qkStreamBin& stream, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
}

// Appends the value as four bytes, lowest byte first, whatever the byte order of the machine. For
// example 0x80000000 becomes 00 00 00 80.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Six bytes in all: the four of the number, then BE BE. The expected block lengths in the tests
// count them as 6u.
void PutTagOpen(std::vector<uint8_t>& out)
{
    PutU32(out, 0x80000000u);
    out.push_back(0xBE);
    out.push_back(0xBE);
}

// The two bytes that end a block, counted as 2u in the expected lengths. Nested blocks each need
// their own.
void PutTagClose(std::vector<uint8_t>& out)
{
    out.push_back(0xED);
    out.push_back(0xED);
}

// The stored length counts the terminating zero, which is written too. "step" gives the number 5
// and five bytes, nine in all; an empty string still takes five bytes, the number 1 and a single
// zero.
void PutString(std::vector<uint8_t>& out, const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    PutU32(out, length + 1);
    out.insert(out.end(), text, text + length + 1);
}

} // namespace

TEST(proScenePrototype, ReadsThePuppetTheSwitchesAndTheActions)
{
    qkINI ini;
    // Capital letters in the values are deliberate input: "Wait" and "DANCE" must give the same
    // ids as their lower-case forms. UseVirtualDummy is left out, so the check further down sees
    // its default of 0.
    Parse(ini, "[SCENE]\npuppet = Soldier\nmovable = 1\nmilitary = 1\nAlwaysAnimation = 1\n"
               "anim0 = applause\nanim1 = Wait\nanim2 = juggle\nanim3 = DANCE\nanim5 = drink\n");
    proScenePrototype scene;
    scene.LoadIni(ini);
    EXPECT_STREQ(scene.m_Puppet.c_str(), "Soldier");
    EXPECT_EQ(scene.m_Movable, 1);
    EXPECT_EQ(scene.m_Military, 1);
    EXPECT_EQ(scene.m_AlwaysAnimation, 1);
    EXPECT_EQ(scene.m_UseVirtualDummy, 0);
    // "juggle" is no action; the numbering stops at the missing anim4.
    EXPECT_EQ(Actions(scene), (std::vector<int32_t>{11, 12, 13, 14, 1, 15}));
}

TEST(proScenePrototype, EveryActionNameHasItsId)
{
    // Pairs each name with the ids it must append. applause is the one name with four ids;
    // "applause1" and "walk" check that near misses and names from other tables append nothing.
    const std::pair<const char*, std::vector<int32_t>> cases[] = {
        {"action1", {17}}, {"wait", {1}},     {"action2", {18}}, {"action3", {19}},
        {"action4", {20}}, {"action5", {21}}, {"action6", {22}}, {"applause", {11, 12, 13, 14}},
        {"dance", {15}},   {"drink", {16}},   {"applause1", {}}, {"walk", {}},
    };
    for (const auto& [name, ids] : cases)
    {
        SCOPED_TRACE(name);
        // The list is new for each name because AppendActionIds adds to what is there; a shared
        // one would carry ids over from the earlier names.
        qkVector<int32_t> out;
        proScenePrototype::AppendActionIds(qkString(name), out);
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.end()), ids);
    }
}

TEST(proScenePrototype, TheSceneBlockReadsBackFieldByField)
{
    proScenePrototype scene;
    // The ids are stored as signed numbers and are not checked against the known actions, so -3
    // has to survive the trip unchanged.
    scene.m_Actions = {11, 12, -3, 22};
    scene.m_Puppet = "FARMER";
    scene.m_Movable = 1;
    scene.m_Military = 0;
    scene.m_AlwaysAnimation = 1;
    scene.m_UseVirtualDummy = 1;
    qkStreamBin stream;
    WriteThenRewind(scene, stream);
    // Tag, count and four ids, the string (4 + 7), four bytes, end tag.
    EXPECT_EQ(stream.GetLength(), 6u + 4u + 16u + 11u + 4u + 2u);
    proScenePrototype back;
    // Reading has to replace the old list. If the ids were appended instead, the 99 would still
    // stand in front of them.
    back.m_Actions = {99};
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_EQ(Actions(back), (std::vector<int32_t>{11, 12, -3, 22}));
    EXPECT_STREQ(back.m_Puppet.c_str(), "FARMER");
    EXPECT_EQ(back.m_Movable, 1);
    EXPECT_EQ(back.m_Military, 0);
    EXPECT_EQ(back.m_AlwaysAnimation, 1);
    EXPECT_EQ(back.m_UseVirtualDummy, 1);
}

TEST(proScenePrototype, AnActionCountBeyondTheBytesLeftIsRefused)
{
    proReportCatch reports;
    std::vector<uint8_t> bytes;
    PutTagOpen(bytes);
    // A count of 1000000 would need 4000000 bytes of ids, but just four bytes follow. The reader
    // has to compare the count with the bytes left, report once and leave the list empty.
    PutU32(bytes, 1000000);
    PutU32(bytes, 1);
    qkStreamBin stream;
    ReadFrom(stream, bytes);
    proScenePrototype back;
    EXPECT_FALSE(back.Serialize(stream));
    EXPECT_TRUE(back.m_Actions.empty());
    EXPECT_EQ(reports.CountContaining("scene actions do not fit"), 1u);
}

TEST(proScenePrototype, TheSceneSwitchesArePublishedAsProperties)
{
    proScenePrototype scene;
    // Holds only while the property system is not running, so any test that starts it has to stop
    // it again, as the end of this one does.
    EXPECT_EQ(scene.FindVariable("Movable"), nullptr);
    qpPropertyManager::Start(false)->RegisterValueTypes();
    scene.m_Puppet = "farmer";
    scene.m_Military = 1;
    qkString text;
    qpVariable* puppet = scene.FindVariable("PuppetDefined");
    ASSERT_NE(puppet, nullptr);
    ASSERT_TRUE(puppet->ToString(text));
    EXPECT_STREQ(text.c_str(), "farmer");
    // FromString writes through to the member of this scene: the variable is bound to the object
    // and holds no value of its own.
    EXPECT_TRUE(puppet->FromString(qkString("soldier")));
    EXPECT_STREQ(scene.m_Puppet.c_str(), "soldier");
    for (const char* name : {"Movable", "Military", "AlwaysAnimation", "UseVirtualDummy"})
    {
        SCOPED_TRACE(name);
        qpVariable* variable = scene.FindVariable(name);
        ASSERT_NE(variable, nullptr);
        ASSERT_TRUE(variable->FromString(qkString("1")));
    }
    EXPECT_EQ(scene.m_Movable, 1);
    EXPECT_EQ(scene.m_AlwaysAnimation, 1);
    EXPECT_EQ(scene.m_UseVirtualDummy, 1);
    // Military was already 1 before the loop, so setting it to 1 there shows little. Setting it
    // back to 0 proves that this property reaches its member.
    ASSERT_TRUE(scene.FindVariable("Military")->FromString(qkString("0")));
    EXPECT_EQ(scene.m_Military, 0);
    // The published name is PuppetDefined, while the design file key is "puppet"; the two are not
    // interchangeable.
    EXPECT_EQ(scene.FindVariable("Puppet"), nullptr);
    // Iteration walks the five properties in their order.
    std::vector<std::string> names;
    qpIterator it = scene.GetIterator();
    // The iterator starts on the first property, so its name is taken before moving on.
    // MoveToNextSibling returns false after the last one, which ends the loop.
    for (bool more = it.IsValid(); more; more = it.MoveToNextSibling())
        names.push_back(it.GetName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"PuppetDefined", "Movable", "Military", "AlwaysAnimation", "UseVirtualDummy"}));
    qpPropertyManager::Stop();
    // A new start of the property system makes the set again.
    qpPropertyManager::Start(false)->RegisterValueTypes();
    EXPECT_NE(scene.FindVariable("Movable"), nullptr);
    qpPropertyManager::Stop();
}

// Fixture that puts two motion files on disk and makes them known through the global virtual file
// table. A set keeps a record only for a motion file which that table can find, so these tests
// need both steps before Load.
class proAnimationFiles : public proFolderTest
{
protected:
    void SetUp() override
    {
        proFolderTest::SetUp();
        Write("data/anims/manwalk.mot", "m");
        Write("data/anims/manidle.mot", "m");
        cVirtualTable::Create()->AddFolder(qkString("../data"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The table is global, and a later test in this file
        // relies on there being none.
        cVirtualTable::Destroy();
        proFolderTest::TearDown();
    }

    // Adds the section header, so callers pass just the keys, each ending in a newline.
    void Load(proAnimation& set, const std::string& section)
    {
        qkINI ini;
        Parse(ini, "[Animation]\n" + section);
        set.LoadAll(ini);
    }
};

TEST_F(proAnimationFiles, KnownMotionFilesFillTheSlotsOfTheirActions)
{
    proAnimation set;
    // Four kinds of value: an existing file, one that differs only in case, one that is not on
    // disk, and an empty one. The first two fill slots 6 and 1; the other two leave their slots
    // null instead of failing the load.
    Load(set, "walk = manwalk.mot\nidle = MANIDLE.MOT\nattack = missing.mot\nclose =\n");
    ASSERT_EQ(set.GetSlotCount(), 7u);
    for (uint32_t slot : {0u, 2u, 3u, 4u, 5u})
        EXPECT_EQ(set.GetRecord(slot), nullptr) << slot;
    ASSERT_NE(set.GetRecord(6), nullptr);
    ASSERT_NE(set.GetRecord(1), nullptr);
    // The record keeps the path that the table returns, not the bare name from the design file.
    // The lookup needs no folder, although the file lies in the anims subfolder.
    EXPECT_STREQ(set.GetRecord(6)->m_MotionFile.c_str(), cVirtualTable::Get()->Find("manwalk.mot")->c_str());
    EXPECT_EQ(set.GetRecord(6)->m_Enabled, 1);
    EXPECT_TRUE(set.GetRecord(1)->m_SoundFrames.empty());
}

TEST_F(proAnimationFiles, SoundEventsEndAtTheFirstGap)
{
    struct Case
    {
        const char* m_Keys;
        uint32_t m_Events;
    };
    std::string thirtyOne;
    // Makes 31 complete events, numbered 0 to 30, one more than a record keeps. The last case
    // expects 30.
    for (int b = 0; b <= 30; ++b)
        thirtyOne += "walk_FrameSound" + std::to_string(b) + " = " + std::to_string(b) + "\nwalk_NameSound" +
                     std::to_string(b) + " = step\n";
    // An event counts when it has a frame and also a category or a name. A frame alone gives 0
    // events, frame 5 with a name followed by frame 9 with a category gives 2, and events that
    // start at number 1 give 0 because number 0 is missing.
    const Case cases[] = {
        {"walk_FrameSound0 = 12\nwalk_CategorySound0 = 3\n", 1},
        {"walk_FrameSound1 = 12\nwalk_CategorySound1 = 3\n", 0},
        {"walk_FrameSound0 = 5\n", 0},
        {"walk_FrameSound0 = 5\nwalk_NameSound0 = bell\nwalk_FrameSound1 = 9\nwalk_CategorySound1 = 2\n", 2},
        {thirtyOne.c_str(), 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Keys);
        proAnimation set;
        Load(set, std::string("walk = manwalk.mot\n") + c.m_Keys);
        const proAnimationRecord* walk = set.GetRecord(6);
        ASSERT_NE(walk, nullptr);
        // The three lists run in parallel, with one entry per event in each, so their sizes must
        // agree even where an event has no name or no category.
        EXPECT_EQ(walk->m_SoundFrames.size(), c.m_Events);
        EXPECT_EQ(walk->m_SoundCategories.size(), c.m_Events);
        EXPECT_EQ(walk->m_SoundNames.size(), c.m_Events);
    }
    proAnimation set;
    Load(set, "walk = manwalk.mot\nwalk_FrameSound0 = 12\nwalk_CategorySound0 = 3\n");
    EXPECT_EQ(set.GetRecord(6)->m_SoundFrames[0], 12);
    EXPECT_EQ(set.GetRecord(6)->m_SoundCategories[0], 3);
    // The name was not given, so an empty string holds its place and index 0 means the same event
    // in all three lists.
    EXPECT_TRUE(set.GetRecord(6)->m_SoundNames[0].IsEmpty());
}

TEST(proAnimation, TheAnimationSetBlockReadsBackFieldByField)
{
    proAnimation set;
    qkINI empty;
    set.LoadAll(empty);
    qkStreamBin stream;
    // Fill two slots by hand, as the design reader would with known files.
    {
        qkStreamBin build;
        std::vector<uint8_t> bytes;
        PutTagOpen(bytes);
        PutU32(bytes, 7);
        for (int slot = 0; slot < 7; ++slot)
        {
            const bool present = slot == 2 || slot == 6;
            // Each slot has a presence byte, and a record follows only when it is 1. The five
            // empty slots therefore cost one byte each.
            bytes.push_back(present ? 1 : 0);
            if (!present)
                continue;
            PutTagOpen(bytes);
            PutString(bytes, slot == 2 ? "..\\data\\a.mot" : "..\\data\\walk.mot");
            bytes.push_back(slot == 2 ? 0 : 1);
            PutU32(bytes, 2);
            PutU32(bytes, 4);
            // A negative frame is written as its 32-bit pattern, 0xFFFFFFF9, and must come back as
            // -7.
            PutU32(bytes, static_cast<uint32_t>(-7));
            PutU32(bytes, 2);
            PutU32(bytes, 3);
            PutU32(bytes, 5);
            PutU32(bytes, 2);
            PutString(bytes, "step");
            PutString(bytes, "");
            PutTagClose(bytes);
        }
        PutTagClose(bytes);
        ReadFrom(build, bytes);
        ASSERT_TRUE(set.Serialize(build));
        EXPECT_EQ(build.GetRemaining(), 0u);
        // Written again, the block is the same bytes.
        qkStreamBin again;
        again.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(set.Serialize(again));
        // The lengths have to be equal before memcmp runs, or it could read past the end of the
        // shorter buffer.
        ASSERT_EQ(again.GetLength(), bytes.size());
        EXPECT_EQ(std::memcmp(again.GetBuffer(), bytes.data(), bytes.size()), 0);
    }
    // The second half sends the same set through another stream into a new object and checks the
    // fields, since equal bytes alone would not show that the values landed in the right members.
    WriteThenRewind(set, stream);
    proAnimation back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    ASSERT_EQ(back.GetSlotCount(), 7u);
    for (uint32_t slot = 0; slot < 7; ++slot)
    {
        SCOPED_TRACE(slot);
        const proAnimationRecord* record = back.GetRecord(slot);
        ASSERT_EQ(record != nullptr, slot == 2 || slot == 6);
        if (record == nullptr)
            continue;
        EXPECT_STREQ(record->m_MotionFile.c_str(), slot == 2 ? "..\\data\\a.mot" : "..\\data\\walk.mot");
        EXPECT_EQ(record->m_Enabled, slot == 2 ? 0 : 1);
        EXPECT_EQ(std::vector<int32_t>(record->m_SoundFrames.begin(), record->m_SoundFrames.end()),
                  (std::vector<int32_t>{4, -7}));
        EXPECT_EQ(std::vector<int32_t>(record->m_SoundCategories.begin(), record->m_SoundCategories.end()),
                  (std::vector<int32_t>{3, 5}));
        ASSERT_EQ(record->m_SoundNames.size(), 2u);
        EXPECT_STREQ(record->m_SoundNames[0].c_str(), "step");
        EXPECT_STREQ(record->m_SoundNames[1].c_str(), "");
    }
}

TEST(proAnimation, CountsBeyondWhatTheyFillAreRefused)
{
    proReportCatch reports;
    struct Case
    {
        // Part of the expected report text. It ties each refusal to its own check, so a block
        // turned down for some other reason does not pass.
        const char* m_What;
        std::vector<uint8_t> m_Bytes;
    };
    std::vector<Case> cases;
    {
        // Eight slots where an animation set has seven, each present byte there.
        std::vector<uint8_t> b;
        PutTagOpen(b);
        PutU32(b, 8);
        b.insert(b.end(), 8, 0);
        PutTagClose(b);
        cases.push_back({"animation slots", b});
    }
    // The frames and categories are written out; the names only when asked.
    auto record = [](uint32_t frames, uint32_t categories, uint32_t names, bool fillNames) {
        std::vector<uint8_t> b;
        PutTagOpen(b);
        // One slot is enough here. A count below seven gets past the slot check, so the reader
        // goes on to the sound lists.
        PutU32(b, 1);
        b.push_back(1);
        PutTagOpen(b);
        PutString(b, "m");
        b.push_back(1);
        PutU32(b, frames);
        for (uint32_t i = 0; i < frames; ++i)
            PutU32(b, i);
        PutU32(b, categories);
        for (uint32_t i = 0; i < categories; ++i)
            PutU32(b, i);
        PutU32(b, names);
        for (uint32_t i = 0; fillNames && i < names; ++i)
            PutString(b, "n");
        PutTagClose(b);
        PutTagClose(b);
        return b;
    };
    // All 31 entries are really in the stream, so the limit of 30 is what refuses them and not a
    // lack of bytes.
    cases.push_back({"sound frames", record(31, 31, 31, true)});
    // 30 names are within the limit, but none are written. Only the four bytes of the two end tags
    // follow, so the count cannot fit.
    cases.push_back({"sound names", record(1, 1, 30, false)});
    // Each count is allowed by itself; 2 frames against 1 category is refused because the lists
    // must have equal lengths.
    cases.push_back({"sound frames, 1 categories", record(2, 1, 1, true)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // Without this, a "sound frames" report from an earlier case could satisfy a later one.
        reports.Clear();
        qkStreamBin stream;
        ReadFrom(stream, c.m_Bytes);
        proAnimation back;
        EXPECT_FALSE(back.Serialize(stream));
        EXPECT_GE(reports.CountContaining(c.m_What), 1u);
    }
}

// Fixture with three models and two objects registered in mixed case. The tests see model names in
// upper case and object names in lower case, and look both up in any case.
class proPuppetLinks : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"FARMER", "Soldier", "archer"})
        {
            proPuppetModel* model = qkNEW(qkMEM_CAT_DEFAULT, proPuppetModel);
            model->m_Name = name;
            // The fixture keeps no pointer of its own and frees nothing after this call. A fatal
            // failure in SetUp also keeps the test body from running.
            ASSERT_TRUE(m_Manager.RegisterModel(model));
        }
        for (const char* name : {"Torch", "banner"})
        {
            proPuppetObject* object = qkNEW(qkMEM_CAT_DEFAULT, proPuppetObject);
            object->m_Name = name;
            ASSERT_TRUE(m_Manager.RegisterObject(object));
        }
    }

    // Gives "-" for an empty slot, so a null model shows up as a plain text mismatch instead of a
    // crash.
    const char* NameOf(const proPuppetModel* model) const { return model != nullptr ? model->m_Name.c_str() : "-"; }

    // Not passed to the links, yet their Load and Serialize turn names into its models, so it has
    // to be alive while a link is read.
    proPuppetManager m_Manager;
};

TEST_F(proPuppetLinks, ObjectsStopAtTheFirstEmptyOneAndModelsFollowTheActions)
{
    qkINI ini;
    Parse(ini, "[PUPPETLINK]\nobject0 = TORCH\nobject2 = banner\nwalk = soldier\nattack = Archer\n"
               "die = nobody\naction4 = farmer\n");
    proPuppetLink link;
    link.Load(ini);
    // object1 is missing, so reading ends after TORCH and the banner of object2 is ignored.
    ASSERT_EQ(link.m_Objects.size(), 1u);
    EXPECT_STREQ(link.m_Objects[0]->m_Name.c_str(), "torch");
    // The list has an entry for each of the 21 actions, whatever the file names; actions without a
    // key, such as number 1, stay null. Walk is index 0 here but slot 6 in an animation set, so
    // the two numberings must not be mixed.
    ASSERT_EQ(link.m_Models.size(), 21u);
    EXPECT_STREQ(NameOf(link.m_Models[0]), "SOLDIER");
    EXPECT_STREQ(NameOf(link.m_Models[1]), "-");
    EXPECT_STREQ(NameOf(link.m_Models[2]), "ARCHER");
    // An unregistered name falls back to the farmer.
    EXPECT_STREQ(NameOf(link.m_Models[3]), "FARMER");
    EXPECT_STREQ(NameOf(link.m_Models[20]), "FARMER");
    // Loading the link also marks the model it refers to as loaded.
    EXPECT_EQ(link.m_Models[2]->m_Loaded, 1);
}

TEST_F(proPuppetLinks, ThePuppetLinkBlockReadsBackFieldByField)
{
    proPuppetLink link;
    link.m_Models.assign(21, nullptr);
    link.m_Models[0] = m_Manager.FindModel(qkString("soldier"), false);
    link.m_Models[7] = m_Manager.FindModel(qkString("ARCHER"), false);
    link.m_Models[20] = m_Manager.FindModel(qkString("farmer"), false);
    link.m_Objects.push_back(m_Manager.FindObject(qkString("torch")));
    qkStreamBin stream;
    WriteThenRewind(link, stream);
    // Tag, count, 21 presence bytes, three names, end tag; the objects are not stored.
    EXPECT_EQ(stream.GetLength(), 6u + 4u + 21u + (4u + 8u) + (4u + 7u) + (4u + 7u) + 2u);
    // Read into a link that held an object: a link from the cache has none.
    proPuppetLink back;
    back.m_Objects.push_back(m_Manager.FindObject(qkString("banner")));
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    ASSERT_EQ(back.m_Models.size(), 21u);
    for (uint32_t i = 0; i < 21; ++i)
        EXPECT_EQ(back.m_Models[i], link.m_Models[i]) << i;
    EXPECT_TRUE(back.m_Objects.empty());
}

TEST_F(proPuppetLinks, MoreModelsThanActionsAreRefused)
{
    proReportCatch reports;
    std::vector<uint8_t> bytes;
    PutTagOpen(bytes);
    PutU32(bytes, 22);
    // All 22 presence bytes are there, so the refusal comes from the limit of 21 and not from a
    // short stream.
    bytes.insert(bytes.end(), 22, 0);
    PutTagClose(bytes);
    qkStreamBin stream;
    ReadFrom(stream, bytes);
    proPuppetLink back;
    EXPECT_FALSE(back.Serialize(stream));
    EXPECT_TRUE(back.m_Models.empty());
    EXPECT_EQ(reports.CountContaining("puppet link models do not fit"), 1u);
}

TEST_F(proPuppetLinks, ThePrototypeRecordCarriesItsSceneAnimationAndLink)
{
    proPrototype p;
    p.SetName(qkString("barracks"));
    p.m_ScenePrototype = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
    p.m_ScenePrototype->m_Puppet = "Soldier";
    p.m_ScenePrototype->m_Actions = {1, 15};
    p.m_PuppetLink = qkNEW(qkMEM_CAT_DEFAULT, proPuppetLink);
    p.m_PuppetLink->m_Models.assign(21, nullptr);
    p.m_PuppetLink->m_Models[4] = m_Manager.FindModel(qkString("archer"), false);
    // Called once the scene and link pointers are set and before the record is written, so that
    // the flags describe the parts it now holds.
    p.UpdatePresenceFlags();
    qkStreamBin stream;
    WriteThenRewind(p, stream);
    proPrototype back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    ASSERT_NE(back.m_ScenePrototype, nullptr);
    EXPECT_STREQ(back.m_ScenePrototype->m_Puppet.c_str(), "Soldier");
    EXPECT_EQ(Actions(*back.m_ScenePrototype), (std::vector<int32_t>{1, 15}));
    EXPECT_TRUE(back.m_HasScenePrototype);
    // No animation set was given, so none may be made on reading; each of the three parts is
    // present or absent by itself.
    EXPECT_EQ(back.m_AnimationSet, nullptr);
    ASSERT_NE(back.m_PuppetLink, nullptr);
    EXPECT_STREQ(NameOf(back.m_PuppetLink->m_Models[4]), "ARCHER");

    // A record without them drops the ones the prototype held.
    proPrototype plain;
    qkStreamBin second;
    WriteThenRewind(plain, second);
    // Reads into the prototype that is already filled. Its old scene and link have to go, or data
    // of the earlier record would show up under the new one.
    ASSERT_TRUE(back.Serialize(second));
    EXPECT_EQ(back.m_ScenePrototype, nullptr);
    EXPECT_EQ(back.m_PuppetLink, nullptr);
}

TEST(proPrototype, TheDesignFileMakesTheSceneAnimationAndLink)
{
    qkINI ini;
    Parse(ini, "[SIM]\nType = receptor\n[SCENE]\npuppet = farmer\nanim0 = dance\n[Animation]\nwalk = x.mot\n"
               "[PUPPETLINK]\nwalk = farmer\n");
    proPrototype p;
    EXPECT_TRUE(p.LoadIni(ini));
    ASSERT_NE(p.m_ScenePrototype, nullptr);
    // The sections become parts of the prototype in a single LoadIni call, with the same action
    // ids as when a scene is read alone.
    EXPECT_EQ(Actions(*p.m_ScenePrototype), (std::vector<int32_t>{15}));
    EXPECT_TRUE(p.m_HasScenePrototype);
    ASSERT_NE(p.m_AnimationSet, nullptr);
    EXPECT_TRUE(p.m_IsSgActor);
    // Without a virtual file table no motion file is known.
    EXPECT_EQ(p.m_AnimationSet->GetRecord(6), nullptr);
    ASSERT_NE(p.m_PuppetLink, nullptr);
    // No manager is set up in this test, so only the size of the list is checked and not which
    // model walk leads to.
    EXPECT_EQ(p.m_PuppetLink->m_Models.size(), 21u);
}
