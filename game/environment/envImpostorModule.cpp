// envImpostorModule: the impostors' pass, drawing, single shots, editing operations, ring and save block.
#include "envImpostorModule.h"

#include "envImpostor.h"
#include "envWeatherHooks.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgShape3D.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "qmMatrix.h"
#include "shdPass.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Device states the impostors' pass records.
enum : uint32_t
{
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_STENCILENABLE = 52,
    RS_TEXTUREFACTOR = 60,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_COLORVERTEX = 141,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_VERTEXBLEND = 151,
    RS_CLIPPLANEENABLE = 152,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    ADDRESS_CLAMP = 3,
    FILL_SOLID = 3,
    CULL_NONE = 1,
    CMP_GREATEREQUAL = 7,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    TOP_SELECTARG1 = 2,
    TOP_BLENDFACTORALPHA = 14,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    MCS_MATERIAL = 0,
    MCS_COLOR1 = 1,
    MCS_COLOR2 = 2,
};

// Draw compares this with the hook's texture quality. LoadTextures loads no pictures at that
// level, so there is nothing to show.
constexpr int32_t s_ImpostorsQualityLow = 2;
constexpr float s_Pi = 3.14159265f;

// The cameras that see the horizon: first person, seven dollar, postal card, free, third person, FPS.
bool SeesImpostors(int32_t camera)
{
    // The range test relies on the camera enumerators from first person to third person being
    // consecutive. An enumerator inserted between them would see the impostors too.
    return (camera >= GCM_CAMERA_FIRST_PERSON && camera <= GCM_CAMERA_THIRD_PERSON) || camera == GCM_CAMERA_FPS;
}

// Two empty names count as equal here without asking the string's own comparison, so an empty name
// finds an unnamed impostor.
bool SameName(const qkString& a, const qkString& b)
{
    return (a.IsEmpty() && b.IsEmpty()) || a == b;
}

envImpostor* NewImpostor()
{
    return qkNEW(qkMEM_CAT_DEFAULT, envImpostor);
}

void DeleteImpostor(envImpostor* impostor)
{
    qkDELETE(impostor);
}

} // namespace

// Clockwise from north in steps of 45 degrees. CreateOctagon and ShootImpostors both turn index i
// into the angle i * 45 degrees, so the order must stay in step with their geometry: 0 looks along
// +y, 2 along +x.
const char* const envImpostorModule::DIRECTIONS[8] = {"nord", "nordest",  "est",   "sudest",
                                                      "sud",  "sudouest", "ouest", "nordouest"};

envImpostorModule::envImpostorModule(envWeatherModule& weather) : m_Weather(weather) {}

// The list holds owning raw pointers, so each one has to be deleted before the list goes.
envImpostorModule::~envImpostorModule()
{
    for (envImpostor* impostor : m_Impostors)
        DeleteImpostor(impostor);
    m_Impostors.clear();
}

void envImpostorModule::Init()
{
    InitRenderState();
    // Both copies start from the current phase, so the first Draw sees no phase change.
    m_Phase = m_PhaseCopy = m_Weather.GetDayPhase();
}

