// Tests of the scene-graph script functions of the script module: declared with the world's scene graph engine
// when the world has one, acting on that engine's graph, and released with the module.
#include "genModuleScript.h"
#include "qscRuntime.h"
#include "qscgCtrl.h"
#include "secGraphEngine.h"
#include "sgGraphEngine.h"
#include "sgNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int32_t FindFunction(const char* name, const qkVString& arguments)
{
    return qscInit().m_Functions.FindFunctionByTypeNames(name, arguments);
}

bool HasSonNamed(const sgNode* node, const char* name)
{
    for (uint32_t i = 0; node != nullptr && node->GetSon(i) != nullptr; ++i)
        if (node->GetSon(i)->GetName() == qkString(name))
            return true;
    return false;
}

} // namespace

// With the world's scene the functions are declared and a script's light goes under the scene's root; without
// one nothing is declared.
TEST(genModuleScriptScene, TheSceneFunctionsActOnTheWorldsSceneGraph)
{
    {
        genModuleScript script(nullptr);
        ASSERT_TRUE(script.Ignite("genModuleScript"));
        script.BindSceneScripts();
        EXPECT_EQ(script.GetSceneScripts(), nullptr);
        EXPECT_LT(FindFunction("sgCreateLightPoint", qkVString{"qkString"}), 0);
        script.Shutdown();
    }
    secGraphEngine* sector = secGraphEngine::Create();
    ASSERT_NE(sector, nullptr);
    ASSERT_NE(sector->GetEngine(), nullptr);
    {
        genModuleScript script(nullptr);
        ASSERT_TRUE(script.Ignite("genModuleScript"));
        script.BindSceneScripts();
        ASSERT_NE(script.GetSceneScripts(), nullptr);
        EXPECT_EQ(qscgCtrl::Get(), script.GetSceneScripts());
        // Binding again keeps the one library.
        qscgCtrl* library = script.GetSceneScripts();
        script.BindSceneScripts();
        EXPECT_EQ(script.GetSceneScripts(), library);
        ASSERT_GE(FindFunction("sgCreateLightPoint", qkVString{"qkString"}), 0);
        qscRuntime& runtime = qscInit();
        const char* const text = "void MakeLight() { sgCreateLightPoint(\"SCRIPT_LIGHT\"); }\n";
        ASSERT_TRUE(runtime.m_Compiler.CompileText("c:\\scripts\\scene.scp", text, uint32_t(std::strlen(text))));
        runtime.m_Runner.ExecFunction(runtime.m_Runner.FindFunctionByTypeNames("MakeLight", qkVString()));
        EXPECT_TRUE(HasSonNamed(sector->GetEngine()->GetRoot(), "SCRIPT_LIGHT"));
        script.Shutdown();
        EXPECT_EQ(script.GetSceneScripts(), nullptr);
        EXPECT_EQ(qscgCtrl::Get(), nullptr);
    }
    secGraphEngine::Destroy();
}
