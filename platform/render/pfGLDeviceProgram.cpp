// pfGLDeviceProgram: the GL device's effect programs: compiled and linked in GL, drawn with their uniforms
// and the textures of their samplers' stages.
#include "pfGLContext.h"
#include "pfGLDevice.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace {

// A program of the GL device: the null device's record of its uniforms and GL's program with the uniforms'
// locations.
class pfGLProgram : public pfNullProgram
{
public:
    pfGLProgram(const pfProgramDesc& desc, GLuint name) : pfNullProgram(desc), m_Name(name)
    {
        glUseProgram(name);
        for (const pfProgramUniform& u : desc.m_Uniforms)
        {
            const GLint location = glGetUniformLocation(name, u.m_Name.c_str());
            m_Locations.push_back(location);
            if (u.m_Floats == 0 && location >= 0)
                glUniform1i(location, GLint(u.m_Stage));
        }
        glUseProgram(0);
        // The samplers that compare (sampler2DShadow): a depth texture bound to one compares against it; the cube
        // samplers (samplerCube) read the cube texture of their stage.
        m_Compares.assign(desc.m_Uniforms.size(), false);
        m_Cubes.assign(desc.m_Uniforms.size(), false);
        GLint count = 0;
        glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char text[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(name, GLuint(i), GLsizei(sizeof(text)), nullptr, &size, &type, text);
            if (type != GL_SAMPLER_2D_SHADOW && type != GL_SAMPLER_CUBE)
                continue;
            for (size_t u = 0; u < desc.m_Uniforms.size(); ++u)
                if (desc.m_Uniforms[u].m_Name == text)
                    (type == GL_SAMPLER_CUBE ? m_Cubes : m_Compares)[u] = true;
        }
    }
    ~pfGLProgram() override { glDeleteProgram(m_Name); }
    GLuint GetName() const { return m_Name; }
    GLint GetLocation(uint32_t index) const { return m_Locations[index]; }
    bool Compares(uint32_t index) const { return m_Compares[index]; }
    // Whether the sampler is a cube's (samplerCube): it reads the cube texture of its stage.
    bool IsCube(uint32_t index) const { return m_Cubes[index]; }
    // The serial of the values last sent to GL.
    uint64_t m_SentSerial = 0;
    // Sends the uniforms whose values differ from those last sent (GL keeps a program's uniforms).
    void SendChanged()
    {
        if (m_SentSerial == GetSerial())
            return;
        m_SentSerial = GetSerial();
        m_Sent.resize(GetUniformCount());
        for (uint32_t i = 0; i < GetUniformCount(); ++i)
        {
            const GLint location = m_Locations[i];
            const float* v = GetUniform(i);
            if (location < 0 || v == nullptr)
                continue;
            const uint32_t floats = GetUniformDesc(i).m_Floats;
            std::vector<float>& sent = m_Sent[i];
            if (sent.size() == floats && std::equal(sent.begin(), sent.end(), v))
                continue;
            sent.assign(v, v + floats);
            switch (floats)
            {
            case 1:
                glUniform1fv(location, 1, v);
                break;
            case 2:
                glUniform2fv(location, 1, v);
                break;
            case 3:
                glUniform3fv(location, 1, v);
                break;
            case 4:
                glUniform4fv(location, 1, v);
                break;
            default:
                glUniformMatrix4fv(location, 1, GL_FALSE, v);
                break;
            }
        }
    }

private:
    GLuint m_Name = 0;
    std::vector<GLint> m_Locations;
    std::vector<bool> m_Compares;
    std::vector<bool> m_Cubes;
    // The values last sent, by uniform (empty until the first).
    std::vector<std::vector<float>> m_Sent;
};

GLuint CompileStage(GLenum kind, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text2(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, GLsizei(text2.size()), nullptr, text2.data());
    log += text2.c_str();
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::unique_ptr<pfNullProgram> pfGLDevice::MakeProgram(const pfProgramDesc& desc, std::string& log)
{
    // Without a context the program stays the null device's: nothing draws then.
    if (!IsReady() || !m_Context->MakeCurrent())
        return pfNullDevice::MakeProgram(desc, log);
    m_FixedBound = false;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, desc.m_Vertex, log);
    const GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER, desc.m_Fragment, log) : 0;
    if (vertex == 0 || fragment == 0)
    {
        if (vertex != 0)
            glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
        log += text.c_str();
        glDeleteProgram(program);
        return nullptr;
    }
    auto made = std::make_unique<pfGLProgram>(desc, program);
    // Making it set its samplers' units through GL's current program.
    m_Shadow.ForgetProgram();
    m_ProgramBound = false;
    return made;
}

bool pfGLDevice::PrepareProgramDraw()
{
    if (!EnsureFixedProgram())
        return false;
    auto* program = dynamic_cast<pfGLProgram*>(m_EffectProgram);
    if (program == nullptr)
        return false;
    // The next fixed-function draw sets its program, input and states again.
    m_FixedBound = false;
    m_Fixed = nullptr;
    // A draw after one of the same program, input and states binds nothing again: its uniforms only.
    const bool again = m_ProgramBound && m_ProgramBoundProgram == program;
    if (!again || m_ProgramInputSerial != m_InputSerial)
    {
        m_ProgramBound = false;
        if (!BindVertexInput(m_BoundPretransformed))
            return false;
        m_ProgramInputSerial = m_InputSerial;
    }
    const bool pretransformed = m_BoundPretransformed;
    m_Shadow.UseProgram(program->GetName());
    program->SendChanged();
    if (!again || m_ProgramStateSerial != m_StateSerial || m_TextureBinds != m_SeenTextureBinds)
    {
        for (uint32_t i = 0; i < program->GetUniformCount(); ++i)
        {
            const pfProgramUniform& u = program->GetUniformDesc(i);
            if (u.m_Floats != 0 || u.m_Stage >= MaxStages)
                continue;
            if (program->IsCube(i))
                BindStageCube(u.m_Stage, FindGLCubeTexture(m_StageTextures[u.m_Stage]), m_SamplerStates[u.m_Stage]);
            else
                BindStageTexture(u.m_Stage, FindGLTexture(m_StageTextures[u.m_Stage]), m_SamplerStates[u.m_Stage],
                                 program->Compares(i) ? 1 : 0);
        }
        uint32_t targetWidth = 0, targetHeight = 0;
        BindTarget(targetWidth, targetHeight);
        m_Shadow.Viewport(GLint(m_Viewport.X), GLint(targetHeight) - GLint(m_Viewport.Y + m_Viewport.Height),
                          GLsizei(m_Viewport.Width), GLsizei(m_Viewport.Height));
        m_ProgramStateSerial = m_StateSerial;
    }
    if (!again || m_ProgramRasterSerial != m_RasterSerial)
    {
        ApplyRasterAndWrites(pretransformed);
        m_Shadow.ClipDistance(false);
        m_ProgramRasterSerial = m_RasterSerial;
    }
    m_ProgramBoundProgram = program;
    m_ProgramBound = true;
    return true;
}
