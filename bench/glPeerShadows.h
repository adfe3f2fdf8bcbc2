// glPeerShadows: gl_peer's shadow mode (render_city --shadows): each frame the meshes the engine's sun pass cast,
// listed with the sun in the folder's "shadows.bin", drawn depth-only into a 1024 x 1024 map (a depth texture, or
// on the float path their depth as the colour of an R32F texture beside a depth buffer), then the city as the plain
// program draws it and the ground over the map comparing each point's depth from the sun with the map's. gl_peer
// includes it after its own city types, whose reader and helpers it uses.
#pragma once

namespace {

// Replays a recorded set of shadow casters and times the result. ReadShadows loads the matrices
// and caster lists and checks their indices against the city; RunShadowsPeer then builds the GL
// objects and runs the frames. In a frame the casters go into the map first, the camera's view is
// culled with PeerPlanes and PeerInside and drawn next, and the ground samples the finished map
// last. One flag, floatPath, picks the shader pair, the texture format, the filter and the clear
// together, so a change to one of these has to suit the others.
constexpr GLsizei kPeerShadowMapSize = 1024;

// The casters into the map: the object's place added, the depth range 0 to 1 of the light's matrix moved to GL's.
const char* const s_CasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
uniform vec3 uOffset;
void main()
{
    vec4 p = uLight * vec4(aPosition + uOffset, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
}
)";
// Writes no colour, since the depth path's framebuffer has no colour attachment; the rasteriser's
// own depth is what lands in the map.
const char* const s_DepthCasterFragment = R"(#version 330 core
void main() { }
)";
// With GL's default depth range the vertex stage's 2z - w comes back here as the light's original
// 0 to 1 depth: 0.25 becomes -0.5 in clip space and 0.25 again in gl_FragCoord.z. An R32F target
// keeps just the red channel.
const char* const s_FloatCasterFragment = R"(#version 330 core
out vec4 oColour;
void main() { oColour = vec4(gl_FragCoord.z); }
)";

// The ground receiving the map: lit or half lit by the comparison of its depth from the sun with the map's.
const char* const s_ReceiverVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uLight;
out vec4 vShadow;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vShadow = uLight * vec4(aPosition, 1.0);
}
)";
const char* const s_DepthReceiverFragment = R"(#version 330 core
uniform sampler2DShadow uMap;
in vec4 vShadow;
out vec4 oColour;
void main()
{
    vec3 p = vShadow.xyz / vShadow.w;
    float lit = texture(uMap, vec3(p.xy * 0.5 + 0.5, p.z - 0.002));
    oColour = vec4(vec3(0.6, 0.55, 0.45) * (0.5 + 0.5 * lit), 1.0);
}
)";
// The same test and bias written out by hand, because a colour texture has no compare mode; the
// result is 0 or 1 with nothing between.
const char* const s_FloatReceiverFragment = R"(#version 330 core
uniform sampler2D uMap;
in vec4 vShadow;
out vec4 oColour;
void main()
{
    vec3 p = vShadow.xyz / vShadow.w;
    float lit = p.z - 0.002 <= texture(uMap, p.xy * 0.5 + 0.5).r ? 1.0 : 0.0;
    oColour = vec4(vec3(0.6, 0.55, 0.45) * (0.5 + 0.5 * lit), 1.0);
}
)";

