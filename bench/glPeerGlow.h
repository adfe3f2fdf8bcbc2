// glPeerGlow: gl_peer's glow, the plain OpenGL side of render_city --glow: the frame copied into a half-size
// texture, blurred with twelve Poisson taps into five textures each half the size of the one before, and four of
// them added back onto the frame with the glow's weights, one program for the blurs and one for the add.
#pragma once

#include "vhBenchGL.h"

#include <cstdint>

namespace glPeerGlow {

const char* const s_QuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUV;
void main()
{
    vUV = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
const char* const s_BlurFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTaps[12];
out vec4 oColour;
void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 12; ++i)
        sum += texture(uSource, vUV + uTaps[i]);
    oColour = sum / 12.0;
}
)";
const char* const s_AddFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uA;
uniform sampler2D uB;
uniform sampler2D uC;
uniform sampler2D uD;
uniform vec4 uWeights;
out vec4 oColour;
void main()
{
    vec3 glow = texture(uA, vUV).rgb * uWeights.x + texture(uB, vUV).rgb * uWeights.y +
                texture(uC, vUV).rgb * uWeights.z + texture(uD, vUV).rgb * uWeights.w;
    oColour = vec4(glow, 0.0);
}
)";

const float s_Taps[12][2] = {{-0.326212f, -0.40581f}, {-0.840144f, -0.07358f}, {-0.695914f, 0.457137f},
                             {-0.203345f, 0.620716f}, {0.96234f, -0.194983f},  {0.473434f, -0.480026f},
                             {0.519456f, 0.767022f},  {0.185461f, -0.893124f}, {0.507431f, 0.064425f},
                             {0.89642f, 0.412458f},   {-0.32194f, -0.932615f}, {-0.791559f, -0.59771f}};

// The six targets, the two programs and the quad, made once for the frame size.
class Glow
{
public:
    bool Start(uint32_t width, uint32_t height)
    {
        m_Width = width, m_Height = height;
        // The frame's own framebuffer (without a window the benchmark draws into one of its own).
        GLint frame = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
        m_Frame = GLuint(frame);
        m_Blur = vhBenchGL::Compile(s_QuadVertex, s_BlurFragment);
        m_Add = vhBenchGL::Compile(s_QuadVertex, s_AddFragment);
        if (m_Blur == 0 || m_Add == 0)
            return false;
        glGenTextures(6, m_Textures);
        glGenFramebuffers(6, m_Buffers);
        for (uint32_t i = 0; i < 6; ++i)
        {
            m_Sizes[i][0] = std::max<uint32_t>(1, width >> (i + 1));
            m_Sizes[i][1] = std::max<uint32_t>(1, height >> (i + 1));
            glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(m_Sizes[i][0]), GLsizei(m_Sizes[i][1]), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, m_Buffers[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Textures[i], 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_Frame);
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &m_Array);
        glBindVertexArray(m_Array);
        glGenBuffers(1, &m_Quad);
        glBindBuffer(GL_ARRAY_BUFFER, m_Quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glBindVertexArray(0);
        return true;
    }

    // The chain after the frame's scene; the caller's program, vertex array and states are set again after.
    void Apply(uint32_t& draws)
    {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glBindVertexArray(m_Array);
        // The copy of the frame into the half-size texture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Frame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Buffers[0]);
        glBlitFramebuffer(0, 0, GLint(m_Width), GLint(m_Height), 0, 0, GLint(m_Sizes[0][0]), GLint(m_Sizes[0][1]),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glUseProgram(m_Blur);
        glUniform1i(glGetUniformLocation(m_Blur, "uSource"), 0);
        const GLint taps = glGetUniformLocation(m_Blur, "uTaps");
        glActiveTexture(GL_TEXTURE0);
        for (uint32_t i = 1; i < 6; ++i)
        {
            float offsets[12][2];
            for (uint32_t t = 0; t < 12; ++t)
            {
                offsets[t][0] = s_Taps[t][0] * 4.0f / float(m_Sizes[i - 1][0]);
                offsets[t][1] = s_Taps[t][1] * 4.0f / float(m_Sizes[i - 1][1]);
            }
            glUniform2fv(taps, 12, &offsets[0][0]);
            glBindFramebuffer(GL_FRAMEBUFFER, m_Buffers[i]);
            glViewport(0, 0, GLsizei(m_Sizes[i][0]), GLsizei(m_Sizes[i][1]));
            glBindTexture(GL_TEXTURE_2D, m_Textures[i - 1]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++draws;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_Frame);
        glViewport(0, 0, GLsizei(m_Width), GLsizei(m_Height));
        glUseProgram(m_Add);
        const char* const names[4] = {"uA", "uB", "uC", "uD"};
        const uint32_t levels[4] = {1, 2, 3, 5};
        for (uint32_t l = 0; l < 4; ++l)
        {
            glActiveTexture(GL_TEXTURE0 + l);
            glBindTexture(GL_TEXTURE_2D, m_Textures[levels[l]]);
            glUniform1i(glGetUniformLocation(m_Add, names[l]), GLint(l));
        }
        // The settings' defaults, halved as the engine sends them.
        glUniform4f(glGetUniformLocation(m_Add, "uWeights"), 0.0625f, 0.125f, 0.5f, 0.5f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++draws;
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    void Stop()
    {
        glDeleteTextures(6, m_Textures);
        glDeleteFramebuffers(6, m_Buffers);
        glDeleteBuffers(1, &m_Quad);
        glDeleteVertexArrays(1, &m_Array);
        glDeleteProgram(m_Blur);
        glDeleteProgram(m_Add);
    }

private:
    uint32_t m_Width = 0, m_Height = 0;
    uint32_t m_Sizes[6][2] = {};
    GLuint m_Textures[6] = {}, m_Buffers[6] = {};
    GLuint m_Blur = 0, m_Add = 0, m_Array = 0, m_Quad = 0, m_Frame = 0;
};

} // namespace glPeerGlow
