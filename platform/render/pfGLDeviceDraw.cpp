// pfGLDeviceDraw: the GL device's vertex and index buffers and its buffer draws through the fixed-function
// program: vertex arrays from the vertex format or the declaration, stage operations, lights, fog, the clip
// plane and the raster states.
#include "pfGLContext.h"
#include "pfGLDevice.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// A buffer of the GL device: its bytes in memory (locks read and write them there) and a GL buffer that
// each unlock brings up to date.
class pfGLBuffer : public pfNullBuffer
{
public:
    pfGLBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, bool index)
        : pfNullBuffer(length, usage, format, pool, index)
    {
        glGenBuffers(1, &m_Name);
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(length), GetBytes(),
                     (usage & pfD3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    }
    ~pfGLBuffer() override { glDeleteBuffers(1, &m_Name); }
    GLuint GetName() const { return m_Name; }

protected:
    void OnUnlock(uint32_t offset, uint32_t size) override
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), GetBytes() + offset);
    }

private:
    GLuint m_Name = 0;
};

// The GL form of a primitive type and the vertices a count of primitives takes; false for another type.
bool PrimitiveMode(uint32_t type, uint32_t count, GLenum& mode, uint32_t& vertices)
{
    switch (type)
    {
    case pfD3DPT_POINTLIST:
        mode = GL_POINTS, vertices = count;
        return true;
    case pfD3DPT_LINELIST:
        mode = GL_LINES, vertices = 2 * count;
        return true;
    case pfD3DPT_LINESTRIP:
        mode = GL_LINE_STRIP, vertices = count == 0 ? 0 : count + 1;
        return true;
    case pfD3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES, vertices = 3 * count;
        return true;
    case pfD3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP, vertices = count == 0 ? 0 : count + 2;
        return true;
    case pfD3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN, vertices = count == 0 ? 0 : count + 2;
        return true;
    default:
        return false;
    }
}

// One vertex attribute: where it lies and how GL reads it.
struct Attribute
{
    uint32_t m_Location = 0;
    uint32_t m_Stream = 0;
    uint32_t m_Offset = 0;
    GLint m_Size = 0;
    GLenum m_Type = GL_FLOAT;
    GLboolean m_Normalized = GL_FALSE;
};

// How GL reads a declaration type; false for one it does not draw.
bool DeclarationType(uint32_t type, Attribute& a)
{
    switch (type)
    {
    case pfD3DDECLTYPE_FLOAT1:
    case pfD3DDECLTYPE_FLOAT2:
    case pfD3DDECLTYPE_FLOAT3:
    case pfD3DDECLTYPE_FLOAT4:
        a.m_Size = GLint(type) + 1, a.m_Type = GL_FLOAT, a.m_Normalized = GL_FALSE;
        return true;
    case pfD3DDECLTYPE_D3DCOLOR:
        // A Direct3D colour is the bytes B, G, R, A: GL reads them so with the BGRA size.
        a.m_Size = GL_BGRA, a.m_Type = GL_UNSIGNED_BYTE, a.m_Normalized = GL_TRUE;
        return true;
    case pfD3DDECLTYPE_UBYTE4:
    case pfD3DDECLTYPE_UBYTE4N:
        a.m_Size = 4, a.m_Type = GL_UNSIGNED_BYTE, a.m_Normalized = type == pfD3DDECLTYPE_UBYTE4N;
        return true;
    case pfD3DDECLTYPE_SHORT2:
    case pfD3DDECLTYPE_SHORT4:
        a.m_Size = type == pfD3DDECLTYPE_SHORT2 ? 2 : 4, a.m_Type = GL_SHORT, a.m_Normalized = GL_FALSE;
        return true;
    default:
        return false;
    }
}

// The attributes a vertex format describes, all in stream 0; the position's kind in pretransformed.
bool FromFVF(uint32_t fvf, std::vector<Attribute>& out, bool& pretransformed)
{
    const uint32_t position = fvf & 0xE;
    if (position == 0)
        return false;
    pretransformed = position == pfD3DFVF_XYZRHW;
    out.push_back({0, 0, 0, pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE});
    uint32_t offset = pretransformed ? 16 : 12;
    if (position >= 6)
        offset += 4 * ((position - 4) / 2);
    if ((fvf & 0x10) != 0)
        out.push_back({1, 0, offset, 3, GL_FLOAT, GL_FALSE}), offset += 12;
    if ((fvf & 0x20) != 0)
        offset += 4;
    if ((fvf & 0x40) != 0)
        out.push_back({2, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}), offset += 4;
    if ((fvf & 0x80) != 0)
        out.push_back({3, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}), offset += 4;
    const uint32_t sets = std::min((fvf >> 8) & 0xF, 8u);
    for (uint32_t i = 0; i < sets; ++i)
    {
        // The size codes 0, 1, 2, 3 are 2, 3, 4 and 1 floats.
        static const GLint s_Floats[4] = {2, 3, 4, 1};
        const GLint floats = s_Floats[(fvf >> (16 + 2 * i)) & 3];
        out.push_back({4 + i, 0, offset, floats, GL_FLOAT, GL_FALSE});
        offset += 4 * uint32_t(floats);
    }
    return true;
}

