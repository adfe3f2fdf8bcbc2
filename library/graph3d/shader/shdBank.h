// shdBank: the engine's bank of shader objects, keyed by file name, built by its list of loaders.
#pragma once

#include "qgBank.h"
#include "shdShader.h"

#include <memory>
#include <vector>

class qgFontManager;
class qgShape3D;
class shdLoader;
class shdStdmat;
struct shdContext;

// The shaders the engine's meshes share, one per object name (file, usage context, index, mesh data and
// instancing), built by the loaders of its list or, for a standard material no loader takes, by the
// standard-material builder. Before a held shader is handed out every loader is asked whether it must be
// built again. Requests always receive a usable shader. The bank keeps its loaders for its life.
class shdBank : public qgBank<shdShader>
{
public:
    shdBank();
    ~shdBank() override;

    // The engine's shader-object bank, handed to the engine's banks on the first call; null without an engine.
    static shdBank* GetEngineBank();

    // A new shader object without passes, not entered in the table: its owner adds the passes it needs.
    boost::shared_ptr<shdShader> CreateDefaultShaderObject() const;

    // The debug shapes' shaders (line, solid, wire frame, lit, blended, quad) as shader objects of this bank: each a
    // new default object with one pass holding the drawer's states, handed to the drawer (the engine's, when the bank
    // joins the engine's banks and the drawer is initialised).
    void MakeShape3DShaders(qgShape3D& shapes);
    // The shader object of one of the drawer's built passes, handed to it.
    void MakeShape3DShader(qgShape3D& shapes, uint32_t index);
    const boost::shared_ptr<shdShader>& GetShape3DShader(uint32_t index) const { return m_Shape3DShaders[index % 6]; }
    // The fonts' text shader as a shader object of this bank: a new default object with one pass, handed to the
    // font manager (the engine's, when the bank joins the engine's banks), which fills the pass with its states.
    void MakeTextShader(qgFontManager& fonts);
    const boost::shared_ptr<shdShader>& GetTextShader() const { return m_TextShader; }

    // The usage contexts of a request: the ordinary shader and an additional one.
    enum : uint32_t
    {
        CONTEXT_MAIN = 0,
        CONTEXT_ADD = 1,
    };

    void AddLoader(const boost::shared_ptr<shdLoader>& loader);
    uint32_t GetLoaderCount() const { return uint32_t(m_Loaders.size()); }
    shdLoader* GetLoader(uint32_t index) const;

    // The object name of a request: the upper-cased file name without its folder, "Main" or "Add" by the
    // context (another context is reported and adds nothing), the index in decimal, then, with a shader
    // context, the mesh data file name it points to and "inst" when it draws more than one instance.
    static qkString MakeObjectName(const char* fileName, uint32_t context, uint32_t index,
                                   const shdContext* shaderContext);
    // The shared shader of a request (also written to out): built again when forceReload is set or a loader
    // must rebuild it for the shader context, else the held one, else built by LoadShader.
    Ref Get(Ref& out, const char* fileName, uint32_t context, uint32_t index, bool forceReload,
            const shdContext* shaderContext);
    // Builds the shader of a request and holds it under the object name (also written to out). The file is
    // read as a standard material first (the current material, an empty one when it cannot be read), with the
    // textures' folder beside the file's folder ("/../Textures/"). "Main": the loaders from position index
    // on, the first that makes one wins; when none does and the file is a "stdmat" file that was read, the
    // standard-material builder builds it. "Add": the loader GetAdditionalLoader picks. When nothing was
    // built the default shader is given and nothing is held.
    Ref LoadShader(Ref& out, const char* fileName, const qkString& objectName, uint32_t context, uint32_t index,
                   const shdContext* shaderContext);
    // The index-th loader (from 0) that accepts the file; with fewer, reported ("invalid additional loader
    // index") and the first loader; null, reported, when the list is empty.
    shdLoader* GetAdditionalLoader(uint32_t index, const char* fileName) const;
    // The shader given when nothing could be built: one without passes, which draws nothing.
    const Ref& GetDefaultShader() const { return m_DefaultShader; }

    // The material the loaders build from (the one read from the requested file), and the textures' folder;
    // both belong to the load in progress.
    const shdStdmat* GetCurrentMaterial() const { return m_CurrentMaterial; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

private:
    std::vector<boost::shared_ptr<shdLoader>> m_Loaders;
    // The materials read from files, kept for what was built from them.
    std::vector<std::unique_ptr<shdStdmat>> m_Materials;
    boost::shared_ptr<shdShader> m_Shape3DShaders[6];
    boost::shared_ptr<shdShader> m_TextShader;
    const shdStdmat* m_CurrentMaterial = nullptr;
    qkString m_TextureFolder;
    Ref m_DefaultShader;
};
