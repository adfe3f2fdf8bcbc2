// The mesh viewer's Show and draw of a 20,000-triangle mesh on the GL device (llvmpipe without a GPU): the mesh
// loaded, drawn into the back buffer, shrunk into its 256 x 192 texture and read into the picture, against a plain
// OpenGL program through EGL that uploads the same triangles, draws them into a buffer of the back buffer's size,
// shrinks it into a 256 x 192 one and reads that back (the physical peer).
#include "cMeshView.h"
#include "cVirtualTable.h"
#include "pfDesktopApp.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkVString.h"
#include "qpPropertyManager.h"

// Has to stand before the GL header, because glcorearb.h declares functions such as
// glGenFramebuffers as callable prototypes only when this macro is defined. The peer calls them
// directly.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program. Make passes it to posix_spawn so
// that the asset tool runs with the benchmark's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A grid of 100 x 100 quads: 10,201 vertices, 20,000 triangles.
constexpr int s_Cells = 100;
// Four times the 256 x 192 picture in both directions, so the peer's shrink keeps the 4:3 shape.
constexpr int s_Width = 1024;
constexpr int s_Height = 768;

// Three packed floats, 12 bytes. The peer uploads the vector as it is and reads the position at
// offset 0, so a member put before x would shift the attribute.
struct GridVertex
{
    float x, y, z;
};

// Rows follow each other with i running fastest, so point (i, j) has index j * 101 + i, which
// GridIndices relies on. Point i = 2, j = 1 becomes (-480, -490, 6), as (14 + 3) % 11 is 6.
std::vector<GridVertex> GridVertices()
{
    std::vector<GridVertex> out;
    // The bounds are inclusive because 100 cells need 101 points along each side.
    for (int j = 0; j <= s_Cells; ++j)
        for (int i = 0; i <= s_Cells; ++i)
            out.push_back({float(i) * 10.0f - 500.0f, float(j) * 10.0f - 500.0f, float((i * 7 + j * 3) % 11)});
    return out;
}

std::vector<uint32_t> GridIndices()
{
    std::vector<uint32_t> out;
    for (int j = 0; j < s_Cells; ++j)
        for (int i = 0; i < s_Cells; ++i)
        {
            // a is the cell's first corner, b its neighbour in the row, and c and d the same two
            // in the next row. Cell i = 0, j = 1 gives a = 101, b = 102, c = 202, d = 203. Both
            // triangles share the diagonal a-d and wind the same way.
            const uint32_t a = uint32_t(j * (s_Cells + 1) + i), b = a + 1, c = a + uint32_t(s_Cells) + 1, d = c + 1;
            out.insert(out.end(), {a, c, d, a, d, b});
        }
    return out;
}

// The grid's mesh files made by the asset tool from their descriptions, in a folder of the benchmark's own, and
// the virtual file table over it and the sample data (whose material the mesh names).
struct GridMesh
{
    fs::path m_Folder;
    // Stays false unless both runs of the tool succeed, and the benchmark tests it before it
    // starts the engine.
    bool m_Made = false;