// The attributes of a declaration's elements the program reads.
bool FromDeclaration(const pfRenderVertexDeclaration& declaration, std::vector<Attribute>& out, bool& pretransformed)
{
    bool positioned = false;
    const pfD3DVERTEXELEMENT9* e = declaration.GetElements();
    for (uint32_t i = 0; i < declaration.GetElementCount() && e[i].Stream != 0xFF; ++i)
    {
        Attribute a;
        a.m_Stream = e[i].Stream;
        a.m_Offset = e[i].Offset;
        if (!DeclarationType(e[i].Type, a))
            continue;
        if ((e[i].Usage == pfD3DDECLUSAGE_POSITION || e[i].Usage == pfD3DDECLUSAGE_POSITIONT) && e[i].UsageIndex == 0)
        {
            a.m_Location = 0;
            pretransformed = e[i].Usage == pfD3DDECLUSAGE_POSITIONT;
            positioned = true;
        }
        else if (e[i].Usage == pfD3DDECLUSAGE_NORMAL && e[i].UsageIndex == 0)
            a.m_Location = 1;
        else if (e[i].Usage == pfD3DDECLUSAGE_COLOR && e[i].UsageIndex < 2)
            a.m_Location = 2 + e[i].UsageIndex;
        else if (e[i].Usage == pfD3DDECLUSAGE_TEXCOORD && e[i].UsageIndex < 8)
            a.m_Location = 4 + e[i].UsageIndex;
        else if (e[i].Usage == pfD3DDECLUSAGE_TANGENT && e[i].UsageIndex == 0)
            a.m_Location = 12;
        else if (e[i].Usage == pfD3DDECLUSAGE_BINORMAL && e[i].UsageIndex == 0)
            a.m_Location = 13;
        else if (e[i].Usage == pfD3DDECLUSAGE_BLENDWEIGHT && e[i].UsageIndex == 0)
            a.m_Location = 14;
        else if (e[i].Usage == pfD3DDECLUSAGE_BLENDINDICES && e[i].UsageIndex == 0)
            a.m_Location = 15;
        else
            continue;
        out.push_back(a);
    }
    return positioned;
}

float AsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void Colour(uint32_t argb, float* out)
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// a (row vector) times the upper 3 x 3 of a row-major matrix, with w for the fourth row.
void Transform(const float* v, float w, const float* m, float* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + w * m[12 + c];
}

} // namespace

std::unique_ptr<pfNullBuffer> pfGLDevice::MakeBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                                     bool index)
{
    // Without a context the buffer stays in memory; nothing draws from it then (no program is ready).
    if (!IsReady() || !m_Context->MakeCurrent())
        return pfNullDevice::MakeBuffer(length, usage, format, pool, index);
    return std::make_unique<pfGLBuffer>(length, usage, format, pool, index);
}

bool pfGLDevice::EnsureFixedProgram()
{
    if (m_FixedFailed || !IsReady())
        return false;
    if (m_DrawVertexArray == 0)
        glGenVertexArrays(1, &m_DrawVertexArray);
    return true;
}

pfGLFixedProgram* pfGLDevice::FixedProgram(const pfGLFixedKey& key)
{
    auto found = m_FixedPrograms.find(key);
    if (found != m_FixedPrograms.end())
        return found->second.get();
    // The states a game uses make a few dozen programs; a run that makes many more starts the cache over.
    constexpr size_t s_MaxPrograms = 256;
    if (m_FixedPrograms.size() >= s_MaxPrograms)
    {
        m_Shadow.UseProgram(0);
        for (auto& [k, program] : m_FixedPrograms)
            if (program != nullptr)
                program->Destroy();
        m_FixedPrograms.clear();
    }
    // An assembled stage of the key is the one set now: a key names it by its serial number.
    const bool vertex = key.m_Values[pfGLFixedKey::VertexShader] != 0 && m_VertexShader != nullptr;
    const bool pixel = key.m_Values[pfGLFixedKey::PixelShader] != 0 && m_PixelShader != nullptr;
    auto program = std::make_unique<pfGLFixedProgram>();
    if (!program->Make(key, vertex ? m_VertexShader->GetSource().c_str() : nullptr,
                       pixel ? m_PixelShader->GetSource().c_str() : nullptr))
        program.reset();
    // Making it set its samplers through GL's current program.
    m_Shadow.ForgetProgram();
    return m_FixedPrograms.emplace(key, std::move(program)).first->second.get();
}