// Builds a new pass on each call. Draw activates it for each impostor and then sets only what
// varies: the textures, the blend factor and the vertex format.
void envImpostorModule::InitRenderState()
{
    m_Pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    m_Pass->SetName("Impostors");
    m_Pass->SetRenderState(RS_FILLMODE, FILL_SOLID);
    m_Pass->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_Pass->SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    m_Pass->SetRenderState(RS_ALPHATESTENABLE, 1);
    m_Pass->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    m_Pass->SetRenderState(RS_FOGENABLE, 0);
    m_Pass->SetRenderState(RS_LIGHTING, 0);
    m_Pass->SetRenderState(RS_COLORVERTEX, 1);
    m_Pass->SetRenderState(RS_ZENABLE, 1);
    m_Pass->SetRenderState(RS_ZWRITEENABLE, 1);
    // Clamping keeps texture filtering at a quad's edge from mixing in the opposite edge of the
    // picture, which would show as a seam between neighbours.
    m_Pass->SetSamplerState(0, SAMP_ADDRESSU, ADDRESS_CLAMP);
    m_Pass->SetSamplerState(0, SAMP_ADDRESSV, ADDRESS_CLAMP);
    m_Pass->SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    m_Pass->SetRenderState(RS_SPECULARMATERIALSOURCE, MCS_COLOR2);
    m_Pass->SetRenderState(RS_AMBIENTMATERIALSOURCE, MCS_COLOR2);
    m_Pass->SetRenderState(RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL);
    m_Pass->SetRenderState(RS_STENCILENABLE, 0);
    m_Pass->SetRenderState(RS_CLIPPING, 1);
    m_Pass->SetRenderState(RS_CLIPPLANEENABLE, 0);
    m_Pass->SetRenderState(RS_VERTEXBLEND, 0);
    m_Pass->SetRenderState(RS_INDEXEDVERTEXBLENDENABLE, 0);
    // Without culling a quad shows from both sides, whatever its yaw.
    m_Pass->SetRenderState(RS_CULLMODE, CULL_NONE);
    // Stage 0 passes phase A's picture on unchanged, ignoring the vertex colour.
    m_Pass->SetColorOp(0, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT);
    m_Pass->SetAlphaOp(0, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT);
    // Stage 1 mixes by the texture factor's alpha f: phase B * f + phase A * (1 - f). At f = 0
    // only phase A shows, at f = 1 only phase B.
    m_Pass->SetColorOp(1, TOP_BLENDFACTORALPHA, TA_TEXTURE, TA_CURRENT);
    // Alpha is not cross-faded: the outline stays that of phase A's picture during the whole fade.
    m_Pass->SetAlphaOp(1, TOP_SELECTARG1, TA_CURRENT, TA_CURRENT);
}

void envImpostorModule::Update(int32_t phaseA, int32_t phaseB, float t)
{
    // The mask keeps the phase a valid index into the four textures: 4 becomes 0 and -1 becomes 3.
    m_PhaseA = phaseA & 3;
    m_PhaseB = phaseB & 3;
    // NaN would pass through the clamp and has no defined conversion to an integer, so it counts
    // as 0. The product is cut, not rounded: t = 0.5 gives 127, and 255 is reached only at t = 1.
    m_Blend = int32_t(std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f) * 255.0f);
}

void envImpostorModule::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const genCameraModule* cameras = genCameraModule::Get();
    // While the ring's pictures are being shot the impostors must stay out of them, hence the
    // m_Shooting test. Leaving here also keeps the highlight and the debug line for the next frame
    // that does draw.
    if (m_Impostors.empty() || m_Shooting || engine == nullptr || cameras == nullptr ||
        envGetWeatherHooks().m_GetTextureQuality() == s_ImpostorsQualityLow ||
        !SeesImpostors(cameras->GetCurrentCameraType()))
        return;
    // This only keeps track of the weather's phase. Which pictures are drawn depends on the phases
    // last given to Update.
    const int32_t phase = m_Weather.GetDayPhase();
    if (phase != m_Phase)
        m_Phase = m_PhaseCopy = phase;
    // The loop overwrites the engine's world matrix for each quad, so the caller's matrix is put
    // back afterwards.
    const qmMatrix kept = engine->GetWorldMatrix();
    for (envImpostor* impostor : m_Impostors)
    {
        if (!impostor->m_QuadBuilt || !impostor->m_Vertices)
            continue;
        qmMatrix world;
        world.SetRotationEuler(impostor->m_Yaw, impostor->m_Pitch, 0.0f);
        // Width scales along x and height along z, the up axis. The flat quad needs no scale along
        // y.
        world.SetScale(P3f(impostor->m_WidthScale, 1.0f, impostor->m_HeightScale));
        world.SetTranslation(impostor->m_Position);
        engine->SetWorldMatrix(world, true);
        if (m_Pass)
            m_Pass->Activate();
        impostor->m_Vertices->Activate(0);
        // Stage 0 gets phase A and stage 1 phase B, matching the pass's stage operations. A
        // missing picture unbinds its stage, otherwise the previous impostor's texture would still
        // be bound there.
        for (uint32_t stage = 0; stage < 2; ++stage)
        {
            const qgTextureCtrl::Texture& texture = impostor->m_Textures[stage == 0 ? m_PhaseA : m_PhaseB];
            if (texture)
                texture->Activate(stage);
            else
                engine->SetTexture(stage, nullptr);
        }
        // The blend weight goes into the alpha byte of the ARGB factor that stage 1 reads: 127
        // gives 0x7F000000. Update keeps it within 0 to 255, so the shift loses no bits.
        engine->SetRenderState(RS_TEXTUREFACTOR, uint32_t(m_Blend) << 24);
        engine->SetFVF(envImpostor::FVF);
        // A strip of two triangles uses the quad's four vertices.
        engine->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2);
        if (!m_Highlighted.IsEmpty() && m_Highlighted == impostor->m_Name)
            engine->GetShape3D().DrawSphere(impostor->m_Position, impostor->m_HeightScale * 10000.0f, 0xFFFF8000u);
    }
    // A highlight lasts for one drawn frame, so whoever wants it to stay must set it again each
    // frame.
    m_Highlighted = "";
    engine->SetWorldMatrix(kept, true);
    // A negative x at either end means that no line is wanted. A pending shot suppresses the line
    // so that it does not get into the saved picture.
    if (m_ShotPhase < 0 && m_DebugLine[0] >= 0.0f && m_DebugLine[2] >= 0.0f)
        DrawDebugLine();
}

