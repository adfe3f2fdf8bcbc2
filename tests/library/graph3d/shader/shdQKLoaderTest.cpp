// Tests of the game shader loader: the shader kinds it makes by mesh data name, its property table over the
// render settings, the reflection texture on a device loss, and the instancing batches' flushes.
#include "shdQKLoader.h"

#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "shdContext.h"
#include "shdQKBridge.h"
#include "shdQKBuilding.h"
#include "shdQKCar.h"
#include "shdQKMobilier.h"
#include "shdQKPeople.h"
#include "shdQKWaterReflection.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The property manager has to run, with its value types and the shader classes registered, before
// a loader is built. Each test makes its loader as a local, so it is gone before TearDown stops
// the manager.
class shdQKLoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

// A null variable reads as empty text. Two missing paths would thus compare equal, so a comparison
// of two reads proves something only together with a check that the variable exists.
std::string ReadText(qpVariable* variable)
{
    qkString text;
    if (variable != nullptr)
        variable->ToString(text);
    return text.c_str();
}

// A shader that counts its draws, as an instancing shader of a batch list does.
class BatchShader : public shdShader
{
public:
    // Takes its notes during the call because the flush resets the attribute's pointers
    // afterwards. The attribute is used without a null check, so the context must hold one before
    // a list is flushed. The returned 1 asks for one pass, which is why a flush is expected to
    // raise m_Passes by one.
    uint32_t Begin(qgRenderContext* context) override
    {
        ++m_Begins;
        auto* instances = static_cast<qgLightsAttribute*>(context->GetAttribute(qgLightsAttribute::Kind));
        m_Matrices = instances->m_Matrices != nullptr ? uint32_t(instances->m_Matrices->size()) : 0;
        m_HadValues = instances->m_Values != nullptr;
        return 1;
    }
    bool RenderPass(uint32_t) const override
    {
        ++m_Passes;
        return true;
    }
    // The flag latches: once kind 11 has arrived, later settings of other kinds do not clear it.
    void OnSetting(const shdSettings& settings) override { m_Forgotten |= settings.m_Kind == 11; }
    uint32_t m_Begins = 0;
    mutable uint32_t m_Passes = 0;
    uint32_t m_Matrices = 0;
    bool m_HadValues = false;
    bool m_Forgotten = false;
};

} // namespace

TEST_F(shdQKLoaderTest, MeshDataNamesChooseTheGameShaderWithoutRegardToCase)
{
    shdQKLoader loader;
    // Building a loader is enough to register it; both ways of reaching it must give this very
    // object.
    EXPECT_EQ(shdQKLoader::GetRegistered(), &loader);
    EXPECT_EQ(&GetShdQKLoader(), &loader);
    struct Case
    {
        const char* m_Name;
        const char* m_Class; // null: no shader from this loader
    };
    // The whole name has to match, apart from case: "QKBUILDING" in any spelling fits, while a
    // longer name such as "QKBuildingX" or one without the prefix such as "Building" gives no
    // shader.
    const Case cases[] = {
        {"qkbuilding", typeid(shdQKBuilding).name()},
        {"QKBuilding", typeid(shdQKBuilding).name()},
        {"QKBuildingX", nullptr},
        {"", nullptr},
        {"QKCar", typeid(shdQKCar).name()},
        {"qkPeople", typeid(shdQKPeople).name()},
        {"QKWaterReflection", typeid(shdQKWaterReflection).name()},
        {"QKMOBILIER", typeid(shdQKMobilier).name()},
        {"QKBridge", typeid(shdQKBridge).name()},
        {"Building", nullptr},
    };
    // Holds the shaders past their loop turn. Without it each would die at the end of its turn and
    // take its batch along, and the batch counts after the loop would be 0.
    std::vector<shdLoader::Ref> kept;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qgTriMeshdata data;
        data.m_Name = c.m_Name;
        shdContext context;
        context.m_MeshData = &data;
        context.m_FirstIndex = 3;
        shdLoader::Ref made;
        loader.Load(made, qkString("Wall.stdmat"), 0, &context);
        if (c.m_Class == nullptr)
        {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        // Through a reference to a polymorphic object, typeid gives the class of the object itself
        // and not that of the loader's pointer type.
        const auto& shader = *made;
        EXPECT_STREQ(typeid(shader).name(), c.m_Class);
        EXPECT_EQ(made->Begin(nullptr), 0u) << "without an effect bank no game shader has an effect to draw";
        kept.push_back(made);
    }
    shdLoader::Ref none;
    loader.Load(none, qkString("Wall.stdmat"), 0, nullptr);
    EXPECT_FALSE(none) << "without a shader context";
    EXPECT_FALSE(loader.Accepts(qkString("Wall.stdmat")));
    EXPECT_FALSE(loader.MustRebuild(nullptr));
    // One case of the table makes street furniture and one a bridge, hence one batch in each list.
    EXPECT_EQ(loader.GetStreetFurnitureBatches().GetBatchCount(), 1u) << "the street furniture joined its list";
    EXPECT_EQ(loader.GetBridgeBatches().GetBatchCount(), 1u);
    // These are the last references, so clearing the vector destroys the shaders.
    kept.clear();
    EXPECT_EQ(loader.GetStreetFurnitureBatches().GetBatchCount(), 0u) << "a shader that goes takes its batch";
}

