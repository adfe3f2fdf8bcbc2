// pfGLFixedProgram: the GLSL text of the fixed-function programs and their linking for a key.
#include "pfGLFixedProgram.h"

// Builds a GL program for one combination of fixed-function states by writing the key's values as
// GLSL constants in front of two shared shader texts. Make drives it: Preamble writes the
// constants for both stages, Samplers adds the fragment stage's texture reading, CompileStage
// compiles each text, and after linking the object keeps the program's name and its uniform
// locations. A caller may hand in its own source for either stage, which is then compiled as it
// stands. Values left as uniforms can change between draws without a new program. Making a program
// and deleting it need the GL context to be current.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

namespace {

// The choices a key fixes are constants of the program (the compiler drops what they switch off); the rest
// are uniforms.
// Row vectors: a matrix handed over row by row reads in GLSL as its transpose, so that M * v is v times M.
// Positions, normals and lights are lit in view space; fog is linear in the view-space depth.
const char* const s_FixedVertexShader = R"(layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTex[8];
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uScreen;
uniform vec4 uMaterial[4];
uniform float uPower;
uniform vec4 uAmbient;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightSpecular[8];
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightAttenuation[8];
uniform vec3 uLightSpot[8];
uniform vec2 uFogRange;
uniform vec4 uClipPlane;
uniform mat4 uTexMatrix[8];
out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTex[8];
out float vFog;

vec4 Source(int source, vec4 material)
{
    if (source == 1 && uHasDiffuse)
        return aDiffuse;
    if (source == 2 && uHasSpecular)
        return aSpecular;
    return material;
}

void main()
{
    vFog = 1.0;
    gl_ClipDistance[0] = 1.0;
    vec3 viewPosition = vec3(0.0);
    if (uPretransformed)
    {
        // Direct3D puts pixel centres on whole coordinates, GL half a pixel further; y grows downwards. Edges
        // and lines through pixel centres take the pixels right of and below them, as Direct3D's top-left
        // rule does: with y turned over, GL's own rule would take the row above. Untextured, a 256th of a
        // pixel towards the top left settles every such tie without moving another edge across a centre;
        // textured draws are left in place, where the shift would blend a 256th of the next texel into
        // pixel-exact pictures (their edges lie between pixel centres).
        float tie = uHasTexCoords ? 0.0 : 0.00390625;
        vec2 ndc = vec2((aPosition.x + 0.5 - tie) / uScreen.x * 2.0 - 1.0,
                        1.0 - (aPosition.y + 0.5 - tie) / uScreen.y * 2.0);
        gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0);
    }
    else
    {
        vec4 world = uWorld * vec4(aPosition.xyz, 1.0);
        vec4 view = uView * world;
        vec4 clip = uProjection * view;
        gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
        viewPosition = view.xyz;
        if (uClip)
            gl_ClipDistance[0] = dot(uClipPlane, world);
        if (uFog)
            vFog = clamp((uFogRange.y - abs(view.z)) / max(uFogRange.y - uFogRange.x, 1e-6), 0.0, 1.0);
    }
    vec4 diffuse = uHasDiffuse ? aDiffuse : vec4(1.0);
    vec4 specular = uHasSpecular ? aSpecular : vec4(0.0);
    if (uLighting && !uPretransformed)
    {
        vec4 md = Source(uDiffuseSource, uMaterial[0]);
        vec4 ma = Source(uAmbientSource, uMaterial[1]);
        vec4 me = Source(uEmissiveSource, uMaterial[3]);
        vec4 ms = Source(uSpecularSource, uMaterial[2]);
        vec3 n = uHasNormal ? mat3(uView * uWorld) * aNormal : vec3(0.0);
        if (uNormalize && dot(n, n) > 0.0)
            n = normalize(n);
        vec3 lit = vec3(0.0);
        vec3 highlight = vec3(0.0);
        vec3 ambient = uAmbient.rgb;
        // The local viewer: the half vector between the light and the eye at the vertex.
        vec3 toEye = dot(viewPosition, viewPosition) > 0.0 ? normalize(-viewPosition) : vec3(0.0, 0.0, -1.0);
        for (int i = 0; i < uLightCount; ++i)
        {
            vec3 toLight;
            float attenuation = 1.0;
            if (uLightType[i] == 3)
                toLight = -normalize(uLightDirection[i]);
            else
            {
                vec3 d = uLightPosition[i] - viewPosition;
                float distance = length(d);
                toLight = distance > 0.0 ? d / distance : vec3(0.0, 0.0, 1.0);
                vec4 a = uLightAttenuation[i];
                attenuation = distance > a.w ? 0.0 : 1.0 / max(a.x + a.y * distance + a.z * distance * distance, 1e-6);
                // A spot's cone: full inside the inner angle, none outside the outer, the falloff's power between.
                if (uLightType[i] == 2)
                {
                    vec3 s = uLightSpot[i];
                    float rho = dot(normalize(-uLightDirection[i]), toLight);
                    float cone = rho > s.x ? 1.0 : rho <= s.y ? 0.0 : (rho - s.y) / max(s.x - s.y, 1e-6);
                    attenuation *= s.z > 0.0 && cone > 0.0 && cone < 1.0 ? pow(cone, s.z) : cone;
                }
            }
            float facing = dot(n, toLight);
            lit += uLightDiffuse[i].rgb * max(facing, 0.0) * attenuation;
            ambient += uLightAmbient[i].rgb * attenuation;
            if (uSpecular && facing > 0.0 && uPower > 0.0)
            {
                vec3 h = normalize(toLight + toEye);
                highlight += uLightSpecular[i].rgb * pow(max(dot(n, h), 0.0), uPower) * attenuation;
            }
        }
        diffuse = vec4(clamp(md.rgb * lit + ma.rgb * ambient + me.rgb, 0.0, 1.0), md.a);
        specular = uSpecular ? vec4(clamp(ms.rgb * highlight, 0.0, 1.0), ms.a) : vec4(0.0);
    }
    vDiffuse = diffuse;
    vSpecular = specular;
    // Generated coordinates come from the view-space position and normal; Direct3D's sphere map is the
    // reflection's direction over its distance to the pole, in [-1, 1], which the stage's transform maps.
    vec3 genPosition = (uView * (uWorld * vec4(aPosition.xyz, 1.0))).xyz;
    vec3 genNormal = uHasNormal ? mat3(uView * uWorld) * aNormal : vec3(0.0, 0.0, -1.0);
    genNormal = dot(genNormal, genNormal) > 0.0 ? normalize(genNormal) : vec3(0.0, 0.0, -1.0);
    vec3 eye = dot(genPosition, genPosition) > 0.0 ? normalize(genPosition) : vec3(0.0, 0.0, 1.0);
    vec3 reflected = reflect(eye, genNormal);
    for (int s = 0; s < 8; ++s)
    {
        vec4 t = aTex[uTexIndex[s]];
        if (uTexGen[s] != 0 && !uPretransformed)
        {
            vec3 g = uTexGen[s] == 1 ? genNormal : uTexGen[s] == 2 ? genPosition : reflected;
            if (uTexGen[s] == 4)
            {
                float pole = sqrt(reflected.x * reflected.x + reflected.y * reflected.y +
                                  (reflected.z - 1.0) * (reflected.z - 1.0));
                g = pole > 0.0 ? vec3(reflected.x / pole, -reflected.y / pole, 0.0) : vec3(0.0);
            }
            t = vec4(g, 1.0);
        }
        int count = uTexTransform[s] & 255;
        if (count != 0)
        {
            // Two coordinates (a set's or the sphere map's) take their translation from the matrix's third row,
            // as Direct3D's do.
            vec4 v = count == 2 && (uTexGen[s] == 0 || uTexGen[s] == 4) ? vec4(t.xy, 1.0, 1.0) : vec4(t.xyz, 1.0);
            t = uTexMatrix[s] * v;
        }
        vTex[s] = t;
    }
}
)";

