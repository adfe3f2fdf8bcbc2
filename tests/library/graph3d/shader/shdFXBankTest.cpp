// Tests of the effect bank, the effect shaders and the shader loaders on the engine's null device: keys,
// shared and forced copies, failures, the fixed-pipeline test, settings, and the loader list of the shader bank.
#include "shdFXBank.h"

#include "dispDev.h"
#include "dispEffectInclude.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTriMeshdata.h"
#include "qgVBDx.h"
#include "qkErrorManager.h"
#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "shdBank.h"
#include "shdCompositeLoader.h"
#include "shdContext.h"
#include "shdFXComposite.h"
#include "shdFXShader.h"
#include "shdLoader.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// TINT_OF is not defined here, so this text compiles only when the include on its first line can
// be opened. Tests that need a version without the include cut the text after its first newline.
// WorldViewProj is declared first, and the drawing test reads it back as uniform 0.
const char* const s_Effect = R"(#include "tint.fxh"
parameter float4x4 WorldViewProj;
parameter float4 Tint = 1 1 1 1;
technique t0 { pass p0 {
    vertex { void main() { gl_Position = WorldViewProj * vh_Position; } }
    fragment { out vec4 c; void main() { c = TINT_OF(Tint); } } } }
)";

// Keeps the messages of the failed-call code while it lives.
class FailCatch
{
public:
    // The present entry is fetched into m_Kept before the new handler replaces it, because the
    // destructor can only put back what was saved here.
    FailCatch()
    {
        s_Messages.clear();
        qkErrorManager::Get()->GetError(s_Code, m_Kept);
        qkErrorManager::Get()->SetHandler(qkErrorEntry{s_Code, "E_FAIL", &Catch});
    }
    ~FailCatch() { qkErrorManager::Get()->SetHandler(m_Kept); }
    // The list is static because Catch is a plain function without an object. It therefore
    // outlives each instance, which is why the constructor empties it, and two instances alive
    // together would share it.
    static inline std::vector<std::string> s_Messages;

private:
    static bool Catch(const qkErrorInfo& info)
    {
        s_Messages.push_back(info.m_Message);
        return true;
    }
    static constexpr uint32_t s_Code = 0x80004005u;
    qkErrorEntry m_Kept{};
};

// Gives each test a started engine on the null machine and a folder of small effect files. The
// device's include handler points at that folder, so a test can call a bank directly with
// Include() and still have tint.fxh found.
class shdFXBankTest : public ::testing::Test
{
protected:
    // A failed assertion in here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The null machine has to be in place before InitDirect3D, which starts the engine on it.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("shdFXBankTest"));
        Write("Foo.fx", s_Effect);
        Write("tint.fxh", "shared\n{\n#define TINT_OF(x) (x)\n}\n");
        // Without includes: the effect shaders read theirs from the data folder's shaders.
        Write("Plain.fx", std::string(s_Effect).substr(std::string(s_Effect).find('\n') + 1).c_str());
        Write("Broken.fx", "parameter float4 Tint;\n\ntechnique t0 { pass p0 { vertex { void main() { } } } }\n");
        m_Engine->GetDispDev().GetEffectInclude().SetFolder((m_Folder.Path().string() + "/").c_str());
        // The counter behind forced keys is static and keeps counting from test to test. Starting
        // it at zero makes the first forced copy number 1, whichever tests ran before.
        shdFXBank::SetForcedCounterForTests(0);
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // The stream is a temporary, so the text is flushed and the file closed when the statement
    // ends, before a following load reads it. An existing file is overwritten, which the tests use
    // to change an effect between two loads.
    void Write(const char* name, const char* text) { std::ofstream(m_Folder.Path() / name) << text; }
    std::string PathOf(const char* name) const { return (m_Folder.Path() / name).string(); }
    pfEffectInclude* Include() { return &m_Engine->GetDispDev().GetEffectInclude(); }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
};

