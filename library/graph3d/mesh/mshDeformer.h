// mshDeformer: the base of the mesh deformers, which write a deformed copy of a mesh data every frame.
#pragma once

#include "qkSharedRef.h"

#include <cstdint>

class qgTriMeshdata;

extern template class qkSharedSlot<qgTriMeshdata>;

// A source mesh data and the output copy that the sub-mesh shaders draw. The skin model (kind 0) and the
// morph (kind 1) derive from it; each runs its Apply at most once until it is marked dirty again.
class mshDeformer
{
public:
    enum : int32_t
    {
        KIND_SKIN = 0,
        KIND_MORPH = 1,
    };

    explicit mshDeformer(int32_t kind) : m_Kind(kind) {}
    virtual void Apply() {}
    virtual ~mshDeformer();
    mshDeformer(const mshDeformer&) = delete;
    mshDeformer& operator=(const mshDeformer&) = delete;

    int32_t GetKind() const { return m_Kind; }
    void MarkDirty() { m_Dirty = true; }
    void ClearDirty() { m_Dirty = false; }
    bool IsDirty() const { return m_Dirty; }
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }

    // Keeps the source and makes a new output holding a copy of its vertex streams (no index list).
    void SetSource(const boost::shared_ptr<qgTriMeshdata>& source);
    const boost::shared_ptr<qgTriMeshdata>& GetSource() const { return m_Source.Get(); }
    const boost::shared_ptr<qgTriMeshdata>& GetOutput() const { return m_Output.Get(); }

protected:
    int32_t m_Kind;
    qkSharedSlot<qgTriMeshdata> m_Source;
    qkSharedSlot<qgTriMeshdata> m_Output;
    bool m_Dirty = true;
    bool m_Active = true;
};
