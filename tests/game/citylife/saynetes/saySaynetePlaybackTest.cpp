// Tests of the saynete playback: casting a description, its elements in time, fades, links and the manager.
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qsSound3DParams.h"
#include "qscRuntime.h"
#include "sayCastActor.h"
#include "sayCastingManager.h"
#include "sayChoreElt.h"
#include "sayChoreEltDscr.h"
#include "sayChoregraphy.h"
#include "sayCommonManager.h"
#include "sayParticleHooks.h"
#include "saySaynete.h"
#include "saySayneteDscr.h"
#include "saySayneteSite.h"
#include "saySayneteType.h"
#include "saySoundHooks.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "simCarShop.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficObjectId.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One list shared by the fixture, which empties it in SetUp, by Catch, which appends to it, and by
// the tests, which read it. Catch is a free function with no object to write to, so the list has
// to be reachable without one.
std::vector<std::pair<uint32_t, std::string>>& Reports()
{
    static std::vector<std::pair<uint32_t, std::string>> s_Reports;
    return s_Reports;
}

bool Catch(const qkErrorInfo& info)
{
    // Code and message are kept side by side, so a test can first pick out a report by how its
    // text begins and then check its code.
    Reports().emplace_back(info.m_Code, info.m_Message);
    return false;
}

// A skeleton of a hand bone with one mesh.
bool ReadHand(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    sgMesh* hand = qkNEW(sgNode::s_MemCategory, sgMesh);
    // The link tests look this bone up by name. No left-hand node is made, so a link to "Bip01 L
    // Hand" has no parent to be found.
    hand->SetName("Bip01 R Hand");
    hand->SetFather(&actor);
    return true;
}

// A saynete folder with the sample casting file, the descriptions written by each test and a model the
// actors are cast from; failures and damaged-data reports are caught.
class saySaynetePlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("saynete-play"));
        m_Prefix = m_Folder.Path().string() + "/";
        // The casting is loaded before the handlers are replaced, so whatever it reports does not
        // reach Catch; the list is then emptied so that each test starts from nothing.
        ASSERT_TRUE(m_Casting.Load(&m_Engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/_casting.ini").c_str())));
        Reports().clear();
        // The handler for qkERR_FAILED and the default one are replaced separately. Reports of
        // other codes, such as the qkERR_CORRUPT_DATA expected by the link test, arrive through
        // the default handler. Both former handlers are kept for TearDown.
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", &Catch});
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(&Catch);
        // The reader is set on the class, not on one actor, so it must be in place before a test
        // casts its actors: they get their hand mesh from it.
        sgActor::SetSkeletonReader(&ReadHand);
    }
    void TearDown() override
    {
        // The reader and the two handlers are shared by the whole test program. Left in place,
        // they would feed this fixture's hand bone and its report list to later tests.
        sgActor::SetSkeletonReader(nullptr);
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
    }

    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps each "\n" as a single byte on every platform. The stream closes when
        // the function returns, so the file is complete before a Load that follows. Writing a name
        // again replaces the old text.
        std::ofstream out(m_Prefix + name, std::ios::binary);
        out << text;
    }

    // Loads s.say, whose actors are the names, with s.cho of the text.
    void LoadDescription(const std::string& actors, const std::string& cho)
    {
        // The choreography is named without folder or extension; Load finds it as s.cho in the
        // folder given as its second argument. Sites tests rely on these file names too, listing
        // "s" as a description in types.ini.
        Write("s.say", "[CASTING]\n" + actors + "[CHOREGRAPHY]\nChoregraphy = s\n");
        Write("s.cho", cho);
        // ASSERT_TRUE needs a function that returns void, so the loaded description is handed to
        // the test through m_Description.
        ASSERT_TRUE(m_Description.Load(qkString((m_Prefix + "s.say").c_str()), qkString(m_Prefix.c_str())));
    }

    // This is the translation within the father node, not the world position. The two agree only
    // while the nodes above the actor add no offset of their own.
    static P3f Where(const sayCastActor& actor) { return actor.m_Node->GetLocalMatrix().GetTranslation(); }

    vhTempFolder m_Folder;
    std::string m_Prefix;
    // Declared before m_Casting, which is given a pointer to it on loading, so the engine is
    // destroyed after the casting. Managers are locals of the tests and are gone before either.
    sgGraphEngine m_Engine;
    sayCastingManager m_Casting;
    saySayneteDscr m_Description;
    qkErrorHandler m_PreviousFailed = nullptr;
    qkErrorHandler m_PreviousDefault = nullptr;
};

} // namespace