// Eight texture stages with Direct3D's operations (their samplers, two-dimensional or cube, come before, with
// StageTexture reading a stage's texture) and arguments (diffuse 0, current 1, texture 2, factor 3,
// specular 4; 0x10 takes the complement, 0x20 the alpha). An operation's fourth number is its third argument
// (multiply-add and lerp).
const char* const s_FixedFragmentShader = R"(in vec4 vDiffuse;
in vec4 vSpecular;
in float vFog;
uniform vec4 uFactor;
uniform float uAlphaRef;
uniform vec3 uFogColour;
out vec4 oColour;

vec4 Arg(int a, vec4 current, vec4 tex)
{
    int which = a & 7;
    vec4 v = which == 0 ? vDiffuse : which == 1 ? current : which == 2 ? tex : which == 3 ? uFactor
           : which == 4 ? vSpecular : vec4(1.0);
    if ((a & 0x10) != 0)
        v = vec4(1.0) - v;
    if ((a & 0x20) != 0)
        v = vec4(v.a);
    return v;
}

vec4 Op(ivec4 op, vec4 current, vec4 tex)
{
    vec4 a1 = Arg(op.y, current, tex);
    vec4 a2 = Arg(op.z, current, tex);
    if (op.x == 24)
    {
        // The signed dot product of the two arguments' colours, in every channel.
        float d = clamp(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0), 0.0, 1.0);
        return vec4(d);
    }
    if (op.x == 25) return clamp(Arg(op.w, current, tex) + a1 * a2, 0.0, 1.0);
    if (op.x == 26)
    {
        vec4 a0 = Arg(op.w, current, tex);
        return a0 * a1 + (vec4(1.0) - a0) * a2;
    }
    if (op.x == 2) return a1;
    if (op.x == 3) return a2;
    if (op.x == 4) return a1 * a2;
    if (op.x == 5) return clamp(2.0 * a1 * a2, 0.0, 1.0);
    if (op.x == 6) return clamp(4.0 * a1 * a2, 0.0, 1.0);
    if (op.x == 7) return clamp(a1 + a2, 0.0, 1.0);
    if (op.x == 8) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op.x == 9) return clamp(2.0 * (a1 + a2 - 0.5), 0.0, 1.0);
    if (op.x == 10) return clamp(a1 - a2, 0.0, 1.0);
    if (op.x == 11) return clamp(a1 + a2 - a1 * a2, 0.0, 1.0);
    if (op.x == 12) return mix(a2, a1, vDiffuse.a);
    if (op.x == 13) return mix(a2, a1, tex.a);
    if (op.x == 14) return mix(a2, a1, uFactor.a);
    if (op.x == 16) return mix(a2, a1, current.a);
    return current;
}

