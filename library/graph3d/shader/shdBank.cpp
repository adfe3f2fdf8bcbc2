// shdBank: the engine's bank of shader objects, its loader list and the default shader object.
#include "shdBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgFontManager.h"
#include "qgShape3D.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdContext.h"
#include "shdLoader.h"
#include "shdPass.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

// Turns a request for a material file into a shared shader, building it only when none is held or
// a rebuild is due. Get forms the object name, asks the loaders about rebuilding and looks in the
// table; on a miss LoadShader reads the material, runs the loaders or the standard builder, and
// stores the result. Loaders must therefore be added before the requests they are to serve, and
// their order is their priority. The bank also makes the shader objects that the shape drawer and
// the font manager use. The default shader made here is the answer whenever a build yields
// nothing.
shdBank::shdBank() : m_DefaultShader(CreateDefaultShaderObject()) {}

shdBank::~shdBank()
{
    // The loaders go the last added first.
    while (!m_Loaders.empty())
        m_Loaders.pop_back();
}

shdBank* shdBank::GetEngineBank()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    // The cast gives null both for an empty slot and for a bank of another type; either way a new
    // bank is offered to the slot.
    if (auto* bank = dynamic_cast<shdBank*>(banks.GetBank(qgEngineBank::SLOT_SHADER_OBJECT)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, shdBank);
    if (!banks.Adopt(qgEngineBank::SLOT_SHADER_OBJECT, bank))
        return nullptr;
    if (engine->GetShape3D().IsInitialised())
        bank->MakeShape3DShaders(engine->GetShape3D());
    bank->MakeTextShader(engine->GetFontManager());
    return bank;
}

void shdBank::MakeTextShader(qgFontManager& fonts)
{
    m_TextShader = CreateDefaultShaderObject();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    // The manager is given a pointer into this pass, so the pass must live as long as the manager
    // uses its states; the shared object handed over with it sees to that.
    m_TextShader->AddPass(pass);
    // The manager keeps the object alive through a reference of its own kind.
    fonts.AdoptTextShader(std::make_shared<boost::shared_ptr<shdShader>>(m_TextShader), &pass->GetStateSet());
}

void shdBank::MakeShape3DShaders(qgShape3D& shapes)
{
    for (uint32_t i = 0; i < qgShape3D::SHADER_COUNT; ++i)
        if (shapes.IsShaderBuilt(i))
            MakeShape3DShader(shapes, i);
    // A shader the drawer builds later (the quad's, on its first quad) is made then.
    qgShape3D::SetShaderMaker([](qgShape3D& drawer, uint32_t index) {
        // The bank is looked up on each call instead of being captured, so the callback never
        // holds a pointer to a bank that is gone.
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine == nullptr)
            return;
        if (auto* bank = dynamic_cast<shdBank*>(engine->GetEngineBank().GetBank(qgEngineBank::SLOT_SHADER_OBJECT)))
            bank->MakeShape3DShader(drawer, index);
    });
}

void shdBank::MakeShape3DShader(qgShape3D& shapes, uint32_t index)
{
    // The member array has 6 entries, so SHADER_COUNT must not grow beyond 6 without it.
    if (index >= qgShape3D::SHADER_COUNT)
        return;
    boost::shared_ptr<shdShader> shader = CreateDefaultShaderObject();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    // States and material are copied into the pass first, because the drawer is then handed
    // pointers to the pass's own copies and works on those.
    pass->GetStateSet() = shapes.GetPass(index);
    // Both material arrays must hold at least 17 values.
    std::copy(shapes.GetMaterial(index), shapes.GetMaterial(index) + 17, pass->GetMaterial());
    shader->AddPass(pass);
    m_Shape3DShaders[index] = shader;
    // The drawer keeps the object alive through a reference of its own kind.
    auto kept = std::make_shared<boost::shared_ptr<shdShader>>(shader);
    shapes.AdoptShader(index, kept, &pass->GetStateSet(), pass->GetMaterial());
}

boost::shared_ptr<shdShader> shdBank::CreateDefaultShaderObject() const
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
}

void shdBank::AddLoader(const boost::shared_ptr<shdLoader>& loader)
{
    // Null loaders are dropped here, which lets the loops over the list call each entry without a
    // check.
    if (loader)
        m_Loaders.push_back(loader);
}

shdLoader* shdBank::GetLoader(uint32_t index) const
{
    return index < m_Loaders.size() ? m_Loaders[index].get() : nullptr;
}

qkString shdBank::MakeObjectName(const char* fileName, uint32_t context, uint32_t index,
                                 const shdContext* shaderContext)
{
    std::string name = MakeKey(fileName);
    if (context == CONTEXT_MAIN)
        name += "Main";
    else if (context == CONTEXT_ADD)
        name += "Add";
    else
        qkREPORT(qkERR_ASSERT, "unknown shader context, failed to build object name");
    // The longest 32-bit decimal, sign and terminator included, takes 12 characters.
    char number[16];
    std::snprintf(number, sizeof(number), "%d", int32_t(index));
    name += number;
    if (shaderContext != nullptr)
    {
        if (shaderContext->m_MeshDataFileName != nullptr)
            name += shaderContext->m_MeshDataFileName->c_str();
        // Only the fact of instancing enters the name, so 2 and 500 instances share one shader.
        // For a key of HOUSE, the main context, index 2 and 5 instances without mesh data, the
        // name is HOUSEMain2inst.
        if (shaderContext->m_InstanceCount > 1)
            name += "inst";
    }
    return qkString(name.c_str());
}