TEST_F(shdQKLoaderTest, TheLoadersTableReachesTheSettingsUnderSettings)
{
    shdQKLoader loader;
    const shdQKSettings& settings = loader.GetSettings();
    EXPECT_EQ(ReadText(loader.GetVariable("Settings/Glow/Enable")),
              ReadText(loader.GetSettings().GetVariable("Glow/Enable")));
    // Guards the comparison above, which two missing variables would also pass.
    ASSERT_NE(loader.GetVariable("Settings/Glow/Enable"), nullptr);
    // Writing text through the loader's path must change the field of the settings object itself.
    // The reference taken at the start sees the change without being fetched again.
    EXPECT_TRUE(loader.GetVariable("Settings/Glow/Enable")->FromString(qkString("1")));
    EXPECT_TRUE(settings.m_GlowEnable);
    EXPECT_EQ(ReadText(loader.GetVariable("Settings/Glow/Enable")),
              ReadText(loader.GetSettings().GetVariable("Glow/Enable")));
    EXPECT_TRUE(loader.GetVariable("Settings/Building/Burning")->FromString(qkString("0.75")));
    EXPECT_FLOAT_EQ(settings.m_Burning, 0.75f);
    EXPECT_EQ(ReadText(loader.GetVariable("Settings/Water/Color/Surface")), "10,150,200,255");
    EXPECT_EQ(ReadText(loader.GetVariable("Settings/Snow/Threshold")), "0.5");
    // The two floats are joined by a comma and the second is written with an exponent. The
    // comparison is on text, so a change of number formatting fails here even when the values stay
    // the same.
    EXPECT_EQ(ReadText(loader.GetVariable("Settings/Depth/Range")), "50000,5e+05");
    EXPECT_EQ(ReadText(loader.GetVariable("Mobilier/Shadow")), "1");
    EXPECT_EQ(loader.GetVariable("Settings/Glow/Nothing"), nullptr);
    EXPECT_FLOAT_EQ(settings.m_Water.m_Opacity, 0.9f);
    EXPECT_FLOAT_EQ(settings.m_GlowMultiplier0, 0.125f);
    EXPECT_FALSE(loader.GetSettings().SetShadingLevel(5));
}