void main()
{
    vec4 current = vDiffuse;
    for (int s = 0; s < 8; ++s)
    {
        // A stage whose colour operation is off ends the cascade.
        if (uColourOps[s].x <= 1)
            break;
        vec4 tex = uTextured[s] != 0 ? StageTexture(s) : vec4(1.0);
        vec4 colour = Op(uColourOps[s], current, tex);
        // The dot product's alpha is its colour's, as Direct3D replicates it.
        float alpha = uColourOps[s].x == 24 ? colour.a : uAlphaOps[s].x <= 1 ? current.a : Op(uAlphaOps[s], current, tex).a;
        current = vec4(colour.rgb, alpha);
    }
    if (uSpecularAdd)
        current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    // Alpha test: 0 off, else the comparison function of Direct3D (2 less ... 8 always).
    float a = current.a;
    if (uAlphaTest == 1 || (uAlphaTest == 2 && !(a < uAlphaRef)) || (uAlphaTest == 3 && a != uAlphaRef) ||
        (uAlphaTest == 4 && !(a <= uAlphaRef)) || (uAlphaTest == 5 && !(a > uAlphaRef)) ||
        (uAlphaTest == 6 && a == uAlphaRef) || (uAlphaTest == 7 && !(a >= uAlphaRef)))
        discard;
    if (uFog)
        current.rgb = mix(uFogColour, current.rgb, vFog);
    oColour = current;
}
)";

