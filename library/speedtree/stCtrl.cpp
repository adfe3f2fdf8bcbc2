// stCtrl: the tree controller's model table and visible lists.
#include "stCtrl.h"

#include "lgtLight.h"
#include "qgEngineDx.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "stLowDetailShader.h"
#include "stShadowSpriteCtrl.h"
#include "stTree.h"

#include <new>

// Sets up the tree controller, numbers its models and queues the trees to draw by model. A model's
// number is also the index of its visible list, so the table and the lists must grow together.
// Each gathering pass calls ClearVisibleLists and then AddVisibleTree for each tree reached. The
// lists hold plain pointers and own no trees.
stCtrl::stCtrl()
{
    InitLight();
}

stCtrl::stCtrl(const stCtrlInit& init)
{
    // The technique is stored before the shaders are built below, because the shader builds read
    // it. The configuration is copied and its pointer is not kept.
    if (init.m_Shadow != nullptr)
    {
        m_ShadowTech = init.m_Shadow->m_Tech;
        if (m_ShadowTech == stEShadowTech_FAST)
        {
            m_ShadowSprites = std::make_unique<stShadowSpriteCtrl>();
            m_SpriteSize[0] = init.m_Shadow->m_SpriteWidth;
            m_SpriteSize[1] = init.m_Shadow->m_SpriteHeight;
        }
    }
    if (init.m_Actions != nullptr)
        RegisterNodeType(*init.m_Actions);
    qkString folder;
    qkGetDirectory(folder, init.m_CompositePath);
    SetCompositeTexture(folder, init.m_CompositePath);
    // The shaders come from the engine's banks; without an engine there is nothing to draw with.
    if (qgEngineDx::Get() != nullptr)
    {
        BuildBranchShader();
        BuildLeafShader();
        BuildLowDetailShader();
    }
    InitLight();
}

// Defined here because the unique_ptr members need the complete types that the header only
// declares.
stCtrl::~stCtrl() = default;

int32_t stCtrl::RegisterModel(const qkString& name, stTree* model)
{
    // A known name keeps its first model pointer; the one passed now is ignored.
    if (const auto* found = m_Models.Find(name))
        return static_cast<int32_t>(found->m_Value.m_Number);
    const uint32_t number = m_Models.Size();
    // The lists grow with the models.
    try
    {
        // The list is made before the table entry, so a failure here leaves no model without a
        // list. Number 1024 grows the lists to 1025, which may move them and invalidate references
        // from GetVisibleList.
        if (number >= m_VisibleLists.size())
            m_VisibleLists.resize(size_t(number) + 1);
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "stCtrl::RegisterModel: no room for the visible list of model %s", name.c_str());
        return -1;
    }
    auto* node = m_Models.FindOrInsert(name);
    if (node == nullptr)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "stCtrl::RegisterModel: no room for model %s", name.c_str());
        return -1;
    }
    node->m_Value.m_Model = model;
    node->m_Value.m_Number = number;
    // Raised only after the entry exists, so ClearVisibleLists stays within the lists.
    m_ListsInUse = m_Models.Size();
    return static_cast<int32_t>(number);
}

void stCtrl::ClearVisibleLists()
{
    for (uint32_t i = 0; i < m_ListsInUse; ++i)
        m_VisibleLists[i].clear();
}

void stCtrl::AddVisibleTree(stTree* instance)
{
    // A tree of an older cache generation belongs to a released model.
    if (instance == nullptr || instance->GetGeneration() != m_Generation)
        return;
    const uint32_t number = instance->GetModelIndex();
    if (number >= m_VisibleLists.size())
    {
        qkREPORT(qkERR_FAILED, "stCtrl::AddVisibleTree: model number %u is beyond the %u visible lists", number,
                 uint32_t(m_VisibleLists.size()));
        return;
    }
    // There are more lists than models at first. With 3 models, number 5 has a list but is
    // dropped, since ClearVisibleLists empties only 0 to 2 and the pointer would stay queued.
    if (number >= m_Models.Size())
        return;
    try
    {
        m_VisibleLists[number].push_back(instance);
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "stCtrl::AddVisibleTree: no room in visible list %u", number);
    }
}
