// gl_peer: the physical peer of render_city: a plain OpenGL 3.3 program that reads the city render_city wrote to a
// folder and draws the same meshes along the same camera path: one program, a per-object uniform, the draws
// sorted by mesh (the city's meshes share one texture state), culled by a loop of sphere tests; then, when the
// folder holds them, the ground carpets' buffers with a program of the carpet effect's own stages, a draw cell's
// buffers drawn when its sphere is in view, and the billboards of the objects in view, written each frame into
// one buffer a texture and drawn with one call each, blended.
//
// With --shader base each mesh's buffers are drawn twice with the one program (opaque, then blended without depth
// writes), as the engine's two-pass shader draws them; with --shader fx one lit program draws them, the eight
// lights of the folder's "lights.bin" in object space set as uniforms per object.
//
// With --shader materials one lit, textured program draws them with the pictures of "materials.bin" (render_city's
// --materials); --shader game the same for render_city --game-shaders buildings, and with --glow the glow chain
// after each frame (glPeerGlow.h); with --all also the pieces of render_city --game-shaders all (glPeerGame.h).
//
// When the folder holds render_city --fires's "particles.bin" or --bb's "billboards.bin" (glPeerParticles.h), the
// live particles of each frame and the billboards with their settings' look are drawn after the rest, one buffer a
// shader or kind and one draw a pass (the billboards of "city.bin" give way to those of "billboards.bin").
//
// With --post (glPeerPost.h), no folder: the post passes and the flare of render_city --post.
//
// With --shadows depth|float (glPeerShadows.h), the casters in the sun's volume of "shadows.bin" depth-only into a
// map each frame, then the meshes and the ground comparing with the map (render_city --shadows).
//
// gl_peer [--frames N] [--shader base|fx] FOLDER: prints its frame times, draws, triangles and state changes, and a
// line "figures p50 p99 max draws triangles states" that render_city reads. Without a folder it says so and ends.
#include "glPeerGame.h"
#include "glPeerParticles.h"
#include "glPeerPost.h"
#include "vhBenchGL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Vertex
{
    float x, y, z;
    uint32_t colour;
};

struct Mesh
{
    std::vector<Vertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    GLuint m_Array = 0, m_Buffers[3] = {};
    // The sphere about the middle of the box of the vertices, as the scene graph's mesh node takes it.
    float m_Centre[3] = {}, m_Radius = 0.0f;
};

struct Billboard
{
    float m_Centre[3];
    uint32_t m_Texture;
};

struct Object
{
    float m_Position[3];
    std::vector<uint32_t> m_Meshes;
    float m_Centre[3], m_Radius;
    std::vector<Billboard> m_Billboards;
};

// A light of "lights.bin": position, ARGB colour, near distance and range.
struct Light
{
    float m_Position[3];
    uint32_t m_Colour;
    float m_Near, m_Range;
};

bool ReadLights(const std::string& folder, std::vector<Light>& lights)
{
    std::FILE* file = std::fopen((folder + "/lights.bin").c_str(), "rb");
    if (file == nullptr)
        return false;
    uint32_t count = 0;
    bool ok = std::fread(&count, 4, 1, file) == 1 && count <= 8;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        Light light{};
        ok = std::fread(light.m_Position, 4, 3, file) == 3 && std::fread(&light.m_Colour, 4, 1, file) == 1 &&
             std::fread(&light.m_Near, 4, 1, file) == 1 && std::fread(&light.m_Range, 4, 1, file) == 1;
        lights.push_back(light);
    }
    std::fclose(file);
    return ok;
}

// Each vertex's direction from the middle of its mesh's box, as render_city gives the engine's meshes.
std::vector<float> MakeNormals(const std::vector<Vertex>& vertices)
{
    std::vector<float> normals;
    if (vertices.empty())
        return normals;
    float low[3] = {vertices[0].x, vertices[0].y, vertices[0].z}, high[3] = {low[0], low[1], low[2]};
    for (const Vertex& v : vertices)
    {
        const float p[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a)
        {
            low[a] = std::fmin(low[a], p[a]);
            high[a] = std::fmax(high[a], p[a]);
        }
    }
    for (const Vertex& v : vertices)
    {
        const float d[3] = {v.x - (low[0] + high[0]) * 0.5f, v.y - (low[1] + high[1]) * 0.5f,
                            v.z - (low[2] + high[2]) * 0.5f};
        const float length = std::fmax(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-6f);
        for (float c : d)
            normals.push_back(c / length);
    }
    return normals;
}

