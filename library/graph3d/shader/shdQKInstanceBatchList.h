// shdQKInstanceBatchList: the instancing batches of the street-furniture and bridge shaders, flushed once a pass.
#pragma once

#include "P4f.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>
#include <list>

class qgRenderContext;
class shdShader;

// The batches of one instancing shader class in insertion order. A batch's shader (not owned) fills its pending
// instance matrices and values between two flushes; a flush draws every batch that has matrices, through the
// context's instance attribute (kind 6), and empties them. The list's end tells every batch's shader to forget
// its batch (a settings record of kind 11).
class shdQKInstanceBatchList
{
public:
    struct Batch
    {
        shdQKInstanceBatchList* m_List = nullptr;
        shdShader* m_Shader = nullptr;
        qkVector<qmMatrix> m_Matrices;
        qkVector<P4f> m_Values;
    };
    using Position = std::list<Batch>::iterator;

    shdQKInstanceBatchList() = default;
    virtual ~shdQKInstanceBatchList();
    shdQKInstanceBatchList(const shdQKInstanceBatchList&) = delete;
    shdQKInstanceBatchList& operator=(const shdQKInstanceBatchList&) = delete;

    // Appends an empty batch for the shader.
    Position AddBatch(shdShader* shader);
    // Draws every batch that has instance matrices (Begin, every pass, End) with the context's instance attribute
    // pointing at its lists, without refilling vertex buffers, and empties the lists; the attribute points at
    // nothing afterwards.
    void Flush(qgRenderContext& context);
    // Empties every batch's lists without drawing.
    void Clear();

    uint32_t GetBatchCount() const { return uint32_t(m_Batches.size()); }
    std::list<Batch>& GetBatches() { return m_Batches; }

private:
    std::list<Batch> m_Batches;
};