// With an actor type, RUN and WALK_NEU stand for the type's own animations. The match is exact in
// case: "run" stays run.anim. Any other name is used as it is, ".anim" is added unless already
// there, and an empty name gives an empty path instead of a folder with a bare extension.
TEST(sayChoreElt, AnimationFiles)
{
    sayActorType type;
    type.m_WalkAnimation = "walk_bobo";
    type.m_RunPanicAnimation = "run_bobo";
    struct Case
    {
        const char* m_Name;
        bool m_Typed;
        const char* m_File;
    };
    // The two WALK_NEU rows differ only in the type: with it the name becomes walk_bobo, without
    // it the name itself is taken as the file.
    const Case cases[] = {
        {"RUN", true, "../Data/Game_data/Civilians_Anim/run_bobo.anim"},
        {"WALK_NEU", true, "../Data/Game_data/Civilians_Anim/walk_bobo.anim"},
        {"WALK_NEU", false, "../Data/Game_data/Civilians_Anim/WALK_NEU.anim"},
        {"run", true, "../Data/Game_data/Civilians_Anim/run.anim"},
        {"sit.anim", true, "../Data/Game_data/Civilians_Anim/sit.anim"},
        {"dance", true, "../Data/Game_data/Civilians_Anim/dance.anim"},
        {"", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_STREQ(sayChoreElt::GetAnimationFile(qkString(c.m_Name), c.m_Typed ? &type : nullptr).c_str(), c.m_File);
    }
}

TEST_F(saySaynetePlayback, ElementsMoveTheirActorsInTime)
{
    // Two actors face three tracks. "bobo_man" is found among the casting's actor types, while
    // "statue.sgm" is a model file and gets no type.
    LoadDescription("Actor0 = bobo_man\nActor1 = statue.sgm\n",
                    "[Walk]\nActor = 0\nStartTime = 2\nEndTime = 5\nStartPos = 0 0 0\nEndPos = 100 200 0\n"
                    "FadeIn = 0\nFadeOut = 0\n"
                    "[Late]\nActor = 1\nStartTime = 4\nEndTime = 6\nStartPos = 10 10 10\nFadeOut = 0\n"
                    "[Ghost]\nActor = 2\nStartTime = 0\nEndTime = 1\nStartPos = 5 5 5\n");
    sayCommonManager manager;
    // The casting and engine have to be set before CreateSaynete, which casts the actors and hangs
    // the saynete's root under the engine's root.
    manager.SetCasting(&m_Casting, &m_Engine);
    // A null list of names means that the description's own names are cast. The manager holds the
    // saynete; this test drives it directly through its Update, whose result tells whether it goes
    // on.
    saySaynete* saynete = manager.CreateSaynete(m_Description, nullptr);
    ASSERT_EQ(saynete->GetActorCount(), 2u);
    EXPECT_EQ(saynete->GetRootNode()->GetFather(), m_Engine.GetRoot());
    sayCastActor& walker = saynete->GetActor(0);
    sayCastActor& late = saynete->GetActor(1);
    EXPECT_NE(walker.m_Type, nullptr);
    EXPECT_EQ(late.m_Type, nullptr);
    // Placed at the start of their first elements.
    EXPECT_FLOAT_EQ(Where(late).z, 10.0f);

    // Before their start the actors wait out of sight.
    EXPECT_TRUE(saynete->Update(1.0f));
    // Waiting actors stay in the scene but are moved down to z = -1000, although creation had
    // already placed them at their start positions.
    EXPECT_FLOAT_EQ(Where(walker).z, -1000.0f);
    EXPECT_FLOAT_EQ(Where(late).z, -1000.0f);

    // Halfway through the element at 3.5 s, shown at once without a fade-in.
    EXPECT_TRUE(saynete->Update(2.5f));
    // The time is now 1 + 2.5 = 3.5 s, so the share done is (3.5 - 2) / (5 - 2) = 0.5, and half of
    // the way to (100, 200) is (50, 100).
    EXPECT_FLOAT_EQ(Where(walker).x, 50.0f);
    EXPECT_FLOAT_EQ(Where(walker).y, 100.0f);
    EXPECT_FLOAT_EQ(walker.m_Weight, 1.0f);
    // The cast to sgMesh holds because the actor's one mesh is the hand made by ReadHand. Its
    // alpha follows the actor's weight.
    EXPECT_FLOAT_EQ(static_cast<sgMesh*>(walker.m_Meshes[0])->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Where(late).z, -1000.0f);

    // The late actor fades in at 0.1 per second past its start and per update.
    EXPECT_TRUE(saynete->Update(1.0f));
    // At 4.5 s the actor is 0.5 s past its start at 4 s, and 0.5 * 0.1 gives 0.05. The weight
    // grows by such a step on each update, so the length of a fade-in depends on how often Update
    // is called.
    EXPECT_NEAR(late.m_Weight, 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(Where(late).x, 10.0f);
    // The third track has no actor and is never played; the choreography ends after the last element.
    EXPECT_TRUE(saynete->Update(2.0f));
    // Ending takes several updates. At 6.5 s the last element, due to end at 6 s, is over but the
    // choreography is still held; the next update drops it and still returns true; the one after
    // that finds nothing to play and returns false.
    EXPECT_EQ(saynete->GetChoregraphyCount(), 1u);
    EXPECT_TRUE(saynete->Update(0.5f));
    EXPECT_EQ(saynete->GetChoregraphyCount(), 0u);
    EXPECT_FALSE(saynete->Update(0.5f));
    // A waiting actor that is already visible stays where it is.
    EXPECT_FLOAT_EQ(Where(walker).x, 100.0f);
}

TEST_F(saySaynetePlayback, FadeOutAndBehaviour)
{
    // FadeOut is not given, so the track gets a closing element of one second, here from 1 s to 2
    // s. BehaviorPos takes two numbers, unlike StartPos and EndPos, which need three.
    LoadDescription("Actor0 = bobo_man\n", "[Run]\nActor = 0\nStartTime = 0\nEndTime = 1\nStartPos = 1 2 3\n"
                                           "FadeIn = 0\nBehavior = RUN_PANIC\nBehaviorDist = 600\nBehaviorPos = 7 8\n");
    saySayneteManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySaynete* saynete = manager.CreateSaynete(m_Description, nullptr);
    // Until an element with a behaviour starts, the saynete answers with its defaults: behaviour 0
    // and a distance of 2000.
    EXPECT_EQ(saynete->GetBehavior(), 0);
    EXPECT_FLOAT_EQ(saynete->GetBehaviorDist(), 2000.0f);
    manager.Update(0.5f);
    // The first update starts the element, which hands its behaviour, distance and position to the
    // saynete. The upper-case RUN_PANIC is recognised just like a lower-case one.
    EXPECT_EQ(saynete->GetBehavior(), sayChoreEltDscr::BEHAVIOUR_RUN_PANIC);
    EXPECT_FLOAT_EQ(saynete->GetBehaviorDist(), 600.0f);
    EXPECT_FLOAT_EQ(saynete->GetBehaviorPosX(), 7.0f);
    EXPECT_FLOAT_EQ(saynete->GetBehaviorPosY(), 8.0f);
    sayCastActor& actor = saynete->GetActor(0);
    EXPECT_FLOAT_EQ(actor.m_Weight, 1.0f);
    manager.Update(0.5f); // the element ends at 1 s
    manager.Update(0.5f); // the fade-out takes half the weight at 1.5 s
    EXPECT_FLOAT_EQ(actor.m_Weight, 0.5f);
    manager.Update(0.6f); // and ends at 2.1 s, the actor gone
    EXPECT_FLOAT_EQ(actor.m_Weight, 0.0f);
    EXPECT_FLOAT_EQ(Where(actor).z, sayChoreElt::GONE_HEIGHT);

    // Removing a saynete the manager does not hold changes nothing.
    saySaynete stranger;
    // The saynete is looked for by its address among those held, so a pointer from elsewhere is
    // ignored and the count stays at 1.
    manager.RemoveSaynete(&stranger);
    // The fade-out is over, yet the saynete is still held: a manager update does not remove one
    // whose actors are gone.
    EXPECT_EQ(manager.GetSayneteCount(), 1u);
    manager.RemoveSaynete(saynete);
    EXPECT_EQ(manager.GetSayneteCount(), 0u);
}

TEST_F(saySaynetePlayback, NamesReplaceActorTypesOnly)
{
    LoadDescription("Actor0 = bobo_man\nActor1 = statue.sgm\n", "[A]\nEndTime = 1\n");
    // One replacement per actor, in the order of the casting. The second entry has no effect,
    // since that actor is named by a model file in the description.
    const qkVString names = {qkString("suit_woman"), qkString("other.sgm")};
    saySayneteManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySaynete* saynete = manager.CreateSaynete(m_Description, &names);
    EXPECT_EQ(saynete->GetActor(0).m_Type, &m_Casting.GetActorType(1));
    EXPECT_STREQ(saynete->GetActor(1).m_Node->GetModelGraphFile().c_str(), "statue.sgm");
}

TEST_F(saySaynetePlayback, LinksAreAttachedOrReported)
{
    // An empty file is enough here, as the test only needs a model file that exists; absent.sgm is
    // the one that does not.
    Write("paper.sgm", "");
    const std::string paper = m_Prefix + "paper.sgm";
    LoadDescription("Actor0 = bobo_man\n",
                    "[A]\nStartTime = 0\nEndTime = 2\nLink0 = " + paper + "\nLinkTo0 = Bip01 R Hand\nLink1 = " + paper +
                        "\nLinkTo1 = Bip01 L Hand\nLink2 = " + m_Prefix + "absent.sgm\nLinkTo2 = Bip01 R Hand\n");
    saySayneteManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySaynete* saynete = manager.CreateSaynete(m_Description, nullptr);
    // Casting the actors may already have reported something. Emptying the list here leaves just
    // what the update that starts the element adds.
    Reports().clear();
    manager.Update(0.5f);
    const sayChoreElt& element = *saynete->GetChoregraphy(0).GetTracks()[0].m_Elements[0];
    // One of the three links succeeds. The second names a missing bone and the third a missing
    // file; each is skipped with a report of its own, and the others are still handled.
    ASSERT_EQ(element.GetLinkedNodes().size(), 1u);
    sgNode* hand = saynete->GetActor(0).m_Node->FindNode("Bip01 R Hand");
    EXPECT_EQ(element.GetLinkedNodes()[0]->GetFather(), hand);
    std::vector<std::pair<uint32_t, std::string>> codes;
    // Catch is also the default handler, so reports from other code land in the same list. Those
    // of the link step are picked out by the function name that begins their text, and they keep
    // the order of the links.
    for (const auto& report : Reports())
        if (report.second.find("sayChoreElt::Start") == 0)
            codes.push_back(report);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].first, static_cast<uint32_t>(qkERR_FAILED));
    EXPECT_EQ(codes[0].second, "sayChoreElt::Start : Parent node <Bip01 L Hand> not found. Skipping.");
    EXPECT_EQ(codes[1].first, static_cast<uint32_t>(qkERR_CORRUPT_DATA));
    // The element releases what it attached when it stops.
    manager.Update(2.0f);
    // At 0.5 + 2 = 2.5 s the element that ended at 2 s has stopped, but the fade-out runs until 3
    // s. The choreography is therefore still held and the reference to its element still valid.
    EXPECT_TRUE(element.GetLinkedNodes().empty());
    EXPECT_EQ(hand->GetNbSons(), 0u);
}