// A key is the file name without its folder, in upper case, followed by each definition's name and
// value with nothing put between them. Foo.fx with _A=1 and _B=2 becomes FOO.FX_A1_B2; the
// underscores belong to the names.
TEST_F(shdFXBankTest, KeysFollowTheFileNameAndTheDefinitionsInTheirOrder)
{
    shdFXBank bank(&m_Engine->GetDevice());
    const std::string folder = m_Folder.Path().string();
    shdFXBank::Ref first, second, ordered, reordered, nulled;
    bank.Load(first, (folder + "/Foo.fx").c_str(), nullptr, 0, Include(), nullptr, false);
    ASSERT_TRUE(first) << bank.GetLastError();
    EXPECT_FALSE(bank.WasLastFromCache());
    // Only the case of the name differs, so the key is again FOO.FX and the load returns the
    // effect already held, without compiling.
    bank.Load(second, (folder + "/FOO.FX").c_str(), nullptr, 0, Include(), nullptr, false);
    EXPECT_TRUE(bank.WasLastFromCache());
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(bank.Contains("FOO.FX"));

    // The pair of nulls ends the list, as no count is passed along with it.
    const pfEffectDefine ab[] = {{"_A", "1"}, {"_B", "2"}, {nullptr, nullptr}};
    const pfEffectDefine ba[] = {{"_B", "2"}, {"_A", "1"}, {nullptr, nullptr}};
    bank.Load(ordered, (folder + "/Foo.fx").c_str(), ab, 0, Include(), nullptr, false);
    bank.Load(reordered, (folder + "/Foo.fx").c_str(), ba, 0, Include(), nullptr, false);
    ASSERT_TRUE(ordered && reordered);
    // The definitions are not sorted before they enter the key. The same two in another order give
    // a second effect, even though they would compile to the same thing.
    EXPECT_NE(ordered.get(), reordered.get());
    EXPECT_TRUE(bank.Contains("FOO.FX_A1_B2"));
    EXPECT_TRUE(bank.Contains("FOO.FX_B2_A1"));
    // A list that begins with a null value contributes nothing: the plain effect is shared.
    const pfEffectDefine none[] = {{"_A", nullptr}, {"_B", "2"}};
    // The null value of _A ends the list at once, so _B behind it is never reached and the key
    // stays FOO.FX.
    bank.Load(nulled, (folder + "/Foo.fx").c_str(), none, 0, Include(), nullptr, false);
    EXPECT_EQ(nulled.get(), first.get());
    // The three entries are the plain effect and the two orders of the definitions; the other two
    // loads were served from the plain one.
    EXPECT_EQ(bank.GetCount(), 3u);
    EXPECT_EQ(shdFXBank::MakeKey("data\\shader\\Carpet_2.fx", ab), "CARPET_2.FX_A1_B2");

    // Unused effects go at the flush; held ones stay.
    ordered.reset();
    // An entry counts as unused when no reference outside the bank holds it. The reset above
    // releases the only one to the A-then-B effect, while first, second and nulled all hold the
    // plain one.
    bank.RemoveUnused();
    EXPECT_FALSE(bank.Contains("FOO.FX_A1_B2"));
    EXPECT_TRUE(bank.Contains("FOO.FX"));
}