void pfGLDevice::DestroyDrawObjects()
{
    // The buffers' GL names go while the context is current.
    m_Buffers.clear();
    m_BufferSlots.clear();
    ForgetFoundBuffer(nullptr);
    for (auto& [key, program] : m_FixedPrograms)
        if (program != nullptr)
            program->Destroy();
    m_FixedPrograms.clear();
    m_Fixed = nullptr;
    ForgetVertexInputs(nullptr);
    if (m_DrawVertexArray != 0)
        glDeleteVertexArrays(1, &m_DrawVertexArray);
    m_DrawVertexArray = 0;
    m_Shadow.Forget();
}

void pfGLDevice::EraseVertexInput(std::map<pfGLInputKey, pfGLVertexInput>::iterator entry, const void* except)
{
    const pfGLInputKey* key = &entry->first;
    for (uint32_t stream = 0; stream < pfMaxStreams; ++stream)
    {
        const void* buffer = reinterpret_cast<const void*>((*key)[2 + 3 * stream]);
        if (buffer == nullptr || buffer == except)
            continue;
        const auto list = m_InputsOfBuffer.find(buffer);
        if (list == m_InputsOfBuffer.end())
            continue;
        std::erase(list->second, key);
        if (list->second.empty())
            m_InputsOfBuffer.erase(list);
    }
    m_Shadow.ForgetVertexArrayName(entry->second.m_Array);
    glDeleteVertexArrays(1, &entry->second.m_Array);
    m_VertexInputs.erase(entry);
}

void pfGLDevice::ForgetVertexInputs(const void* used)
{
    if (used == nullptr)
    {
        for (auto& [key, input] : m_VertexInputs)
        {
            m_Shadow.ForgetVertexArrayName(input.m_Array);
            glDeleteVertexArrays(1, &input.m_Array);
        }
        m_VertexInputs.clear();
        m_InputsOfBuffer.clear();
        return;
    }
    // A buffer finds the arrays that read it through its list.
    if (const auto list = m_InputsOfBuffer.find(used); list != m_InputsOfBuffer.end())
    {
        const std::vector<const pfGLInputKey*> keys = std::move(list->second);
        m_InputsOfBuffer.erase(list);
        for (const pfGLInputKey* key : keys)
            if (const auto entry = m_VertexInputs.find(*key); entry != m_VertexInputs.end())
                EraseVertexInput(entry, used);
        return;
    }
    // A declaration is released rarely (its arrays are those whose first word names it).
    for (auto it = m_VertexInputs.begin(); it != m_VertexInputs.end();)
    {
        const auto next = std::next(it);
        if (it->first[0] == reinterpret_cast<uintptr_t>(used))
            EraseVertexInput(it, nullptr);
        it = next;
    }
}

void pfGLDevice::ReleaseBuffer(pfRenderBuffer* buffer)
{
    // A new buffer may take the released one's address: no array may still name it.
    if (buffer != nullptr && !m_VertexInputs.empty() && m_Context->MakeCurrent())
    {
        ForgetVertexInputs(buffer);
        m_FixedBound = false;
        m_ProgramBound = false;
    }
    pfNullDevice::ReleaseBuffer(buffer);
}

void pfGLDevice::ReleaseVertexDeclaration(pfRenderVertexDeclaration* declaration)
{
    if (declaration != nullptr && !m_VertexInputs.empty() && m_Context->MakeCurrent())
    {
        ForgetVertexInputs(declaration);
        m_FixedBound = false;
        m_ProgramBound = false;
    }
    pfNullDevice::ReleaseVertexDeclaration(declaration);
}

void pfGLDevice::LeaveFixedState()
{
    // The screen draws fill, write every colour and clip nothing, whichever buffer draw came before.
    m_FixedBound = false;
    m_ProgramBound = false;
    m_Shadow.PolygonMode(GL_FILL);
    m_Shadow.ColourMask(0xF);
    m_Shadow.ClipDistance(false);
    m_Shadow.BindVertexArray(0);
}

