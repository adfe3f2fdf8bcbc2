// genCameraControllerEx: the Terrain-Bound camera controller: steers a camera by its type's parameter set.
#pragma once

#include "P3f.h"
#include "genCameraFootprint.h"
#include "genCameraParams.h"
#include "genCameraTransitionListener.h"

#include <cstdint>
#include <memory>
#include <vector>

class genCameraEx;
class genCameraModule;
class qkStreamIO;

// Turns the camera commands into goal eyes and look-at points: keeps the eye at the set's Altitude above the
// ground, water, carpets and roads, keeps the view inside the frontier, walks the zoom chain between types,
// blends the planes while the eye travels between two types' altitudes, tells its eight listeners which type
// to show during the blend, and draws the footprint band after a change. The sets are the camera module's;
// the controller keeps a working copy of the current one's steering fields.
class genCameraControllerEx
{
public:
    static constexpr float PitchLimit = 1.5607964f;
    static constexpr float ZoomCoolDown = 0.25f;

    explicit genCameraControllerEx(genCameraModule* module);
    virtual ~genCameraControllerEx();
    genCameraControllerEx(const genCameraControllerEx&) = delete;
    genCameraControllerEx& operator=(const genCameraControllerEx&) = delete;

    // Tagged version 1: the working copy's type; reading installs that type's set (previous set none, blend 1,
    // alternate chain off). False when the block is damaged or its type is outside the twelve (nothing changes).
    virtual bool Serialize(qkStreamIO& stream);
    // The block read aside: its type, checked (false, told with the controller's name, when damaged or outside
    // the twelve); then taken as a read block takes it.
    static bool ReadBlock(qkStreamIO& stream, int32_t& type, const char* name);
    void TakeLoadedType(int32_t type);
    // Every frame for the controlled camera: blend, planes, aspect and inertia, the zoom cool-down, listeners.
    virtual void Update(genCameraEx& camera, float seconds);
    virtual const char* GetName() const { return "Terrain-Bound"; }

    virtual void ZoomIn(genCameraEx& camera);
    virtual void ZoomInChangeMode(genCameraEx&) {}
    virtual void ZoomOut(genCameraEx& camera);
    virtual void BeginElasticZoom(genCameraEx& camera, int32_t x, int32_t y);
    virtual void EndElasticZoom(genCameraEx& camera);
    virtual void RotateLeft(genCameraEx& camera);
    virtual void RotateRight(genCameraEx& camera);
    virtual void PitchUp(genCameraEx& camera);
    virtual void PitchDown(genCameraEx& camera);
    virtual void RotateLeftQuick(genCameraEx& camera);
    virtual void RotateRightQuick(genCameraEx& camera);
    virtual void RotateDrag(genCameraEx& camera, int32_t fromX, int32_t fromY, int32_t x, int32_t y);
    virtual void MoveForward(genCameraEx& camera);
    virtual void MoveBackward(genCameraEx& camera);
    virtual void MoveLeft(genCameraEx& camera);
    virtual void MoveRight(genCameraEx& camera);
    virtual void MoveUp(genCameraEx& camera);
    virtual void MoveDown(genCameraEx& camera);
    virtual void TurnLeft(genCameraEx&) {}
    virtual void TurnRight(genCameraEx&) {}
    // The look-at point put at the orbit distance ahead of the eye, the eye on the ground first (unless locked).
    virtual void Reposition(genCameraEx& camera);
    // The orbit centre into the frontier's area, both points moved alike, then Reposition.
    virtual void ClampToMap(genCameraEx& camera);
    // The eye's height: Altitude above the highest of the ground, water, carpets and roads under it.
    virtual void FollowTerrain(genCameraEx& camera);