// A forced load never looks for an existing entry. It takes the next number of the static counter
// and writes it in place of the dot before the extension, so FOO.FX becomes FOO<1>FX and cannot
// collide with the key of a shared load.
TEST_F(shdFXBankTest, ForcedCopiesAreNewEffectsUnderKeysOfTheirOwn)
{
    shdFXBank bank(&m_Engine->GetDevice());
    shdFXBank::Ref a, b;
    bank.Load(a, PathOf("Foo.fx").c_str(), nullptr, 0, Include(), nullptr, true);
    bank.Load(b, PathOf("Foo.fx").c_str(), nullptr, 0, Include(), nullptr, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(bank.Contains("FOO<1>FX"));
    EXPECT_TRUE(bank.Contains("FOO<2>FX"));
    EXPECT_FALSE(bank.Contains("FOO.FX"));
    // The definitions follow the file-name part's extension, whatever dots their values hold.
    EXPECT_EQ(shdFXBank::MakeForcedKey("CARPET_2.FX_FOG_D1.5", 10), "CARPET_2<3>FX_FOG_D1.5");
    // The two loads took the numbers 1 and 2 and the two direct calls take 3 and 4, so these
    // expectations depend on the order of the calls. A name without a dot gets the number at its
    // end.
    EXPECT_EQ(shdFXBank::MakeForcedKey("NOEXT", 5), "NOEXT<4>");
}

// A failed load leaves the caller's reference empty but still adds an entry under the key. That
// entry stops every later shared load of the same key from trying again, until the unused entries
// are removed.
TEST_F(shdFXBankTest, AFileThatCannotBeReadOrCompiledIsReportedAndGivesAnEmptyEntry)
{
    // Has to live through all the loads, since the messages are told apart by position: the
    // missing file is first, the broken one second.
    FailCatch failures;
    shdFXBank bank(&m_Engine->GetDevice());
    shdFXBank::Ref missing, broken;
    bank.Load(missing, PathOf("Missing.fx").c_str(), nullptr, 0, Include(), nullptr, false);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(bank.Contains("MISSING.FX"));
    bank.Load(broken, PathOf("Broken.fx").c_str(), nullptr, 0, Include(), nullptr, false);
    EXPECT_FALSE(broken);
    ASSERT_EQ(failures.s_Messages.size(), 2u);
    EXPECT_NE(failures.s_Messages[0].find("the effect file cannot be read"), std::string::npos);
    // The compiler's fault names the file (upper-cased as the bank reads it) and its line.
    EXPECT_NE(failures.s_Messages[1].find("BROKEN.FX(3): pass 'p0' needs a vertex and a fragment stage"),
              std::string::npos)
        << failures.s_Messages[1];
    // The failed entry stays: a second load finds it and does not compile again.
    bank.Load(broken, PathOf("Broken.fx").c_str(), nullptr, 0, Include(), nullptr, false);
    EXPECT_TRUE(bank.WasLastFromCache());
    EXPECT_EQ(failures.s_Messages.size(), 2u);
    // Until the unused entries go: then the file is compiled again.
    bank.RemoveUnused();
    // Nobody can hold an effect that was never made, so a failed entry is unused from the start
    // and goes at the first flush.
    EXPECT_FALSE(bank.Contains("BROKEN.FX"));
    bank.Load(broken, PathOf("Broken.fx").c_str(), nullptr, 0, Include(), nullptr, false);
    EXPECT_FALSE(bank.WasLastFromCache());
    EXPECT_EQ(failures.s_Messages.size(), 3u);
}

// Follows an effect shader from loading to drawing: LoadFile gets the effect through the engine's
// bank, GetHandles looks up the parameters, and Begin and BeginPass put the transforms and the
// program on the device.
TEST_F(shdFXBankTest, TheEffectShaderLoadsThroughTheEngineBankAndDrawsItsPasses)
{
    shdFXBank* bank = shdFXBank::Get();
    ASSERT_NE(bank, nullptr);
    // The bank that Get returns is the one registered in the engine bank's effect slot, and a
    // second call returns the same object.
    EXPECT_EQ(m_Engine->GetEngineBank().GetBank(qgEngineBank::SLOT_EFFECT), bank);
    EXPECT_EQ(shdFXBank::Get(), bank);
    shdFXShader shader;
    const pfEffectDefine tint[] = {{"TINT_OF(x)", "(x)"}, {nullptr, nullptr}};
    // Plain.fx has no include, so TINT_OF could only come from this list. A macro with a parameter
    // cannot be passed as a definition, and the load fails.
    ASSERT_FALSE(shader.LoadFile(PathOf("Plain.fx").c_str(), tint)) << "a definition is a name";
    // Foo.fx's include lies beside it.
    ASSERT_TRUE(shader.LoadFile(PathOf("Foo.fx").c_str(), static_cast<const pfEffectDefine*>(nullptr)));
    const std::string plain = std::string(s_Effect).substr(std::string(s_Effect).find('\n') + 1);
    // The file rewritten is compiled again through copies of its own (a shared load would find the first).
    Write("Plain.fx", ("#define TINT_OF(x) (x)\n" + plain).c_str());
    // The define stands outside a shared block and the compile fails; the same line inside one
    // compiles below. The last argument asks for a forced copy, so that the rewritten file is read
    // and not an entry made earlier.
    ASSERT_FALSE(shader.LoadFile(PathOf("Plain.fx").c_str(), static_cast<const pfEffectDefine*>(nullptr), true));
    Write("Plain.fx", ("shared {\n#define TINT_OF(x) (x)\n}\n" + plain).c_str());
    ASSERT_TRUE(shader.LoadFile(PathOf("Plain.fx").c_str(), static_cast<const pfEffectDefine*>(nullptr), true));
    // The includes are read from the effect's folder, written with backslashes.
    std::string expected = m_Folder.Path().string() + "\\";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(std::string(m_Engine->GetDispDev().GetEffectInclude().GetFolder().c_str()), expected);
    // Each include opened by the loads above has been closed again, those of the failed compiles
    // too.
    EXPECT_EQ(m_Engine->GetDispDev().GetEffectInclude().GetOpenCount(), 0u);
    shader.GetHandles();
    // The effect declares WorldViewProj but no World. A parameter that an effect lacks gives a
    // null handle, not an error.
    EXPECT_NE(shader.GetWorldViewProjHandle(), nullptr);
    EXPECT_EQ(shader.GetWorldHandle(), nullptr);
    shdFXShader copy;
    copy.Copy(shader);
    // Copying does not compile anything: both shaders refer to one effect object.
    EXPECT_EQ(copy.GetEffect(), shader.GetEffect());

    // Only the world matrix is set, so the product has the same numbers: 2 at index 0 and 1 at
    // index 15. A diagonal matrix looks the same with rows and columns swapped, so this check does
    // not depend on the storage order.
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    m_Engine->GetDevice().SetTransform(pfD3DTS_WORLD, scale);
    ASSERT_TRUE(shader.Begin(nullptr));
    EXPECT_EQ(shader.GetEffectPassCount(), 1u);
    ASSERT_TRUE(shader.BeginPass(0));
    pfRenderProgram* program = m_Engine->GetDevice().GetProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetUniform(0)[0], 2.0f);
    EXPECT_EQ(program->GetUniform(0)[15], 1.0f);
    // There is no separate call to end the pass. End closes it as well and takes the program off
    // the device.
    shader.End();
    EXPECT_EQ(m_Engine->GetDevice().GetProgram(), nullptr);
    // A missing file leaves the shader without an effect; Begin then refuses.
    shdFXShader missing;
    EXPECT_FALSE(missing.LoadFile(PathOf("Missing.fx").c_str(), static_cast<const pfEffectDefine*>(nullptr)));
    EXPECT_FALSE(missing.Begin(nullptr));
}