bool pfGLDevice::PrepareFixedDraw()
{
    if (!EnsureFixedProgram())
        return false;
    m_ProgramBound = false;
    // Other buffers of the same layout only take new vertex arrays: the program, its key and its uniforms stay.
    bool layoutChanged = !m_FixedBound || m_Fixed == nullptr;
    if (layoutChanged || m_BoundInputSerial != m_InputSerial)
    {
        const bool had[3] = {m_BoundHas[0], m_BoundHas[1], m_BoundHas[2]};
        const bool hadTexCoords = m_BoundHasTexCoords, hadPretransformed = m_BoundPretransformed;
        m_FixedBound = false;
        if (!BindVertexInput(m_BoundPretransformed))
            return false;
        m_BoundInputSerial = m_InputSerial;
        layoutChanged = layoutChanged || had[0] != m_BoundHas[0] || had[1] != m_BoundHas[1] ||
                        had[2] != m_BoundHas[2] || hadTexCoords != m_BoundHasTexCoords ||
                        hadPretransformed != m_BoundPretransformed;
    }
    if (layoutChanged || m_AppliedStateSerial != m_StateSerial)
    {
        if (!ApplyFixedFunction(m_BoundPretransformed))
            return false;
        m_AppliedStateSerial = m_StateSerial;
        m_AppliedWorldSerial = m_WorldSerial;
        m_AppliedRasterSerial = m_RasterSerial;
    }
    else
    {
        // A new world matrix alone is one uniform.
        if (m_AppliedWorldSerial != m_WorldSerial)
        {
            float world[16];
            GetTransform(pfD3DTS_WORLD, world);
            if (m_Fixed->m_SentWorld.Changed(world))
                glUniformMatrix4fv(m_Fixed->m_World, 1, GL_FALSE, world);
            m_AppliedWorldSerial = m_WorldSerial;
        }
        // A change of the rasteriser's states alone keeps the program and its uniforms.
        if (m_AppliedRasterSerial != m_RasterSerial)
        {
            ApplyRasterAndWrites(m_BoundPretransformed);
            m_AppliedRasterSerial = m_RasterSerial;
        }
        // Texture uploads bind on the active unit: the stages' textures are bound again after one.
        if (m_TextureBinds != m_SeenTextureBinds)
        {
            SyncTextureBindings();
            for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
            {
                const pfGLTexture* texture = FindGLTexture(m_StageTextures[s]);
                m_Shadow.BindTexture(s, texture != nullptr ? texture->GetName() : 0);
                const pfGLCubeTexture* cube = texture == nullptr ? FindGLCubeTexture(m_StageTextures[s]) : nullptr;
                m_Shadow.BindCubeTexture(s, cube != nullptr ? cube->GetName() : 0);
            }
        }
        uint32_t targetWidth = 0, targetHeight = 0;
        BindTarget(targetWidth, targetHeight);
    }
    m_FixedBound = true;
    return true;
}