void envImpostorModule::DrawDebugLine()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const P2f from(m_DebugLine[0], m_DebugLine[1]);
    const P2f to(m_DebugLine[2], m_DebugLine[3]);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // 0.005 of the screen's width wide, red at the first end, transparent black at the second.
    const float half = 0.0025f * float(engine->GetWidth());
    // Two equal ends give length 0, which the division below could not take.
    if (length > 0.0f && half > 0.0f)
    {
        // The line's direction turned by 90 degrees and scaled to half the width. On a screen 1000
        // wide, half is 2.5, so a line along +x gets side (0, 2.5) and is 5 thick.
        const P2f side(-dy / length * half, dx / length * half);
        const std::vector<P2f> corners{P2f(from.x + side.x, from.y + side.y), P2f(to.x + side.x, to.y + side.y),
                                       P2f(to.x - side.x, to.y - side.y), P2f(from.x - side.x, from.y - side.y)};
        // The colours go with the corners in order: first end, second end, second end, first end.
        engine->GetQuadRenderer().DrawFanColours(corners, 0.0f, {0xFFFF0000u, 0u, 0u, 0xFFFF0000u});
    }
    // The line is used up by drawing it; -1 marks it as absent again.
    for (float& value : m_DebugLine)
        value = -1.0f;
}

// Must run before the scene, with TakeShot after it in the same frame: TakeShot lowers
// m_ShotPhase, so the next call here forces the next phase.
void envImpostorModule::PrepareShot()
{
    if (m_ShotPhase < 0)
        return;
    m_Weather.SetForcedDayEffect(m_ShotPhase);
    m_Weather.SetSkyBoxEnabled(false);
}

void envImpostorModule::TakeShot()
{
    if (m_ShotPhase < 0)
        return;
    char path[512];
    // The path is cut at 511 characters if the shot's name is too long for the buffer.
    std::snprintf(path, sizeof(path), "..\\Data\\environment\\impostors\\%s_%d.bmp", m_ShotName.c_str(), m_ShotPhase);
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        pfRECT rect;
        rect.left = m_ShotRect[0];
        rect.top = m_ShotRect[1];
        rect.right = m_ShotRect[2];
        rect.bottom = m_ShotRect[3];
        // Right and bottom must both be non-zero for a part of the screen; otherwise a null
        // rectangle is passed.
        const bool part = m_ShotRect[2] != 0 && m_ShotRect[3] != 0;
        engine->RequestScreenshot(path, part ? &rect : nullptr, 1);
    }
    // Counts 3, 2, 1, 0 and then -1, so a shot started at 3 takes four frames. It counts down even
    // when there is no engine, so a shot cannot stay pending.
    --m_ShotPhase;
    if (m_ShotPhase < 0)
    {
        for (int32_t& side : m_ShotRect)
            side = 0;
        m_Weather.SetForcedDayEffect(-1);
        m_Weather.SetSkyBoxEnabled(true);
    }
}

// The index must be below the count. Erasing moves later impostors down by one, so callers that go
// on deleting walk from the back.
void envImpostorModule::Destroy(uint32_t index)
{
    // Find would otherwise read through a pointer to a deleted impostor.
    if (m_LastFound == m_Impostors[index])
        m_LastFound = nullptr;
    DeleteImpostor(m_Impostors[index]);
    m_Impostors.erase(m_Impostors.begin() + index);
}

