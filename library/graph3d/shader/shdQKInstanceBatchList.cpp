// shdQKInstanceBatchList: adding, flushing and clearing the instancing batches.
#include "shdQKInstanceBatchList.h"

#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "shdShader.h"

namespace {

// The settings kind on which an instancing shader forgets its batch.
constexpr uint32_t s_ForgetBatch = 11;

} // namespace

shdQKInstanceBatchList::~shdQKInstanceBatchList()
{
    // The shaders are told to forget their batch while the batches still exist; clearing first
    // would lose the pointers needed to reach them.
    shdSettings forget;
    forget.m_Kind = s_ForgetBatch;
    for (Batch& batch : m_Batches)
        if (batch.m_Shader != nullptr)
            batch.m_Shader->OnSetting(forget);
    m_Batches.clear();
}

shdQKInstanceBatchList::Position shdQKInstanceBatchList::AddBatch(shdShader* shader)
{
    Batch batch;
    batch.m_List = this;
    batch.m_Shader = shader;
    return m_Batches.insert(m_Batches.end(), std::move(batch));
}

void shdQKInstanceBatchList::Flush(qgRenderContext& context)
{
    if (m_Batches.empty())
        return;
    context.m_RefillVertexData = false;
    auto* instances = dynamic_cast<qgLightsAttribute*>(context.GetAttribute(qgLightsAttribute::Kind));
    for (Batch& batch : m_Batches)
    {
        if (instances != nullptr)
        {
            // The attribute borrows the batch's own storage, and an empty array is passed as null.
            // This comes before Begin, which receives the same context.
            instances->m_Values = batch.m_Values.empty() ? nullptr : &batch.m_Values;
            instances->m_Matrices = batch.m_Matrices.empty() ? nullptr : &batch.m_Matrices;
        }
        if (batch.m_Matrices.empty() || batch.m_Shader == nullptr)
            continue;
        const uint32_t passes = batch.m_Shader->Begin(&context);
        for (uint32_t i = 0; i < passes; ++i)
            batch.m_Shader->RenderPass(i);
        batch.m_Shader->End();
        // The storage stays for the next frame's instances.
        batch.m_Matrices.clear();
        // Cleared only after End, since the attribute points at these arrays while the passes are
        // drawn.
        batch.m_Values.clear();
    }
    // Drops the borrowed pointers, so that later users of the context don't find the last batch's
    // emptied arrays.
    if (instances != nullptr)
    {
        instances->m_Matrices = nullptr;
        instances->m_Values = nullptr;
    }
}

void shdQKInstanceBatchList::Clear()
{
    // Only the instances go; the batches and their shaders stay in the list.
    for (Batch& batch : m_Batches)
    {
        batch.m_Matrices.clear();
        batch.m_Values.clear();
    }
}
