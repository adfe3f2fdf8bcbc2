// genModuleScript: the scene-graph script functions, registered with the world's scene once the world has one.
#include "genModuleScript.h"

#include "qscFunctionCtrl.h"
#include "qscRuntime.h"
#include "qscgCtrl.h"
#include "secGraphEngine.h"

void genModuleScript::BindSceneScripts()
{
    if (m_Runtime == nullptr || m_SceneScripts != nullptr)
        return;
    const secGraphEngine* sector = secGraphEngine::Get();
    sgGraphEngine* engine = sector != nullptr ? sector->GetEngine() : nullptr;
    if (engine == nullptr)
        return;
    // The library declares its functions as it is made: after the game's, before the base scripts compile.
    m_SceneScripts = new qscgCtrl(m_Runtime->m_Functions, *engine);
    m_SceneEngine = engine;
}

void genModuleScript::ReleaseSceneScripts()
{
    if (m_SceneScripts == nullptr)
        return;
    const secGraphEngine* sector = secGraphEngine::Get();
    const bool engineAlive = sector != nullptr && sector->GetEngine() == m_SceneEngine;
    // The subtrees the scripts detached are freed against the engine's root: only while that engine lives. Once
    // it is gone they went with it, and the library is left as it is rather than touch a freed graph.
    if (engineAlive || m_SceneScripts->GetDetached().empty())
        delete m_SceneScripts;
    m_SceneScripts = nullptr;
    m_SceneEngine = nullptr;
}
