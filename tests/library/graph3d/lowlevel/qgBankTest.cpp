// Tests of the bank template and the engine's banks: keys, failed loads, forced copies and the flush.
#include "qgBank.h"

#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A resource that loads from names starting with "GOOD" and counts every load attempt.
struct Resource
{
    // The log is static because the bank creates the objects itself and may drop them: a count
    // kept in the object would be lost with it. It outlives a single test, so the fixture has to
    // empty it.
    static inline std::vector<std::string> s_Loads;
    virtual ~Resource() = default;
    // The attempt is logged before the name is judged, so failed loads count too. The match is
    // case-sensitive: "data/mesh/Good.msh" passes only because the bank hands over the upper-cased
    // name, in which "/GOOD" is found.
    bool Load(const qkString& name)
    {
        s_Loads.push_back(name.c_str());
        m_Name = name.c_str();
        return m_Name.rfind("GOOD", 0) == 0 || m_Name.find("/GOOD") != std::string::npos ||
               m_Name.find("\\GOOD") != std::string::npos;
    }
    std::string m_Name;
};

class TestBank : public qgBank<Resource>
{
public:
    int m_Lost = 0;
    int m_Reset = 0;
    void OnLostDevice() override { ++m_Lost; }
    void OnResetDevice() override { ++m_Reset; }
};

class qgBankTest : public testing::Test
{
protected:
    // Without this the load counts of one test would include those of the tests run before it in
    // the same process.
    void SetUp() override { Resource::s_Loads.clear(); }
};

TEST_F(qgBankTest, KeysDropTheFolderAndTheCase)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Key;
    };
    // Both separators end a folder, even mixed in one name, and a name that ends in a separator
    // leaves an empty key.
    const Case cases[] = {
        {"data/mesh/Good.msh", "GOOD.MSH"},
        {"DATA\\MESH\\good.MSH", "GOOD.MSH"},
        {"good.msh", "GOOD.MSH"},
        {"a/b\\c/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(qgBank<Resource>::MakeKey(c.m_Name), c.m_Key);
    }
    TestBank bank;
    const TestBank::Ref first = bank.Get("data/mesh/Good.msh");
    ASSERT_TRUE(first);
    // The other folder and case still give the key GOOD.MSH, so the first object is answered and
    // no file of the second folder is tried.
    const TestBank::Ref second = bank.Get("OTHER\\GOOD.MSH");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(Resource::s_Loads.size(), 1u);
    // The object loads from the upper-cased full name.
    EXPECT_EQ(first->m_Name, "DATA/MESH/GOOD.MSH");
    EXPECT_EQ(bank.GetCount(), 1u);
}

TEST_F(qgBankTest, AFailedNameLoadsOnceAndAnswersNullEachTime)
{
    TestBank bank;
    EXPECT_FALSE(bank.Get("missing.msh"));
    // The other spelling has the same key, MISSING.MSH, so the remembered failure answers and the
    // log stays at one entry.
    EXPECT_FALSE(bank.Get("Missing.MSH"));
    EXPECT_EQ(Resource::s_Loads.size(), 1u);
    EXPECT_TRUE(bank.Contains("MISSING.MSH"));
    // The failed entry stays through a flush.
    bank.RemoveUnused();
    EXPECT_TRUE(bank.Contains("MISSING.MSH"));
    EXPECT_FALSE(bank.Get("missing.msh"));
    EXPECT_EQ(Resource::s_Loads.size(), 1u);
}

TEST_F(qgBankTest, RemoveUnusedKeepsWhatOthersHoldAndReloadsWhatItDropped)
{
    TestBank bank;
    bank.RemoveUnused(); // an empty bank: nothing happens
    EXPECT_EQ(bank.GetCount(), 0u);
    TestBank::Ref held = bank.Get("good_a.msh");
    // The returned reference is dropped at once, which leaves the bank as the only holder and
    // makes this entry the one to be flushed.
    bank.Get("good_b.msh");
    ASSERT_EQ(bank.GetCount(), 2u);
    bank.RemoveUnused();
    EXPECT_TRUE(bank.Contains("GOOD_A.MSH"));
    EXPECT_FALSE(bank.Contains("GOOD_B.MSH"));
    EXPECT_EQ(bank.Find("GOOD_A.MSH").get(), held.get());
    ASSERT_TRUE(bank.Get("good_b.msh"));
    // Three loads in all: good_a once, good_b once before the flush and once more after it.
    EXPECT_EQ(Resource::s_Loads.size(), 3u);
    // Once its last other holder lets go, the entry goes too.
    held.reset();
    bank.RemoveUnused();
    EXPECT_FALSE(bank.Contains("GOOD_A.MSH"));
}