TEST_F(shdQKLoaderTest, ADeviceLossEmptiesTheReflectionButNotTheWavesBump)
{
    shdQKLoader loader;
    const boost::shared_ptr<qgTextureDx> reflection = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "t");
    const boost::shared_ptr<qgTextureDx> waves = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "t");
    loader.SetReflectionTexture(reflection);
    loader.SetWavesBumpTexture(waves);
    boost::shared_ptr<qgTextureDx> read;
    loader.GetReflectionTexture(read);
    EXPECT_EQ(read, reflection);
    // The three owners are the local pointer, the loader and the copy in read.
    EXPECT_EQ(reflection.use_count(), 3);
    loader.OnLostDevice();
    // Reading again overwrites read with an empty pointer, which drops its share too. Only the
    // local owner is left, so a count of 1 shows that the loader let go.
    loader.GetReflectionTexture(read);
    EXPECT_FALSE(read);
    EXPECT_EQ(reflection.use_count(), 1);
    loader.GetWavesBumpTexture(read);
    EXPECT_EQ(read, waves);

    const float direction[3] = {0, 0, 1}, colour[3] = {1, 0.5f, 0.25f}, ambient[3] = {0.1f, 0.2f, 0.3f};
    EXPECT_EQ(loader.GetSunDirection()[2], 0.0f) << "the sun vectors start at zero";
    loader.SetSunLight(direction, colour, ambient);
    EXPECT_EQ(loader.GetSunDirection()[2], 1.0f);
    EXPECT_EQ(loader.GetSunColor()[1], 0.5f);
    EXPECT_EQ(loader.GetSunAmbient()[2], 0.3f);
}

TEST_F(shdQKLoaderTest, AFlushDrawsBatchesWithMatricesOnceAndEmptiesThem)
{
    qgRenderContext context;
    context.SetNbAttributes(qgRenderContext::AttributeKinds);
    boost::shared_ptr<qgLightsAttribute> instances(new qgLightsAttribute);
    ASSERT_TRUE(context.SetAttribute(instances));
    // Declared outside the list's scope so that they outlive it: the list still calls them when it
    // ends, and their flags are read after that.
    BatchShader empty, full, noValues;
    {
        shdQKInstanceBatchList list;
        list.AddBatch(&empty);
        auto second = list.AddBatch(&full);
        auto third = list.AddBatch(&noValues);
        list.Flush(context);
        // The counters are unsigned, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(empty.m_Begins + full.m_Begins + noValues.m_Begins, 0u) << "no matrices, nothing drawn";
        EXPECT_EQ(instances->m_Matrices, nullptr);

        second->m_Matrices.resize(3);
        second->m_Values.resize(3);
        // The first batch stays empty, the second gets matrices and values, and the third matrices
        // only. One flush thus covers a skipped batch, a full one and one without values.
        third->m_Matrices.resize(2);
        // Raised by hand so that the check after the flush can see it lowered again.
        context.m_RefillVertexData = true;
        list.Flush(context);
        EXPECT_FALSE(context.m_RefillVertexData);
        EXPECT_EQ(empty.m_Begins, 0u);
        EXPECT_EQ(full.m_Begins, 1u);
        EXPECT_EQ(full.m_Passes, 1u);
        EXPECT_EQ(full.m_Matrices, 3u);
        EXPECT_TRUE(full.m_HadValues);
        EXPECT_EQ(noValues.m_Begins, 1u);
        EXPECT_FALSE(noValues.m_HadValues) << "no values: the attribute points at nothing";
        EXPECT_TRUE(second->m_Matrices.empty() && second->m_Values.empty());
        // The attribute must not go on pointing at a batch's lists after the flush, as the context
        // is used again for later draws.
        EXPECT_EQ(instances->m_Matrices, nullptr);
        EXPECT_EQ(instances->m_Values, nullptr);

        list.Flush(context);
        EXPECT_EQ(full.m_Begins, 1u) << "a second flush draws nothing";
        // One matrix is waiting here, so the flush after Clear would raise the count to 2 if Clear
        // left it in place.
        second->m_Matrices.resize(1);
        list.Clear();
        list.Flush(context);
        EXPECT_EQ(full.m_Begins, 1u) << "a clear drops without drawing";
    }
    // The shader whose batch never held a matrix is told as well; the notice does not depend on
    // having drawn.
    EXPECT_TRUE(empty.m_Forgotten && full.m_Forgotten && noValues.m_Forgotten) << "kind 11 when the list goes";
}