void envImpostorModule::Reset()
{
    Clear();
    m_Phase = m_PhaseCopy = m_Weather.GetDayPhase();
    for (float& value : m_DebugLine)
        value = -1.0f;
}

void envImpostorModule::Clear()
{
    // Removing from the back means that no erase has to move other entries.
    while (!m_Impostors.empty())
        Destroy(uint32_t(m_Impostors.size() - 1));
    m_Modified = true;
}

// Tries the last impostor found before searching the list. Should two share a name, a remembered
// one wins over an earlier one in the list.
envImpostor* envImpostorModule::Find(const qkString& name)
{
    if (m_LastFound != nullptr && SameName(m_LastFound->m_Name, name))
        return m_LastFound;
    for (envImpostor* impostor : m_Impostors)
        if (SameName(impostor->m_Name, name))
            return m_LastFound = impostor;
    return nullptr;
}

// Copies the settings out. When the name is not found, the output arguments are left untouched.
bool envImpostorModule::GetImpostor(const qkString& name, qkString& textureBase, P3f& position, float& yaw,
                                    float& pitch, float& widthScale, float& heightScale)
{
    const envImpostor* impostor = Find(name);
    if (impostor == nullptr)
        return false;
    textureBase = impostor->m_TextureBase;
    position = impostor->m_Position;
    yaw = impostor->m_Yaw;
    pitch = impostor->m_Pitch;
    widthScale = impostor->m_WidthScale;
    heightScale = impostor->m_HeightScale;
    return true;
}

// Updates the impostor of that name or appends a new one; an empty name is ignored.
void envImpostorModule::SetImpostor(const qkString& name, const qkString& textureBase, const P3f& position, float yaw,
                                    float pitch, float widthScale, float heightScale)
{
    if (name.IsEmpty())
        return;
    envImpostor* impostor = Find(name);
    if (impostor == nullptr)
    {
        impostor = NewImpostor();
        m_Impostors.push_back(impostor);
        m_Modified = true;
    }
    qkString lower(name);
    lower.MakeLower();
    impostor->m_Name = lower;
    impostor->m_Position = position;
    impostor->m_Yaw = yaw;
    impostor->m_Pitch = pitch;
    impostor->m_WidthScale = widthScale;
    impostor->m_HeightScale = heightScale;
    // Pictures are reloaded only when the base name changes, so moving or scaling an impostor
    // costs no file access. A new impostor has an empty base: given an empty one again it loads
    // nothing, has no quad, and Draw skips it.
    if (std::strcmp(impostor->m_TextureBase.c_str(), textureBase.c_str()) != 0)
    {
        impostor->m_TextureBase = textureBase;
        impostor->LoadTextures();
    }
    m_LastFound = impostor;
}

void envImpostorModule::RemoveImpostor(const qkString& name)
{
    for (uint32_t i = 0; i < m_Impostors.size(); ++i)
        if (SameName(m_Impostors[i]->m_Name, name))
        {
            Destroy(i);
            // Only the first match goes, and the loop must not carry on with indices that the
            // erase has shifted.
            break;
        }
    m_Modified = true;
}

