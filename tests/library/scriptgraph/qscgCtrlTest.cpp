// Tests of the scene-graph script functions, called from compiled scripts.
#include "qscgCtrl.h"
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qgScreenMessages.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A clock that stays where the test puts it.
class StillClock : public qkClock
{
public:
    uint64_t GetTime() override { return 5000; }
};

// The library under test is driven through script text: Run compiles and executes a body, and the
// test then inspects the graph, the engine or the globals the script wrote. A fixture object is
// made for each test, so nodes, globals and logged lines never carry over from one to the next.
class qscgCtrlTest : public testing::Test
{
protected:
    // The library comes last because it enters its functions into the runtime's table and works on
    // the graph, so both have to exist already. They do, as members are built before this body
    // runs.
    qscgCtrlTest()
    {
        m_Engine = qgEngineDx::Create();
        m_Library = std::make_unique<qscgCtrl>(m_Runtime.m_Functions, m_Graph);
    }
    // The library goes while the engine, the runtime and the graph still stand: it holds motions
    // and detached nodes that it lets go here. Runtime and graph are members, so they are
    // destroyed only after this body has ended.
    ~qscgCtrlTest() override
    {
        m_Library.reset();
        qgEngineDx::Destroy();
    }

    // Compiles the text as the body of a function f and runs it once.
    void Run(const std::string& body, const std::string& globals = "")
    {
        // Globals stand before f so that its body can name them and GlobalF32 can read them
        // afterwards.
        const std::string text = globals + "void f()\n{\n" + body + "\n}\n";
        // A failed assertion leaves only Run, not the calling test, which goes on with nothing
        // executed. It also needs Run to return void.
        ASSERT_TRUE(m_Runtime.m_Compiler.CompileText("c:\\scripts\\graph.scp", text.c_str(),
                                                     static_cast<uint32_t>(text.size())));
        // Some tests call Run twice, so f is compiled again and the lookup has to give the newest
        // body.
        m_Runtime.m_Runner.ExecFunction(m_Runtime.m_Functions.FindFunctionByTypeNames("f", qkVString()));
    }

    // The storage is read as a float, so the name must belong to an f32 global. A missing name
    // fails the test and gives -1, a value none of the tests expects; EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    float GlobalF32(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<float*>(m_Runtime.m_Globals.GetStorage(index)) : -1.0f;
    }

    // Null when no node under the root has the name; upper and lower case are the same. Callers
    // cast the result statically, so they must know the node's kind beforehand.
    sgNode* Node(const char* name) { return m_Graph.FindNode(name); }

    qscRuntime m_Runtime;
    sgGraphEngine m_Graph;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<qscgCtrl> m_Library;
};

} // namespace

TEST_F(qscgCtrlTest, DeclaresTheTwentyOneFunctionsInOrder)
{
    const char* names[] = {"sgPrintConsole",      "sgSetBackgroundColor",
                           "sgSetLocalPosition",  "sgGetLocalPosition",
                           "sgDestroy",           "sgLink",
                           "sgCreateMesh",        "sgCreateLightPoint",
                           "sgCreateLightSpot",   "sgCreateLightDirectionnal",
                           "sgSetLightDiffuse",   "sgSetLightAmbient",
                           "sgSetLightSpecular",  "sgSetLightActive",
                           "sgSetLightDirection", "sgSetLightTarget",
                           "sgCreateActor",       "sgCreateCamera",
                           "sgSetCameraFov",      "sgSetCameraTarget",
                           "sgCreateTarget"};
    const int32_t count = m_Runtime.m_Functions.GetFunctionCount();
    // With fewer functions the first index below would be negative.
    ASSERT_GE(count, 21);
    for (int32_t i = 0; i < 21; ++i)
    {
        // The library's functions are the last ones in the table, behind whatever the runtime
        // registered itself. With 30 functions in all, the names are compared with indices 9 to
        // 29.
        const int32_t index = count - 21 + i;
        EXPECT_STREQ(m_Runtime.m_Functions.GetName(index).c_str(), names[i]);
        EXPECT_EQ(m_Runtime.m_Functions.GetReturnType(index), m_Runtime.m_Types.FindType("s32"));
        EXPECT_NE(m_Runtime.m_Functions.GetNative(index), nullptr);
    }
}