// The particle links go to the particle manager's entries: the system starts under its bone, follows the actor and
// is given back when the element stops.
TEST_F(saySaynetePlayback, ParticleLinksStartFollowTheActorAndStop)
{
    // Static, so that the lambdas below reach them without capturing anything. They outlive the
    // test, so they are emptied before use.
    static std::vector<std::string> s_Started;
    static std::vector<sgNode*> s_Stopped;
    s_Started.clear();
    s_Stopped.clear();
    sayParticleHooks& hooks = sayGetParticleHooks();
    // The hook makes and loads the cloud, hangs it under the bone it is given and returns it; that
    // pointer is what the element later passes to the stop hook.
    hooks.m_StartParticle = [](const qkString& file, sgNode* parent) -> sgNode* {
        s_Started.emplace_back(file.c_str());
        sgPCloud* cloud = qkNEW(sgNode::s_MemCategory, sgPCloud);
        cloud->Load(file);
        cloud->SetFather(parent);
        return cloud;
    };
    // This hook only records the node and does not detach it. The check that the hand has no sons
    // at the end thus covers the element's own clean-up.
    hooks.m_StopParticle = [](sgNode* system) { s_Stopped.push_back(system); };
    const std::string fire = std::string(VH_DATA_DIR) + "/Particles/FireSystem.pcloud";
    LoadDescription("Actor0 = bobo_man\n", "[A]\nStartTime = 1\nEndTime = 3\nStartPos = 100 0 0\nEndPos = 300 0 0\n"
                                           "Link0 = " +
                                               fire + "\nLinkTo0 = Bip01 R Hand\nLink1 = " + fire +
                                               "\nLinkTo1 = Bip01 L Hand\n");
    saySayneteManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySaynete* saynete = manager.CreateSaynete(m_Description, nullptr);
    // The reference stays valid to the end of the test: the last update stands at 3 s, while the
    // default fade-out keeps the choreography going until 4 s.
    const sayChoreElt& element = *saynete->GetChoregraphy(0).GetTracks()[0].m_Elements[0];
    manager.Update(0.5f);
    EXPECT_TRUE(s_Started.empty()) << "nothing starts before the element";
    manager.Update(1.0f);
    ASSERT_EQ(s_Started.size(), 1u) << "the link to a missing bone is skipped";
    EXPECT_EQ(s_Started[0], fire);
    ASSERT_EQ(element.GetLinkedParticles().size(), 1u);
    sgNode* system = element.GetLinkedParticles()[0];
    // The type is checked with an ASSERT because the next line casts to sgPCloud without any check
    // of its own.
    ASSERT_TRUE(system->IsType(sgNode::Type_PCloud));
    EXPECT_NE(static_cast<sgPCloud*>(system)->GetSystem(), nullptr) << "the cloud read its file";
    sgNode* hand = saynete->GetActor(0).m_Node->FindNode("Bip01 R Hand");
    EXPECT_EQ(system->GetFather(), hand);
    // Halfway through the element the actor, and its cloud with it, stand at 200.
    manager.Update(0.5f);
    // At 2 s the share done is (2 - 1) / (3 - 1) = 0.5, so x is 100 + 0.5 * 200 = 200. The cloud
    // is not moved itself; it follows as a son of the hand.
    EXPECT_FLOAT_EQ(system->GetWorldPosition().x, hand->GetWorldPosition().x);
    EXPECT_FLOAT_EQ(saynete->GetActor(0).m_Node->GetWorldPosition().x, 200.0f);
    // This brings the time to exactly 3 s, the element's end: an end that is just reached already
    // counts as over.
    manager.Update(1.0f);
    ASSERT_EQ(s_Stopped.size(), 1u);
    EXPECT_EQ(s_Stopped[0], system);
    EXPECT_TRUE(element.GetLinkedParticles().empty());
    EXPECT_TRUE(element.GetLinkedNodes().empty());
    EXPECT_EQ(hand->GetNbSons(), 0u);
    // The reference leads to the hooks shared by the program, so assigning a new record puts their
    // defaults back for the tests that follow.
    hooks = sayParticleHooks();
}

