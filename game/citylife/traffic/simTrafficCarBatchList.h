// simTrafficCarBatchList: a frame's cars gathered by mesh, each mesh's cars drawn as one instanced list.
#pragma once

#include "qgLightsAttribute.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>
#include <functional>
#include <memory>

class qgRenderContext;

// The cars of one frame, one batch a mesh file: every car of any category or model that draws with that mesh
// joins its batch, with its transform and the value (0, 0, 0, opacity). The flush points the instance attribute
// (kind 6) of the list's render context at a batch's two lists, has the mesh drawn once for all of them (the car
// shader draws as many copies a call as its part holds), then empties the lists. The batches and their storage
// stay from frame to frame, in the order their meshes first came.
class simTrafficCarBatchList
{
public:
    struct Batch
    {
        qkString m_Name;
        // What the meshes' hook gave for the file; null when it did not load (the batch is still counted).
        const void* m_Mesh = nullptr;
        qgLightsAttribute::MatrixList m_Matrices;
        qgLightsAttribute::ValueList m_Values;
    };
    // Draws a batch's mesh in the context, whose instance attribute points at the batch's lists.
    using DrawFunction = std::function<void(const Batch& batch, qgRenderContext& context)>;

    simTrafficCarBatchList();
    ~simTrafficCarBatchList();
    simTrafficCarBatchList(const simTrafficCarBatchList&) = delete;
    simTrafficCarBatchList& operator=(const simTrafficCarBatchList&) = delete;

    // Adds a car to the batch of its mesh file, which is made at the file's first car.
    void Add(const qkString& meshName, const void* mesh, const qmMatrix& transform, float opacity);
    // Hands every batch holding cars to the draw, in order, then empties them; the number of batches drawn.
    uint32_t Flush(const DrawFunction& draw);
    // Empties every batch without drawing.
    void Clear();

    uint32_t GetBatchCount() const { return uint32_t(m_Batches.size()); }
    const Batch& GetBatch(uint32_t index) const { return m_Batches[index]; }
    // The cars waiting in all batches.
    uint32_t GetPendingCount() const;
    qgRenderContext& GetContext() { return *m_Context; }
    const qgLightsAttribute& GetInstances() const { return *m_Instances; }

private:
    qkVector<Batch> m_Batches;
    std::unique_ptr<qgRenderContext> m_Context;
    // Held by the context's attribute table.
    qgLightsAttribute* m_Instances = nullptr;
};
