// shdBank: the engine's bank of shader objects, its loader list and the default shader object.
#include "shdBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgFontManager.h"
#include "qgShape3D.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdLoader.h"
#include "shdPass.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"

#include <algorithm>
#include <memory>

shdBank::shdBank() = default;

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
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine == nullptr)
            return;
        if (auto* bank = dynamic_cast<shdBank*>(engine->GetEngineBank().GetBank(qgEngineBank::SLOT_SHADER_OBJECT)))
            bank->MakeShape3DShader(drawer, index);
    });
}

void shdBank::MakeShape3DShader(qgShape3D& shapes, uint32_t index)
{
    if (index >= qgShape3D::SHADER_COUNT)
        return;
    boost::shared_ptr<shdShader> shader = CreateDefaultShaderObject();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->GetStateSet() = shapes.GetPass(index);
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
    if (loader)
        m_Loaders.push_back(loader);
}

shdLoader* shdBank::GetLoader(uint32_t index) const
{
    return index < m_Loaders.size() ? m_Loaders[index].get() : nullptr;
}

shdBank::Ref shdBank::GetShaderObject(const char* name, bool rebuild, uint32_t start, void* instance)
{
    const std::string key = MakeKey(name);
    if (!rebuild && Contains(key))
        for (const auto& loader : m_Loaders)
            if (loader->MustRebuild(nullptr))
            {
                rebuild = true;
                break;
            }
    if (rebuild)
        Erase(key);
    m_Start = start;
    m_Instance = instance;
    Ref made = Get(name);
    m_Start = 0;
    m_Instance = nullptr;
    return made;
}

shdBank::Ref shdBank::Make(const qkString& name)
{
    // A material file is read first: the listed loaders build from it (the composite loader looks at its
    // maps), and when none does, a standard-material loader made for this one load builds its shader.
    std::unique_ptr<shdStdmat> material;
    const shdStdmat* previousMaterial = m_CurrentMaterial;
    const qkString previousFolder = m_TextureFolder;
    if (shdStdmatLoader::IsMaterialFile(name.c_str()))
    {
        material = std::make_unique<shdStdmat>();
        qkFile file;
        if (!file.Open(name.c_str(), "rb") || !material->Serialize(file))
        {
            qkREPORT(qkERR_FAILED, "shdBank: the material %s cannot be read", name.c_str());
            return Ref();
        }
        m_CurrentMaterial = material.get();
        m_TextureFolder = shdStdmatLoader::TextureFolderOf(name.c_str());
    }
    Ref result;
    for (size_t i = m_Start; i < m_Loaders.size() && !result; ++i)
        m_Loaders[i]->Load(result, name, 0, m_Instance);
    if (!result && material)
    {
        qgEngineDx* engine = qgEngineDx::Get();
        shdStdmatLoader loader(engine != nullptr && engine->IsStarted() ? &engine->GetDispDev() : nullptr, *material);
        loader.SetTextureFolder(m_TextureFolder);
        loader.Load(result, name, 0, m_Instance);
    }
    if (material)
    {
        m_CurrentMaterial = previousMaterial;
        m_TextureFolder = previousFolder;
        // What was built from the material may point at it (the composite effect does): it stays with the bank.
        if (result)
            m_Materials.push_back(std::move(material));
    }
    // Without a loader that makes it the name stays a failed entry, which the bank does not report.
    return result;
}

shdBank::Ref shdBank::GetAdditionalObject(const char* name, uint32_t n, void* instance)
{
    Ref result;
    if (m_Loaders.empty())
        return result;
    const qkString text(name != nullptr ? name : "");
    uint32_t accepted = 0;
    shdLoader* chosen = nullptr;
    for (const auto& loader : m_Loaders)
        if (loader->Accepts(text) && accepted++ == n)
        {
            chosen = loader.get();
            break;
        }
    if (chosen == nullptr)
    {
        qkREPORT(qkERR_ASSERT, "invalid additional loader index");
        chosen = m_Loaders.front().get();
    }
    chosen->Load(result, text, 1, instance);
    return result;
}