    GridMesh()
    {
        // mkdtemp overwrites the six X's in place, so it needs this writable string, which
        // afterwards holds the name of the new and unique folder.
        std::string pattern = (fs::temp_directory_path() / "bench_meshview.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Folder = pattern;
        std::ofstream data(m_Folder / "grid20k.txt");
        data << "version 104\nname Grid20k\n";
        // The coordinates are whole numbers of at most three digits, so writing them as text loses
        // no precision.
        for (const GridVertex& v : GridVertices())
            data << "position " << v.x << ' ' << v.y << ' ' << v.z << "\nnormal 0 0 1\nuv 0 0 0\ncolor 0xFFFFFFFF\n";
        const std::vector<uint32_t> indices = GridIndices();
        for (size_t i = 0; i < indices.size(); i += 3)
            data << "index " << indices[i] << ' ' << indices[i + 1] << ' ' << indices[i + 2] << '\n';
        // The tool is another process and sees only what has reached the file, so the stream is
        // closed before Make runs. The second description is written through a temporary stream
        // that closes at the end of its statement.
        data.close();
        // The bounds are worked out by hand from the grid: x and y span -500 to 500 and z spans 0
        // to 10. A corner lies about 707.1 from (0, 0, 5), so the radius 710 covers it. Changing
        // the grid means changing these numbers.
        std::ofstream(m_Folder / "grid20k_tri.txt")
            << "meshdata grid20k.trdt\nsubmesh BuildingWall.stdmat 0 " << indices.size()
            << "\nsphere 0 0 5 710\nbox -500 -500 0 500 500 10\n";
        // The material the mesh names lies in the Shaders folder beside the mesh and its texture in Textures, as the
        // sample meshes' do.
        fs::create_directories(m_Folder / "Shaders");
        fs::copy_file(fs::path(VH_DATA_DIR) / "Mesh/Samples/Shaders/BuildingWall.stdmat",
                      m_Folder / "Shaders/BuildingWall.stdmat");
        fs::create_directories(m_Folder / "Textures");
        fs::copy_file(fs::path(VH_DATA_DIR) / "Mesh/Samples/Textures/plaster.tga", m_Folder / "Textures/plaster.tga");
        // The order matters, since the second description names the grid20k.trdt that the first
        // run writes. A failed first run skips the second.
        m_Made = Make("meshdata", "grid20k.txt", "grid20k.trdt") && Make("trimesh", "grid20k_tri.txt", "grid20k.mesh");
    }
    // One run of the asset tool on a description of the folder.
    bool Make(const char* kind, const char* description, const char* output) const
    {
        // These strings must outlive the spawn, because the argument array holds only pointers
        // into them.
        const std::string in = (m_Folder / description).string();
        const std::string out = (m_Folder / output).string();
        char* const arguments[] = {const_cast<char*>(VH_ASSETMAKE), const_cast<char*>(kind),
                                   const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        // The tests run left to right: the status means something only after waitpid has returned
        // this child. A run counts when the tool exits normally with code 0 and its output exists.
        // posix_spawn does not search PATH, so VH_ASSETMAKE has to be a usable path.
        return posix_spawn(&child, VH_ASSETMAKE, nullptr, nullptr, arguments, environ) == 0 &&
               waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(out);
    }
    ~GridMesh()
    {
        // The overload with an error code reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
};

void BM_ViewerShowsAndDraws20000Triangles(benchmark::State& state)
{
    // Declared first and so destroyed last: the folder stays until the viewer, the table and the
    // engine are gone, and the early returns remove it too.
    GridMesh grid;
    if (!grid.m_Made)
    {
        state.SkipWithError("the asset tool made no mesh");
        return;
    }
    // Set before the desktop and the engine start. The last argument overwrites values already
    // present in the environment.
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    setenv("VH_DESKTOP", "headless", 1);
    pfDesktopApp::Start();
    qpPropertyManager::Start(false);
    qpPropertyManager::Get()->RegisterValueTypes();
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    qkGetSearchFolders().push_back(qkString(fs::path(VH_DATA_DIR).parent_path().string().c_str()));
    // Begin3D is tried only after InitDirect3D succeeds. The name test keeps the timing of some
    // other render system from being reported as the GL one.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(VH_DATA_DIR));
    table->AddFolder(qkString(grid.m_Folder.string().c_str()));
    {
        // The inner scope destroys the view before the table and the engine it was used with are
        // torn down.
        cMeshView view;
        for (auto _ : state)
        {
            // Showing the mesh is inside the timed loop, so each iteration measures it together
            // with the draw and the read.
            if (!view.ShowMesh(qkString("grid20k.mesh")))
            {
                // SkipWithError only marks the run as failed and does not leave the loop, hence
                // the break.
                state.SkipWithError("the viewer found no mesh");
                break;
            }
            view.RenderAndPaint();
        }
        state.counters["draws"] = double(view.GetDrawCount());
    }
    cVirtualTable::Destroy();
    engine->End3D();
    qgEngineDx::Destroy();
    // Takes off the last entry, so it relies on the folder pushed above still being at the end of
    // the list.
    qkGetSearchFolders().pop_back();
    pfWindowShutdown();
    qpPropertyManager::Stop();
    pfDesktopApp::Shutdown();
}
BENCHMARK(BM_ViewerShowsAndDraws20000Triangles)->Unit(benchmark::kMillisecond);

// No matrices: x and y of ±500 land at about ±0.83, z of 0 to 10 at 0 to 0.5, and w is 1. The
// whole grid therefore lies inside the clip volume and no triangle is clipped away.
const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition.xy / 600.0, aPosition.z / 20.0, 1.0); }
)";
const char* const s_Fragment = R"(#version 330 core
out vec4 oColour;
void main() { oColour = vec4(0.6, 0.5, 0.4, 1.0); }
)";

