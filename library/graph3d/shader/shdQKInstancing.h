// shdQKInstancing: the instancing part of the game's batched shaders: batch sizes, instance arrays, draw sizes.
#pragma once

#include "P4f.h"
#include "pfEffect.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

class qgRenderContext;
class qgVBDeclaration;
class shdFXDefines;
class shdShader;
struct shdContext;

// The handles of an effect's array parameter, found once for the effect and name: the one parameter of the
// name, else the format's elements "name[i]" (null for an element the effect lacks).
struct shdQKEffectArrayHandles
{
    const pfEffect* m_Effect = nullptr;
    std::string m_Name;
    pfEffectHandle m_Whole = nullptr;
    std::vector<pfEffectHandle> m_Elements;
};

// Embedded by the bridge, street-furniture and car shaders: Setup sizes a draw call at up to maxBatch copies of
// the mesh (the copy number in the blend indices); per batch flush Begin counts the draw calls the context's
// instance lists need and Activate sends each call's matrices and values to the effect's arrays, so that the call
// draws as many copies as it sent.
class shdQKInstancing
{
public:
    shdQKInstancing() = default;
    virtual ~shdQKInstancing() = default;

    // The part's vertex and triangle counts, the batch size (at most maxBatch, at most the part's instance count);
    // with more than one instance the blend indices join the declaration and defineName the defines ("1").
    void Setup(const shdContext* meshPart, uint32_t maxBatch, qgVBDeclaration& declaration, shdFXDefines& defines,
               const char* defineName);
    // The number of draw calls: 1 without instance lists, else the matrices over the batch size, rounded up.
    uint32_t Begin(qgRenderContext* context);
    // The next call's matrices (and values, when the context has them) into the effect's arrays of those names;
    // nothing without a matrix list.
    void Activate(const char* matrixName, const char* valueName, pfEffect* effect);
    uint32_t GetVertexCount() const { return m_VertexCount * m_Drawn; }
    uint32_t GetPrimitiveCount() const { return m_TriangleCount * m_Drawn; }
    // The call's copies of the shader's mesh from its buffers of the index, counted in the engine's statistics.
    void Draw(shdShader& shader, uint32_t bufferIndex) const;

    // An array parameter of the effect: the one parameter of the name, else the format's elements "name[i]"
    // from the first; count elements of floatsEach floats.
    static void SetEffectArray(pfEffect& effect, const char* name, const float* values, uint32_t count,
                               uint32_t floatsEach);
    // The same through handles found once (a draw call sends its arrays without looking their names up).
    static void SetEffectArray(pfEffect& effect, const char* name, const float* values, uint32_t count,
                               uint32_t floatsEach, shdQKEffectArrayHandles& handles);

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetDrawn() const { return m_Drawn; }
    uint32_t GetNext() const { return m_Next; }

private:
    const qkVector<P4f>* m_Values = nullptr;
    const qkVector<qmMatrix>* m_Matrices = nullptr;
    uint32_t m_Next = 0;
    uint32_t m_BatchSize = 1;
    uint32_t m_Drawn = 1;
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleCount = 0;
    shdQKEffectArrayHandles m_MatrixHandles;
    shdQKEffectArrayHandles m_ValueHandles;
    std::vector<float> m_Floats;
};
