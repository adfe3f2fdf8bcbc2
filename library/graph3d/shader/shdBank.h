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

// The shader objects the engine's drawers share by name, built by the loaders of its list: for the main
// object of a name the loaders are asked in list order (from a start index) and the first that makes one
// wins; an additional object n comes from the n-th loader that accepts the name. Before a held object is
// handed out every loader is asked whether it must be built again. The bank keeps its loaders for its life.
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

    void AddLoader(const boost::shared_ptr<shdLoader>& loader);
    uint32_t GetLoaderCount() const { return uint32_t(m_Loaders.size()); }
    shdLoader* GetLoader(uint32_t index) const;

    // The main object of the name: held, unless a loader asks for a rebuild (or rebuild is set), else built
    // from the loaders beginning at start. For a material file (extension "stdmat") the bank reads the
    // material first and makes it the current one, with the textures' folder beside the file's folder
    // ("/../Textures/"), while the loaders build; when none builds, a standard-material loader made for that
    // load does. A material that cannot be read is reported and builds nothing.
    Ref GetShaderObject(const char* name, bool rebuild, uint32_t start, void* instance);
    // The n-th additional object of the name (from 0), made by the n-th loader that accepts the name; with
    // fewer, reported ("invalid additional loader index") and made by the first loader. Not held.
    Ref GetAdditionalObject(const char* name, uint32_t n, void* instance);

    // The material the loaders build for (the one read from the named file), and the textures' folder.
    void SetCurrentMaterial(const shdStdmat* material) { m_CurrentMaterial = material; }
    const shdStdmat* GetCurrentMaterial() const { return m_CurrentMaterial; }
    void SetTextureFolder(const qkString& folder) { m_TextureFolder = folder; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }

protected:
    Ref Make(const qkString& name) override;

private:
    std::vector<boost::shared_ptr<shdLoader>> m_Loaders;
    // The materials read from files, kept for what was built from them.
    std::vector<std::unique_ptr<shdStdmat>> m_Materials;
    boost::shared_ptr<shdShader> m_Shape3DShaders[6];
    boost::shared_ptr<shdShader> m_TextShader;
    const shdStdmat* m_CurrentMaterial = nullptr;
    qkString m_TextureFolder;
    uint32_t m_Start = 0;
    void* m_Instance = nullptr;
};
