// shdLoader: the base of the objects the shader bank asks, in list order, to build a shader object.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

class dispDev;
class shdPass;
class shdShader;

// A loader builds the shader object of a name for the shader bank: the main object (additional 0) or an
// additional one (additional 1) for the names it accepts. A loader that does not make the object writes an
// empty reference. It keeps the shader and the pass it is building, and the folder of a material's textures.
class shdLoader
{
public:
    using Ref = boost::shared_ptr<shdShader>;

    explicit shdLoader(dispDev* dev) : m_Dev(dev) {}
    virtual ~shdLoader();
    shdLoader(const shdLoader&) = delete;
    shdLoader& operator=(const shdLoader&) = delete;

    // instance: the bank's description of the drawn instance, may be null.
    virtual void Load(Ref& result, const qkString& name, uint32_t additional, void* instance) = 0;
    // Whether the loader serves the name as an additional object.
    virtual bool Accepts(const qkString& name) = 0;
    // Whether a main object the bank holds must be built again; the base answers false.
    virtual bool MustRebuild(const void* record);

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
