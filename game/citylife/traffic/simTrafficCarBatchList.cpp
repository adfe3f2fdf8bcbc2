// simTrafficCarBatchList: a frame's cars gathered by mesh, each mesh's cars drawn as one instanced list.
#include "simTrafficCarBatchList.h"

#include "qgRenderContext.h"
#include "qkBoost.h"

// Groups cars by mesh name between flushes and hands each group to the caller's draw function
// through one shared instance attribute. Add grows a batch's matrix and value lists in step, so
// entry i of both belongs to the same car. Flush lends those lists to the attribute by pointer,
// calls the draw, then empties them, while Clear drops the cars undrawn.
simTrafficCarBatchList::simTrafficCarBatchList() : m_Context(std::make_unique<qgRenderContext>())
{
    m_Context->SetNbAttributes(qgRenderContext::AttributeKinds);
    boost::shared_ptr<qgLightsAttribute> instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
    m_Instances = instances.get();
    m_Context->SetAttribute(instances);
}

simTrafficCarBatchList::~simTrafficCarBatchList() = default;

void simTrafficCarBatchList::Add(const qkString& meshName, const void* mesh, const qmMatrix& transform, float opacity)
{
    Batch* batch = nullptr;
    for (Batch& b : m_Batches)
        if (b.m_Name == meshName)
        {
            batch = &b;
            break;
        }
    if (batch == nullptr)
    {
        m_Batches.push_back(Batch());
        batch = &m_Batches.back();
        batch->m_Name = meshName;
    }
    // A batch begun with a null mesh takes the first pointer a later car brings; once set, the
    // pointer is not replaced.
    if (batch->m_Mesh == nullptr)
        batch->m_Mesh = mesh;
    batch->m_Matrices.push_back(transform);
    batch->m_Values.push_back(P4f(0.0f, 0.0f, 0.0f, opacity));
}

// The draw function must not call Add: a new mesh name could grow m_Batches while this loop walks
// it.
uint32_t simTrafficCarBatchList::Flush(const DrawFunction& draw)
{
    uint32_t drawn = 0;
    for (Batch& batch : m_Batches)
    {
        if (batch.m_Matrices.empty())
            continue;
        m_Instances->m_Matrices = &batch.m_Matrices;
        m_Instances->m_Values = &batch.m_Values;
        if (draw)
            draw(batch, *m_Context);
        ++drawn;
        batch.m_Matrices.clear();
        batch.m_Values.clear();
    }
    // The attribute only borrows addresses inside m_Batches, which move when the vector grows, so
    // none is left behind.
    m_Instances->m_Matrices = nullptr;
    m_Instances->m_Values = nullptr;
    return drawn;
}

void simTrafficCarBatchList::Clear()
{
    for (Batch& batch : m_Batches)
    {
        batch.m_Matrices.clear();
        batch.m_Values.clear();
    }
}

uint32_t simTrafficCarBatchList::GetPendingCount() const
{
    uint32_t count = 0;
    for (const Batch& batch : m_Batches)
        count += uint32_t(batch.m_Matrices.size());
    return count;
}