    // Installs a set (null keeps the working copy): the current one becomes the previous one unless locked, the
    // blend starts again, the offsets go back to 0. The camera does not move.
    void SetParams(genCameraParams* params);
    const genCameraParams* GetParams() const { return m_Current; }
    const genCameraParams* GetPreviousParams() const { return m_Previous; }
    const genCameraParams& GetWorkingCopy() const { return m_Working; }
    E_GCM_CameraParam GetCurrentType() const { return m_Working.GetType(); }
    void SetCameraType(genCameraEx& camera, int32_t type, bool atOnce);
    void SetTypeAndLookAt(genCameraEx& camera, int32_t type, const P3f& point);
    void ResetRotation(genCameraEx& camera);
    void CycleMode(genCameraEx& camera);
    // The eye behind the look-at point at the orbit distance and the pitch, then ClampToMap.
    void PlaceBehindTarget(genCameraEx& camera);
    // The whole map seen from above the water level (changes the Mappy set's orbit distance).
    void PlaceMapView(genCameraEx& camera);
    E_GCM_CameraParam GetListenerType(int32_t index) const;
    bool IsAlternateChain() const { return m_AlternateChain != 0; }
    bool IsLocked() const { return m_Locked != 0; }
    float GetBlend() const { return m_Blend; }
    bool IsBlendDone() const { return m_BlendDone != 0; }
    float GetAltitudeOffset() const { return m_AltitudeOffset; }
    float GetPitchOffset() const { return m_PitchOffset; }
    float GetClearance() const { return m_Clearance; }
    const P3f& GetOrbitCentre() const { return m_OrbitCentre; }
    uint32_t GetSavedMask() const { return m_SavedMask; }
    genCameraFootprint& GetFootprint() { return m_Footprint; }

    // The zoom cool-down every controller shares.
    static float GetZoomCoolDown();
    static void SetZoomCoolDown(float seconds);
    // The seconds of this frame's real time the commands step by (the clock's; tests give theirs).
    using FrameSeconds = float (*)();
    static void SetFrameSecondsReader(FrameSeconds reader);
    static float GetFrameSeconds();

protected:
    // Makes the eight listeners (the Free-Roam controller makes none).
    virtual void CreateTransitionListeners();
    genCameraModule* GetModule() const { return m_Module; }
    void Turn(genCameraEx& camera, float angle);
    void Move(genCameraEx& camera, float forward, float sideways);
    void ChangePitch(genCameraEx& camera, float delta);
    void Rotate(genCameraEx& camera, float sign, float speed);
    void VerticalStep(genCameraEx& camera, float sign);
    bool MoveTowardCursor(genCameraEx& camera, bool pickObjects, const int32_t* screen);
    void BuildFootprint(genCameraEx& camera);
    genCameraParams* GetSet(int32_t type) const;

    std::vector<std::unique_ptr<genCameraTransitionListener>> m_Listeners;

private:
    P3f HorizontalDirection(const genCameraEx& camera) const;

    genCameraModule* m_Module;
    P3f m_OrbitCentre;
    float m_Clearance = 0.0f;
    float m_AltitudeOffset = 0.0f;
    float m_PitchOffset = 0.0f;
    genCameraParams* m_Current = nullptr;
    genCameraParams m_Working;
    genCameraParams* m_Previous = nullptr;
    float m_Blend = 1.0f;
    uint8_t m_BlendDone = 0;
    uint8_t m_Locked = 0;
    int32_t m_SavedType = GCM_CAMERA_GAME;
    uint8_t m_AlternateChain = 0;
    genCameraFootprint m_Footprint;
    bool m_ViewWidgetsFound = false;
    P3f m_SavedEyes[GCM_CAMERA_COUNT];
    P3f m_SavedLookAts[GCM_CAMERA_COUNT];
    uint32_t m_SavedMask = 0;
};

// The controller of free flight: the Terrain-Bound steering without transition listeners.
class genCameraControllerFreeRoam : public genCameraControllerEx
{
public:
    explicit genCameraControllerFreeRoam(genCameraModule* module);
    const char* GetName() const override { return "Free-Roam"; }

protected:
    void CreateTransitionListeners() override {}
};

// The controller of the second viewport's camera: it blends and moves up and down, and ignores every other
// command and placement.
class genCameraControllerSecondViewport : public genCameraControllerEx
{
public:
    explicit genCameraControllerSecondViewport(genCameraModule* module);
    const char* GetName() const override { return "2nd viewport"; }
    void ZoomIn(genCameraEx&) override {}
    void ZoomOut(genCameraEx&) override {}
    void RotateLeft(genCameraEx&) override {}
    void RotateRight(genCameraEx&) override {}
    void PitchUp(genCameraEx&) override {}
    void PitchDown(genCameraEx&) override {}
    void RotateLeftQuick(genCameraEx&) override {}
    void RotateRightQuick(genCameraEx&) override {}
    void RotateDrag(genCameraEx&, int32_t, int32_t, int32_t, int32_t) override {}
    void MoveForward(genCameraEx&) override {}
    void MoveBackward(genCameraEx&) override {}
    void MoveLeft(genCameraEx&) override {}
    void MoveRight(genCameraEx&) override {}
    void Reposition(genCameraEx&) override {}
    void ClampToMap(genCameraEx&) override {}
    void FollowTerrain(genCameraEx&) override {}

protected:
    void CreateTransitionListeners() override {}
};
