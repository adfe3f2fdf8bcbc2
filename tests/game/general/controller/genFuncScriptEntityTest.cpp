// Tests of the scripts' entity lookup by identifier: an f32 identifier truncated, and one that an f32 does not
// hold exactly (2^24 and more, negative, NaN) finding nothing.
#include "entBase.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "genFunctionsScript.h"
#include "qkMem.h"
#include "qscRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Asks IsEntityExist through compiled scripts, since script numbers arrive as f32 while entity
// identifiers are integers. Value declares the globals with the first script, compiles each call
// into a function of its own, runs it and reads g_Value back from the runtime.
class genFuncScriptEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override { qscShutdown(); }
    int32_t Value(const std::string& call)
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        const std::string globals = m_Cases == 1 ? "s32 g_Value;\nf32 g_Zero;\n" : "";
        const std::string text = globals + "void " + name + "() { g_Value = " + call + "; }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        EXPECT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Value");
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -12345;
    }

    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
};

} // namespace

TEST_F(genFuncScriptEntityTest, AnIdentifierIsTruncatedAndOneOutOfRangeFindsNothing)
{
    // Asked before any entity manager exists: the answer is 0.
    EXPECT_EQ(Value("IsEntityExist(1.0)"), 0);
    entManager manager;
    ASSERT_NE(manager.GetIdRegister(), nullptr);
    uint32_t last = 0;
    for (int32_t i = 0; i < 12; ++i)
    {
        entBase* entity = qkNEW(qkMEM_CAT_DEFAULT, entBase);
        manager.AddEntity(entity);
        manager.GetIdRegister()->AssignEntityId(entity);
        // Read after AssignEntityId, which gives the identifier; after the loop this is the newest
        // entity's.
        last = entity->GetGuid();
    }
    // The newest identifier with a fraction finds it; the next finds nothing.
    const std::string id = std::to_string(last);
    const struct
    {
        std::string m_Call;
        // With identifier 12, 12.9 must find it: rounding up would give 13, which finds nothing.
        // 16777216 + last would find the newest entity if numbers were wrapped at 2^24. g_Zero is
        // not assigned by any script, and dividing it by itself yields the NaN.
        int32_t m_Value;
    } rows[] = {{"IsEntityExist(" + id + ".9)", 1},
                {"IsEntityExist(" + id + ".0)", 1},
                {"IsEntityExist(" + std::to_string(last + 1) + ".0)", 0},
                {"IsEntityExist(16777216.0)", 0},
                {"IsEntityExist(" + std::to_string(16777216u + last) + ".0)", 0},
                {"IsEntityExist(-1.0)", 0},
                {"IsEntityExist(g_Zero / g_Zero)", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
}