TEST_F(qscgCtrlTest, CreateFunctionsPutNamedNodesOfEachKindUnderTheRoot)
{
    Run("sgCreateMesh(\"House\", \"data\\house.msh\");\nsgCreateLightPoint(\"P\");\nsgCreateLightSpot(\"S\");\n"
        "sgCreateLightDirectionnal(\"D\");\nsgCreateCamera(\"Cam\");\nsgCreateTarget(\"T\");");
    ASSERT_EQ(m_Graph.GetRoot()->GetNbSons(), 6u);
    EXPECT_EQ(Node("house")->GetType(), 5);
    // The script text holds a single backslash here, and the script compiler has to pass it on
    // unchanged instead of reading it as an escape.
    EXPECT_STREQ(static_cast<sgMesh*>(Node("House"))->GetMeshFile().c_str(), "data\\house.msh");
    EXPECT_EQ(static_cast<sgLight*>(Node("P"))->GetModel().GetType(), 0);
    EXPECT_EQ(static_cast<sgLight*>(Node("S"))->GetModel().GetType(), 1);
    EXPECT_EQ(static_cast<sgLight*>(Node("D"))->GetModel().GetType(), 2);
    EXPECT_EQ(Node("cam")->GetType(), 10);
    EXPECT_EQ(Node("t")->GetType(), 7);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(m_Graph.GetRoot()->GetSon(i)->GetFather(), m_Graph.GetRoot());
}

TEST_F(qscgCtrlTest, LightSettersActOnLightsOnlyAndPositionOnAnyNode)
{
    // The first diffuse call names a mesh and must leave it alone, while the position call on the
    // same mesh must work. The comparison 1 == 2 supplies a false value for the active flag.
    Run("sgCreateMesh(\"Thing\", \"m.msh\");\nsgCreateLightPoint(\"Lamp01\");\n"
        "sgSetLightDiffuse(\"thing\", 1.0, 1.0, 1.0);\nsgSetLocalPosition(\"thing\", 1.0, 2.0, 3.0);\n"
        "sgSetLightDiffuse(\"lamp01\", 2.0, -1.0, 0.5);\nsgSetLightAmbient(\"LAMP01\", 0.0, 1.0, 0.0);\n"
        "sgSetLightSpecular(\"lamp01\", 0.25, 0.25, 0.25);\nsgSetLightActive(\"lamp01\", 1 == 2);\n"
        "sgSetLightTarget(\"lamp01\", \"Thing\");\nsgSetLightDirection(\"lamp01\", 0.5, 0.0, -1.0);");
    float x = 0, y = 0, z = 0;
    Node("Thing")->GetLocalPosition(x, y, z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 3.0f);
    const sgLight* lamp = static_cast<sgLight*>(Node("Lamp01"));
    const qgColor diffuse(lamp->GetModel().GetDiffuse());
    // Components are limited to 0 ... 1 before they are scaled: 2.0 gives 255 and -1.0 gives 0.
    // The fraction is then cut off, so 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(diffuse.GetRed(), 255);
    EXPECT_EQ(diffuse.GetGreen(), 0);
    EXPECT_EQ(diffuse.GetBlue(), 127);
    EXPECT_EQ(lamp->GetModel().GetAmbient(), 0xFF00FF00u);
    // 0.25 * 255 = 63.75, cut to 63.
    EXPECT_EQ(qgColor(lamp->GetModel().GetSpecular()).GetRed(), 63);
    EXPECT_EQ(lamp->m_Active, 0);
    EXPECT_STREQ(lamp->GetModel().GetTargetName().c_str(), "Thing");
    // The direction set by the script is read back from the model's world position; the two share
    // that storage.
    EXPECT_EQ(lamp->GetModel().GetWorldPosition()[0], 0.5f);
    EXPECT_EQ(lamp->GetModel().GetWorldPosition()[2], -1.0f);
    EXPECT_TRUE(lamp->GetModel().IsChanged());
}

TEST_F(qscgCtrlTest, GetLocalPositionWritesTheVariablesOrLeavesThemWithoutNode)
{
    // The second call names no node. Its variables get 7, 8 and 9 first, so that a write of zeros
    // would show.
    Run("sgCreateTarget(\"T\");\nsgSetLocalPosition(\"T\", 4.0, 5.0, 6.0);\nsgGetLocalPosition(\"t\", x, y, z);\n"
        "mx = 7.0;\nmy = 8.0;\nmz = 9.0;\nsgGetLocalPosition(\"missing\", mx, my, mz);",
        "f32 x;\nf32 y;\nf32 z;\nf32 mx;\nf32 my;\nf32 mz;\n");
    EXPECT_EQ(GlobalF32("x"), 4.0f);
    EXPECT_EQ(GlobalF32("y"), 5.0f);
    EXPECT_EQ(GlobalF32("z"), 6.0f);
    EXPECT_EQ(GlobalF32("mx"), 7.0f);
    EXPECT_EQ(GlobalF32("my"), 8.0f);
    EXPECT_EQ(GlobalF32("mz"), 9.0f);
}

