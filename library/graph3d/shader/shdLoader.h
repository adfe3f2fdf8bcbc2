// shdLoader: the base of the objects the shader bank asks, in list order, to build a shader object.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

class dispDev;
class shdPass;
class shdShader;
struct shdContext;

// A loader builds a shader for the shader bank: for the "Main" context (0) when the bank asks every loader in
// turn, for the "Add" context (1) when it is the loader the bank picked among those that accept the file. A
// loader that does not make the shader writes an empty reference. It keeps the shader and the pass it is
// building, and the folder of a material's textures.
class shdLoader
{
public:
    using Ref = boost::shared_ptr<shdShader>;

    explicit shdLoader(dispDev* dev) : m_Dev(dev) {}
    virtual ~shdLoader();
    shdLoader(const shdLoader&) = delete;
    shdLoader& operator=(const shdLoader&) = delete;

    // The shader of the file for the usage context (0 "Main", 1 "Add"); shaderContext: the sub-mesh the
    // shader draws, may be null.
    virtual void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) = 0;
    // Whether the loader serves "Add" requests for the file.
    virtual bool Accepts(const qkString& fileName) = 0;
    // Whether a shader the bank holds must be built again for the sub-mesh (may be null); the base answers false.
    virtual bool MustRebuild(const shdContext* shaderContext);

    // A new standard shader (shdStdShader) kept as the one under construction (the previous one released);
    // result shares it.
    void CreateShader(Ref& result);
    // A new pass kept as the one under construction and appended to the shader under construction.
    boost::shared_ptr<shdPass> AddPass();

    dispDev* GetDev() const { return m_Dev; }
    const Ref& GetShader() const { return m_Shader; }
    const boost::shared_ptr<shdPass>& GetCurrentPass() const { return m_Pass; }
    void SetTextureFolder(const qkString& folder) { m_TextureFolder = folder; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    dispDev* m_Dev = nullptr;
    Ref m_Shader;
    boost::shared_ptr<shdPass> m_Pass;
    boost::shared_ptr<void> m_Third;
    qkString m_TextureFolder;
};