struct Frame
{
    float m_View[16], m_Projection[16], m_Eye[3];
};

// One draw of the carpet drawer: its cell, the three streams' bytes and GL's objects for them.
struct CarpetDraw
{
    uint32_t m_Column = 0, m_Row = 0, m_Vertices = 0, m_Indices = 0, m_IndexSize = 2;
    std::vector<uint8_t> m_Positions, m_Values, m_IndexBytes;
    GLuint m_Array = 0, m_Buffers[3] = {};
};

struct CarpetUniform
{
    std::string m_Name;
    uint32_t m_Floats = 0, m_Stage = 0;
    std::vector<float> m_Values;
};

struct Carpets
{
    std::string m_Vertex, m_Fragment;
    std::vector<CarpetUniform> m_Uniforms;
    std::vector<CarpetDraw> m_Draws;
    // The drawer's cells across, and for each cell the cells its carpets also cover (drawn with it).
    uint32_t m_CellsX = 0;
    std::vector<std::vector<uint32_t>> m_Forced;
};

struct City
{
    uint32_t m_Width = 0, m_Height = 0;
    std::vector<Mesh> m_Meshes;
    std::vector<Object> m_Objects;
    std::vector<Frame> m_Frames;
    Carpets m_Carpets;
    uint32_t m_BillboardTextures = 0;
    float m_BillboardHalf[2] = {};
};

// The carpet draws of "carpets.bin" (see render_city's scene header); true also when the folder has none.
bool ReadCarpets(const std::string& folder, Carpets& carpets)
{
    std::FILE* file = std::fopen((folder + "/carpets.bin").c_str(), "rb");
    if (file == nullptr)
        return true;
    bool ok = true;
    auto get = [&](void* out, size_t n) { ok = ok && (n == 0 || std::fread(out, 1, n, file) == n); };
    auto get32 = [&]() {
        uint32_t v = 0;
        get(&v, 4);
        return v;
    };
    auto getText = [&](std::string& text) {
        const uint32_t n = get32();
        ok = ok && n < (1u << 20);
        if (ok)
        {
            text.resize(n);
            get(text.data(), n);
        }
    };
    char magic[4] = {};
    get(magic, 4);
    const bool known = std::memcmp(magic, "VHCP", 4) == 0;
    const uint32_t version = get32();
    ok = ok && known && (version == 1 || version == 2);
    getText(carpets.m_Vertex);
    getText(carpets.m_Fragment);
    const uint32_t uniforms = get32();
    for (uint32_t i = 0; ok && i < uniforms && i < 256; ++i)
    {
        CarpetUniform u;
        getText(u.m_Name);
        u.m_Floats = get32();
        u.m_Stage = get32();
        ok = ok && u.m_Floats <= 16;
        if (!ok)
            break;
        u.m_Values.resize(u.m_Floats);
        get(u.m_Values.data(), size_t(u.m_Floats) * 4);
        carpets.m_Uniforms.push_back(std::move(u));
    }
    const uint32_t draws = get32();
    for (uint32_t d = 0; ok && d < draws && d < 65536; ++d)
    {
        CarpetDraw draw;
        draw.m_Column = get32();
        draw.m_Row = get32();
        draw.m_Vertices = get32();
        draw.m_Indices = get32();
        draw.m_IndexSize = get32();
        ok = ok && draw.m_Vertices < (1u << 24) && draw.m_Indices < (1u << 26) &&
             (draw.m_IndexSize == 2 || draw.m_IndexSize == 4);
        if (!ok)
            break;
        draw.m_Positions.resize(size_t(draw.m_Vertices) * 24);
        draw.m_Values.resize(size_t(draw.m_Vertices) * 4);
        draw.m_IndexBytes.resize(size_t(draw.m_Indices) * draw.m_IndexSize);
        get(draw.m_Positions.data(), draw.m_Positions.size());
        get(draw.m_Values.data(), draw.m_Values.size());
        get(draw.m_IndexBytes.data(), draw.m_IndexBytes.size());
        carpets.m_Draws.push_back(std::move(draw));
    }
    if (ok && version == 2)
    {
        carpets.m_CellsX = get32();
        const uint32_t cells = get32();
        ok = ok && carpets.m_CellsX != 0 && cells < (1u << 16);
        for (uint32_t c = 0; ok && c < cells; ++c)
        {
            const uint32_t n = get32();
            ok = ok && n < cells;
            std::vector<uint32_t> forced(ok ? n : 0);
            for (uint32_t& index : forced)
                index = get32();
            carpets.m_Forced.push_back(std::move(forced));
        }
    }
    std::fclose(file);
    return ok;
}