TEST_F(qscgCtrlTest, BackgroundColourKeepsTheLowBitsOfEachArgument)
{
    Run("sgSetBackgroundColor(300, -1, 0);");
    // 300 is 0x12C and keeps 0x2C, -1 keeps 0xFF, and alpha is full.
    EXPECT_EQ(m_Engine->GetBackgroundColor(), 0xFF2CFF00u);
    m_Engine->ClearColor();
    EXPECT_EQ(m_Engine->GetLastClearColor(), 0xFF2CFF00u);
}

TEST_F(qscgCtrlTest, LinkMovesDetachesAndRefusesCycles)
{
    qscLogCatch log;
    // B goes under A and C under B, so linking A under C would close a ring, and A under itself is
    // the shortest ring. The last call has no node to move. Two log lines are expected for all
    // five links.
    Run("sgCreateTarget(\"A\");\nsgCreateTarget(\"B\");\nsgCreateTarget(\"C\");\nsgLink(\"B\", \"A\");\n"
        "sgLink(\"C\", \"B\");\nsgLink(\"A\", \"C\");\nsgLink(\"A\", \"A\");\nsgLink(\"missing\", \"A\");");
    sgNode* a = Node("A");
    sgNode* b = Node("B");
    sgNode* c = Node("C");
    EXPECT_EQ(b->GetFather(), a);
    EXPECT_EQ(c->GetFather(), b);
    EXPECT_EQ(a->GetFather(), m_Graph.GetRoot()); // both cycles refused
    EXPECT_EQ(log.Lines().size(), 2u);
    Run("sgLink(\"C\", \"nobody\");");
    EXPECT_EQ(c->GetFather(), nullptr); // detached, as a link to a missing name does
    EXPECT_EQ(b->GetNbSons(), 0u);
    // No search finds it again: the library keeps it, once, and frees it when it goes (the sanitizer checks).
    Run("sgLink(\"C\", \"nobody\");");
    ASSERT_EQ(qscgCtrl::Get()->GetDetached().size(), 1u);
    EXPECT_EQ(qscgCtrl::Get()->GetDetached()[0], c);
}

TEST_F(qscgCtrlTest, ADetachedNodeTheScriptsDidNotMakeIsLeftToItsOwner)
{
    // The test makes this node itself, so the library has no claim on it even after a script
    // detaches it.
    sgNode* foreign = qkNEW(sgNode::s_MemCategory, sgNode);
    foreign->SetName("Foreign");
    foreign->SetFather(m_Graph.GetRoot());
    Run("sgCreateTarget(\"Mine\");\nsgLink(\"Foreign\", \"nobody\");");
    EXPECT_EQ(foreign->GetFather(), nullptr);
    // Were it listed here, the library would free it as well, after the test's own delete below.
    EXPECT_TRUE(qscgCtrl::Get()->GetDetached().empty());
    qkDELETE(foreign);
}

