// Tests of the batched shaders' instancing part over the null device: batch sizes by the part's instance count,
// the blend indices and define, the draw calls a batch of queued objects needs and the arrays each call sends.
#include "shdQKInstancing.h"

#include "pfEffect.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgVBDeclaration.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "shdContext.h"
#include "shdFXDefines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An effect of the format's arrays of 10 matrices and 10 values.
const char* const s_Effect = R"(parameter float4x4 InstancingMatrix[10];
parameter float4 InstancingValue[10];
technique t0 { pass p0 {
    vertex { void main() { gl_Position = InstancingMatrix[0] * vh_Position * InstancingValue[0].x; } }
    fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
)";

// Walks the define list in order and compares names only, so a define counts as present whatever
// its value. An empty list gives false.
bool HasDefine(const shdFXDefines& defines, const char* name)
{
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

// The last vertex is inclusive and the end index is exclusive: 0 to 23 is 24 vertices, and 0 up to
// 36 is 36 indices, or 12 triangles. The tests below count on both numbers.
shdContext Part(uint32_t instances)
{
    shdContext part;
    part.m_FirstVertex = 0;
    part.m_LastVertex = 23;
    part.m_FirstIndex = 0;
    part.m_EndIndex = 36;
    part.m_InstanceCount = instances;
    return part;
}

} // namespace

TEST(shdQKInstancingTest, TheInstanceCountSizesTheBatchAndAddsTheBlendIndices)
{
    struct Case
    {
        uint32_t m_Instances, m_BatchSize;
        bool m_Instanced;
    };
    // The limit passed to Setup is 10. A count of 300 is cut to 10, and 0 is raised to 1. Only a
    // batch larger than one is instanced, so 1 and 0 both expect neither the define nor the blend
    // indices.
    const Case cases[] = {{1, 1, false}, {4, 4, true}, {10, 10, true}, {300, 10, true}, {0, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Instances);
        shdQKInstancing instancing;
        qgVBDeclaration declaration;
        declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
        shdFXDefines defines;
        const shdContext part = Part(c.m_Instances);
        instancing.Setup(&part, 10, declaration, defines, "_INSTANCING");
        EXPECT_EQ(instancing.GetBatchSize(), c.m_BatchSize);
        EXPECT_EQ(HasDefine(defines, "_INSTANCING"), c.m_Instanced);
        // Offset 0 stands for a missing element here. That is unambiguous because the position
        // already occupies the start of the stream, so blend indices that were added must lie
        // behind it.
        EXPECT_EQ(declaration.GetOffset(pfD3DDECLUSAGE_BLENDINDICES, 0) != 0, c.m_Instanced);
        EXPECT_EQ(instancing.GetVertexCount(), 24u);
        EXPECT_EQ(instancing.GetPrimitiveCount(), 12u);
        // A declaration that holds the element already keeps it once.
        instancing.Setup(&part, 10, declaration, defines, "_INSTANCING");
        // The position takes 12 bytes and the blend indices 4. A second element from the repeated
        // Setup would make the stream 20 bytes instead of 16.
        EXPECT_EQ(declaration.GetStreamSize(0), c.m_Instanced ? 16u : 12u);
    }
}

TEST(shdQKInstancingTest, TwentyThreeQueuedObjectsDrawInCallsOfTenTenAndThree)
{
    // The null machine is chosen before InitDirect3D, and the device has to exist before an effect
    // can be created on it.
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    pfEffect* effect = nullptr;
    ASSERT_EQ(pfEffect::Create(engine->GetDevice(), s_Effect, uint32_t(std::strlen(s_Effect)), "Instancing.fx", nullptr,
                               nullptr, 0, effect, nullptr),
              pfD3D_OK);
    {
        shdQKInstancing instancing;
        qgVBDeclaration declaration;
        shdFXDefines defines;
        const shdContext part = Part(10);
        instancing.Setup(&part, 10, declaration, defines, "_INSTANCING");

        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // Begin returns the number of draw calls. The cases go from no attribute, to an attribute
        // with null lists, to filled lists, and the first two fall back to a single call.
        EXPECT_EQ(instancing.Begin(&context), 1u) << "without instance lists, one call";
        boost::shared_ptr<qgLightsAttribute> lists = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        ASSERT_TRUE(context.SetAttribute(lists));
        EXPECT_EQ(instancing.Begin(&context), 1u) << "without a matrix list, one call";

        qkVector<qmMatrix> matrices(23);
        qkVector<P4f> values(23);
        for (uint32_t i = 0; i < 23; ++i)
        {
            matrices[i].SetIdentity();
            // Element 12 is the x translation. Each matrix carries its own index there, and the
            // value's x repeats it, so reading an array back tells which instance was sent.
            matrices[i].GetElements()[12] = float(i);
            values[i] = P4f(float(i), 0.5f, 0.25f, 1.0f);
        }
        lists->m_Matrices = &matrices;
        lists->m_Values = &values;
        // 23 instances at 10 a call round up to 3 calls.
        ASSERT_EQ(instancing.Begin(&context), 3u);
        const uint32_t drawn[3] = {10, 10, 3};
        for (uint32_t call = 0; call < 3; ++call)
        {
            SCOPED_TRACE(call);
            instancing.Activate("InstancingMatrix", "InstancingValue", effect);
            EXPECT_EQ(instancing.GetDrawn(), drawn[call]);
            // The counts cover every copy in the call: 240 vertices and 120 triangles for a full
            // one, 72 and 36 for the last with 3 copies.
            EXPECT_EQ(instancing.GetVertexCount(), 24u * drawn[call]);
            EXPECT_EQ(instancing.GetPrimitiveCount(), 12u * drawn[call]);
            // The call's first instance is element 0 of both arrays.
            float matrix[16] = {}, value[4] = {};
            effect->GetFloatArray(effect->GetParameterByName(nullptr, "InstancingMatrix[0]"), matrix, 16);
            effect->GetFloatArray(effect->GetParameterByName(nullptr, "InstancingValue[0]"), value, 4);
            // Each Activate goes on where the previous one stopped, so element 0 holds instance 0,
            // then 10, then 20.
            EXPECT_EQ(matrix[12], float(call * 10));
            EXPECT_EQ(value[0], float(call * 10));
            EXPECT_EQ(value[1], 0.5f);
        }
        EXPECT_EQ(instancing.GetNext(), 23u);
        // Without values the matrices alone are sent.
        lists->m_Values = nullptr;
        // A new Begin starts again from the first instance. The next Activate therefore draws a
        // full 10, although the round before ended at 23.
        ASSERT_EQ(instancing.Begin(&context), 3u);
        instancing.Activate("InstancingMatrix", "InstancingValue", effect);
        EXPECT_EQ(instancing.GetDrawn(), 10u);
    }
    effect->Release();
    engine->End3D();
    qgEngineDx::Destroy();
}