// The low two bytes of a version are its major and minor number, so 0xFFFF0101 is 1.1, the first
// version at which the effect shader leaves the fixed pipeline. Zero and 1.0 lie below it. The
// plain shader answers true for each version.
TEST_F(shdFXBankTest, EffectShadersFallBackToTheFixedPipelineBelowPixelShaders11)
{
    shdFXShader effect;
    shdShader plain;
    const struct
    {
        uint32_t m_Version;
        bool m_Fixed;
    } cases[] = {{0, true}, {0xFFFF0100u, true}, {0xFFFF0101u, false}, {0xFFFF0104u, false}, {0xFFFF0200u, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        // The version is read from the engine at each question and not kept in the shader, so the
        // one shader object changes its answer as the loop goes on.
        m_Engine->SetPixelShaderVersion(c.m_Version);
        EXPECT_EQ(effect.IsFixedFunction(), c.m_Fixed);
        EXPECT_TRUE(plain.IsFixedFunction());
    }
}

// Runs the same settings through both classes and compares the outcomes. The render states are
// compared by their count per pass, so a change to the base shader's handling passes as long as
// the effect shader follows it.
TEST_F(shdFXBankTest, SettingsOfAnEffectShaderAreTheBaseShadersSettings)
{
    auto build = [](shdShader& shader) {
        for (int i = 0; i < 2; ++i)
            shader.AddPass(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass));
    };
    shdFXShader effect;
    shdShader plain;
    // The passes must exist before the settings are applied, because the render states are stored
    // in the state sets of the passes.
    build(effect);
    build(plain);
    shdSettings states;
    states.m_Kind = 4;
    states.m_Entries = {{0, 27, 1}, {1, 22, 3}, {5, 7, 0}};
    shdSettings value;
    value.m_Kind = 5;
    value.m_Value = 42;
    shdSettings other;
    other.m_Kind = 11;
    other.m_Value = 9;
    for (const shdSettings* s : {&states, &value, &other})
    {
        effect.ApplySettings(*s);
        plain.ApplySettings(*s);
    }
    for (uint32_t p = 0; p < 2; ++p)
        EXPECT_EQ(effect.GetPass(p)->GetStateSet().GetRenderStates().size(),
                  plain.GetPass(p)->GetStateSet().GetRenderStates().size());
    // The setting of kind 5 puts its value into the pass mask; the one of kind 11, applied after
    // it, leaves the mask at 42.
    EXPECT_EQ(effect.GetPassMask(), 42u);
    EXPECT_EQ(plain.GetPassMask(), 42u);
}

