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
        // The samplers that compare (sampler2DShadow): a depth texture bound to one compares against it.
        m_Compares.assign(desc.m_Uniforms.size(), false);
        GLint count = 0;
        glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char text[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(name, GLuint(i), GLsizei(sizeof(text)), nullptr, &size, &type, text);
            if (type != GL_SAMPLER_2D_SHADOW)
                continue;
            for (size_t u = 0; u < desc.m_Uniforms.size(); ++u)
                if (desc.m_Uniforms[u].m_Name == text)
                    m_Compares[u] = true;
        }
    }
    ~pfGLProgram() override { glDeleteProgram(m_Name); }
    GLuint GetName() const { return m_Name; }
    GLint GetLocation(uint32_t index) const { return m_Locations[index]; }
    bool Compares(uint32_t index) const { return m_Compares[index]; }
    // The serial of the values last sent to GL.
    uint64_t m_SentSerial = 0;

private:
    GLuint m_Name = 0;
    std::vector<GLint> m_Locations;
    std::vector<bool> m_Compares;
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
    return std::make_unique<pfGLProgram>(desc, program);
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
    bool pretransformed = false;
    if (!BindVertexInput(pretransformed))
        return false;
    glUseProgram(program->GetName());
    m_Fixed = nullptr;
    // GL keeps a program's uniforms: only changed values are sent again.
    if (program->m_SentSerial != program->GetSerial())
    {
        for (uint32_t i = 0; i < program->GetUniformCount(); ++i)
        {
            const GLint location = program->GetLocation(i);
            const float* v = program->GetUniform(i);
            if (location < 0 || v == nullptr)
                continue;
            switch (program->GetUniformDesc(i).m_Floats)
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
        program->m_SentSerial = program->GetSerial();
    }
    for (uint32_t i = 0; i < program->GetUniformCount(); ++i)
    {
        const pfProgramUniform& u = program->GetUniformDesc(i);
        if (u.m_Floats != 0 || u.m_Stage >= MaxStages)
            continue;
        const pfGLTexture* texture = nullptr;
        for (const auto& t : m_GLTextures)
            if (t.get() == m_StageTextures[u.m_Stage])
                texture = t.get();
        glActiveTexture(GL_TEXTURE0 + u.m_Stage);
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->GetName() : 0);
        if (texture != nullptr)
        {
            const uint32_t* sampler = m_SamplerStates[u.m_Stage];
            const GLint filter = sampler[pfD3DSAMP_MAGFILTER] == pfD3DTEXF_POINT ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            pfGLTexture::SetAddressing(sampler[pfD3DSAMP_ADDRESSU], sampler[pfD3DSAMP_ADDRESSV]);
            // A depth texture is read as depth, or compared through a shadow sampler (GL's comparison is
            // undefined for the other).
            if (texture->IsDepth())
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                                program->Compares(i) ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    uint32_t targetWidth = 0, targetHeight = 0;
    BindTarget(targetWidth, targetHeight);
    glViewport(GLint(m_Viewport.X), GLint(targetHeight) - GLint(m_Viewport.Y + m_Viewport.Height),
               GLsizei(m_Viewport.Width), GLsizei(m_Viewport.Height));
    ApplyRasterStates(pretransformed);
    const uint32_t* rs = m_RenderStates;
    glPolygonMode(GL_FRONT_AND_BACK, rs[8] == 1 ? GL_POINT : rs[8] == 2 ? GL_LINE : GL_FILL);
    const uint32_t writes = rs[168];
    glColorMask((writes & 1) != 0, (writes & 2) != 0, (writes & 4) != 0, (writes & 8) != 0);
    glDisable(GL_CLIP_DISTANCE0);
    return true;
}
