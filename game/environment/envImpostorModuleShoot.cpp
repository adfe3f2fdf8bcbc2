// envImpostorModuleShoot: the impostor module's shooting of the ring's pictures, four day phases in eight directions.
#include "envImpostorModule.h"

#include "envSkyBox.h"
#include "envWeatherModule.h"
#include "fvWorldInstance.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qmMatrix.h"
#include "tcTerrainController.h"
#include "wdWorldInstanceBase.h"

#include <cmath>

namespace {

constexpr float s_QuarterPi = 0.78539816f;
constexpr float s_FarPlane = 100000000.0f;
constexpr float s_NearPlane = 100.0f;

// Level 0 of the target read back and written through the image library as a 24-bit picture (the library
// keeps its rows bottom up: the read rows, top first, are flipped on the way).
bool SaveTarget(const qgRenderTextureDx& texture, const char* fileName)
{
    qgSurface read;
    // An empty surface is refused here, before its size is used for the rectangle and the copy.
    if (!texture.ReadLevel(0, read) || read.GetWidth() == 0 || read.GetHeight() == 0)
        return false;
    const pfRECT whole{0, 0, int32_t(read.GetWidth()), int32_t(read.GetHeight())};
    // The copy brings the pixels into A8R8G8B8 whatever format the target has, because that is the
    // layout the image is told to expect below.
    qgTextureUtils::Surface pixels =
        qgSurface::CreateShared(read.GetWidth(), read.GetHeight(), qgSurface::Format_A8R8G8B8);
    if (!pixels || !qgTextureUtils::CopySurface(*pixels, read, qgTextureUtils::Filter_None, &whole, nullptr))
        return false;
    qgImageClass image;
    if (!image.Attach(pixels->GetData(), read.GetWidth(), read.GetHeight(),
                      qgColorTypeDx::ToColorType(qgSurface::Format_A8R8G8B8), false))
        return false;
    qgImageClass colours;
    // Saving is tried only after the conversion to 24 bits succeeded; this drops the alpha
    // channel.
    return colours.Convert(image, qgImageClass::PixelFormat_24) && colours.Save(fileName);
}

} // namespace

// Shoots up to 32 pictures, eight directions within each of four phases, into one target that is
// used again for each. Once m_Shooting is set there is no early return: failures go through
// result, so the restoring code at the end runs in each case. Keep it that way when adding steps.
bool envImpostorModule::ShootImpostors(const qkString& base, int32_t width, int32_t height, float fieldOfView,
                                       float cameraParameter)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The cast gives null both when there is no current world and when it is of another type, and
    // either case is refused below.
    fvWorldInstance* world = dynamic_cast<fvWorldInstance*>(wdWorldInstanceBase::GetCurrent());
    if (engine == nullptr || !engine->IsStarted() || world == nullptr || width < 1 || height < 1 || width > 4096 ||
        height > 4096)
        return false;
    // Makes Draw return at once, so the old impostors do not appear in the pictures that are to
    // replace them.
    m_Shooting = true;
    bool result = true;
    qgRenderTargetDx target(*engine, "ImpostorShot");
    target.SetUp(uint32_t(width), uint32_t(height), engine->GetBackgroundColor());

    // What the shooting changes comes back at its end.
    genCameraModule* cameras = genCameraModule::Get();
    // The fallback values are never put back: restoring the camera is skipped when there is no
    // camera module.
    const E_GCM_CameraParam type = cameras != nullptr ? cameras->GetCurrentCameraType() : GCM_CAMERA_GAME;
    const P3f position = cameras != nullptr ? cameras->GetCurrentCameraPosition() : P3f(0.0f, 0.0f, 0.0f);
    const P3f lookAt = cameras != nullptr ? cameras->GetCurrentCameraTarget() : P3f(0.0f, 0.0f, 0.0f);
    // Saved apart from the camera, because the loop writes both matrices straight into the engine.
    const qmMatrix view = engine->GetViewMatrix();
    const qmMatrix projection = engine->GetProjectionMatrix();
    m_LastCameraParameter = cameraParameter;

    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcMapDimensions dimensions = terrain != nullptr ? terrain->GetDimensions() : tcMapDimensions();
    const P3f centre(float(dimensions.m_CellsX) * dimensions.m_CellSize * 0.5f,
                     float(dimensions.m_CellsY) * dimensions.m_CellSize * 0.5f, 0.0f);
    qmMatrix shot;
    // One projection serves all pictures. The sizes are converted before dividing, so 1024 x 512
    // gives the shape 2.0 and 512 x 1024 gives 0.5 instead of an integer 0.
    shot.PerspectiveFovYRH(fieldOfView, float(width) / float(height), s_NearPlane, s_FarPlane);
    // Testing result in both loops lets one failed picture end the directions and the phases
    // alike.
    for (int32_t phase = 0; phase < 4 && result; ++phase)
    {
        // The phase must be forced before Process, so that this weather frame is worked out for
        // it. One such frame serves all eight directions.
        m_Weather.SetForcedDayEffect(phase);
        m_Weather.Process();
        // The sky box shows the phase's sky whole, as after a load, not its fade from the last one.
        if (envSkyBox* sky = m_Weather.GetSkyBox())
            sky->SetFirstRefresh();
        m_Weather.PrepareRender();
        for (int32_t i = 0; i < 8 && result; ++i)
        {
            const float angle = float(i) * s_QuarterPi;
            // The same angles as in CreateOctagon, so picture i shows what lies behind ring member
            // i: index 2 looks from the centre towards +x. The 1000 units only set a direction;
            // the distance does not change the view.
            const P3f to(centre.x + 1000.0f * std::sin(angle), centre.y + 1000.0f * std::cos(angle), 0.0f);
            if (cameras != nullptr)
            {
                cameras->SetCurrentCameraType(GCM_CAMERA_POSTAL_CARD);
                cameras->SetCurrentCameraPosition(centre);
                cameras->SetCurrentCameraTarget(to);
            }
            qmMatrix look;
            // The world's up axis is z, and the view is level because both points have height 0.
            look.LookAtRH(centre, to, P3f(0.0f, 0.0f, 1.0f));
            engine->SetViewMatrix(look, true);
            engine->SetProjectionMatrix(shot, true);
            const bool begun = target.Begin();
            engine->ClearColor();
            engine->ClearZBuffer(1.0f);
            world->RenderSnapshotScene();
            // End is paired only with a Begin that succeeded.
            if (begun)
                target.End();
            qkString file;
            // The base may carry a folder, as nothing is put before it. With base "hills",
            // direction 2 and phase 3 the name is "hills_est_3.tga".
            file.Sprintf("%s_%s_%d.tga", base.c_str(), DIRECTIONS[i], phase);
            const qgRenderTextureDx* texture = target.GetRenderTexture();
            // A picture that cannot be saved ends the shooting at once.
            if (!begun || texture == nullptr || !SaveTarget(*texture, file.c_str()))
                result = false;
        }
    }

    // -1 hands the choice of the day effect back to the weather.
    m_Weather.SetForcedDayEffect(-1);
    // The next frame's sky is whole again.
    if (envSkyBox* sky = m_Weather.GetSkyBox())
        sky->SetFirstRefresh();
    if (cameras != nullptr)
    {
        cameras->SetCurrentCameraPosition(position);
        cameras->SetCurrentCameraTarget(lookAt);
        cameras->SetCurrentCameraType(type);
    }
    // Comes after the camera calls, so that the saved matrices are the last ones written to the
    // engine.
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
    m_Shooting = false;
    return result;
}
