// envImpostorModule: the impostors around the map: their drawing, single shots, the editor's operations, saving.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>

class envImpostor;
class envWeatherModule;
class qkStreamIO;
class qkVString;
class shdPass;

// Owns the impostors (in creation order) and draws them as a cross-fade of two day phases' pictures. A single
// shot set by the editor (shot phase 3, a name, a rectangle or zeros) saves one picture a frame for phases 3,
// 2, 1 and 0 with that phase forced and the sky box hidden. Made by the weather module, which it asks for the
// day phase, the forced day effect and the sky box switch.
class envImpostorModule
{
public:
    // What a situation may hold, and what the folder of pictures is.
    static constexpr uint32_t MAX_IMPOSTORS = 256;
    static constexpr uint32_t BLOCK_VERSION = 0;
    static constexpr const char* PICTURE_FOLDER = "../DATA/environment/impostors/";
    static const char* const DIRECTIONS[8];

    explicit envImpostorModule(envWeatherModule& weather);
    virtual ~envImpostorModule();
    envImpostorModule(const envImpostorModule&) = delete;
    envImpostorModule& operator=(const envImpostorModule&) = delete;

    // The impostors' pass, and the phase of the weather module.
    void Init();
    // The two phases drawn and the weight of the second: t clamped to 0..1, times 255.
    void Update(int32_t phaseA, int32_t phaseB, float t);
    // Draws the impostors (none while shooting, at the Low texture quality, or for a camera other than first
    // person, seven dollar, postal card, free, third person and FPS), the highlighted one's sphere and the
    // debug line.
    void Draw();
    // Before the scene: a pending shot forces its phase and hides the sky box.
    void PrepareShot();
    // After the scene: a pending shot asks for its screenshot and counts down; at its end the rectangle is
    // cleared, the forced day effect released and the sky box shown again.
    void TakeShot();
    void Reset();
    // The tagged block of version 0: a count (at most 256, and no more than the bytes left hold) and the
    // impostors. A read first resets the module; a damaged block leaves it reset.
    bool Serialize(qkStreamIO& stream);

    // Replaces the impostors by the other module's (which is left with none).
    void TakeImpostors(envImpostorModule& other);

    envImpostor* Find(const qkString& name);
    bool GetImpostor(const qkString& name, qkString& textureBase, P3f& position, float& yaw, float& pitch,
                     float& widthScale, float& heightScale);
    void SetImpostor(const qkString& name, const qkString& textureBase, const P3f& position, float yaw, float pitch,
                     float widthScale, float heightScale);
    void RemoveImpostor(const qkString& name);
    void Clear();
    // A ring of eight impostors "<base>_nord" .. "<base>_nordouest" around the map's centre, each filling 45
    // degrees of view from it; it replaces the ring members only.
    void CreateOctagon(const qkString& textureBase, float widthScale, float heightScale, float height);
    // The ring's pictures: for each day phase (forced, with one weather frame) and each of the eight directions,
    // the world seen from the map's centre at height 0 with the postal-card camera, the field of view and the
    // picture's shape, drawn into a target of width x height, read back and saved as the 24-bit TGA
    // "<base>_<direction>_<phase>.tga". The first picture that cannot be saved stops it (false); the camera,
    // the engine's view and the weather come back as they were in every case. False at once without a
    // started engine or a world, or for a size outside 1 to 4096.
    bool ShootImpostors(const qkString& base, int32_t width, int32_t height, float fieldOfView, float cameraParameter);
    // The camera parameter value of the last shooting (the camera module has no such value to give it yet).
    float GetLastCameraParameter() const { return m_LastCameraParameter; }
    void ListImpostorNames(qkVString& names) const;
    // The distinct base names of the pictures in the folder: each file's title without its "_N", lower case.
    void ListTextureNames(qkVString& names) const;

    uint32_t GetCount() const { return uint32_t(m_Impostors.size()); }
    envImpostor& GetAt(uint32_t index) { return *m_Impostors[index]; }
    int32_t GetPhaseA() const { return m_PhaseA; }
    int32_t GetPhaseB() const { return m_PhaseB; }
    int32_t GetBlend() const { return m_Blend; }
    int32_t GetPhase() const { return m_Phase; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    bool IsShooting() const { return m_Shooting; }
    const shdPass* GetPass() const { return m_Pass.get(); }

    // Set by the editor.
    int32_t m_ShotPhase = -1;
    qkString m_ShotName;
    int32_t m_ShotRect[4] = {0, 0, 0, 0};
    qkString m_Highlighted;
    float m_DebugLine[4] = {-1.0f, -1.0f, -1.0f, -1.0f};

private:
    void InitRenderState();
    void Destroy(uint32_t index);
    void DrawDebugLine();

    envWeatherModule& m_Weather;
    int32_t m_Phase = 0;
    int32_t m_PhaseA = 0;
    int32_t m_PhaseB = 0;
    int32_t m_Blend = 0;
    int32_t m_PhaseCopy = 0;
    bool m_Modified = false;
    envImpostor* m_LastFound = nullptr;
    bool m_Shooting = false;
    float m_LastCameraParameter = 0.0f;
    boost::shared_ptr<shdPass> m_Pass;
    qkVector<envImpostor*> m_Impostors;
};
