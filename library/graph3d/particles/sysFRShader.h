// sysFRShader: the material of camera-facing particles: texture or frame atlas, frame table, gradient, passes.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <memory>

class qgTextureDx;
class shdPass;
class shdShader;
class sysGradient;

// The texture coordinates of one animation frame: (u, v) of the six vertices of a particle quad, in the
// renderer's vertex order (top-left, top-right, bottom-left, bottom-left, top-right, bottom-right).
struct sysUVRecord
{
    float m_UV[12] = {};
};

// Built from "<folder>/Shaders/<name>.stdmat" for a path "<folder>/<name>" (an extension of the name is
// dropped). What is dear to derive is cached beside the material and derived again only when a source is
// newer or the cache is not whole: the frame atlas (".dds"), the frame table (".uv": a count, then 48 bytes a
// frame) and the gradient (".grad"). The base shader takes part in pass kind 4 and holds a darkening pass
// (fire blending) before its main pass; the particle render slots bind the texture on stage 0.
class sysFRShader
{
public:
    static constexpr uint32_t PASS_MASK = 4;
    // An animated bitmap counts at most this many frames; each frame at most this size in the atlas.
    static constexpr uint32_t MAX_FRAMES = 256;
    static constexpr uint32_t MAX_FRAME_SIDE = 512;
    static constexpr uint32_t UV_RECORD_BYTES = 48;

    sysFRShader(const qkString& path, bool fireBlend);
    virtual ~sysFRShader();
    sysFRShader(const sysFRShader&) = delete;
    sysFRShader& operator=(const sysFRShader&) = delete;

    shdShader& GetShader() const { return *m_Shader; }
    shdPass* GetMainPass() const { return m_MainPass.get(); }
    const boost::shared_ptr<qgTextureDx>& GetTexture() const { return m_Texture; }
    const sysGradient& GetGradient() const { return *m_Gradient; }
    const qkVector<sysUVRecord>& GetUVTable() const { return m_UVTable; }

    // What the construction did, for the tests and the tools: the material's mode word, whether the atlas
    // and its table were built (else read from the caches) and whether the gradient was built.
    uint32_t GetMode() const { return m_Mode; }
    bool HasRebuiltAtlas() const { return m_RebuiltAtlas; }
    bool HasRebuiltGradient() const { return m_RebuiltGradient; }

    // The record of a whole texture: (0, 0), (1, 0), (0, 1), (0, 1), (1, 0), (1, 1).
    static sysUVRecord WholeTexture();
    // The ".uv" file: the table read when the file holds exactly a count and that many records, of the count
    // expected; false (the table unchanged) otherwise.
    static bool ReadUVTable(const qkString& path, uint32_t expected, qkVector<sysUVRecord>& table);
    static bool WriteUVTable(const qkString& path, const qkVector<sysUVRecord>& table);

private:
    void BuildPasses(bool fireBlend);

    std::unique_ptr<shdShader> m_Shader;
    boost::shared_ptr<shdPass> m_MainPass;
    boost::shared_ptr<qgTextureDx> m_Texture;
    std::unique_ptr<sysGradient> m_Gradient;
    qkVector<sysUVRecord> m_UVTable;
    uint32_t m_Mode = 0;
    bool m_RebuiltAtlas = false;
    bool m_RebuiltGradient = false;
};