// Returns the shader's name, or 0 when it did not compile; GL never gives 0 to a real shader, so
// Make can test for it. The caller owns a name that is returned and must delete it.
GLuint CompileStage(GLenum kind, const std::string& preamble, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    // GL reads the two strings as one text, the preamble first. An empty preamble adds nothing, so
    // a source that comes with one must begin with its own version line.
    const char* const sources[2] = {preamble.c_str(), source};
    // The null lengths make GL read each string up to its terminator. GL copies the text during
    // this call, so the preamble need not outlive it.
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // Nothing else holds the name of a failed shader, so it has to be released before 0 is
        // returned.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The key's choices as GLSL constants, after the version line.
std::string Preamble(const pfGLFixedKey& key)
{
    // The names written below are read by the shader texts without being declared there. A
    // constant renamed or dropped here must change in those texts too, or they no longer compile.
    const auto& k = key.m_Values;
    // Any value other than 0 counts as true. The text becomes a bool constant, so a branch such as
    // if (uLighting && !uPretransformed) is settled when the program is compiled.
    auto flag = [&](const char* name, uint32_t at) {
        return std::string("const bool ") + name + (k[at] != 0 ? " = true;\n" : " = false;\n");
    };
    // Writes the value itself, for choices with more than two cases: 5 at AlphaTest gives "const
    // int uAlphaTest = 5;", which discards pixels whose alpha is not above uAlphaRef.
    auto number = [&](const char* name, uint32_t at) {
        return std::string("const int ") + name + " = " + std::to_string(k[at]) + ";\n";
    };
    // A constant array of the stages' values, and one of the stages' operations with their two arguments.
    auto numbers = [&](const char* name, uint32_t at) {
        // The 8 is written into the text while the loop below runs to Stages. The two must agree,
        // as a GLSL array constructor takes exactly as many values as its size, and the shaders'
        // own loops also run to 8.
        std::string text = std::string("const int ") + name + "[8] = int[8](";
        for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
            text += (s == 0 ? "" : ", ") + std::to_string(k[at + s]);
        return text + ");\n";
    };
    // The operations lie in the key as three values for each stage (operation, first argument,
    // second argument), while the third arguments are a separate run of one value for each stage,
    // starting at third. Stage 1 therefore reads at + 3, at + 4, at + 5 and third + 1. A stage
    // written as ivec4(4, 2, 1, 1) multiplies the texture (2) by the current colour (1); its last
    // number is read only by operations 25 and 26.
    auto ops = [&](const char* name, uint32_t at, uint32_t third) {
        std::string text = std::string("const ivec4 ") + name + "[8] = ivec4[8](";
        for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
            text += std::string(s == 0 ? "" : ", ") + "ivec4(" + std::to_string(k[at + 3 * s]) + ", " +
                    std::to_string(k[at + 3 * s + 1]) + ", " + std::to_string(k[at + 3 * s + 2]) + ", " +
                    std::to_string(k[third + s]) + ")";
        return text + ");\n";
    };
    using K = pfGLFixedKey;
    // GLSL wants the version line before any declaration, so it leads the text and whatever else
    // is added must follow it. Both stages get the same full set of constants, though each reads
    // only some: uFog, for one, makes the vertex stage compute vFog and the fragment stage blend
    // with it, so the two cannot disagree.
    return "#version 330 core\n" + flag("uPretransformed", K::Pretransformed) + flag("uHasNormal", K::HasNormal) +
           flag("uHasDiffuse", K::HasDiffuse) + flag("uHasSpecular", K::HasSpecular) + flag("uLighting", K::Lighting) +
           flag("uNormalize", K::Normalize) + number("uDiffuseSource", K::DiffuseSource) +
           number("uAmbientSource", K::AmbientSource) + number("uEmissiveSource", K::EmissiveSource) +
           number("uSpecularSource", K::SpecularSource) + flag("uSpecular", K::Specular) + flag("uFog", K::Fog) +
           flag("uClip", K::Clip) + numbers("uTexIndex", K::TexIndex) + numbers("uTextured", K::Textured) +
           ops("uColourOps", K::ColourOps, K::ColourArg0) + ops("uAlphaOps", K::AlphaOps, K::AlphaArg0) +
           number("uAlphaTest", K::AlphaTest) + flag("uSpecularAdd", K::SpecularAdd) +
           flag("uHasTexCoords", K::HasTexCoords) + numbers("uTexGen", K::TexGen) +
           numbers("uTexTransform", K::TexTransform);
}

// The fragment stage's samplers of the textured stages and the function that reads a stage's texture: a cube
// (textured 2) by the direction of its three coordinates, a two-dimensional texture by the first two.
std::string Samplers(const pfGLFixedKey& key)
{
    // The reads become a chain of ifs with one literal sampler name in each, because GLSL 3.30
    // does not let a sampler array be indexed by a loop variable, and one array could not hold
    // both cube and two-dimensional samplers.
    std::string uniforms, reads;
    for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
    {
        // An untextured stage gets no sampler at all, so its location later comes back as -1. The
        // fragment shader tests uTextured before it calls StageTexture and uses white for such a
        // stage.
        const int32_t textured = key.m_Values[pfGLFixedKey::Textured + s];
        if (textured == 0)
            continue;
        const std::string n = std::to_string(s);
        const bool cube = textured == 2;
        // The name is uSampler followed by the stage's number; Make looks the samplers up by the
        // same spelling.
        uniforms += std::string("uniform ") + (cube ? "samplerCube" : "sampler2D") + " uSampler" + n + ";\n";
        // Projected coordinates are divided by their last counted one at each pixel, as the rasteriser does.
        const int32_t flags = key.m_Values[pfGLFixedKey::TexTransform + s];
        // The low eight bits count the coordinates and 256 asks for the division. Flags of 259 on
        // stage 0 give a count of 3, so the read becomes vTex[0].xy / vTex[0][2]; a count of 4
        // divides by vTex[0][3]. With a count of 0 or 1 nothing is divided. The count must not
        // pass 4, since it indexes a vec4 by a constant.
        const std::string divide = (flags & 256) != 0 && (flags & 255) >= 2
                                       ? " / vTex[" + n + "][" + std::to_string((flags & 255) - 1) + "]"
                                       : std::string();
        reads += "    if (s == " + n + ")\n        return texture(uSampler" + n + ", vTex[" + n + "]" +
                 (cube ? ".xyz" : ".xy") + divide + ");\n";
    }
    // vTex is declared here and not in the fragment text, because StageTexture reads it and stands
    // before that text. The closing return gives the function a value for a stage without a
    // sampler, and is its whole body when no stage is textured.
    return uniforms + "in vec4 vTex[8];\nvec4 StageTexture(int s)\n{\n" + reads + "    return vec4(1.0);\n}\n";
}

} // namespace