shdBank::Ref shdBank::Get(Ref& out, const char* fileName, uint32_t context, uint32_t index, bool forceReload,
                          const shdContext* shaderContext)
{
    const qkString objectName = MakeObjectName(fileName, context, index, shaderContext);
    const std::string key = objectName.c_str();
    bool rebuild = forceReload;
    // The loaders are asked on every request that is not forced, even when a shader is held; the
    // first that wants a rebuild settles it.
    if (!rebuild)
        for (const auto& loader : m_Loaders)
            if (loader->MustRebuild(shaderContext))
            {
                rebuild = true;
                break;
            }
    // Erasing before the build means a failed rebuild leaves no entry, so the next request tries
    // again instead of getting the outdated shader.
    if (rebuild)
        Erase(key);
    else if (Ref held = Find(key))
    {
        out = held;
        return out;
    }
    return LoadShader(out, fileName, objectName, context, index, shaderContext);
}

shdBank::Ref shdBank::LoadShader(Ref& out, const char* fileName, const qkString& objectName, uint32_t context,
                                 uint32_t index, const shdContext* shaderContext)
{
    // The bank works on the upper-cased file name, as its loaders always saw it.
    std::string upper(fileName != nullptr ? fileName : "");
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    const qkString name(upper.c_str());

    // A loader may ask the bank for another shader while it builds: the material and folder of this load are
    // put back afterwards.
    const shdStdmat* previousMaterial = m_CurrentMaterial;
    // Both saved values are restored after the build. A return added between here and there would
    // leave the outer load with this load's material and folder.
    const qkString previousFolder = m_TextureFolder;
    m_TextureFolder = shdStdmatLoader::TextureFolderOf(name.c_str());
    // The material lives on the heap so that its address stays the same when ownership moves to
    // the bank's list, and shaders pointing at it remain valid.
    auto material = std::make_unique<shdStdmat>();
    bool read = false;
    {
        qkFile file;
        // Neither failure ends the load: the loaders still run, with an empty material. Only the
        // standard builder insists on a file that was read.
        if (!file.Open(name.c_str(), "rb"))
            qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", name.c_str());
        else if (!(read = material->Serialize(file)))
        {
            // What a broken file left half read is not built from.
            qkREPORT(qkERR_FAILED, "shdBank: the material %s cannot be read", name.c_str());
            material = std::make_unique<shdStdmat>();
        }
    }
    // Set only now, because a failed read replaces the material object and an earlier pointer
    // would dangle.
    m_CurrentMaterial = material.get();

    Ref result;
    bool byLoader = false;
    if (context == CONTEXT_ADD)
    {
        if (shdLoader* loader = GetAdditionalLoader(index, name.c_str()))
            loader->Load(result, name, CONTEXT_ADD, shaderContext);
        byLoader = bool(result);
    }
    else if (context == CONTEXT_MAIN)
    {
        // Here the index is a starting position: with three loaders, index 1 tries the second and
        // third, and index 3 tries none and goes on to the standard builder.
        for (size_t i = index; i < m_Loaders.size() && !result; ++i)
            m_Loaders[i]->Load(result, name, CONTEXT_MAIN, shaderContext);
        byLoader = bool(result);
        if (!result && read && shdStdmatLoader::IsMaterialFile(name.c_str()))
        {
            qgEngineDx* engine = qgEngineDx::Get();
            // The builder gets a null device unless the engine has been started.
            shdStdmatLoader builder(engine != nullptr && engine->IsStarted() ? &engine->GetDispDev() : nullptr);
            builder.SetTextureFolder(m_TextureFolder);
            builder.Build(result, *material, shaderContext);
        }
    }

    m_CurrentMaterial = previousMaterial;
    m_TextureFolder = previousFolder;
    // The default shader is not stored, so a later request for the same name loads again. All
    // failed requests share this one object, so a pass added to it would appear in all of them.
    if (!result)
    {
        out = m_DefaultShader;
        return out;
    }
    // A loader's shader may point at the material it was made from (the composite effect does): the material
    // then stays with the bank. The standard-material builder copies what it needs.
    if (byLoader)
        m_Materials.push_back(std::move(material));
    Store(objectName.c_str(), result);
    out = result;
    return out;
}

shdLoader* shdBank::GetAdditionalLoader(uint32_t index, const char* fileName) const
{
    if (m_Loaders.empty())
    {
        qkREPORT(qkERR_ASSERT, "invalid additional loader index");
        return nullptr;
    }
    const qkString text(fileName != nullptr ? fileName : "");
    uint32_t accepted = 0;
    // The counter advances only on loaders that accept the file. If the second and third of three
    // accept it, index 1 passes over the second (0 is not 1) and returns the third.
    for (const auto& loader : m_Loaders)
        if (loader->Accepts(text) && accepted++ == index)
            return loader.get();
    qkREPORT(qkERR_ASSERT, "invalid additional loader index");
    // This loader need not accept the file; if its Load makes nothing, LoadShader falls back to
    // the default shader.
    return m_Loaders.front().get();
}
