// gmoLoadingPicture: the loading screen's picture, read from its file and handed to the render engine.
#include "gmoLoadingPicture.h"

#include "pfFile.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"
#include "wdWorldInstanceBase.h"

#include <memory>

namespace {

// Owns at most one picture and lends the engine a bare pointer to it, so the engine has to let go
// before the picture is freed.
std::unique_ptr<qgImageClass> s_LoadingPicture;

} // namespace

bool gmoLoadingPicture::Show(const qkString& path)
{
    // The old picture goes before the new file is checked, so a failed call leaves no picture
    // rather than the previous one.
    Free();
    pfFileInfo info;
    if (path.IsEmpty() || !pfGetFileInfo(path.c_str(), &info) || info.m_IsFolder)
        return false;
    // Loaded into a local first: a rejected picture is freed on return and never reaches the
    // engine.
    auto picture = std::make_unique<qgImageClass>();
    if (!picture->Load(path.c_str()) || picture->IsEmpty() || picture->GetWidth() > MAX_SIDE ||
        picture->GetHeight() > MAX_SIDE)
    {
        qkREPORT(wdMSG_WARNING, "[gmoLoadingPicture] %s is no picture of at most %u x %u pixels", path.c_str(),
                 MAX_SIDE, MAX_SIDE);
        return false;
    }
    s_LoadingPicture = std::move(picture);
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetLoadingPicture(s_LoadingPicture.get());
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->DrawLoadingStep();
    return true;
}

void gmoLoadingPicture::Free()
{
    if (s_LoadingPicture == nullptr)
        return;
    // The engine's pointer is cleared only when it is this picture; one set by other code stays.
    if (qgEngineDx* engine = qgEngineDx::Get();
        engine != nullptr && engine->GetLoadingPicture() == s_LoadingPicture.get())
        engine->SetLoadingPicture(nullptr);
    s_LoadingPicture.reset();
}

const qgImageClass* gmoLoadingPicture::Get()
{
    return s_LoadingPicture.get();
}