bool Read(const std::string& folder, City& city)
{
    std::FILE* file = std::fopen((folder + "/city.bin").c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = true;
    auto get = [&](void* out, size_t n) { ok = ok && std::fread(out, 1, n, file) == n; };
    auto get32 = [&]() {
        uint32_t v = 0;
        get(&v, 4);
        return v;
    };
    char magic[4] = {};
    get(magic, 4);
    ok = ok && std::memcmp(magic, "VHRC", 4) == 0 && get32() == 1;
    city.m_Width = get32();
    city.m_Height = get32();
    const uint32_t meshes = get32();
    for (uint32_t m = 0; ok && m < meshes && m < 65536; ++m)
    {
        Mesh mesh;
        const uint32_t vertices = get32(), indices = get32();
        ok = ok && vertices < 65536 && indices < (1u << 24);
        if (!ok)
            break;
        mesh.m_Vertices.resize(vertices);
        mesh.m_Indices.resize(indices);
        get(mesh.m_Vertices.data(), size_t(vertices) * sizeof(Vertex));
        get(mesh.m_Indices.data(), size_t(indices) * 2);
        for (uint16_t i : mesh.m_Indices)
            ok = ok && i < vertices;
        city.m_Meshes.push_back(std::move(mesh));
    }
    const uint32_t objects = get32();
    for (uint32_t o = 0; ok && o < objects && o < (1u << 22); ++o)
    {
        Object object{};
        get(object.m_Position, 12);
        const uint32_t count = get32();
        for (uint32_t k = 0; ok && k < count && k < 16; ++k)
        {
            const uint32_t m = get32();
            ok = ok && m < city.m_Meshes.size();
            object.m_Meshes.push_back(m);
        }
        city.m_Objects.push_back(std::move(object));
    }
    const uint32_t frames = get32();
    for (uint32_t f = 0; ok && f < frames && f < 100000; ++f)
    {
        Frame frame;
        get(frame.m_View, 64);
        get(frame.m_Projection, 64);
        get(frame.m_Eye, 12);
        city.m_Frames.push_back(frame);
    }
    // The billboards, when the city has them.
    uint32_t textures = 0;
    if (ok && std::fread(&textures, 1, 4, file) == 4)
    {
        ok = textures > 0 && textures <= 256;
        city.m_BillboardTextures = textures;
        get(city.m_BillboardHalf, 8);
        for (Object& object : city.m_Objects)
        {
            const uint32_t count = get32();
            ok = ok && count <= 64;
            for (uint32_t b = 0; ok && b < count; ++b)
            {
                Billboard billboard{};
                get(billboard.m_Centre, 12);
                billboard.m_Texture = get32();
                ok = ok && billboard.m_Texture < textures;
                object.m_Billboards.push_back(billboard);
            }
        }
    }
    std::fclose(file);
    return ok && !city.m_Frames.empty() && city.m_Width > 0 && city.m_Height > 0 && ReadCarpets(folder, city.m_Carpets);
}

// Each mesh's sphere, and each object's: over its meshes' spheres, as render_city gives its sector graphics.
void MakeSpheres(City& city)
{
    for (Mesh& mesh : city.m_Meshes)
    {
        if (mesh.m_Vertices.empty())
            continue;
        float low[3] = {mesh.m_Vertices[0].x, mesh.m_Vertices[0].y, mesh.m_Vertices[0].z};
        float high[3] = {low[0], low[1], low[2]};
        for (const Vertex& v : mesh.m_Vertices)
        {
            const float p[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a)
            {
                low[a] = std::fmin(low[a], p[a]);
                high[a] = std::fmax(high[a], p[a]);
            }
        }
        for (int a = 0; a < 3; ++a)
            mesh.m_Centre[a] = (low[a] + high[a]) * 0.5f;
        for (const Vertex& v : mesh.m_Vertices)
            mesh.m_Radius = std::fmax(mesh.m_Radius, std::sqrt((v.x - mesh.m_Centre[0]) * (v.x - mesh.m_Centre[0]) +
                                                               (v.y - mesh.m_Centre[1]) * (v.y - mesh.m_Centre[1]) +
                                                               (v.z - mesh.m_Centre[2]) * (v.z - mesh.m_Centre[2])));
    }
    for (Object& object : city.m_Objects)
    {
        float radius = 0.0f, top = 0.0f;
        for (uint32_t m : object.m_Meshes)
        {
            const Mesh& mesh = city.m_Meshes[m];
            radius = std::fmax(radius, std::hypot(mesh.m_Centre[0], mesh.m_Centre[1]) + mesh.m_Radius);
            top = std::fmax(top, mesh.m_Centre[2] + mesh.m_Radius);
        }
        object.m_Centre[0] = object.m_Position[0];
        object.m_Centre[1] = object.m_Position[1];
        object.m_Centre[2] = object.m_Position[2] + top * 0.5f;
        for (const Billboard& billboard : object.m_Billboards)
        {
            radius = std::fmax(radius, std::hypot(billboard.m_Centre[0] - object.m_Position[0],
                                                  billboard.m_Centre[1] - object.m_Position[1]) +
                                           city.m_BillboardHalf[0]);
            top = std::fmax(top, 2.0f * city.m_BillboardHalf[1]);
        }
        object.m_Centre[2] = object.m_Position[2] + top * 0.5f;
        object.m_Radius = std::fmax(radius, top * 0.5f);
    }
}

void Multiply(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
}

const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uOffset;
out vec4 vColour;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition + uOffset, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vColour = aColour;
}
)";
// The lit program of --shader fx: the vertex colour by an ambient floor plus each light's share, faded linearly
// from its near distance over its reach, the lights' positions in object space.
const char* const s_LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uOffset;
uniform vec4 uLightPos[8];
uniform vec4 uLightColour[8];
uniform vec4 uLightAttn[8];
uniform float uLightCount;
out vec4 vColour;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition + uOffset, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vec3 n = normalize(aNormal);
    vec4 sum = vec4(0.3, 0.3, 0.3, 1.0);
    for (int i = 0; i < 8; ++i)
    {
        if (float(i) >= uLightCount)
            break;
        vec3 toLight = uLightPos[i].xyz - aPosition;
        float d = length(toLight);
        float fade = clamp(1.0 - (d - uLightAttn[i].x) * uLightAttn[i].y, 0.0, 1.0);
        sum += uLightColour[i] * max(dot(n, toLight / max(d, 1e-6)), 0.0) * fade;
    }
    vColour = vec4(aColour.rgb * sum.rgb, aColour.a);
}
)";
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
out vec4 oColour;
void main() { oColour = vColour; }
)";