// Each frame's light view and projection of "shadows.bin" (see render_city's shadow header), its path, and each
// frame's meshes the engine cast, as (object, mesh) pairs (those of frame f are cast[first[f]] up to
// cast[first[f + 1]]).
bool ReadShadows(const std::string& folder, bool floatPath, std::vector<float>& light,
                 std::vector<std::pair<uint32_t, uint32_t>>& cast, std::vector<size_t>& first, const City& city)
{
    // Binary mode, and the values are read straight into memory, so the file has to have the
    // machine's own byte order.
    std::FILE* file = std::fopen((folder + "/shadows.bin").c_str(), "rb");
    if (file == nullptr)
        return false;
    char magic[4] = {};
    // Format number, map kind (0 float, 1 depth) and frame count. A file recorded for the other
    // kind of map is refused, so the two paths can't be mixed up.
    uint32_t header[3] = {};
    bool ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VHSH", 4) == 0 &&
              std::fread(header, 4, 3, file) == 3 && header[0] == 2 && header[1] == (floatPath ? 0u : 1u) &&
              header[2] > 0 && header[2] <= 100000;
    if (ok)
    {
        // 32 floats a frame, the view matrix and then the projection, so frame f starts at element
        // 32 f.
        light.resize(size_t(header[2]) * 32);
        ok = std::fread(light.data(), 4, light.size(), file) == light.size();
    }
    cast.clear();
    // The leading 0 gives the list one entry more than there are frames, so the last frame has an
    // end too. Caster counts of 3, 0 and 2 give 0, 3, 3, 5, and the middle frame is the empty
    // range 3 to 3.
    first.assign(1, 0);
    for (uint32_t f = 0; ok && f < header[2]; ++f)
    {
        uint32_t count = 0;
        ok = std::fread(&count, 4, 1, file) == 1 && count <= 65536;
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            uint32_t pair[2] = {};
            // Both indices are checked here because the draw loop uses them on the city's arrays
            // without another test.
            ok = std::fread(pair, 4, 2, file) == 2 && pair[0] < city.m_Objects.size() && pair[1] < city.m_Meshes.size();
            if (ok)
                cast.emplace_back(pair[0], pair[1]);
        }
        first.push_back(cast.size());
    }
    std::fclose(file);
    // On failure the output lists may be partly filled; the caller must not use them when this is
    // false.
    return ok;
}

// The six planes of a row-vector matrix's volume (depth 0 to 1), normalised: inside when a x + b y + c z + d >= -r.
void PeerPlanes(const float* m, float planes[6][4])
{
    // A row vector times the matrix gives each clip coordinate as a dot product with one column,
    // so row a supplies the a-th coefficient of all six planes and the last row supplies their
    // constant terms.
    for (int a = 0; a < 4; ++a)
    {
        const float c0 = m[a * 4 + 0], c1 = m[a * 4 + 1], c2 = m[a * 4 + 2], c3 = m[a * 4 + 3];
        // From -w <= x <= w: w + x >= 0 is one side and w - x >= 0 the other; y goes the same way.
        planes[0][a] = c3 + c0;
        planes[1][a] = c3 - c0;
        planes[2][a] = c3 + c1;
        planes[3][a] = c3 - c1;
        // Depth starts at 0 rather than -w, so z >= 0 is the third column alone.
        planes[4][a] = c2;
        planes[5][a] = c3 - c2;
    }
    for (int i = 0; i < 6; ++i)
    {
        float* p = planes[i];
        // The constant is divided along with the normal, which turns the plane's value into a
        // distance in world units that can be compared with a radius. (0, 0, 2, 10) becomes (0, 0,
        // 1, 5).
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int a = 0; a < 4; ++a)
            p[a] /= length;
    }
}

// Needs normalised planes. A sphere is dropped only when it lies wholly behind one plane: with
// radius 10, a distance of -12 drops it and -10 keeps it. Near a corner of the volume a sphere
// outside may still pass, which costs a draw but loses nothing visible.
bool PeerInside(const float planes[6][4], const Object& object)
{
    for (int i = 0; i < 6; ++i)
        if (planes[i][0] * object.m_Centre[0] + planes[i][1] * object.m_Centre[1] + planes[i][2] * object.m_Centre[2] +
                planes[i][3] <
            -object.m_Radius)
            return false;
    return true;
}