// A loader that makes a shader for the names it is given, and accepts some as additional objects.
class NamedLoader : public shdLoader
{
public:
    NamedLoader(const char* makes, bool accepts) : shdLoader(nullptr), m_Makes(makes), m_Accepts(accepts) {}
    // Notes the call, with a plus sign for an additional object, then makes a shader or leaves the
    // result empty. An empty result is what sends the bank on to its next loader. The bank passes
    // names in upper case, so m_Makes must be upper case to match.
    void Load(Ref& result, const qkString& name, uint32_t additional, const shdContext*) override
    {
        m_Calls.push_back(std::string(name.c_str()) + (additional != 0 ? "+" : ""));
        // The reference may arrive holding an earlier shader, which would otherwise look like one
        // made by this loader.
        result.reset();
        if (additional != 0 || std::string(name.c_str()).find(m_Makes) != std::string::npos)
            CreateShader(result);
    }
    bool Accepts(const qkString&) override { return m_Accepts; }
    bool MustRebuild(const shdContext*) override { return m_Rebuild; }
    std::string m_Makes;
    bool m_Accepts = false;
    bool m_Rebuild = false;
    std::vector<std::string> m_Calls;
};

// The list is set up so that two loaders decline before one delivers: water does not match the
// name, the composite loader has no material to work on, and game makes the shader. The recorded
// calls show who was asked and in which order.
TEST_F(shdFXBankTest, TheShaderBankAsksItsLoadersInListOrder)
{
    shdBank bank;
    boost::shared_ptr<NamedLoader> water(new NamedLoader("WATER", false));
    boost::shared_ptr<shdCompositeLoader> composite(new shdCompositeLoader());
    boost::shared_ptr<NamedLoader> game(new NamedLoader("GAME", true));
    bank.AddLoader(water);
    bank.AddLoader(composite);
    bank.AddLoader(game);
    EXPECT_EQ(bank.GetLoaderCount(), 3u);
    shdBank::Ref made;
    bank.Get(made, "Data/Game.shd", shdBank::CONTEXT_MAIN, 0, false, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(water->m_Calls, std::vector<std::string>{"DATA/GAME.SHD"});
    EXPECT_EQ(game->m_Calls, std::vector<std::string>{"DATA/GAME.SHD"});
    // Held: no loader is asked again while none must rebuild; a start index skips the first loaders.
    shdBank::Ref again;
    // The same name, context and index give back the object already held, so the call count of
    // water stays at one.
    EXPECT_EQ(bank.Get(again, "Data/Game.shd", shdBank::CONTEXT_MAIN, 0, false, nullptr).get(), made.get());
    EXPECT_EQ(water->m_Calls.size(), 1u);
    // From here on the held object no longer settles the matter for game, which now asks for a
    // rebuild.
    game->m_Rebuild = true;
    // Index 2 names another object, built by the loaders from the third on.
    EXPECT_NE(bank.Get(again, "Data/Game.shd", shdBank::CONTEXT_MAIN, 2, false, nullptr).get(), made.get());
    EXPECT_EQ(water->m_Calls.size(), 1u);
    EXPECT_EQ(game->m_Calls.size(), 2u);

    // Additional objects: the n-th accepting loader; the composite loader never accepts.
    EXPECT_FALSE(composite->Accepts(qkString("anything")));
    // For an additional object the index counts only loaders that accept the name. Game is third
    // in the list but the first to accept, so index 0 reaches it.
    EXPECT_NE(bank.Get(again, "x.shd", shdBank::CONTEXT_ADD, 0, false, nullptr).get(), bank.GetDefaultShader().get());
    EXPECT_EQ(game->m_Calls.back(), "X.SHD+");
    // Past the accepting loaders the first loader is used, with a report.
    bank.Get(again, "y.shd", shdBank::CONTEXT_ADD, 1, false, nullptr);
    // Game is the only accepting loader, so index 1 is one too far and the call falls to water. It
    // carries the plus sign because the request is still for an additional object.
    EXPECT_EQ(water->m_Calls.back(), "Y.SHD+");
}

TEST_F(shdFXBankTest, TheCompositeLoaderMakesNothingWithoutACompositeMaterial)
{
    shdCompositeLoader loader;
    EXPECT_EQ(loader.GetDev(), &m_Engine->GetDispDev());
    // The result starts out filled, and is filled again before the second load, so that an empty
    // one afterwards proves that Load cleared it and did not merely leave it alone.
    shdLoader::Ref result = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    loader.Load(result, qkString("a.stdmat"), 1, nullptr);
    EXPECT_FALSE(result);
    result = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    loader.Load(result, qkString("a.stdmat"), 0, nullptr);
    EXPECT_FALSE(result);
    EXPECT_FALSE(loader.MustRebuild(nullptr));
    // An empty loader releases nothing and frees nothing at its end.
    {
        // The inner block ends the loader's life within the test, so its destructor runs here with
        // neither a shader nor a pass to release.
        NamedLoader empty("", false);
        EXPECT_FALSE(empty.GetShader());
        EXPECT_FALSE(empty.GetCurrentPass());
        EXPECT_TRUE(empty.GetTextureFolder().IsEmpty());
    }
}

// Loads one material twice through the engine's bank, with and without mesh data, to show that the
// buffers come from the shader context while the textures come from the material.
TEST_F(shdFXBankTest, TheCompositeLoaderBuildsTheBuffersOfTheShaderContext)
{
    // The sample composite material through the engine's bank, its effect from the data's Data/Shader.
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    bank->AddLoader(boost::shared_ptr<shdLoader>(new shdCompositeLoader()));
    // The folder above the data folder is added so that the relative path Data/Shader can be
    // found. The list is global and outlives the test, hence the pop at the end.
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    const std::string file =
        (std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Materials" / "Shaders" / "Composite.stdmat").string();
    qgTriMeshdata quad;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Bit 0 of the number is x and bit 1 is y, so vertex 2 lies at (0, 1) and vertex 3 at (1,
        // 1).
        quad.m_Positions.push_back(P3f(float(i & 1), float(i >> 1), 1.0f));
        quad.m_Normals.push_back(P3f(0.0f, 0.0f, -1.0f));
        quad.m_TexCoords[0].push_back(P2f(float(i & 1), float(i >> 1)));
    }
    // Two triangles, 0-1-2 and 2-1-3, which share the edge between vertices 1 and 2.
    for (uint16_t index : {0, 1, 2, 2, 1, 3})
        quad.m_Indices.push_back(index);
    const qkString meshName("QUAD");
    shdContext context;
    context.m_MeshDataFileName = &meshName;
    context.m_MeshData = context.m_MeshData2 = &quad;
    // The last vertex is inclusive and the end index exclusive: 3 stands for four vertices and 6
    // for six indices, the counts checked on the buffers below.
    context.m_LastVertex = 3;
    context.m_EndIndex = 6;
    const struct
    {
        const shdContext* m_Context;
        uint32_t m_Buffers;
    } kCases[] = {{&context, 1}, {nullptr, 0}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Context != nullptr ? "with a shader context" : "without one");
        shdBank::Ref shader;
        // With true as the fifth argument the second round gets a shader without buffers, although
        // its name and index are those of the first round.
        bank->Get(shader, file.c_str(), shdBank::CONTEXT_MAIN, 0, true, c.m_Context);
        // The cast succeeds only if the composite loader built the shader; a plain or default
        // shader would give null here.
        const auto* composite = dynamic_cast<const shdFXComposite*>(shader.get());
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->GetTextureCount(), 4u);
        ASSERT_EQ(composite->GetVertexBuffers().size(), c.m_Buffers);
        ASSERT_EQ(composite->GetIndexBuffers().size(), c.m_Buffers);
        if (c.m_Buffers != 0)
        {
            EXPECT_EQ(composite->GetVertexBuffers()[0]->GetVertexCount(), 4u);
            EXPECT_EQ(composite->GetIndexBuffers()[0]->GetCount(), 6u);
        }
    }
    qkGetSearchFolders().pop_back();
}

} // namespace

