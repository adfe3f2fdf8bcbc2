// shdShader: the base of every shader: passes drawn one by one over buffers filled from a mesh part.
#pragma once

#include "qgVBDeclaration.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "shdPass.h"

#include <cstdint>

class qgIBDx;
class qgRenderContext;
class qgTriMeshdata;
class qgVBDx;

// A record of settings handed to every shader of a set: kind 4 records render states in the passes
// named by its entries, kind 5 gives the shader its pass mask; other kinds are the shader classes' own.
struct shdSettings
{
    struct Entry
    {
        uint32_t m_Pass = 0;
        uint32_t m_State = 0;
        uint32_t m_Value = 0;
    };
    uint32_t m_Kind = 0;
    uint32_t m_Value = 0;
    qkVector<Entry> m_Entries;
    // Kind 4 handed to a mesh: its morph's target weights in percent (not owned).
    const qkVector<float>* m_Weights = nullptr;
};

// The part of a mesh a shader's buffers hold: its vertex data, the inclusive vertex range and the index
// range (end exclusive).
struct shdMeshPart
{
    const qgTriMeshdata* m_Data = nullptr;
    uint32_t m_FirstVertex = 0;
    uint32_t m_LastVertex = 0;
    uint32_t m_FirstIndex = 0;
    uint32_t m_EndIndex = 0;
};

// A shader made of passes over one vertex declaration. CreateBuffer copies a mesh part into a vertex and an
// index buffer, repeated for a number of instances (the instance number in the blend indices), so that the
// instances cost one draw. Drawers call Begin (pass count), RenderPass (i) for each pass, then End.
class shdShader
{
public:
    shdShader() = default;
    virtual ~shdShader();
    shdShader(const shdShader&) = delete;
    shdShader& operator=(const shdShader&) = delete;

    void AddPass(const boost::shared_ptr<shdPass>& pass) { m_Passes.push_back(pass); }
    uint32_t GetNbPasses() const { return static_cast<uint32_t>(m_Passes.size()); }
    uint32_t GetPassCount() const { return GetNbPasses(); }
    shdPass* GetPass(uint32_t index) const { return index < m_Passes.size() ? m_Passes[index].get() : nullptr; }
    const boost::shared_ptr<shdPass>& GetPassRef(uint32_t index) const;
    uint32_t GetNbActivePasses() const;
    // The pass kinds the shader draws in: a render context's pass kind must intersect it.
    void SetPassMask(uint32_t mask) { m_PassMask = mask; }
    uint32_t GetPassMask() const { return m_PassMask; }
    bool IsInPass(uint32_t passKind) const { return (m_PassMask & passKind) != 0; }
    bool AcceptsPass(uint32_t passKind) const { return IsInPass(passKind); }
    // The distinct map channels the stages' UV transforms name, -1 left out.
    uint32_t GetNbMapChannels() const;
    void SetName(const qkString& name) { m_Name = name; }
    const qkString& GetName() const { return m_Name; }
    qgVBDeclaration& GetDeclaration() { return m_Declaration; }
    // Entry i names the mesh texture set that feeds TEXCOORD i.
    void SetTexCoordMap(uint32_t element, uint8_t set)
    {
        if (element < 8)
            m_TexCoordMap[element] = set;
    }
    void SetDynamic(bool dynamic) { m_Dynamic = dynamic ? 1 : 0; }
    const qkVector<boost::shared_ptr<qgVBDx>>& GetVertexBuffers() const { return m_VertexBuffers; }
    const qkVector<boost::shared_ptr<qgIBDx>>& GetIndexBuffers() const { return m_IndexBuffers; }
    // One buffer of vertexCount x count vertices (indexCount x count indices), unlocked and appended.
    void CreateVB(uint32_t vertexCount, uint32_t count, uint32_t usage, const qgVBDeclaration& declaration,
                  uint32_t primitiveType);
    void CreateIB(uint32_t indexCount, uint32_t count, uint32_t usage, uint32_t format);