// The sound engine's side as the tests see it: every sound plays as handle 7, a 3-D source of the distances set.
struct SoundWorld
{
    static inline std::vector<std::string> s_Played;
    static inline std::vector<int32_t> s_Stopped;
    static inline std::vector<P3f> s_Positions;
    // These stand for the source's present distances: the get hook reads them and the set hook
    // writes them, so a value set by an element is what it reads back later.
    static inline float s_Min = 1.0f, s_Max = saySoundHooks::UNSET_MAX_DISTANCE;
    static inline bool s_3D = true;

    // The state is reset as well as the hooks. A case may leave 30 and 100000 behind through the
    // set hook, and without the reset the next case would start from them.
    static void Install(float maxDistance, bool is3D)
    {
        s_Played.clear();
        s_Stopped.clear();
        s_Positions.clear();
        s_Min = 1.0f;
        s_Max = maxDistance;
        s_3D = is3D;
        saySoundHooks& hooks = sayGetSoundHooks();
        hooks.m_PlaySound = [](const qkString& name) -> int32_t {
            s_Played.emplace_back(name.c_str());
            // The same handle is returned for every sound. The tests tell it apart from -1, which
            // an element holds when it has no sound.
            return 7;
        };
        hooks.m_StopSound = [](int32_t handle) { s_Stopped.push_back(handle); };
        // The distances are filled in for a plain sound too; the returned flag alone says whether
        // the source is 3-D.
        hooks.m_Get3DParams = [](int32_t, qsSound3DParams& params) {
            params.m_MinDistance = s_Min;
            params.m_MaxDistance = s_Max;
            return s_3D;
        };
        hooks.m_Set3DParams = [](int32_t, const qsSound3DParams& params) {
            // Each call adds one position, so the length of this list counts how often the source
            // was placed.
            s_Positions.push_back(P3f(params.m_Position[0], params.m_Position[1], params.m_Position[2]));
            s_Min = params.m_MinDistance;
            s_Max = params.m_MaxDistance;
        };
    }
    static void Uninstall() { sayGetSoundHooks() = saySoundHooks(); }
};