TEST_F(qscgCtrlTest, DestroyRemovesOnlyNodesTheScriptsMadeAndNeverTheRoot)
{
    qscLogCatch log;
    m_Graph.GetRoot()->SetName("Root");
    sgNode* foreign = qkNEW(sgNode::s_MemCategory, sgNode);
    foreign->SetName("Foreign");
    foreign->SetFather(m_Graph.GetRoot());
    // The camera aims at Mine before Mine is destroyed, and Foreign moves under Holder before
    // Holder is to go. The destroys of Foreign, root and Holder have to be refused, which matches
    // the three log lines.
    Run("sgCreateTarget(\"Mine\");\nsgCreateCamera(\"Cam\");\nsgCreateTarget(\"Holder\");\n"
        "sgSetCameraTarget(\"Cam\", \"Mine\");\nsgDestroy(\"Mine\");\nsgDestroy(\"Foreign\");\nsgDestroy(\"root\");\n"
        "sgLink(\"Foreign\", \"Holder\");\nsgDestroy(\"Holder\");");
    EXPECT_EQ(Node("Mine"), nullptr);
    EXPECT_EQ(static_cast<sgCamera*>(Node("Cam"))->GetTarget(), nullptr); // no camera aims at a freed node
    EXPECT_EQ(Node("Foreign"), foreign);
    EXPECT_NE(Node("Holder"), nullptr); // it holds a node the scripts did not make
    EXPECT_EQ(Node("Root"), m_Graph.GetRoot());
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(qscgCtrlTest, CameraSettersNeedTheCameraAndTheTarget)
{
    // Cam2 is a target despite its name, so setting its field of view must do nothing.
    Run("sgCreateCamera(\"Cam\");\nsgCreateTarget(\"Goal\");\nsgCreateTarget(\"Cam2\");\n"
        "sgSetCameraFov(\"cam\", 1.25);\nsgSetCameraFov(\"cam2\", 2.0);\nsgSetCameraTarget(\"Cam\", \"nothing\");");
    sgCamera* camera = static_cast<sgCamera*>(Node("Cam"));
    EXPECT_EQ(camera->GetFov(), 1.25f);
    EXPECT_EQ(camera->GetTarget(), nullptr);
    Run("sgSetCameraTarget(\"Cam\", \"goal\");");
    EXPECT_EQ(camera->GetTarget(), Node("Goal"));
}

TEST_F(qscgCtrlTest, ActorPlaysTheBankMotionWhichTheLibraryHolds)
{
    boost::shared_ptr<motActorMotion> walk = qkMakeShared<motActorMotion>(35, __FILE__, __LINE__, "Walk", 1200);
    m_Engine->GetMotionBank().Add(walk);
    qscLogCatch log;
    // No motion called "dance" is in the bank: Ann is still created, without a motion, and one
    // line is logged.
    Run("sgCreateActor(\"Bob\", \"data\\people\\man01.sg\", \"walk\");\n"
        "sgCreateActor(\"Ann\", \"woman.sg\", \"dance\");");
    const sgActor* bob = static_cast<sgActor*>(Node("bob"));
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetFather(), m_Graph.GetRoot());
    EXPECT_STREQ(bob->GetModelGraphFile().c_str(), "data\\people\\man01.sg");
    EXPECT_EQ(bob->GetMotion(), walk);
    EXPECT_EQ(bob->GetMotionStartTime(), 0);
    EXPECT_FALSE(static_cast<sgActor*>(Node("Ann"))->GetMotion());
    ASSERT_EQ(m_Library->GetMotions().size(), 1u);
    EXPECT_EQ(m_Library->GetMotions()[0], walk);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The test gives up its own reference so that it cannot be what keeps the motion alive. The
    // new "Walk" has length 10, so reading 1200 below proves that the library still has the old
    // one.
    walk.reset();
    m_Engine->GetMotionBank().Add(qkMakeShared<motActorMotion>(35, __FILE__, __LINE__, "Walk", 10));
    EXPECT_EQ(m_Library->GetMotions()[0]->GetLength(), 1200); // held though the bank let it go
}

TEST_F(qscgCtrlTest, PrintConsoleAddsALineForTheMessageTime)
{
    Run("sgPrintConsole(\"\");"); // nothing without message lines, nothing for an empty text
    qgScreenMessages messages(std::make_unique<StillClock>());
    Run("sgPrintConsole(\"\");\nsgPrintConsole(\"bonjour\");");
    // One line only: the empty text took none.
    EXPECT_EQ(messages.GetWriteIndex(), 1u);
    EXPECT_STREQ(messages.GetLine(0).c_str(), "bonjour");
    // The clock's 5000 is no part of the expiry, which would otherwise be 6800.
    EXPECT_EQ(messages.GetExpiry(0), 1800);
}

TEST(qscgCtrlCreate, MakesOneInstanceKeptWithTheSingletons)
{
    qscRuntime runtime;
    sgGraphEngine graph;
    qscgCtrl* library = qscgCtrl::Create(runtime.m_Functions, graph);
    ASSERT_NE(library, nullptr);
    const int32_t count = runtime.m_Functions.GetFunctionCount();
    // A second call returns the first instance and registers nothing, hence the unchanged function
    // count.
    EXPECT_EQ(qscgCtrl::Create(runtime.m_Functions, graph), library);
    EXPECT_EQ(runtime.m_Functions.GetFunctionCount(), count);
    EXPECT_EQ(qscgCtrl::GetInstance(), library);
}
