// pfShaderAsm: the translator of assembled shader texts (vs.1.1, ps.1.1, ps.2.0) into GLSL stages.
#pragma once

#include <cstdint>
#include <string>

// Reads an assembly text line by line: the version line first, then one instruction a line (comments after
// "//" or ";", a "+" before a co-issued instruction), operands separated by commas. Every opcode, register,
// modifier, swizzle and write mask is checked; the first fault ends the translation with a message naming
// the line. A translated text is one GLSL 3.30 stage: a vertex stage reads the vertex attributes of the
// device's fixed-function programs and writes their outputs (colours, eight coordinate sets, fog); a pixel
// stage reads them and writes the colour. Constants are the uniform arrays uVSConst and uPSConst, the
// samplers uSampler0 to uSampler7. Pixel shaders 1.x keep their registers within [-1, 1] as the hardware
// they were written for does.
class pfShaderAsm
{
public:
    static constexpr uint32_t MaxVertexConstants = 96;
    static constexpr uint32_t MaxPixelConstants = 32;

    struct Result
    {
        bool m_Pixel = false;
        uint32_t m_Major = 0;
        uint32_t m_Minor = 0;
        uint32_t m_Instructions = 0;
        // The highest constant register read, plus one.
        uint32_t m_Constants = 0;
        // Bit n: texture stage n is sampled.
        uint32_t m_Samplers = 0;
        std::string m_Source;
    };

    // False, with the message in the log, when the text does not assemble.
    static bool Translate(const char* text, Result& result, std::string& log);
};