// The billboards' program: the quad's corners in the world, the texture modulated by the vertex colour.
const char* const s_BillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec2 vUV;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vColour = aColour;
    vUV = aUV;
}
)";
const char* const s_BillboardFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vUV;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUV); }
)";

struct BillboardVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

} // namespace

#include "glPeerMaterials.h"
#include "glPeerShadows.h"

int main(int argc, char** argv)
{
    uint32_t frames = 0;
    std::string folder;
    std::string shader;
    bool post = false;
    bool glow = false;
    bool gameAll = false;
    std::string shadows;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = uint32_t(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--shader" && i + 1 < argc)
            shader = argv[++i];
        else if (arg == "--post")
            post = true;
        else if (arg == "--glow")
            glow = true;
        else if (arg == "--all")
            gameAll = true;
        else if (arg == "--shadows" && i + 1 < argc)
            shadows = argv[++i];
        else
            folder = arg;
    }
    if (post)
        return glPeerPost::Run(std::max(frames, 1u));
    if (folder.empty())
    {
        std::printf("gl_peer: no folder given; render_city writes its city and runs gl_peer on it\n");
        return 0;
    }
    City city;
    if (!Read(folder, city))
    {
        std::fprintf(stderr, "gl_peer: %s/city.bin cannot be read\n", folder.c_str());
        return 1;
    }
    MakeSpheres(city);
    vhBenchGL gl;
    if (!gl.Start(city.m_Width, city.m_Height))
    {
        std::fprintf(stderr, "gl_peer: no OpenGL 3.3 context\n");
        return 1;
    }
    if (shader == "materials")
        return RunMaterialsPeer(city, folder, frames);
    // The game's building shader (render_city --game-shaders buildings) is the same lit, textured draw.
    if (shader == "game" && !gameAll)
        return RunMaterialsPeer(city, folder, frames, glow);
    // With --all (render_city --game-shaders all), "game.bin"'s pieces after the buildings.
    if (shader == "game")
    {
        glPeerGame::Peer game;
        if (!game.Read(folder) || !game.Start())
        {
            std::fprintf(stderr, "gl_peer: %s/game.bin or its sample meshes cannot be read\n", folder.c_str());
            return 1;
        }
        const int result = RunMaterialsPeer(city, folder, frames, glow, &game);
        game.Stop();
        return result;
    }
    if (!shadows.empty())
        return RunShadowsPeer(city, folder, frames, shadows == "float");
    glPeerParticles::Peer extras;
    const bool drawExtras = extras.Read(folder);
    if (extras.HasBillboards())
    {
        city.m_BillboardTextures = 0;
        for (Object& object : city.m_Objects)
            object.m_Billboards.clear();
    }
    if (drawExtras && !extras.Start())
        return 1;
    const bool twice = shader == "base", lit = shader == "fx";
    std::vector<Light> lights;
    if (lit && !ReadLights(folder, lights))
    {
        std::fprintf(stderr, "gl_peer: %s/lights.bin cannot be read\n", folder.c_str());
        return 1;
    }
    const GLuint program = vhBenchGL::Compile(lit ? s_LitVertex : s_Vertex, s_Fragment);
    if (program == 0)
        return 1;
    for (Mesh& mesh : city.m_Meshes)
    {
        glGenVertexArrays(1, &mesh.m_Array);
        glBindVertexArray(mesh.m_Array);
        glGenBuffers(2, mesh.m_Buffers);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.m_Vertices.size() * sizeof(Vertex)), mesh.m_Vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_Buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.m_Indices.size() * 2), mesh.m_Indices.data(),
                     GL_STATIC_DRAW);
        if (lit)
        {
            const std::vector<float> normals = MakeNormals(mesh.m_Vertices);
            glGenBuffers(1, &mesh.m_Buffers[2]);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[2]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(normals.size() * 4), normals.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        }
    }
    // The carpets: a vertex array a draw over its position and value streams, as the carpet effect reads them
    // (position, 2-D normal, texture coordinates; the colour word), and the effect's program with the uniforms
    // the engine's frame left in it.
    Carpets& carpets = city.m_Carpets;
    GLuint carpetProgram = 0;
    GLint carpetMatrix = -1, carpetEye = -1;
    if (!carpets.m_Draws.empty())
    {
        carpetProgram = vhBenchGL::Compile(carpets.m_Vertex.c_str(), carpets.m_Fragment.c_str());
        if (carpetProgram == 0)
            return 1;
        glUseProgram(carpetProgram);
        for (const CarpetUniform& u : carpets.m_Uniforms)
        {
            const GLint location = glGetUniformLocation(carpetProgram, u.m_Name.c_str());
            if (location < 0)
                continue;
            if (u.m_Floats == 0)
                glUniform1i(location, GLint(u.m_Stage));
            else if (u.m_Floats == 16)
                glUniformMatrix4fv(location, 1, GL_FALSE, u.m_Values.data());
            else if (u.m_Floats == 4)
                glUniform4fv(location, 1, u.m_Values.data());
            else if (u.m_Floats == 3)
                glUniform3fv(location, 1, u.m_Values.data());
            else if (u.m_Floats == 2)
                glUniform2fv(location, 1, u.m_Values.data());
            else
                glUniform1fv(location, 1, u.m_Values.data());
        }
        carpetMatrix = glGetUniformLocation(carpetProgram, "WorldViewProj");
        carpetEye = glGetUniformLocation(carpetProgram, "EyePos");
        for (CarpetDraw& draw : carpets.m_Draws)
        {
            glGenVertexArrays(1, &draw.m_Array);
            glBindVertexArray(draw.m_Array);
            glGenBuffers(3, draw.m_Buffers);
            glBindBuffer(GL_ARRAY_BUFFER, draw.m_Buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.m_Positions.size()), draw.m_Positions.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_SHORT, GL_FALSE, 24, reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
            glBindBuffer(GL_ARRAY_BUFFER, draw.m_Buffers[1]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.m_Values.size()), draw.m_Values.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.m_Buffers[2]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(draw.m_IndexBytes.size()), draw.m_IndexBytes.data(),
                         GL_STATIC_DRAW);
        }
    }
    // The billboards: a texture, a buffer and its vertex array a texture, and the per-texture lists of a frame.
    const uint32_t billboardTextures = city.m_BillboardTextures;
    GLuint billboardProgram = 0;
    GLint billboardMatrix = -1;
    std::vector<GLuint> billboardNames(billboardTextures), billboardBuffers(billboardTextures),
        billboardArrays(billboardTextures);
    std::vector<std::vector<BillboardVertex>> billboardLists(billboardTextures);
    if (billboardTextures != 0)
    {
        billboardProgram = vhBenchGL::Compile(s_BillboardVertex, s_BillboardFragment);
        if (billboardProgram == 0)
            return 1;
        billboardMatrix = glGetUniformLocation(billboardProgram, "uViewProjection");
        glGenTextures(GLsizei(billboardTextures), billboardNames.data());
        glGenBuffers(GLsizei(billboardTextures), billboardBuffers.data());
        glGenVertexArrays(GLsizei(billboardTextures), billboardArrays.data());
        const std::vector<uint32_t> texels(16 * 16, 0xFF40C080u);
        for (uint32_t t = 0; t < billboardTextures; ++t)
        {
            glBindTexture(GL_TEXTURE_2D, billboardNames[t]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glBindVertexArray(billboardArrays[t]);
            glBindBuffer(GL_ARRAY_BUFFER, billboardBuffers[t]);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex),
                                  reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(16));
            billboardLists[t].reserve(city.m_Objects.size() * 6);
        }
    }
    glBindVertexArray(0);
    glUseProgram(program);
    const GLint viewProjection = glGetUniformLocation(program, "uViewProjection");
    const GLint offset = glGetUniformLocation(program, "uOffset");
    // The lights' colours and fades once; their positions in each object's space per object.
    const GLint lightPos = glGetUniformLocation(program, "uLightPos");
    std::vector<float> lightPositions(4 * lights.size());
    if (lit)
    {
        std::vector<float> colours, fades;
        for (const Light& light : lights)
        {
            const uint32_t c = light.m_Colour;
            colours.insert(colours.end(), {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                                           float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f});
            const float reach = light.m_Range - light.m_Near;
            fades.insert(fades.end(), {light.m_Near, reach != 0.0f ? 1.0f / reach : 1.0f, 0.0f, 0.0f});
        }
        glUniform4fv(glGetUniformLocation(program, "uLightColour"), GLsizei(lights.size()), colours.data());
        glUniform4fv(glGetUniformLocation(program, "uLightAttn"), GLsizei(lights.size()), fades.data());
        glUniform1f(glGetUniformLocation(program, "uLightCount"), float(lights.size()));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0xB0 / 255.0f, 0x98 / 255.0f, 0x80 / 255.0f, 1.0f);

    if (frames == 0)
        frames = uint32_t(city.m_Frames.size());
    struct Draw
    {
        uint32_t m_Mesh, m_Object;
    };
    std::vector<Draw> draws;
    draws.reserve(city.m_Objects.size() * 2);
    std::vector<double> times;
    double drawCalls = 0, triangles = 0, states = 0;
    // With the setting VH_PEER_TRACE naming a file, each frame's line there: the frame, its mesh, carpet and
    // billboard draws.
    const char* tracePath = std::getenv("VH_PEER_TRACE");
    std::FILE* trace = tracePath != nullptr ? std::fopen(tracePath, "w") : nullptr;
    double meshDraws = 0, carpetDraws = 0;
    std::vector<uint8_t> drawnCells;
    for (uint32_t f = 0; f < frames; ++f)
    {
        const double frameDraws = drawCalls;
        const Frame& frame = city.m_Frames[f % city.m_Frames.size()];
        const auto start = std::chrono::steady_clock::now();
        float m[16];
        Multiply(frame.m_View, frame.m_Projection, m);
        // The view volume's planes from the matrix's columns (row vectors, depth 0 to 1): inside when
        // a x + b y + c z + d >= -r for each.
        float planes[6][4];
        for (int a = 0; a < 4; ++a)
        {
            const float c0 = m[a * 4 + 0], c1 = m[a * 4 + 1], c2 = m[a * 4 + 2], c3 = m[a * 4 + 3];
            planes[0][a] = c3 + c0;
            planes[1][a] = c3 - c0;
            planes[2][a] = c3 + c1;
            planes[3][a] = c3 - c1;
            planes[4][a] = c2;
            planes[5][a] = c3 - c2;
        }
        for (auto& p : planes)
        {
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p)
                v /= length;
        }
        draws.clear();
        for (uint32_t o = 0; o < city.m_Objects.size(); ++o)
        {
            const Object& object = city.m_Objects[o];
            bool inside = true;
            for (const auto& p : planes)
                inside = inside &&
                         p[0] * object.m_Centre[0] + p[1] * object.m_Centre[1] + p[2] * object.m_Centre[2] + p[3] >=
                             -object.m_Radius;
            if (!inside)
                continue;
            for (uint32_t mesh : object.m_Meshes)
                draws.push_back({mesh, o});
            // The quads of its billboards: two triangles about the centre, upright, as the billboard node
            // writes them.
            static const float corners[6][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0},
                                                {-1, -1, 0, 1}, {1, 1, 1, 0},  {-1, 1, 0, 0}};
            for (const Billboard& billboard : object.m_Billboards)
                for (const auto& c : corners)
                    billboardLists[billboard.m_Texture].push_back(
                        {billboard.m_Centre[0] + c[0] * city.m_BillboardHalf[0], billboard.m_Centre[1],
                         billboard.m_Centre[2] + c[1] * city.m_BillboardHalf[1], 0xFFFFFFFFu, c[2], c[3]});
        }
        std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
            return a.m_Mesh < b.m_Mesh || (a.m_Mesh == b.m_Mesh && a.m_Object < b.m_Object);
        });
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, m);
        uint32_t bound = ~0u;
        for (const Draw& draw : draws)
        {
            const Mesh& mesh = city.m_Meshes[draw.m_Mesh];
            if (draw.m_Mesh != bound)
            {
                glBindVertexArray(mesh.m_Array);
                bound = draw.m_Mesh;
                ++states;
            }
            const float* position = city.m_Objects[draw.m_Object].m_Position;
            glUniform3fv(offset, 1, position);
            ++states;
            if (lit)
            {
                for (size_t l = 0; l < lights.size(); ++l)
                {
                    for (int a = 0; a < 3; ++a)
                        lightPositions[4 * l + a] = lights[l].m_Position[a] - position[a];
                    lightPositions[4 * l + 3] = 1.0f;
                }
                glUniform4fv(lightPos, GLsizei(lights.size()), lightPositions.data());
                ++states;
            }
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
            triangles += double(mesh.m_Indices.size() / 3);
            // The second pass: the same triangles blended over the first without writing depth.
            if (twice)
            {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
                glDepthMask(GL_TRUE);
                glDisable(GL_BLEND);
                states += 5;
                ++drawCalls;
                triangles += double(mesh.m_Indices.size() / 3);
            }
        }
        meshDraws = drawCalls;
        // The carpets after the buildings, blended, in the draw cells whose sphere (about the cell's square on
        // the ground, as the engine's cell box) is in view.
        if (carpetProgram != 0)
        {
            glUseProgram(carpetProgram);
            glUniformMatrix4fv(carpetMatrix, 1, GL_FALSE, m);
            const float eye[4] = {frame.m_Eye[0], frame.m_Eye[1], frame.m_Eye[2], 1.0f};
            glUniform4fv(carpetEye, 1, eye);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            states += 3;
            const float span = 64.0f * 800.0f, ground = 3750.0f;
            // A cell's box on the ground (100 units up and down) against each plane, as the engine's view volume
            // tests a terrain patch.
            auto cellInView = [&](uint32_t column, uint32_t row) {
                const float centre[3] = {(float(column) + 0.5f) * span, (float(row) + 0.5f) * span, ground};
                const float extent[3] = {0.5f * span, 0.5f * span, 100.0f};
                bool inside = true;
                for (const auto& p : planes)
                    inside = inside && p[0] * centre[0] + p[1] * centre[1] + p[2] * centre[2] + p[3] +
                                               extent[0] * std::fabs(p[0]) + extent[1] * std::fabs(p[1]) +
                                               extent[2] * std::fabs(p[2]) >=
                                           0.0f;
                return inside;
            };
            // The cells in view, and those their carpets also cover, as the engine's drawer marks them.
            const uint32_t across = std::max(carpets.m_CellsX, 1u);
            drawnCells.assign(carpets.m_Forced.size(), 0);
            for (uint32_t c = 0; c < carpets.m_Forced.size(); ++c)
                if (cellInView(c % across, c / across))
                {
                    drawnCells[c] = 1;
                    for (uint32_t index : carpets.m_Forced[c])
                        if (index < drawnCells.size())
                            drawnCells[index] = 1;
                }
            for (const CarpetDraw& draw : carpets.m_Draws)
            {
                const uint32_t cell = draw.m_Row * across + draw.m_Column;
                const bool drawn =
                    cell < drawnCells.size() ? drawnCells[cell] != 0 : cellInView(draw.m_Column, draw.m_Row);
                if (!drawn)
                    continue;
                glBindVertexArray(draw.m_Array);
                ++states;
                glDrawElements(GL_TRIANGLES, GLsizei(draw.m_Indices),
                               draw.m_IndexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
                ++drawCalls;
                triangles += double(draw.m_Indices / 3);
            }
            glDisable(GL_BLEND);
            glUseProgram(program);
            states += 2;
        }
        carpetDraws = drawCalls;
        // The billboards: one buffer written and one draw a texture, blended, with depth tested but not written.
        if (billboardProgram != 0)
        {
            glUseProgram(billboardProgram);
            glUniformMatrix4fv(billboardMatrix, 1, GL_FALSE, m);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            states += 4;
            for (uint32_t t = 0; t < billboardTextures; ++t)
            {
                std::vector<BillboardVertex>& list = billboardLists[t];
                if (list.empty())
                    continue;
                glBindVertexArray(billboardArrays[t]);
                glBindBuffer(GL_ARRAY_BUFFER, billboardBuffers[t]);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(BillboardVertex)), list.data(),
                             GL_STREAM_DRAW);
                glBindTexture(GL_TEXTURE_2D, billboardNames[t]);
                states += 2;
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(list.size()));
                ++drawCalls;
                triangles += double(list.size() / 3);
                list.clear();
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glUseProgram(program);
            states += 3;
        }
        if (drawExtras)
        {
            extras.Draw(f, m, frame.m_View, frame.m_Eye, planes, drawCalls, triangles, states);
            glUseProgram(program);
            ++states;
        }
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (trace != nullptr)
            std::fprintf(trace, "%u %.0f %.0f %.0f\n", f, meshDraws - frameDraws, carpetDraws - meshDraws,
                         drawCalls - carpetDraws);
    }
    if (trace != nullptr)
        std::fclose(trace);
    const double p50 = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
    const double max = *std::max_element(times.begin(), times.end());
    std::printf("gl_peer: %u frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms, per frame %.0f draws, %.0f triangles, "
                "%.0f state changes\n",
                frames, p50, p99, max, drawCalls / frames, triangles / frames, states / frames);
    std::printf("figures %f %f %f %f %f %f\n", p50, p99, max, drawCalls / frames, triangles / frames, states / frames);
    for (Mesh& mesh : city.m_Meshes)
    {
        glDeleteVertexArrays(1, &mesh.m_Array);
        glDeleteBuffers(mesh.m_Buffers[2] != 0 ? 3 : 2, mesh.m_Buffers);
    }
    for (CarpetDraw& draw : carpets.m_Draws)
    {
        glDeleteVertexArrays(1, &draw.m_Array);
        glDeleteBuffers(3, draw.m_Buffers);
    }
    if (carpetProgram != 0)
        glDeleteProgram(carpetProgram);
    if (billboardProgram != 0)
    {
        glDeleteTextures(GLsizei(billboardTextures), billboardNames.data());
        glDeleteBuffers(GLsizei(billboardTextures), billboardBuffers.data());
        glDeleteVertexArrays(GLsizei(billboardTextures), billboardArrays.data());
        glDeleteProgram(billboardProgram);
    }
    glDeleteProgram(program);
    return 0;
}