bool pfGLDevice::BindVertexInput(bool& pretransformed)
{
    std::array<uintptr_t, s_InputKeyWords> key{};
    key[0] = reinterpret_cast<uintptr_t>(m_Declaration);
    key[1] = m_Declaration != nullptr ? 0 : m_FVF;
    for (uint32_t stream = 0; stream < pfMaxStreams; ++stream)
    {
        key[2 + 3 * stream] = reinterpret_cast<uintptr_t>(m_Streams[stream]);
        key[3 + 3 * stream] = m_StreamStrides[stream];
        key[4 + 3 * stream] = m_StreamOffsets[stream];
    }
    if (const auto found = m_VertexInputs.find(key); found != m_VertexInputs.end())
    {
        const pfGLVertexInput& input = found->second;
        m_Shadow.BindVertexArray(input.m_Array);
        pretransformed = input.m_Pretransformed;
        for (uint32_t i = 0; i < 3; ++i)
            m_BoundHas[i] = input.m_Has[i];
        m_BoundHasTexCoords = input.m_HasTexCoords;
        return true;
    }
    // Kept from draw to draw, so that a frame's draws allocate nothing once its capacity is reached.
    static thread_local std::vector<Attribute> attributes;
    attributes.clear();
    pretransformed = false;
    const bool described = m_Declaration != nullptr ? FromDeclaration(*m_Declaration, attributes, pretransformed)
                                                    : FromFVF(m_FVF, attributes, pretransformed);
    if (!described)
        return false;
    // The inputs of a run are a few per live buffer (a released buffer takes its arrays along); a run that makes
    // many more starts the arrays over. A fixed bound below the buffers a frame draws would start them over in
    // every frame (a city draws thousands of meshes, each from buffers of its own).
    const size_t maxInputs = std::max<size_t>(4096, 4 * m_Buffers.size());
    if (m_VertexInputs.size() >= maxInputs)
        ForgetVertexInputs(nullptr);
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    m_Shadow.BindVertexArray(array);
    // An input that cannot be drawn keeps no array.
    auto refuse = [&] {
        m_Shadow.BindVertexArray(m_DrawVertexArray);
        glDeleteVertexArrays(1, &array);
        return false;
    };
    bool has[16] = {};
    for (const Attribute& a : attributes)
    {
        const pfNullBuffer* buffer = a.m_Stream < pfMaxStreams ? FindBuffer(m_Streams[a.m_Stream]) : nullptr;
        if (buffer == nullptr || buffer->IsIndexBuffer())
        {
            if (a.m_Location == 0)
                return refuse();
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<const pfGLBuffer*>(buffer)->GetName());
        glEnableVertexAttribArray(a.m_Location);
        glVertexAttribPointer(a.m_Location, a.m_Size, a.m_Type, a.m_Normalized, GLsizei(m_StreamStrides[a.m_Stream]),
                              reinterpret_cast<const void*>(uintptr_t(a.m_Offset + m_StreamOffsets[a.m_Stream])));
        has[a.m_Location] = true;
    }
    for (uint32_t i = 0; i < 3; ++i)
        m_BoundHas[i] = has[1 + i];
    m_BoundHasTexCoords = std::any_of(has + 4, has + 4 + pfGLFixedKey::Stages, [](bool set) { return set; });
    pfGLVertexInput input;
    input.m_Array = array;
    for (uint32_t i = 0; i < 3; ++i)
        input.m_Has[i] = m_BoundHas[i];
    input.m_HasTexCoords = m_BoundHasTexCoords;
    input.m_Pretransformed = pretransformed;
    const pfGLInputKey* kept = &m_VertexInputs.emplace(key, input).first->first;
    // Each buffer the array reads lists it once.
    for (uint32_t stream = 0; stream < pfMaxStreams; ++stream)
    {
        const void* buffer = m_Streams[stream];
        bool listed = buffer == nullptr;
        for (uint32_t earlier = 0; earlier < stream && !listed; ++earlier)
            listed = m_Streams[earlier] == buffer;
        if (!listed)
            m_InputsOfBuffer[buffer].push_back(kept);
    }
    return true;
}