// The sound engine's record as the saynetes build it: its seventeen defaults, the maximum distance being the
// unset value that the saynetes replace.
TEST(qsSound3DParamsTest, ANewRecordHoldsTheEngineDefaults)
{
    const qsSound3DParams params;
    const float expected[17] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 360.0f, 360.0f, 0.0f,
                                0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f,   1.0e9f};
    float words[17];
    // The record must be exactly 17 floats, 68 bytes, with no padding. Only then does the copy
    // below fill the array completely and line up each word with its expected default.
    static_assert(sizeof(words) == sizeof(params));
    std::memcpy(words, &params, sizeof(words));
    for (int i = 0; i < 17; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i], expected[i]);
    }
    EXPECT_EQ(params.m_MaxDistance, saySoundHooks::UNSET_MAX_DISTANCE);
}

TEST_F(saySaynetePlayback, ElementSoundsPlayFollowTheActorAndStop)
{
    struct Case
    {
        const char* m_What;
        const char* m_Keys;
        float m_Max;
        bool m_3D;
        const char* m_Played;
        float m_MinAfter, m_MaxAfter;
        size_t m_Placed;
    };
    // In the first row the unset maximum makes the element replace both distances, so the minimum
    // goes from 1 to 30 as well. With a maximum of 5000 neither is touched.
    const Case cases[] = {
        {"an unset 3-D source takes 30 and 100000", "SoundName = bell\n", saySoundHooks::UNSET_MAX_DISTANCE, true,
         "bell", 30.0f, 100000.0f, 3},
        {"a source's own distances are kept", "SoundName = bell\n", 5000.0f, true, "bell", 1.0f, 5000.0f, 3},
        {"without a sound name the animation names it", "AnimName = juggle\n", 5000.0f, true, "juggle", 1.0f, 5000.0f,
         3},
        {"a plain sound is not placed", "SoundName = bell\n", saySoundHooks::UNSET_MAX_DISTANCE, false, "bell", 1.0f,
         saySoundHooks::UNSET_MAX_DISTANCE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        SoundWorld::Install(c.m_Max, c.m_3D);
        // A description of its own: loading one again adds to what it holds.
        Write("s.say", "[CASTING]\nActor0 = bobo_man\n[CHOREGRAPHY]\nChoregraphy = s\n");
        Write("s.cho",
              std::string("[A]\nStartTime = 1\nEndTime = 3\nStartPos = 100 0 0\nEndPos = 300 0 0\n") + c.m_Keys);
        saySayneteDscr description;
        ASSERT_TRUE(description.Load(qkString((m_Prefix + "s.say").c_str()), qkString(m_Prefix.c_str())));
        saySayneteManager manager;
        manager.SetCasting(&m_Casting, &m_Engine);
        saySaynete* saynete = manager.CreateSaynete(description, nullptr);
        const sayChoreElt& element = *saynete->GetChoregraphy(0).GetTracks()[0].m_Elements[0];
        manager.Update(1.0f);
        manager.Update(1.0f);
        // Two updates, at 1 s and 2 s, play the sound once: it starts with the element, which
        // begins when its start time is exactly reached.
        ASSERT_EQ(SoundWorld::s_Played.size(), 1u);
        EXPECT_EQ(SoundWorld::s_Played[0], c.m_Played);
        EXPECT_EQ(element.GetSound(), 7);
        EXPECT_FLOAT_EQ(SoundWorld::s_Min, c.m_MinAfter);
        EXPECT_FLOAT_EQ(SoundWorld::s_Max, c.m_MaxAfter);
        // Three placements come from two updates: one when the sound starts and one on each
        // update, the first included. The list's size is asserted before its entries 0 and 2 are
        // read.
        ASSERT_EQ(SoundWorld::s_Positions.size(), c.m_Placed);
        if (c.m_Placed == 3)
        {
            // Placed at the start where the actor stands, then with it on every update: halfway at 200, in
            // hundredths.
            EXPECT_FLOAT_EQ(SoundWorld::s_Positions[0].x, 1.0f);
            EXPECT_FLOAT_EQ(SoundWorld::s_Positions[2].x, 2.0f);
        }
        manager.Update(1.0f);
        // At 3 s the element ends and hands its stored handle to the stop hook once, then goes
        // back to -1.
        EXPECT_EQ(SoundWorld::s_Stopped, std::vector<int32_t>{7});
        EXPECT_EQ(element.GetSound(), -1);
        SoundWorld::Uninstall();
    }
}

TEST_F(saySaynetePlayback, ReplaceCultures)
{
    LoadDescription("Actor0 = bobo_man\nActor1 = Suit_Woman\nActor2 = statue.sgm\nActor3 = man_bobo\n",
                    "[A]\nEndTime = 1\n");
    qkVString names;
    // Culture 2 has the word "allam". The word found is matched without regard to case and the
    // rest of the name is kept. In "man_bobo" the found word has four letters, so the first four,
    // "man_", are replaced and "allam" + "bobo" remains. A name without a culture word passes
    // through unchanged, so the list still has one entry per actor.
    saySayneteSite::ReplaceCultures(m_Description, 2, names);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STREQ(names[0].c_str(), "allam_man");
    EXPECT_STREQ(names[1].c_str(), "allam_Woman");
    EXPECT_STREQ(names[2].c_str(), "statue.sgm");
    // The word is taken to begin the name: elsewhere in it, the name's first letters give way.
    EXPECT_STREQ(names[3].c_str(), "allambobo");
}

// A walker that starts a scene is cast as its own model, which the traffic graphics bank names by the column and
// index of its code; without a bank, or for a code naming no model, the description's actors play.
TEST_F(saySaynetePlayback, AWalkerStartingASceneIsCastAsItsOwnModel)
{
    LoadDescription("Actor0 = bobo_man\nActor1 = suit_woman\n", "[A]\nEndTime = 1\n");
    sayCommonManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    // The manager takes over the site; the returned pointer stays usable until the manager is
    // cleared or destroyed.
    saySayneteSite* site = manager.AddSite(std::make_unique<saySayneteSite>());
    // The 2 and the 1 are the column and index with which the bank is asked for a model further
    // down.
    const TrafficObjectId walker = MakeTrafficObjectId(false, 2, 1, 77);
    {
        sgNode bench("bench");
        // With true as last argument the number is a walker's code; the tests that pass false give
        // a culture number instead.
        saySaynete* alone = site->StartSaynete(m_Description, &bench, int32_t(walker), true);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(alone->GetActor(0).m_Type, &m_Casting.GetActorType(0)) << "no bank: the description's actor";
        // The saynete's root hangs under the bench, so it is removed before the bench goes out of
        // scope.
        manager.RemoveSaynete(alone);
    }
    qkINI shop;
    shop.Parse("[SUITS]\nPedestrianMMeshW=people/suit_a.sg\n[ALLAM]\nPedestrianMMeshW=people/allam_a.sg "
               "people/allam_b.sg\n",
               false);
    simCarShop cars;
    cars.Load(shop);
    // The site is not handed the bank, so the bank must not exist until the first scene, the one
    // without a bank, has been checked.
    simTrafficGfxBank bank;
    bank.Init(cars);
    ASSERT_STREQ(bank.GetModelGraph(2, 1).c_str(), "people/allam_b.sg");
    sgNode bench("bench");
    saySaynete* saynete = site->StartSaynete(m_Description, &bench, int32_t(walker), true);
    ASSERT_NE(saynete, nullptr);
    ASSERT_EQ(saynete->GetActorCount(), 2u);
    // The walker's model is named without its folder and extension: "people/allam_b.sg" becomes
    // "allam_b". That is a model and not an actor type, hence the null type below.
    EXPECT_STREQ(saynete->GetActor(0).m_Node->GetModelGraphFile().c_str(), "allam_b");
    EXPECT_EQ(saynete->GetActor(0).m_Type, nullptr);
    EXPECT_EQ(saynete->GetActor(1).m_Type, &m_Casting.GetActorType(1)) << "only the first actor is the walker";
    EXPECT_EQ(saynete->GetRootNode()->GetFather(), &bench);
    manager.RemoveSaynete(saynete);
}

// A started scene's actors are lit and shadowed as the pedestrians: their meshes take the two lights, receive
// shadows and cast none; the actor itself stays marked for the ground shadows.
TEST_F(saySaynetePlayback, StartedActorsAreLitAndShadowedAsPedestrians)
{
    // Static, so the lambda can return its address without a capture.
    static sgNode s_Sun("sun");
    simTrafficHooks& hooks = simGetTrafficHooks();
    hooks.m_GetSceneLight = [] { return &s_Sun; };
    LoadDescription("Actor0 = bobo_man\n", "[A]\nEndTime = 1\n");
    sayCommonManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySayneteSite* site = manager.AddSite(std::make_unique<saySayneteSite>());
    sgNode bench("bench");
    saySaynete* saynete = site->StartSaynete(m_Description, &bench, 2, false);
    ASSERT_NE(saynete, nullptr);
    sgActor* actor = saynete->GetActor(0).m_Node;
    sgMesh* hand = static_cast<sgMesh*>(actor->FindNode("Bip01 R Hand"));
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->GetLights().size(), 1u) << "no light for lit objects without the environment";
    EXPECT_EQ(hand->GetLights()[0].m_Light, &s_Sun);
    EXPECT_FLOAT_EQ(hand->GetLights()[0].m_Weight, 1.0f);
    // The flags differ by level: casting is switched off on the mesh but stays on for the actor
    // node.
    EXPECT_FALSE(hand->GetShadowCast());
    EXPECT_TRUE(hand->GetShadowReceive());
    EXPECT_TRUE(actor->GetShadowCast());
    // The bench was declared after the manager and is destroyed before it, so the saynete under
    // the bench has to go first.
    manager.RemoveSaynete(saynete);
    hooks.m_GetSceneLight = nullptr;
}