// Returns false when a stage fails to compile or the program fails to link, and then leaves the
// object's members as they were. A null source selects the built-in text for that stage; a source
// that is given replaces it along with its preamble, so the key has no effect on that stage.
bool pfGLFixedProgram::Make(const pfGLFixedKey& key, const char* vertexSource, const char* fragmentSource)
{
    const std::string preamble = Preamble(key);
    // The stages can be mixed: a given vertex source may run with the built-in fragment text and
    // the other way round. The outputs and inputs must then match by name and type, such as
    // vDiffuse, vSpecular, vFog and vTex[8], or the link can fail.
    const GLuint vertex = vertexSource != nullptr ? CompileStage(GL_VERTEX_SHADER, std::string(), vertexSource)
                                                  : CompileStage(GL_VERTEX_SHADER, preamble, s_FixedVertexShader);
    // The samplers follow the preamble, which must stay in front because it opens with the version
    // line, and precede the fragment text, which calls StageTexture and so needs it declared
    // first.
    const GLuint fragment = fragmentSource != nullptr
                                ? CompileStage(GL_FRAGMENT_SHADER, std::string(), fragmentSource)
                                : CompileStage(GL_FRAGMENT_SHADER, preamble + Samplers(key), s_FixedFragmentShader);
    // Both stages have been compiled by now even if the first failed, so either name may be a live
    // shader that has to be released.
    if (vertex == 0 || fragment == 0)
    {
        // GL ignores the name 0, so the stage that failed needs no test of its own.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it when the
    // program goes. Deleting both now means neither the failure path below nor Destroy has to keep
    // track of them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program);
        return false;
    }
    // The object takes ownership of the program only once it has linked; Destroy releases it.
    m_Program = program;
    // GL returns -1 for a uniform the linked program does not use, which is common here: with
    // uLighting false the light uniforms drop out. Setting a uniform at -1 is silently ignored, so
    // these results are not treated as errors. For an array such as uMaterial, the plain name
    // gives the location of its first element.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    m_World = at("uWorld");
    m_View = at("uView");
    m_Projection = at("uProjection");
    m_Screen = at("uScreen");
    m_Material = at("uMaterial");
    m_Power = at("uPower");
    m_LightSpecular = at("uLightSpecular");
    m_Ambient = at("uAmbient");
    m_LightCount = at("uLightCount");
    m_LightType = at("uLightType");
    m_LightDiffuse = at("uLightDiffuse");
    m_LightAmbient = at("uLightAmbient");
    m_LightPosition = at("uLightPosition");
    m_LightDirection = at("uLightDirection");
    m_LightAttenuation = at("uLightAttenuation");
    m_LightSpot = at("uLightSpot");
    m_FogRange = at("uFogRange");
    m_FogColour = at("uFogColour");
    m_ClipPlane = at("uClipPlane");
    m_TexMatrix = at("uTexMatrix");
    // Neither built-in text declares uVSConst, uPSConst or uFogOn, so these three locations are -1
    // unless a source handed to Make uses those names. The built-in texts take their fog switch
    // from the constant uFog instead.
    m_VertexConstants = at("uVSConst");
    m_PixelConstants = at("uPSConst");
    m_FogOn = at("uFogOn");
    // A source handed to Make gets its texture units the same way if it names its samplers
    // uSampler0, uSampler1 and so on.
    for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
        m_Samplers[s] = at(("uSampler" + std::to_string(s)).c_str());
    m_Factor = at("uFactor");
    m_AlphaRef = at("uAlphaRef");
    // glUniform1i writes to the current program, so this one has to be bound first. The values
    // stay with the program, so the units are set once here and not at each draw.
    glUseProgram(program);
    // Stage s reads texture unit s. Left alone, every sampler would read unit 0, and GL refuses to
    // draw when a cube sampler and a two-dimensional one share a unit.
    for (uint32_t s = 0; s < pfGLFixedKey::Stages; ++s)
        if (m_Samplers[s] >= 0)
            glUniform1i(m_Samplers[s], GLint(s));
    // No program is current after this, whatever was bound before the call, so a caller must bind
    // its program again before drawing and must not rely on a remembered binding.
    glUseProgram(0);
    return true;
}

// Can be called on an object that holds no program, and more than once. The uniform locations keep
// their old numbers, which mean nothing until Make succeeds again.
void pfGLFixedProgram::Destroy()
{
    // With no program held, no GL call is made. If the program is still current, GL puts off the
    // actual deletion until another one is bound.
    if (m_Program != 0)
        glDeleteProgram(m_Program);
    // Clearing the name keeps a second call from deleting a program that GL may since have given
    // the same number.
    m_Program = 0;
}