bool pfGLDevice::ApplyFixedFunction(bool pretransformed)
{
    const uint32_t* rs = m_RenderStates;
    const bool lighting = rs[137] != 0 && !pretransformed;
    // An assembled vertex shader writes the fog factor itself (oFog): fog on blends by it, whatever the modes.
    const bool fog = rs[28] != 0 && !pretransformed && (rs[140] == 3 || rs[35] == 3 || m_VertexShader != nullptr);
    const uint32_t clip = pretransformed ? 0 : rs[152];

    // The stages of the cascade, up to the first whose colour operation is off: their textures first, for the
    // key tells a textured stage. The stages after it are not read, and their part of the key stays 0.
    uint32_t stages = 0;
    while (stages < pfGLFixedKey::Stages && m_StageStates[stages][pfD3DTSS_COLOROP] > pfD3DTOP_DISABLE)
        ++stages;
    pfGLTexture* textures[pfGLFixedKey::Stages] = {};
    pfGLCubeTexture* cubes[pfGLFixedKey::Stages] = {};
    // An assembled pixel stage samples whichever stages it names, whatever their operations.
    const uint32_t bound = m_PixelShader != nullptr ? pfGLFixedKey::Stages : stages;
    for (uint32_t s = 0; s < bound; ++s)
    {
        textures[s] = FindGLTexture(m_StageTextures[s]);
        cubes[s] = textures[s] == nullptr ? FindGLCubeTexture(m_StageTextures[s]) : nullptr;
        BindStageTexture(s, textures[s], m_SamplerStates[s], -1);
        BindStageCube(s, cubes[s], m_SamplerStates[s]);
    }

    // The program of these states. Values the program does not tell apart share one key: an operation
    // beyond the last it knows leaves the current colour as 15 does, an argument keeps its six bits, a
    // colour source beyond 2 is the material's.
    pfGLFixedKey key;
    auto& k = key.m_Values;
    k[pfGLFixedKey::Pretransformed] = pretransformed;
    k[pfGLFixedKey::HasNormal] = m_BoundHas[0];
    k[pfGLFixedKey::HasDiffuse] = m_BoundHas[1];
    k[pfGLFixedKey::HasSpecular] = m_BoundHas[2];
    k[pfGLFixedKey::Lighting] = lighting;
    if (lighting)
    {
        const bool vertexColour = rs[141] != 0;
        k[pfGLFixedKey::Normalize] = rs[143] != 0;
        k[pfGLFixedKey::DiffuseSource] = vertexColour ? int32_t(std::min(rs[145], 3u)) : 0;
        k[pfGLFixedKey::AmbientSource] = vertexColour ? int32_t(std::min(rs[147], 3u)) : 0;
        k[pfGLFixedKey::EmissiveSource] = vertexColour ? int32_t(std::min(rs[148], 3u)) : 0;
        k[pfGLFixedKey::SpecularSource] = vertexColour ? int32_t(std::min(rs[146], 3u)) : 0;
        k[pfGLFixedKey::Specular] = rs[29] != 0;
    }
    k[pfGLFixedKey::Fog] = fog;
    k[pfGLFixedKey::Clip] = clip != 0;
    for (uint32_t s = 0; s < bound; ++s)
    {
        // The coordinate set of the stage's index (its low word), the stage's own for one past the sets; the
        // high word names generated coordinates (camera-space normal, position, reflection, sphere map).
        const uint32_t set = m_StageStates[s][pfD3DTSS_TEXCOORDINDEX] & 0xFFFF;
        k[pfGLFixedKey::TexIndex + s] = int32_t(set < pfGLFixedKey::Stages ? set : s);
        const uint32_t generation = m_StageStates[s][pfD3DTSS_TEXCOORDINDEX] >> 16;
        k[pfGLFixedKey::TexGen + s] = int32_t(generation <= 4 ? generation : 0);
        const uint32_t flags = m_StageStates[s][pfD3DTSS_TEXTURETRANSFORMFLAGS];
        const uint32_t count = flags & 0xFF;
        k[pfGLFixedKey::TexTransform + s] = count >= 1 && count <= 4 ? int32_t(count | (flags & 256)) : 0;
    }
    for (uint32_t s = 0; s < stages; ++s)
    {
        k[pfGLFixedKey::Textured + s] = textures[s] != nullptr ? 1 : cubes[s] != nullptr ? 2 : 0;
        auto operation = [](uint32_t op) { return int32_t(op == 15 || (op > 16 && (op < 24 || op > 26)) ? 17 : op); };
        k[pfGLFixedKey::ColourOps + 3 * s] = operation(m_StageStates[s][1]);
        k[pfGLFixedKey::ColourOps + 3 * s + 1] = int32_t(m_StageStates[s][2] & 0x3F);
        k[pfGLFixedKey::ColourOps + 3 * s + 2] = int32_t(m_StageStates[s][3] & 0x3F);
        k[pfGLFixedKey::AlphaOps + 3 * s] = operation(m_StageStates[s][4]);
        k[pfGLFixedKey::AlphaOps + 3 * s + 1] = int32_t(m_StageStates[s][5] & 0x3F);
        k[pfGLFixedKey::AlphaOps + 3 * s + 2] = int32_t(m_StageStates[s][6] & 0x3F);
        // The third arguments count for the operations that take one.
        const auto third = [](uint32_t op, uint32_t argument) {
            return op == 25 || op == 26 ? int32_t(argument & 0x3F) : 0;
        };
        k[pfGLFixedKey::ColourArg0 + s] = third(m_StageStates[s][1], m_StageStates[s][26]);
        k[pfGLFixedKey::AlphaArg0 + s] = third(m_StageStates[s][4], m_StageStates[s][27]);
    }
    k[pfGLFixedKey::AlphaTest] =
        rs[pfD3DRS_ALPHATESTENABLE] != 0 ? int32_t(std::clamp(rs[pfD3DRS_ALPHAFUNC], 1u, 8u)) : 0;
    // The specular colour (the vertices', or the lights' highlight) is added after the stages.
    k[pfGLFixedKey::SpecularAdd] = rs[29] != 0;
    k[pfGLFixedKey::HasTexCoords] = m_BoundHasTexCoords;
    k[pfGLFixedKey::VertexShader] = m_VertexShader != nullptr && !pretransformed ? m_VertexShader->GetSerial() : 0;
    k[pfGLFixedKey::PixelShader] = m_PixelShader != nullptr ? m_PixelShader->GetSerial() : 0;
    pfGLFixedProgram* program = FixedProgram(key);
    if (program == nullptr)
        return false;
    m_Shadow.UseProgram(program->m_Program);
    m_Fixed = program;
    pfGLFixedProgram& p = *program;

    uint32_t targetWidth = 0, targetHeight = 0;
    BindTarget(targetWidth, targetHeight);
    const GLint height = GLint(targetHeight);
    if (pretransformed)
        m_Shadow.Viewport(0, 0, GLsizei(targetWidth), GLsizei(height));
    else
        m_Shadow.Viewport(GLint(m_Viewport.X), height - GLint(m_Viewport.Y + m_Viewport.Height),
                          GLsizei(m_Viewport.Width), GLsizei(m_Viewport.Height));
    // GL keeps each program's uniforms: a value the program holds already is not sent again.
    const float screen[2] = {float(std::max(targetWidth, 1u)), float(std::max(targetHeight, 1u))};
    if (p.m_SentScreen.Changed(screen))
        glUniform2fv(p.m_Screen, 1, screen);
    float world[16], view[16], projection[16];
    GetTransform(pfD3DTS_WORLD, world);
    GetTransform(pfD3DTS_VIEW, view);
    GetTransform(pfD3DTS_PROJECTION, projection);
    if (p.m_SentWorld.Changed(world))
        glUniformMatrix4fv(p.m_World, 1, GL_FALSE, world);
    if (p.m_SentView.Changed(view))
        glUniformMatrix4fv(p.m_View, 1, GL_FALSE, view);
    if (p.m_SentProjection.Changed(projection))
        glUniformMatrix4fv(p.m_Projection, 1, GL_FALSE, projection);

    // Lights: the enabled ones of the device, at most eight, in view space.
    if (lighting)
    {
        constexpr uint32_t n = pfGLFixedProgram::MaxLights;
        pfGLFixedProgram::LightBlock b{};
        std::memcpy(b.m_Material, m_Material.Values, sizeof(b.m_Material));
        b.m_Power = m_Material.Values[16];
        Colour(rs[139], b.m_Ambient);
        for (const auto& [index, light] : m_Lights)
        {
            if (b.m_Count == GLint(n))
                break;
            if (!m_LightEnabled[index])
                continue;
            const auto c = size_t(b.m_Count);
            b.m_Types[c] = GLint(light.Type);
            std::memcpy(b.m_Diffuse[c], light.Diffuse, 16);
            std::memcpy(b.m_Ambients[c], light.Ambient, 16);
            std::memcpy(b.m_Speculars[c], light.Specular, 16);
            Transform(light.Position, 1.0f, view, b.m_Positions[c]);
            Transform(light.Direction, 0.0f, view, b.m_Directions[c]);
            b.m_Attenuation[c][0] = light.Attenuation0;
            b.m_Attenuation[c][1] = light.Attenuation1;
            b.m_Attenuation[c][2] = light.Attenuation2;
            b.m_Attenuation[c][3] = light.Range;
            b.m_Spots[c][0] = std::cos(light.Theta * 0.5f);
            b.m_Spots[c][1] = std::cos(light.Phi * 0.5f);
            b.m_Spots[c][2] = light.Falloff;
            ++b.m_Count;
        }
        if (p.m_SentLights.Changed(&b))
        {
            glUniform4fv(p.m_Material, 4, b.m_Material);
            glUniform1f(p.m_Power, b.m_Power);
            glUniform4fv(p.m_Ambient, 1, b.m_Ambient);
            glUniform4fv(p.m_LightSpecular, b.m_Count, &b.m_Speculars[0][0]);
            glUniform1i(p.m_LightCount, b.m_Count);
            glUniform1iv(p.m_LightType, b.m_Count, b.m_Types);
            glUniform4fv(p.m_LightDiffuse, b.m_Count, &b.m_Diffuse[0][0]);
            glUniform4fv(p.m_LightAmbient, b.m_Count, &b.m_Ambients[0][0]);
            glUniform3fv(p.m_LightPosition, b.m_Count, &b.m_Positions[0][0]);
            glUniform3fv(p.m_LightDirection, b.m_Count, &b.m_Directions[0][0]);
            glUniform4fv(p.m_LightAttenuation, b.m_Count, &b.m_Attenuation[0][0]);
            glUniform3fv(p.m_LightSpot, b.m_Count, &b.m_Spots[0][0]);
        }
    }

    // Fog: linear, by vertex or table mode, on transformed vertices.
    if (fog)
    {
        float values[6] = {AsFloat(rs[36]), AsFloat(rs[37])};
        Colour(rs[34], values + 2);
        if (p.m_SentFog.Changed(values))
        {
            glUniform2fv(p.m_FogRange, 1, values);
            glUniform3fv(p.m_FogColour, 1, values + 2);
        }
    }

    // The user clip plane: the lowest one switched on, in world space.
    if (clip != 0)
    {
        uint32_t index = 0;
        while ((clip & (1u << index)) == 0)
            ++index;
        if (p.m_SentClipPlane.Changed(m_ClipPlanes[index]))
            glUniform4fv(p.m_ClipPlane, 1, m_ClipPlanes[index]);
    }
    m_Shadow.ClipDistance(clip != 0);

    // The texture transforms (16 + stage) of the stages whose flags ask for one.
    bool transformed = false;
    float textureMatrices[16 * pfGLFixedKey::Stages] = {};
    for (uint32_t s = 0; s < bound; ++s)
        if (k[pfGLFixedKey::TexTransform + s] != 0)
        {
            GetTransform(pfD3DTS_TEXTURE0 + s, textureMatrices + 16 * s);
            transformed = true;
        }
    if (transformed && p.m_SentTexMatrices.Changed(textureMatrices))
        glUniformMatrix4fv(p.m_TexMatrix, GLsizei(pfGLFixedKey::Stages), GL_FALSE, textureMatrices);

    float factor[5];
    Colour(rs[60], factor);
    factor[4] = float(rs[pfD3DRS_ALPHAREF] & 0xFF) / 255.0f;
    if (p.m_SentFactor.Changed(factor))
    {
        glUniform4fv(p.m_Factor, 1, factor);
        glUniform1f(p.m_AlphaRef, factor[4]);
    }

    if (k[pfGLFixedKey::VertexShader] != 0 && p.m_SentVertexConstants.Changed(m_VertexConstants.data()))
        glUniform4fv(p.m_VertexConstants, GLsizei(pfShaderAsm::MaxVertexConstants), m_VertexConstants.data());
    if (k[pfGLFixedKey::PixelShader] != 0)
    {
        if (p.m_SentPixelConstants.Changed(m_PixelConstants.data()))
            glUniform4fv(p.m_PixelConstants, GLsizei(pfShaderAsm::MaxPixelConstants), m_PixelConstants.data());
        glUniform1i(p.m_FogOn, fog ? 1 : 0);
        if (fog)
        {
            float colour[4];
            Colour(rs[34], colour);
            glUniform3fv(p.m_FogColour, 1, colour);
        }
    }

    ApplyRasterAndWrites(pretransformed);
    return true;
}