TEST_F(saySaynetePlayback, SitesStartAtObjectsOfTheirTypes)
{
    // Bench plays one actor and Square two, so the actor count checked later shows which type was
    // chosen.
    Write("types.ini", "[TYPE]\nType = Bench Square Empty\n[Bench]\nSaynete0 = s\n[Square]\nSaynete0 = q\n"
                       "[Empty]\nSaynete0 = missing\n");
    LoadDescription("Actor0 = bobo_man\n", "[A]\nStartTime = 0\nEndTime = 1\nFadeOut = 0\n");
    Write("q.say", "[CASTING]\nActor0 = suit_woman\nActor1 = suit_woman\n[CHOREGRAPHY]\nChoregraphy = s\n");
    sayCommonManager manager;
    manager.SetFolder(qkString(m_Prefix.c_str()));
    manager.SetCasting(&m_Casting, &m_Engine);
    ASSERT_TRUE(manager.LoadTypes(qkString((m_Prefix + "types.ini").c_str())));
    saySayneteSite* site = manager.AddSite(std::make_unique<saySayneteSite>());

    // The name holds Square before Bench, the reverse of the type list, so that the two orders can
    // be told apart.
    sgNode park("park_Square_Bench");
    sgNode empty("path_Empty");
    sgNode plain("lamp");
    // The name matches a type, but that type's only description cannot be read, so there is
    // nothing to start.
    EXPECT_FALSE(site->TryStartAtObject(&empty, 6, false));
    EXPECT_FALSE(site->TryStartAtObject(&plain, 6, false));
    // Two type names in the object's name: the first type of the list is tried first.
    ASSERT_TRUE(site->TryStartAtObject(&park, 3, false));
    ASSERT_EQ(site->GetRunning().size(), 1u);
    saySaynete* saynete = site->GetRunning()[0];
    EXPECT_EQ(saynete->GetActorCount(), 1u);
    EXPECT_EQ(saynete->GetRootNode()->GetFather(), &park);
    // The culture code replaced the actor's culture word.
    EXPECT_EQ(saynete->GetActor(0).m_Type, nullptr);
    // Culture 3 turns "bobo_man" into "lowlife_man". The casting has no such actor type, so the
    // name is taken as a model.
    EXPECT_STREQ(saynete->GetActor(0).m_Node->GetModelGraphFile().c_str(), "lowlife_man");
    // An occupied object takes no second saynete.
    EXPECT_FALSE(site->TryStartAtObject(&park, 6, false));

    manager.Update(0.5f);
    site->RemoveFinished();
    EXPECT_EQ(site->GetRunning().size(), 1u);
    manager.Update(1.0f);
    // The update at 1.5 s passes the element's end at 1 s but still leaves the choreography in
    // place; this short one drops it, and only then does RemoveFinished find the saynete finished.
    manager.Update(0.1f);
    site->RemoveFinished();
    EXPECT_TRUE(site->GetRunning().empty());
    EXPECT_EQ(manager.GetSayneteCount(), 0u);
    EXPECT_EQ(park.GetNbSons(), 0u);

    // Clearing the manager destroys the saynetes and the sites.
    qkVector<sgNode*> objects = {&plain, &park};
    // The lamp matches no type, so the saynete counted next can only stand at the park, which is
    // free again.
    site->TryStartAtRandomObject(objects, 6);
    EXPECT_EQ(manager.GetSayneteCount(), 1u);
    // Cleared while the park still exists, since the saynete's root is one of its sons. The site
    // pointer must not be used after this.
    manager.Clear();
    EXPECT_EQ(manager.GetSayneteCount(), 0u);
    EXPECT_EQ(manager.GetSiteCount(), 0u);
}