TEST_F(qgBankTest, ForcedCopiesGetKeysOfTheirOwn)
{
    TestBank bank;
    // The counter belongs to the class and not to one bank, so it is set to 0 here to make the
    // numbers in the keys below predictable.
    qgBank<Resource>::SetUniqueCounterForTests(0);
    const TestBank::Ref shared = bank.Get("good.msh");
    const TestBank::Ref copy1 = bank.Get("good.msh", true);
    const TestBank::Ref copy2 = bank.Get("dir/GOOD.msh", true);
    ASSERT_TRUE(copy1);
    ASSERT_TRUE(copy2);
    EXPECT_NE(copy1.get(), shared.get());
    EXPECT_NE(copy1.get(), copy2.get());
    // The next number in angle brackets takes the place of the dot: GOOD.MSH with number 1 becomes
    // GOOD<1>MSH. The folder of the second copy is dropped as for any key.
    EXPECT_TRUE(bank.Contains("GOOD<1>MSH"));
    EXPECT_TRUE(bank.Contains("GOOD<2>MSH"));
    EXPECT_EQ(bank.Get("good.msh").get(), shared.get());
    // With no dot to replace, the number goes to the end. It is 3 because the two forced copies
    // took 1 and 2, while the shared load took none.
    EXPECT_EQ(qgBank<Resource>::MakeUniqueKey("NOEXT"), "NOEXT<3>");
}

TEST_F(qgBankTest, TheEngineBankFlushesAndForwardsDeviceLossToItsBanks)
{
    qgEngineDx engine;
    qgEngineBank& banks = engine.GetEngineBank();
    EXPECT_EQ(&engine.GetMotionBank(), &banks.GetMotionBank());
    auto* shaders = qkNEW(qkMEM_CAT_DEFAULT, TestBank);
    auto* meshes = qkNEW(qkMEM_CAT_DEFAULT, TestBank);
    ASSERT_TRUE(banks.Adopt(qgEngineBank::SLOT_SHADER_OBJECT, shaders));
    ASSERT_TRUE(banks.Adopt(qgEngineBank::SLOT_MESH, meshes));
    // SLOT_COUNT is one past the last slot and is refused.
    EXPECT_FALSE(banks.Adopt(qgEngineBank::SLOT_COUNT, qkNEW(qkMEM_CAT_DEFAULT, TestBank)));
    EXPECT_EQ(banks.GetBank(qgEngineBank::SLOT_MESH), meshes);
    EXPECT_EQ(banks.GetBank(qgEngineBank::SLOT_EFFECT), nullptr);

    TestBank::Ref kept = shaders->Get("good.fx");
    shaders->Get("good2.fx");
    meshes->Get("good.msh");
    // The temporary leaves the motion bank as the sole holder of WALK.MOT, while RUN.MOT is also
    // held by the local pointer. The flush therefore keeps one motion of the two.
    banks.GetMotionBank().Add(qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, "WALK.MOT", 10));
    boost::shared_ptr<motActorMotion> run = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, "RUN.MOT", 10);
    banks.GetMotionBank().Add(run);
    engine.FlushAllBank();
    EXPECT_EQ(engine.GetBankFlushCount(), 1u);
    // Of the two shader entries only good.fx is still referenced from outside, by kept.
    EXPECT_EQ(shaders->GetCount(), 1u);
    EXPECT_EQ(meshes->GetCount(), 0u);
    EXPECT_EQ(banks.GetMotionBank().GetCount(), 1u);
    EXPECT_EQ(banks.GetMotionBank().Get("run.mot").get(), run.get());

    // Only the device-memory banks hear of loss and reset.
    engine.OnLostDevice();
    engine.OnResetDevice();
    EXPECT_EQ(shaders->m_Lost, 1);
    EXPECT_EQ(shaders->m_Reset, 1);
    EXPECT_EQ(meshes->m_Lost, 0);
    // A shared object outlives the bank.
    EXPECT_EQ(kept.use_count(), 2);
}

} // namespace