// Returns only the framebuffer's name and leaves it bound. The two renderbuffers stay reachable
// through their attachments and live as long as the context.
GLuint MakeTarget(int width, int height)
{
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return fbo;
}

// The peer: the same triangles uploaded into a vertex and an index buffer, drawn once into the big buffer,
// shrunk linearly into the small one and read back, every iteration.
void BM_PlainGLUploadsDrawsAndReads20000Triangles(benchmark::State& state)
{
    // An extension function, so its address is looked up at run time. With the surfaceless
    // platform no window system is needed; without the function the default display is used.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    // A surface type of 0 asks for no kind of surface. Left out, the attribute would default to
    // window surfaces, which a surfaceless display need not offer.
    const EGLint config[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig chosen = nullptr;
    EGLint count = 0;
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // eglChooseConfig can succeed with no match, hence the test of count. The API has to be bound
    // before the context is made, since EGL starts out with OpenGL ES.
    if (!eglInitialize(display, &major, &minor) || !eglChooseConfig(display, config, &chosen, 1, &count) || count < 1 ||
        !eglBindAPI(EGL_OPENGL_API))
    {
        state.SkipWithError("no EGL");
        return;
    }
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, attributes);
    // Current without a surface, the context has no default framebuffer to draw into, so both
    // targets are framebuffer objects.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint big = MakeTarget(s_Width, s_Height);
    const GLuint small = MakeTarget(256, 192);
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, s_Vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, s_Fragment));
    glLinkProgram(program);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const std::vector<GridVertex> vertices = GridVertices();
    const std::vector<uint32_t> indices = GridIndices();
    std::vector<uint32_t> pixels(256 * 192);
    // A core profile context needs a bound vertex array before attributes can be set or anything
    // drawn.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    for (auto _ : state)
    {
        // Fresh buffers every iteration, deleted at its end, keep the cost of creating and filling
        // them in the measured time.
        GLuint buffers[2] = {};
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GridVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The call records the buffer bound to GL_ARRAY_BUFFER at this moment, so it must follow
        // the bind and be repeated for each new buffer.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GridVertex), nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, big);
        glViewport(0, 0, s_Width, s_Height);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, big);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, small);
        // Linear filtering is allowed because only colour is copied; with the depth bit in the
        // mask the blit would be an error.
        glBlitFramebuffer(0, 0, s_Width, s_Height, 0, 0, 256, 192, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Reading uses the read binding. Without this line the pixels would come from a 256 x 192
        // corner of the big buffer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, small);
        // Reading into client memory returns only when the drawing is done, so the iteration
        // covers the device's work without a glFinish.
        glReadPixels(0, 0, 256, 192, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glDeleteBuffers(2, buffers);
        benchmark::DoNotOptimize(pixels.data());
    }
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}
BENCHMARK(BM_PlainGLUploadsDrawsAndReads20000Triangles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