void pfGLDevice::ApplyRasterAndWrites(bool pretransformed)
{
    // Depth, blending and culling as the screen draws have them; then fill and the colour writes.
    const uint32_t* rs = m_RenderStates;
    ApplyRasterStates(pretransformed);
    m_Shadow.PolygonMode(rs[8] == 1 ? GL_POINT : rs[8] == 2 ? GL_LINE : GL_FILL);
    m_Shadow.ColourMask(rs[168]);
}

pfHRESULT pfGLDevice::DrawPrimitive(uint32_t type, uint32_t start, uint32_t count)
{
    const pfHRESULT counted = pfNullDevice::DrawPrimitive(type, start, count);
    GLenum mode = GL_TRIANGLES;
    uint32_t vertices = 0;
    if (counted != pfD3D_OK || !PrimitiveMode(type, count, mode, vertices))
        return counted != pfD3D_OK ? counted : pfD3DERR_INVALIDCALL;
    // A buffer draw right after another of this device finds its context current still: asking EGL costs a
    // system call a draw.
    if (!m_FixedBound)
        m_Context->MakeCurrent();
    if (!(m_EffectProgram != nullptr ? PrepareProgramDraw() : PrepareFixedDraw()))
        return pfD3DERR_INVALIDCALL;
    glDrawArrays(mode, GLint(start), GLsizei(vertices));
    return pfD3D_OK;
}