    // The slots, in the order every shader class keeps.
    virtual shdShader* NewInstance() const;
    virtual void OnSetting(const shdSettings&) {}
    // Refills the first vertex buffer when the context says the vertex data changed; the active pass count.
    virtual uint32_t Begin(qgRenderContext* context);
    virtual void End() {}
    // Activates the index-th enabled pass and draws buffer 0; false (reported) past the enabled passes.
    virtual bool RenderPass(uint32_t index) const;
    virtual void Slot6() {}
    virtual void Slot7() {}
    // Whether the passes are drawn by the fixed pipeline, whose material they set.
    virtual bool IsFixedFunction() const { return true; }
    virtual void SetAmbient(uint32_t) {}
    virtual void SetDiffuse(uint32_t) {}
    virtual void SetEmissive(uint32_t) {}
    virtual void SetTextureFactor(uint32_t) {}
    virtual void SetTexture(const char*, uint32_t) {}
    virtual void SetTexturePass(const boost::shared_ptr<shdPass>&) {}
    virtual void SetOptionalPass1(const boost::shared_ptr<shdPass>&) {}
    virtual void EnableOptionalPass1(bool) {}
    virtual void Slot17(uint32_t) {}
    virtual void SetOptionalPass2(const boost::shared_ptr<shdPass>&) {}
    virtual void EnableOptionalPass2(bool) {}
    // Kind 4: each entry whose pass exists records its render state there (the entry count is returned);
    // kind 5: the value becomes the pass mask.
    virtual uint32_t ApplySettings(const shdSettings& settings);
    virtual void* CreateLocalSettings() const { return nullptr; }
    virtual void FillVertexBuffer(const qgTriMeshdata* vertexData, uint32_t count);
    virtual void FillIndexBuffer(const qkVector<uint16_t>& indices, uint32_t count);
    // Writes vertices first to last of the data, count times, in the declaration's layout. A stream the data
    // does not cover over the whole range is left out (reported once per shader).
    virtual void FillBuffer(const qgTriMeshdata* vertexData, uint32_t first, uint32_t last, uint8_t* destination,
                            uint32_t count);
    virtual void CreateBuffer(const shdMeshPart& part, uint32_t count);
    virtual void Draw(uint32_t bufferIndex) const;
    // Pass mask, declaration, name, and a copy of each of the other's passes appended.
    virtual void Copy(const shdShader& other);
    virtual bool Slot28() { return true; }
    virtual bool HandlesDeformer(uint32_t) const { return false; }
    virtual void Dump(qkString& out) const;

    // The mesh data the first vertex buffer is refilled from (a deformed mesh points it at its deformer's output).
    void SetVertexData(const qgTriMeshdata* data) { m_VertexData = data; }
    const qgTriMeshdata* GetVertexData() const { return m_VertexData; }

    uint32_t GetFirstVertex() const { return m_FirstVertex; }
    uint32_t GetLastVertex() const { return m_LastVertex; }
    uint32_t GetFirstIndex() const { return m_FirstIndex; }
    uint32_t GetEndIndex() const { return m_EndIndex; }

protected:
    // The passes are shared by a copy of the shader.
    const qkVector<boost::shared_ptr<shdPass>>& GetPasses() const { return m_Passes; }
    void SetPasses(const qkVector<boost::shared_ptr<shdPass>>& passes) { m_Passes = passes; }
    // The buffers for shaders that make their own (one pair a piece of a mesh cut for the card).
    qkVector<boost::shared_ptr<qgVBDx>>& EditVertexBuffers() { return m_VertexBuffers; }
    qkVector<boost::shared_ptr<qgIBDx>>& EditIndexBuffers() { return m_IndexBuffers; }

private:
    qkString m_Name;
    uint8_t m_TexCoordMap[8] = {};
    uint32_t m_PassMask = 1;
    qkVector<boost::shared_ptr<shdPass>> m_Passes;
    const qgTriMeshdata* m_VertexData = nullptr;
    qgVBDeclaration m_Declaration;
    uint8_t m_Dynamic = 0;
    qkVector<boost::shared_ptr<qgVBDx>> m_VertexBuffers;
    qkVector<boost::shared_ptr<qgIBDx>> m_IndexBuffers;
    uint32_t m_FirstVertex = 0;
    uint32_t m_LastVertex = 0;
    uint32_t m_FirstIndex = 0;
    uint32_t m_EndIndex = 0;
    bool m_ReportedShortStream = false;
};