TEST_F(saySaynetePlayback, ConditionScriptsBlockOnlyWithZero)
{
    // Whole returns zero as an integer: it shows that the result's type counts, not just its
    // value.
    const std::string scripts = "f32 Blocked()\n{\n    return 0.0;\n}\nf32 Allowed()\n{\n    return 2.0;\n}\n"
                                "s32 Whole()\n{\n    return 0;\n}\n";
    qscRuntime& runtime = qscInit();
    // The source is passed as text with its length; the path merely names it, and no such file is
    // written by the test.
    ASSERT_TRUE(runtime.m_Compiler.CompileText("c:\\scripts\\saynete.scp", scripts.c_str(),
                                               static_cast<uint32_t>(scripts.size())));
    sayCommonManager manager;
    manager.SetCasting(&m_Casting, &m_Engine);
    saySayneteSite* site = manager.AddSite(std::make_unique<saySayneteSite>());
    struct Case
    {
        const char* m_Script;
        bool m_Starts;
    };
    // A missing function, or one without a float result, does not block.
    const Case cases[] = {{"Blocked", false}, {"Allowed", true}, {"Missing", true}, {"Whole", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Script);
        Write("s.say", std::string("[CASTING]\nActor0 = statue.sgm\n[CHOREGRAPHY]\nChoregraphy = s\n"
                                   "[CONDITION]\nScriptFunc = ") +
                           c.m_Script + "\n");
        Write("s.cho", "[A]\nEndTime = 1\n");
        saySayneteDscr description;
        ASSERT_TRUE(description.Load(qkString((m_Prefix + "s.say").c_str()), qkString(m_Prefix.c_str())));
        // A blocked condition shows as a null result. No object is given, so the scene starts
        // without one.
        EXPECT_EQ(site->StartSaynete(description, nullptr, 6, false) != nullptr, c.m_Starts);
        // Removes the saynetes but keeps the site, which the next case uses again; Clear would
        // destroy the site as well.
        manager.ClearSaynetes();
    }
    qscShutdown();
}