void envImpostorModule::CreateOctagon(const qkString& textureBase, float widthScale, float heightScale, float height)
{
    // Backwards, because Destroy shifts the entries after i. The test before the decrement lets
    // the unsigned index end cleanly at 0.
    for (uint32_t i = uint32_t(m_Impostors.size()); i-- > 0;)
        if (m_Impostors[i]->m_RingMember)
            Destroy(i);
    // The distance at which a quad of this width fills 45 degrees: half the width over tan(22.5
    // degrees). At scale 1 the width is 512 pixels * 100 = 51200 units, so the distance is 25600 /
    // 0.4142, about 61800. Neighbouring quads then meet at their edges.
    const float distance = widthScale * 51200.0f * 0.5f / std::tan(0.3926991f);
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcMapDimensions dimensions = terrain != nullptr ? terrain->GetDimensions() : tcMapDimensions();
    const float cx = float(dimensions.m_CellsX) * dimensions.m_CellSize * 0.5f;
    const float cy = float(dimensions.m_CellsY) * dimensions.m_CellSize * 0.5f;
    for (int32_t i = 0; i < 8; ++i)
    {
        const float angle = float(i) * 0.125f * 2.0f * s_Pi;
        envImpostor* impostor = NewImpostor();
        impostor->m_Name.Sprintf("%s_%s", textureBase.c_str(), DIRECTIONS[i]);
        impostor->m_Name.MakeLower();
        impostor->m_TextureBase = textureBase;
        // Sine goes to x and cosine to y, so index 0 lies towards +y and the ring runs clockwise
        // seen from above.
        impostor->m_Position = P3f(cx + distance * std::sin(angle), cy + distance * std::cos(angle), height);
        // The yaw turns against the ring's angle and is brought into 0 to 2 pi: index 2 gives -90
        // degrees, stored as 270.
        float yaw = -float(i) * s_Pi * 0.25f;
        if (yaw < 0.0f)
            yaw += 2.0f * s_Pi;
        impostor->m_Yaw = yaw;
        impostor->m_Pitch = 0.0f;
        impostor->m_WidthScale = widthScale;
        impostor->m_HeightScale = heightScale;
        // The mark by which the next call knows which impostors to replace; those placed singly do
        // not carry it.
        impostor->m_RingMember = true;
        impostor->LoadTextures();
        m_Impostors.push_back(impostor);
    }
    m_Modified = true;
}

// Appends to the caller's list without clearing it.
void envImpostorModule::ListImpostorNames(qkVString& names) const
{
    for (const envImpostor* impostor : m_Impostors)
        names.push_back(impostor->m_Name);
}

void envImpostorModule::ListTextureNames(qkVString& names) const
{
    qkVString files;
    qkListFiles(files, qkString(PICTURE_FOLDER), qkString("*.tga"), false, true, false);
    for (const qkString& file : files)
    {
        qkString title;
        qkGetFileTitle(title, file);
        // A title shorter than the two-character phase suffix has no base name, and the
        // subtraction below would go under zero.
        if (title.GetLength() < 2)
            continue;
        qkString base;
        base.AssignRange(title, 0, title.GetLength() - 2);
        base.MakeLower();
        // The four phases of one picture share a base, so "hills_0" to "hills_3" add "hills" once.
        // Names the caller already had in the list are not repeated either.
        if (std::find_if(names.begin(), names.end(),
                         [&](const qkString& n) { return std::strcmp(n.c_str(), base.c_str()) == 0; }) == names.end())
            names.push_back(base);
    }
}

bool envImpostorModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
        Reset();
    qkSerializeTag tag(stream, BLOCK_VERSION);
    bool ok = true;
    // Contents are read for version 0 only. For another version the module stays empty after a
    // read, and the section check alone decides the result.
    if (tag.GetVersion() == 0)
    {
        uint32_t count = uint32_t(m_Impostors.size());
        ok = stream.Serialize32(&count) == 1;
        // Each impostor takes at least its header, start tag and end tag.
        if (ok && reading && (count > MAX_IMPOSTORS || count > stream.GetRemaining() / 8))
            ok = false;
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            if (!reading)
            {
                ok = m_Impostors[i]->Serialize(stream);
                continue;
            }
            envImpostor* impostor = NewImpostor();
            ok = impostor->Serialize(stream);
            // An impostor joins the list only after it was read whole; until then this function
            // owns it and must delete it on failure.
            if (ok)
                m_Impostors.push_back(impostor);
            else
                DeleteImpostor(impostor);
        }
    }
    // The section check stands first so that it runs even after a failure; with the operands
    // swapped, the short circuit would skip it.
    ok = tag.CheckSectionTag() && ok;
    if (reading)
    {
        m_Shooting = false;
        // Drops the impostors read before the damage, so a failed read never leaves half a list.
        if (!ok)
            Clear();
    }
    return ok;
}

// Takes over the pointers themselves, so no pictures are loaded again. Clearing first deletes this
// module's own impostors and leaves an empty list to swap into the other.
void envImpostorModule::TakeImpostors(envImpostorModule& other)
{
    Clear();
    m_Impostors.swap(other.m_Impostors);
    // The other module's remembered impostor now belongs to this one and may be deleted here.
    other.m_LastFound = nullptr;
    m_Shooting = false;
}