// Needs a current GL context and the spheres from MakeSpheres, both of which main sets up first.
// The city is not const because the meshes' GL names are stored in it. Returns the process's exit
// code.
int RunShadowsPeer(City& city, const std::string& folder, uint32_t frames, bool floatPath)
{
    std::vector<float> light;
    std::vector<std::pair<uint32_t, uint32_t>> cast;
    std::vector<size_t> first;
    if (!ReadShadows(folder, floatPath, light, cast, first, city))
    {
        std::fprintf(stderr, "gl_peer: %s/shadows.bin cannot be read\n", folder.c_str());
        return 1;
    }
    const GLuint program = vhBenchGL::Compile(s_Vertex, s_Fragment);
    const GLuint caster = vhBenchGL::Compile(s_CasterVertex, floatPath ? s_FloatCasterFragment : s_DepthCasterFragment);
    const GLuint receiver =
        vhBenchGL::Compile(s_ReceiverVertex, floatPath ? s_FloatReceiverFragment : s_DepthReceiverFragment);
    if (program == 0 || caster == 0 || receiver == 0)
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
        // GL_BGRA with normalised bytes reads the colour word as 0xAARRGGBB on a little-endian
        // machine; 12 skips the three position floats. The caster program reads location 0 only,
        // so one vertex array serves both passes.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        // The index buffer's binding is recorded in the bound vertex array, so this has to happen
        // while mesh.m_Array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_Buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.m_Indices.size() * 2), mesh.m_Indices.data(),
                     GL_STATIC_DRAW);
    }
    // The ground over the whole map at the sector graph's height.
    const float size = 24.0f * 8.0f * 800.0f, height = 3750.0f;
    // Corners in strip order, two rows of two; size comes to 24 x 8 x 800 = 153600.
    const float ground[12] = {0, 0, height, size, 0, height, 0, size, height, size, size, height};
    GLuint groundArray = 0, groundBuffer = 0;
    glGenVertexArrays(1, &groundArray);
    glBindVertexArray(groundArray);
    glGenBuffers(1, &groundBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, groundBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof ground, ground, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);
    // The map: a depth texture compared by its sampler, or an R32F texture with a depth buffer beside it.
    GLuint map = 0, depth = 0, target = 0;
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    if (floatPath)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, kPeerShadowMapSize, kPeerShadowMapSize, 0, GL_RED, GL_FLOAT, nullptr);
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kPeerShadowMapSize, kPeerShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Without the compare mode a sampler2DShadow lookup in this texture is undefined. LEQUAL
        // returns 1 where the tested depth is not beyond the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    // Blending neighbouring depths before the hand-written comparison would invent depths between
    // two surfaces, so the float map is read with NEAREST. A minifying filter without mipmaps is
    // needed either way, as only level 0 exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, floatPath ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, floatPath ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (floatPath)
    {
        // The colour texture can't do depth testing; this buffer makes the nearest caster's value
        // the one that stays.
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kPeerShadowMapSize, kPeerShadowMapSize);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    else
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
        // With no colour attachment, the draw and read buffers are turned off so that the
        // framebuffer counts as complete in GL 3.3.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        std::fprintf(stderr, "gl_peer: the shadow map's framebuffer is not complete\n");
        return 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLint viewProjection = glGetUniformLocation(program, "uViewProjection");
    const GLint offset = glGetUniformLocation(program, "uOffset");
    const GLint casterLight = glGetUniformLocation(caster, "uLight");
    const GLint casterOffset = glGetUniformLocation(caster, "uOffset");
    const GLint receiverMatrix = glGetUniformLocation(receiver, "uViewProjection");
    const GLint receiverLight = glGetUniformLocation(receiver, "uLight");
    glUseProgram(receiver);
    // glUniform1i acts on the program in use, hence the glUseProgram before it.
    glUniform1i(glGetUniformLocation(receiver, "uMap"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Zero means one trip along the camera path. Read refuses a city without frames, so the count
    // is at least 1 from here on and the divisions and percentiles below have data.
    if (frames == 0)
        frames = uint32_t(city.m_Frames.size());
    struct Draw
    {
        uint32_t m_Mesh, m_Object;
    };
    std::vector<Draw> draws;
    draws.reserve(city.m_Objects.size() * 2);
    std::vector<double> times;
    double drawCalls = 0, triangles = 0, states = 0, casters = 0, castTime = 0;
    const uint32_t lights = uint32_t(light.size() / 32);
    for (uint32_t f = 0; f < frames; ++f)
    {
        // Camera and sun wrap separately: with 600 camera frames and 400 sun frames, frame 650
        // takes camera 50 and sun 250.
        const Frame& frame = city.m_Frames[f % city.m_Frames.size()];
        const float* sun = &light[size_t(f % lights) * 32];
        const auto start = std::chrono::steady_clock::now();
        // The casters: the meshes the engine's sun pass cast in this frame, depth only into the map.
        float l[16], m[16], planes[6][4];
        // View times projection for row vectors. Uploaded untransposed, its rows become GL's
        // columns, so the shaders' matrix-times-column product gives the same result.
        Multiply(sun, sun + 16, l);
        const size_t shadowFrame = f % lights;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, kPeerShadowMapSize, kPeerShadowMapSize);
        if (floatPath)
        {
            // Far above the 0 to 1 depths the casters write, so a texel no caster covered passes
            // the ground's test as lit. A float target stores it without clamping.
            glClearColor(1.8446743e19f, 1.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else
            glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(caster);
        glUniformMatrix4fv(casterLight, 1, GL_FALSE, l);
        // States is a tally kept by hand; a state call added or removed here or below needs its
        // number changed too.
        states += 4;
        // Drawn in the file's order with no culling or sorting, so the vertex array is bound anew
        // for each caster.
        for (size_t c = first[shadowFrame]; c < first[shadowFrame + 1]; ++c)
        {
            const Object& object = city.m_Objects[cast[c].first];
            const Mesh& mesh = city.m_Meshes[cast[c].second];
            glUniform3fv(casterOffset, 1, object.m_Position);
            glBindVertexArray(mesh.m_Array);
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
            states += 2;
            ++drawCalls;
            ++casters;
            triangles += double(mesh.m_Indices.size() / 3);
        }
        // The cast pass's share of the frame, waited for so that it is the device's too.
        glFinish();
        // Measured from the frame's start, so it takes in the matrix product and the clear. The
        // wait also stays inside the frame's own time.
        castTime += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport is not part of the framebuffer's state and would otherwise stay at the
        // map's size.
        glViewport(0, 0, GLsizei(city.m_Width), GLsizei(city.m_Height));
        // The city from the frame's camera, as the plain program draws it.
        Multiply(frame.m_View, frame.m_Projection, m);
        PeerPlanes(m, planes);
        draws.clear();
        for (uint32_t o = 0; o < city.m_Objects.size(); ++o)
            if (PeerInside(planes, city.m_Objects[o]))
                for (uint32_t mesh : city.m_Objects[o].m_Meshes)
                    draws.push_back({mesh, o});
        // Grouping by mesh saves vertex array binds: (mesh 2, object 0), (1, 5), (1, 3) become (1,
        // 3), (1, 5), (2, 0), with two binds instead of three possible. The object breaks ties, so
        // the order is the same from run to run.
        std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
            return a.m_Mesh < b.m_Mesh || (a.m_Mesh == b.m_Mesh && a.m_Object < b.m_Object);
        });
        // Set again in each frame because the float path's map clear replaces the clear colour.
        glClearColor(0xB0 / 255.0f, 0x98 / 255.0f, 0x80 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, m);
        states += 3;
        // No mesh has this index, so the first draw always binds.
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
            glUniform3fv(offset, 1, city.m_Objects[draw.m_Object].m_Position);
            ++states;
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
            triangles += double(mesh.m_Indices.size() / 3);
        }
        // The ground receiving the map.
        glUseProgram(receiver);
        // The same m as the city and the same l as the casters; another light matrix here would
        // shift the shadows off what cast them.
        glUniformMatrix4fv(receiverMatrix, 1, GL_FALSE, m);
        glUniformMatrix4fv(receiverLight, 1, GL_FALSE, l);
        glBindTexture(GL_TEXTURE_2D, map);
        glBindVertexArray(groundArray);
        states += 5;
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls;
        triangles += 2;
        // Waits for the device, so the time covers the drawing and not just the issuing of calls.
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double p50 = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
    const double max = *std::max_element(times.begin(), times.end());
    std::printf("gl_peer: %.0f casters a frame into the %s map, the cast pass %.2f ms a frame's mean (waited for)\n",
                casters / frames, floatPath ? "float" : "depth", castTime / frames);
    std::printf("gl_peer: %u frames, %s map, %.0f casters a frame, p50 %.2f ms, p99 %.2f ms, max %.2f ms, per frame "
                "%.0f draws, %.0f triangles, %.0f state changes\n",
                frames, floatPath ? "float" : "depth", casters / frames, p50, p99, max, drawCalls / frames,
                triangles / frames, states / frames);
    // The machine-read line: the order of the six values is fixed by its reader.
    std::printf("figures %f %f %f %f %f %f\n", p50, p99, max, drawCalls / frames, triangles / frames, states / frames);
    glDeleteFramebuffers(1, &target);
    // Non-zero on the float path only.
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &map);
    glDeleteVertexArrays(1, &groundArray);
    glDeleteBuffers(1, &groundBuffer);
    for (Mesh& mesh : city.m_Meshes)
    {
        glDeleteVertexArrays(1, &mesh.m_Array);
        glDeleteBuffers(2, mesh.m_Buffers);
    }
    glDeleteProgram(receiver);
    glDeleteProgram(caster);
    glDeleteProgram(program);
    return 0;
}

} // namespace