pfHRESULT pfGLDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                           uint32_t startIndex, uint32_t count)
{
    const pfHRESULT counted =
        pfNullDevice::DrawIndexedPrimitive(type, baseVertex, minIndex, vertices, startIndex, count);
    GLenum mode = GL_TRIANGLES;
    uint32_t indices = 0;
    if (counted != pfD3D_OK || !PrimitiveMode(type, count, mode, indices))
        return counted != pfD3D_OK ? counted : pfD3DERR_INVALIDCALL;
    const pfNullBuffer* indexBuffer = FindBuffer(m_Indices);
    const uint32_t size = indexBuffer->GetFormat() == pfD3DFMT_INDEX32 ? 4 : 2;
    // The indices read must lie inside the index buffer.
    if ((uint64_t(startIndex) + indices) * size > indexBuffer->GetLength())
        return pfD3DERR_INVALIDCALL;
    // A buffer draw right after another of this device finds its context current still: asking EGL costs a
    // system call a draw.
    if (!m_FixedBound)
        m_Context->MakeCurrent();
    if (!(m_EffectProgram != nullptr ? PrepareProgramDraw() : PrepareFixedDraw()))
        return pfD3DERR_INVALIDCALL;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<const pfGLBuffer*>(indexBuffer)->GetName());
    glDrawElementsBaseVertex(mode, GLsizei(indices), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(startIndex) * size), GLint(baseVertex));
    return pfD3D_OK;
}