// An include is read from the folder of the effect that names it, and only from there.
TEST_F(shdFXBankTest, AnEffectFindsItsIncludesInItsOwnFolder)
{
    const std::filesystem::path other = m_Folder.Path() / "other";
    std::filesystem::create_directory(other);
    // This version of the include multiplies by 0.5, and that number tells the two files of the
    // same name apart when their text is read back.
    std::ofstream(other / "tint.fxh") << "shared\n{\n#define TINT_OF(x) (0.5 * (x))\n}\n";
    std::ofstream(other / "Foo.fx") << s_Effect;
    // The file lone.fxh is never written, so this effect cannot be compiled.
    std::ofstream(other / "Lone.fx") << "#include \"lone.fxh\"\n";
    shdFXShader shader;
    ASSERT_TRUE(shader.LoadFile(PathOf("Foo.fx").c_str(), static_cast<const pfEffectDefine*>(nullptr)));
    dispEffectInclude& include = m_Engine->GetDispDev().GetEffectInclude();
    const void* data = nullptr;
    uint32_t bytes = 0;
    // LoadFile leaves the include handler on the folder of the effect it was given, so a direct
    // Open shows which folder that is. Zero means success, and each opened block is handed back
    // through Close.
    ASSERT_EQ(include.Open("tint.fxh", data, bytes), 0);
    // The text is built from the pointer and the byte count, so it does not rely on a terminating
    // zero.
    EXPECT_EQ(std::string(static_cast<const char*>(data), bytes).find("0.5"), std::string::npos);
    include.Close(data);
    ASSERT_TRUE(shader.LoadFile((other / "Foo.fx").string().c_str(), static_cast<const pfEffectDefine*>(nullptr)));
    // Both effects have the key FOO.FX, as a key holds no folder. The check is therefore on what
    // the handler opens and not on which effect the bank returned.
    ASSERT_EQ(include.Open("tint.fxh", data, bytes), 0);
    EXPECT_NE(std::string(static_cast<const char*>(data), bytes).find("0.5"), std::string::npos)
        << "the same name from another folder's effect opens that folder's file";
    include.Close(data);
    // Climbing out of the folder opens nothing; a missing include is reported with its name.
    EXPECT_NE(include.Open("../tint.fxh", data, bytes), 0);
    {
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        EXPECT_NE(include.Open("missing.fxh", data, bytes), 0);
        // The stream reports the file it could not open; the handler names the include.
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages().back().find("include fx file not found <missing.fxh>"), std::string::npos)
            << reports.Messages().back();
    }
    {
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        // The failed include makes the whole load fail, and the report raised inside the handler
        // still gets out to the caller's side.
        EXPECT_FALSE(
            shader.LoadFile((other / "Lone.fx").string().c_str(), static_cast<const pfEffectDefine*>(nullptr)));
        EXPECT_FALSE(reports.Messages().empty());
    }
}
