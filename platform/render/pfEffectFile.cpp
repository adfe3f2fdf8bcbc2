// pfEffectFile: the reader of the effect format: includes, parameters, shared code, techniques and passes.
#include "pfEffectFile.h"

#include "pfRenderTypes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// The most lines an effect may reach with its includes, so that an include that repeats itself stops.
constexpr size_t s_MaxLines = 200000;

// Compares plain character ranges instead of asking the locale. The null character is not in them,
// so IsIdentifier refuses an empty string through this test.
bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// One type word of the format with its kind and its GLSL type. The value of m_Type also serves as
// the number of floats: ParseLines converts it to a count and takes 0 to mean a texture.
struct TypeName
{
    const char* m_Name;
    pfEffectParameterType m_Type;
    const char* m_Glsl;
};

// Three words share the Texture type. GlslType takes the first match, so plain texture has to stay
// ahead of the other two, and ParseLines tells those apart by their GLSL names.
const TypeName s_Types[] = {
    {"float", pfEffectParameterType::Float, "float"},
    {"float2", pfEffectParameterType::Float2, "vec2"},
    {"float3", pfEffectParameterType::Float3, "vec3"},
    {"float4", pfEffectParameterType::Float4, "vec4"},
    {"float4x4", pfEffectParameterType::Float4x4, "mat4"},
    {"texture", pfEffectParameterType::Texture, "sampler2D"},
    {"shadowtexture", pfEffectParameterType::Texture, "sampler2DShadow"},
    {"cubetexture", pfEffectParameterType::Texture, "samplerCube"},
};

const char* GlslType(pfEffectParameterType type)
{
    for (const TypeName& t : s_Types)
        if (t.m_Type == type)
            return t.m_Glsl;
    return "float";
}

// The value names of the states' kinds, as Direct3D's effects write them.
struct ValueName
{
    const char* m_Name;
    uint32_t m_Value;
};

// The order is the row order of s_Values, which StateValue indexes with the kind. A new kind needs
// a row at the same place.
enum ValueKind : uint8_t
{
    Number,
    Bool,
    Blend,
    Cull,
    Compare,
    Fill,
    Shade,
    BlendOp,
    StencilOp,
    Address,
    Filter,
    FloatBits,
};

// The second dimension is the length of the longest row, Blend. Shorter rows are filled up with
// null names, which StateValue skips; Number and FloatBits have no names at all.
const ValueName s_Values[][11] = {
    /* Number */ {},
    /* Bool */ {{"false", 0}, {"true", 1}},
    /* Blend */
    {{"Zero", 1},
     {"One", 2},
     {"SrcColor", 3},
     {"InvSrcColor", 4},
     {"SrcAlpha", 5},
     {"InvSrcAlpha", 6},
     {"DestAlpha", 7},
     {"InvDestAlpha", 8},
     {"DestColor", 9},
     {"InvDestColor", 10},
     {"SrcAlphaSat", 11}},
    /* Cull */ {{"None", 1}, {"CW", 2}, {"CCW", 3}},
    /* Compare */
    {{"Never", 1},
     {"Less", 2},
     {"Equal", 3},
     {"LessEqual", 4},
     {"Greater", 5},
     {"NotEqual", 6},
     {"GreaterEqual", 7},
     {"Always", 8}},
    /* Fill */ {{"Point", 1}, {"Wireframe", 2}, {"Solid", 3}},
    /* Shade */ {{"Flat", 1}, {"Gouraud", 2}},
    /* BlendOp */ {{"Add", 1}, {"Subtract", 2}, {"RevSubtract", 3}, {"Min", 4}, {"Max", 5}},
    /* StencilOp */
    {{"Keep", 1}, {"Zero", 2}, {"Replace", 3}, {"IncrSat", 4}, {"DecrSat", 5}, {"Invert", 6}, {"Incr", 7}, {"Decr", 8}},
    /* Address */ {{"Wrap", 1}, {"Mirror", 2}, {"Clamp", 3}, {"Border", 4}, {"MirrorOnce", 5}},
    /* Filter */ {{"None", 0}, {"Point", 1}, {"Linear", 2}, {"Anisotropic", 3}},
    /* FloatBits */ {},
};

// m_State is the number sent to the device, and m_Kind picks the row of value names and the way
// numbers are read.
struct StateName
{
    const char* m_Name;
    uint32_t m_State;
    ValueKind m_Kind;
};

// Render states by their effect names, with the kind of their values.
const StateName s_RenderStates[] = {
    {"ZEnable", 7, Bool},
    {"FillMode", 8, Fill},
    {"ShadeMode", 9, Shade},
    {"ZWriteEnable", 14, Bool},
    {"AlphaTestEnable", 15, Bool},
    {"SrcBlend", 19, Blend},
    {"DestBlend", 20, Blend},
    {"CullMode", 22, Cull},
    {"ZFunc", 23, Compare},
    {"AlphaRef", 24, Number},
    {"AlphaFunc", 25, Compare},
    {"DitherEnable", 26, Bool},
    {"AlphaBlendEnable", 27, Bool},
    {"FogEnable", 28, Bool},
    {"SpecularEnable", 29, Bool},
    {"FogColor", 34, Number},
    {"FogStart", 36, FloatBits},
    {"FogEnd", 37, FloatBits},
    {"FogDensity", 38, FloatBits},
    {"StencilEnable", 52, Bool},
    {"StencilFail", 53, StencilOp},
    {"StencilZFail", 54, StencilOp},
    {"StencilPass", 55, StencilOp},
    {"StencilFunc", 56, Compare},
    {"StencilRef", 57, Number},
    {"StencilMask", 58, Number},
    {"StencilWriteMask", 59, Number},
    {"TextureFactor", 60, Number},
    {"Lighting", 137, Bool},
    {"Ambient", 139, Number},
    {"ColorVertex", 141, Bool},
    {"NormalizeNormals", 143, Bool},
    {"ColorWriteEnable", 168, Number},
    {"BlendOp", 171, BlendOp},
    {"SlopeScaleDepthBias", 175, FloatBits},
    {"DepthBias", 195, FloatBits},
    {"SeparateAlphaBlendEnable", 206, Bool},
    {"SrcBlendAlpha", 207, Blend},
    {"DestBlendAlpha", 208, Blend},
    {"BlendOpAlpha", 209, BlendOp},
};

// Sampler states by their effect names; each takes the sampler's index in brackets.
const StateName s_SamplerStates[] = {
    {"AddressU", 1, Address},      {"AddressV", 2, Address},        {"AddressW", 3, Address},
    {"BorderColor", 4, Number},    {"MagFilter", 5, Filter},        {"MinFilter", 6, Filter},
    {"MipFilter", 7, Filter},      {"MipMapLodBias", 8, FloatBits}, {"MaxMipLevel", 9, Number},
    {"MaxAnisotropy", 10, Number},
};

// Compares without regard to case, so zenable finds ZEnable. The lengths are compared first, which
// also keeps the loop inside both strings.
bool SameName(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    // The casts are needed because tolower is undefined for the negative values a plain char can
    // have.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The value of a state's word: a value name of its kind, true or false, or a number (decimal, 0x hex, or a
// float for the float states, sent as its bits).
bool StateValue(ValueKind kind, const std::string& word, uint32_t& value)
{
    // The kind decides what a name means: Zero is 1 for Blend but 2 for StencilOp, and None is 1
    // for Cull but 0 for Filter.
    for (const ValueName& v : s_Values[kind])
        if (v.m_Name != nullptr && SameName(word, v.m_Name))
        {
            value = v.m_Value;
            return true;
        }
    if (SameName(word, "true") || SameName(word, "false"))
    {
        value = SameName(word, "true") ? 1u : 0u;
        return true;
    }
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (kind == FloatBits)
    {
        float f = 0.0f;
        // from_chars does not accept a leading '+', so it is stepped over. The caller has made
        // sure that the word is not empty, which word[0] relies on.
        const auto result = std::from_chars(first + (word[0] == '+' ? 1 : 0), last, f);
        // The whole word must be used up: 1.0f stops at the f and is refused.
        if (result.ec != std::errc() || result.ptr != last)
            return false;
        // Copies the bits instead of converting the number: 0.5 is sent as 0x3F000000.
        std::memcpy(&value, &f, 4);
        return true;
    }
    int base = 10;
    // from_chars knows no 0x prefix, so it is skipped: 0xFF is read as FF in base 16, giving 255.
    // A bare 0x stays decimal, stops at the x and is refused.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        first += 2, base = 16;
    const auto result = std::from_chars(first, last, value, base);
    // Numbers beyond 32 bits fail through ec. A minus sign fails too, as the target is unsigned.
    return result.ec == std::errc() && result.ptr == last && first != last;
}

// One vertex input. FindInputs reports the usage and index to the pass, while BuildStage writes
// the name and location into the source.
struct InputName
{
    const char* m_Name;
    uint32_t m_Usage;
    uint32_t m_Index;
    uint32_t m_Location;
};

// The vertex stage's inputs: their names, the declaration usages they read and their attribute locations.
const InputName s_Inputs[] = {
    {"vh_Position", 0, 0, 0},  {"vh_Normal", 3, 0, 1},    {"vh_Color", 10, 0, 2},       {"vh_Specular", 10, 1, 3},
    {"vh_TexCoord0", 5, 0, 4}, {"vh_TexCoord1", 5, 1, 5}, {"vh_TexCoord2", 5, 2, 6},    {"vh_TexCoord3", 5, 3, 7},
    {"vh_TexCoord4", 5, 4, 8}, {"vh_TexCoord5", 5, 5, 9}, {"vh_TexCoord6", 5, 6, 10},   {"vh_TexCoord7", 5, 7, 11},
    {"vh_Tangent", 6, 0, 12},  {"vh_Binormal", 7, 0, 13}, {"vh_BlendWeight", 1, 0, 14}, {"vh_BlendIndices", 2, 0, 15},
};

// The inputs a vertex stage's code names, in the order it first names them.
std::vector<pfEffectInput> FindInputs(const std::string& code)
{
    std::vector<pfEffectInput> inputs;
    for (size_t at = code.find("vh_"); at != std::string::npos; at = code.find("vh_", at + 3))
    {
        // An identifier that merely contains the prefix, such as my_vh_Color, is not an input.
        if (at > 0 && IsIdentChar(code[at - 1]))
            continue;
        size_t end = at;
        // The identifier is read to its end before the comparison, so vh_TexCoord10 does not count
        // as vh_TexCoord1.
        while (end < code.size() && IsIdentChar(code[end]))
            ++end;
        const std::string name = code.substr(at, end - at);
        for (const InputName& input : s_Inputs)
            if (name == input.m_Name)
            {
                const pfEffectInput found{input.m_Usage, input.m_Index};
                // An input used several times is listed once.
                if (std::find(inputs.begin(), inputs.end(), found) == inputs.end())
                    inputs.push_back(found);
            }
    }
    return inputs;
}

// Whether the code names a function main: the identifier main followed by '('.
bool HasMain(const std::string& code)
{
    for (size_t at = code.find("main"); at != std::string::npos; at = code.find("main", at + 4))
    {
        // Passes over words that end in main, such as domain. A word that begins with it, such as
        // mainLight, fails below, because its next character is not '('.
        if (at > 0 && IsIdentChar(code[at - 1]))
            continue;
        size_t next = at + 4;
        while (next < code.size() && (code[next] == ' ' || code[next] == '\t' || code[next] == '\n'))
            ++next;
        if (next < code.size() && code[next] == '(')
            return true;
    }
    return false;
}

// A cursor over the expanded lines that skips blanks and comments and reads the format's words.
class Scanner
{
public:
    // Everything is held by reference, so the caller's vectors must outlive the scanner. The
    // entries of texts and origins belong together by index: origins gives the source and the line
    // number of each text.
    Scanner(const std::vector<std::string>& sources, const std::vector<std::string>& texts,
            const std::vector<std::pair<uint32_t, uint32_t>>& origins, std::string& errors)
        : m_Sources(sources), m_Texts(texts), m_Origins(origins), m_Errors(errors)
    {
    }

    // Skips blanks and comments; false at the end of the text.
    bool SkipBlanks()
    {
        while (m_Line < m_Texts.size())
        {
            const std::string& text = m_Texts[m_Line];
            // The mark is a member because a block comment may run over several lines.
            if (m_InComment)
            {
                const size_t end = text.find("*/", m_Column);
                if (end == std::string::npos)
                {
                    NextLine();
                    continue;
                }
                m_Column = end + 2;
                m_InComment = false;
                continue;
            }
            while (m_Column < text.size() && (text[m_Column] == ' ' || text[m_Column] == '\t' ||
                                              text[m_Column] == '\r' || text[m_Column] == '\f'))
                ++m_Column;
            if (m_Column >= text.size() || text.compare(m_Column, 2, "//") == 0)
            {
                NextLine();
                continue;
            }
            if (text.compare(m_Column, 2, "/*") == 0)
            {
                m_InComment = true;
                m_Column += 2;
                continue;
            }
            return true;
        }
        return false;
    }

    // The next word: an identifier, a number or one punctuation character; empty at the end.
    std::string Next()
    {
        if (!SkipBlanks())
            return std::string();
        const std::string& text = m_Texts[m_Line];
        // Remembered for Fail, which names the line of the last word read. At the end of the text
        // Next returns before this, so the previous word's line stands.
        m_TokenLine = m_Line;
        const size_t start = m_Column;
        const char c = text[m_Column];
        // A number takes letters, dots and signs with it, so 1e-5 and 0xFF come back whole. So
        // does 1.0f, which the number readers then refuse. Any other character is a word of its
        // own.
        if (IsIdentStart(c))
            while (m_Column < text.size() && IsIdentChar(text[m_Column]))
                ++m_Column;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')
            while (m_Column < text.size() && (IsIdentChar(text[m_Column]) || text[m_Column] == '.' ||
                                              text[m_Column] == '-' || text[m_Column] == '+'))
                ++m_Column;
        else
            ++m_Column;
        return text.substr(start, m_Column - start);
    }

    // Reads the code up to the brace that closes the one just read, with line markers, into code.
    bool ReadBlock(std::string& code)
    {
        // The caller has read the opening brace, so counting starts at 1. In "{ if (a) { b; } }"
        // the depth goes 1, 2, 1, 0, and the loop stops on the last brace.
        uint32_t depth = 1;
        bool blockComment = false;
        bool marked = false;
        uint32_t lastSource = 0, lastNumber = 0;
        std::string current;
        while (m_Line < m_Texts.size())
        {
            const std::string& text = m_Texts[m_Line];
            const size_t begin = m_Column;
            for (; m_Column < text.size(); ++m_Column)
            {
                const char c = text[m_Column];
                if (blockComment)
                {
                    // Braces inside comments are not counted; otherwise one in a remark would end
                    // the block too early or too late.
                    if (text.compare(m_Column, 2, "*/") == 0)
                        blockComment = false, ++m_Column;
                    continue;
                }
                if (text.compare(m_Column, 2, "//") == 0)
                {
                    // The comment is skipped for the brace count only. Moving the column to the
                    // end of the line means that its text is still copied below.
                    m_Column = text.size();
                    break;
                }
                if (text.compare(m_Column, 2, "/*") == 0)
                {
                    blockComment = true, ++m_Column;
                    continue;
                }
                if (c == '{')
                    ++depth;
                else if (c == '}' && --depth == 0)
                    break;
            }
            const auto [source, number] = m_Origins[m_Line];
            if (!marked || source != lastSource || number != lastNumber + 1)
            {
                code += "#line " + std::to_string(number) + " " + std::to_string(source) + "\n";
                marked = true;
            }
            lastSource = source, lastNumber = number;
            // A piece that begins after text of the format keeps its column with blanks.
            code.append(begin, ' ');
            // Copies up to m_Column, which is the end of the line or the closing brace; the brace
            // itself is not part of the code.
            code.append(text, begin, m_Column - begin);
            code += '\n';
            if (depth == 0)
            {
                // Steps over the closing brace, so that the next word may follow on the same line.
                ++m_Column;
                return true;
            }
            NextLine();
        }
        // The fault is named at the block's opening word.
        return Fail("the code block is not closed");
    }

    // Adds one message in the form name(line): text and returns false, so that a parser can return
    // the call itself.
    bool Fail(const std::string& message)
    {
        const size_t line = m_TokenLine < m_Texts.size() ? m_TokenLine : m_Texts.size() - 1;
        const std::string& name = m_Origins.empty() ? m_Sources[0] : m_Sources[m_Origins[line].first];
        const uint32_t number = m_Origins.empty() ? 1 : m_Origins[line].second;
        m_Errors += name + "(" + std::to_string(number) + "): " + message + "\n";
        return false;
    }

    // Moves the line that Fail names to the cursor, for a fault that belongs to no word just read.
    void MarkToken() { m_TokenLine = m_Line; }

private:
    void NextLine()
    {
        ++m_Line;
        m_Column = 0;
    }

    const std::vector<std::string>& m_Sources;
    const std::vector<std::string>& m_Texts;
    const std::vector<std::pair<uint32_t, uint32_t>>& m_Origins;
    std::string& m_Errors;
    size_t m_Line = 0;
    size_t m_Column = 0;
    size_t m_TokenLine = 0;
    bool m_InComment = false;
};

// One state of a pass: Name = value; or Name[sampler] = value; by the state's effect name.
bool ParseState(Scanner& scan, const std::string& word, pfEffectPass& pass)
{
    const StateName* state = nullptr;
    // The kind has to go with the number, because the two tables use the same numbers: 7 is
    // ZEnable among the render states and MipFilter among the sampler states.
    uint32_t kind = pfEffectState::Render;
    for (const StateName& n : s_RenderStates)
        if (SameName(word, n.m_Name))
            state = &n;
    for (const StateName& n : s_SamplerStates)
        if (SameName(word, n.m_Name))
            state = &n, kind = pfEffectState::Sampler;
    // At the end of the text the word is empty and matches no state, so a pass that is not closed
    // fails here and the caller's loop ends.
    if (state == nullptr)
        return scan.Fail("expected a state, 'vertex', 'fragment' or '}' in pass '" + pass.m_Name + "', found '" + word +
                         "'");
    if (pass.m_States.size() >= pfEffectFile::MaxStates)
        return scan.Fail("pass '" + pass.m_Name + "' sets more than " + std::to_string(pfEffectFile::MaxStates) +
                         " states");
    pfEffectState entry;
    entry.m_Kind = kind;
    entry.m_State = state->m_State;
    std::string next = scan.Next();
    // "MinFilter[1] = Linear;" arrives as the words MinFilter, [, 1, ], =, Linear and ;. The entry
    // becomes a Sampler state with sampler 1, state 6 and value 2.
    if (kind == pfEffectState::Sampler)
    {
        if (next != "[")
            return scan.Fail("the sampler state '" + word + "' needs its sampler's index");
        const std::string index = scan.Next();
        const auto result = std::from_chars(index.data(), index.data() + index.size(), entry.m_Sampler);
        // The index must be a whole number and name one of the stages that texture parameters can
        // have.
        if (result.ec != std::errc() || result.ptr != index.data() + index.size() ||
            entry.m_Sampler >= pfEffectFile::MaxTextures)
            return scan.Fail("bad sampler index '" + index + "'");
        if (scan.Next() != "]")
            return scan.Fail("expected ']' after the sampler index");
        next = scan.Next();
    }
    if (next != "=")
        return scan.Fail("expected '=' after the state '" + word + "'");
    const std::string value = scan.Next();
    // The empty test comes first, because StateValue looks at the first character of the word.
    if (value.empty() || !StateValue(state->m_Kind, value, entry.m_Value))
        return scan.Fail("bad value '" + value + "' of the state '" + word + "'");
    if (scan.Next() != ";")
        return scan.Fail("expected ';' after the state '" + word + "'");
    // Entries keep the order of the text and are not merged, so a state written twice is sent
    // twice and the later value stands.
    pass.m_States.push_back(entry);
    return true;
}

} // namespace

bool pfEffectFile::IsIdentifier(const char* text)
{
    if (text == nullptr || !IsIdentStart(text[0]))
        return false;
    for (const char* c = text; *c != 0; ++c)
        if (!IsIdentChar(*c))
            return false;
    return true;
}

// Works in two steps: Expand turns the text and its includes into one list of lines with their
// origins, and ParseLines reads that list. On failure the members may be partly filled, so the
// result counts only when true is returned.
bool pfEffectFile::Parse(const char* data, size_t length, const char* fileName, pfEffectInclude* include,
                         std::string& errors)
{
    // Source 0 is the effect itself. The members are all reset, so that a second call does not mix
    // with the first.
    m_Sources.assign(1, fileName != nullptr && *fileName != 0 ? fileName : "effect");
    m_Lines.clear();
    m_Parameters.clear();
    m_Techniques.clear();
    m_Shared.clear();
    m_Declarations.clear();
    m_Structures.clear();
    m_TextureCount = 0;
    // A null pointer with length 0 passes as an empty text, which ParseLines then refuses for
    // having no technique.
    if (data == nullptr && length != 0)
    {
        errors += m_Sources[0] + "(1): no text\n";
        return false;
    }
    if (!Expand(data, length, 0, include, 0, errors))
        return false;
    return ParseLines(errors);
}

// Appends each line to m_Lines with its source and number; the lines of an include take the place
// of its directive. This happens before code blocks are recognised, so an #include inside one is
// replaced too.
bool pfEffectFile::Expand(const char* data, size_t length, uint32_t source, pfEffectInclude* include, uint32_t depth,
                          std::string& errors)
{
    uint32_t number = 0;
    size_t at = 0;
    while (at < length)
    {
        const char* begin = data + at;
        const void* newline = std::memchr(begin, '\n', length - at);
        const size_t lineLength = newline != nullptr ? size_t(static_cast<const char*>(newline) - begin) : length - at;
        // Steps over the line break as well. For a last line without one, at ends one past length,
        // which still stops the loop.
        at += lineLength + 1;
        ++number;
        std::string text(begin, lineLength);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.find('\0') != std::string::npos)
        {
            errors += m_Sources[source] + "(" + std::to_string(number) + "): a null character\n";
            return false;
        }
        if (m_Lines.size() >= s_MaxLines)
        {
            errors += m_Sources[source] + "(" + std::to_string(number) + "): the effect is too long\n";
            return false;
        }
        size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text.compare(first, 8, "#include") != 0)
        {
            m_Lines.push_back({source, number, std::move(text)});
            continue;
        }
        auto fail = [&](const std::string& message) {
            errors += m_Sources[source] + "(" + std::to_string(number) + "): " + message + "\n";
            return false;
        };
        const size_t open = text.find_first_of("\"<", first + 8);
        // The closing character follows from the opening one: "name" or <name>.
        const char close = open != std::string::npos && text[open] == '<' ? '>' : '"';
        const size_t end = open != std::string::npos ? text.find(close, open + 1) : std::string::npos;
        if (end == std::string::npos || end == open + 1)
            return fail("#include needs a quoted name");
        const std::string name = text.substr(open + 1, end - open - 1);
        // The effect itself has depth 0. With a limit of 4, includes could reach depths 1 to 3,
        // and a file that includes itself stops there.
        if (depth + 1 >= MaxIncludeDepth)
            return fail("includes nest deeper than " + std::to_string(MaxIncludeDepth) + " at \"" + name + "\"");
        const void* included = nullptr;
        uint32_t bytes = 0;
        // A null text is accepted only together with a size of 0, as an empty include.
        if (include == nullptr || include->Open(name.c_str(), included, bytes) != pfD3D_OK ||
            (included == nullptr && bytes != 0))
            return fail("cannot open the include \"" + name + "\"");
        // The position in this list is the source number used in line markers and messages. A file
        // included twice gets two entries. Names are reached by index throughout, since growing
        // the list may move them.
        m_Sources.push_back(name);
        const bool expanded = Expand(static_cast<const char*>(included), bytes, uint32_t(m_Sources.size() - 1), include,
                                     depth + 1, errors);
        // Closed before the result is looked at, so that a failed expansion gives the text back
        // too. It may not come earlier, because Expand reads from it; m_Lines holds copies.
        include->Close(included);
        if (!expanded)
            return false;
    }
    return true;
}

// Reads the declarations in the order of the text. Each branch consumes its own closing ';' or
// '}', so the loop always stands at the start of a declaration. An empty word means the end of the
// text.
bool pfEffectFile::ParseLines(std::string& errors)
{
    // These two vectors stay in this function because the scanner refers to them as long as it
    // reads.
    std::vector<std::string> texts;
    std::vector<std::pair<uint32_t, uint32_t>> origins;
    texts.reserve(m_Lines.size());
    for (const Line& line : m_Lines)
    {
        texts.push_back(line.m_Text);
        origins.emplace_back(line.m_Source, line.m_Number);
    }
    Scanner scan(m_Sources, texts, origins, errors);
    auto expect = [&](const char* word) {
        const std::string got = scan.Next();
        return got == word ? true : scan.Fail(std::string("expected '") + word + "', found '" + got + "'");
    };
    // The names as written. m_Parameters cannot serve for the duplicate test, since arrays and
    // structures are stored there under longer names such as lights[0].
    std::vector<std::string> declared;
    for (std::string word = scan.Next(); !word.empty(); word = scan.Next())
    {
        if (word == "parameter")
        {
            const std::string type = scan.Next();
            const TypeName* found = nullptr;
            for (const TypeName& t : s_Types)
                if (type == t.m_Name)
                    found = &t;
            const Structure* structure = nullptr;
            for (const Structure& st : m_Structures)
                if (type == st.m_Name)
                    structure = &st;
            if (found == nullptr && structure == nullptr)
                return scan.Fail("unknown parameter type '" + type + "'");
            const std::string name = scan.Next();
            // The prefix vh_ is kept for the names BuildStage writes itself: the vertex inputs and
            // vh_StageMain.
            if (!IsIdentifier(name.c_str()) || name.compare(0, 3, "vh_") == 0)
                return scan.Fail("bad parameter name '" + name + "'");
            if (std::find(declared.begin(), declared.end(), name) != declared.end())
                return scan.Fail("parameter '" + name + "' declared twice");
            declared.push_back(name);
            std::string next = scan.Next();
            // 0 stands for a parameter that is no array, which is why a written size of 0 is
            // refused below.
            uint32_t count = 0;
            if (next == "[")
            {
                const std::string size = scan.Next();
                const auto result = std::from_chars(size.data(), size.data() + size.size(), count);
                if (result.ec != std::errc() || result.ptr != size.data() + size.size() || count == 0 ||
                    count > MaxParameters)
                    return scan.Fail("bad array size '" + size + "' of '" + name + "'");
                if (!expect("]"))
                    return false;
                next = scan.Next();
            }
            if ((count != 0 || structure != nullptr) && next == "=")
                return scan.Fail("an array or a structure takes no value ('" + name + "')");
            if (found != nullptr && found->m_Type == pfEffectParameterType::Texture && count != 0)
                return scan.Fail("a texture parameter cannot be an array ('" + name + "')");
            pfEffectParameter parameter;
            if (found != nullptr)
            {
                parameter.m_Type = found->m_Type;
                // The two texture variants share one type, so the GLSL name is what tells them
                // apart.
                parameter.m_Compare = found->m_Glsl == std::string("sampler2DShadow");
                parameter.m_Cube = found->m_Glsl == std::string("samplerCube");
            }
            parameter.m_Name = name;
            // The number of floats a value needs; 0 for a texture and for a structure.
            const uint32_t floats = found != nullptr ? uint32_t(parameter.m_Type) : 0;
            if (next == "=")
            {
                if (floats == 0)
                    return scan.Fail("a texture parameter takes no value");
                // Values are separated by blanks, as in "float4 tint = 1 0.5 0 1;". A comma would
                // be a word of its own and fail as a number. If the text ends first, next is empty
                // and a test below refuses it.
                for (next = scan.Next(); next != ";" && !next.empty(); next = scan.Next())
                {
                    float value = 0.0f;
                    const char* last = next.data() + next.size();
                    const char* first = next.data() + (next[0] == '+' ? 1 : 0);
                    const auto result = std::from_chars(first, last, value);
                    if (result.ec != std::errc() || result.ptr != last)
                        return scan.Fail("bad number '" + next + "'");
                    parameter.m_Default.push_back(value);
                    if (parameter.m_Default.size() > floats)
                        return scan.Fail("too many values for '" + parameter.m_Name + "'");
                }
                if (parameter.m_Default.size() != floats)
                    return scan.Fail("'" + parameter.m_Name + "' needs " + std::to_string(floats) + " values");
            }
            if (next != ";")
                return scan.Fail("expected ';' after parameter '" + parameter.m_Name + "'");
            // Every element (and every member of it) is a parameter of its own, named as its GLSL uniform.
            const uint32_t elements = count != 0 ? count : 1;
            const size_t members = structure != nullptr ? structure->m_Members.size() : 1;
            // Counts what will be added, not the declaration: an array of 4 structures with 3
            // members each takes 12 parameters.
            if (m_Parameters.size() + elements * members > MaxParameters)
                return scan.Fail("more than " + std::to_string(MaxParameters) + " parameters");
            const std::string glsl = structure != nullptr  ? structure->m_Name
                                     : parameter.m_Compare ? "sampler2DShadow"
                                     : parameter.m_Cube    ? "samplerCube"
                                                           : GlslType(parameter.m_Type);
            // GLSL gets one uniform for the whole declaration, as in "uniform vec4 tint[2];", even
            // though each element becomes a parameter below.
            m_Declarations +=
                "uniform " + glsl + " " + name + (count != 0 ? "[" + std::to_string(count) + "]" : "") + ";\n";
            if (floats == 0 && structure == nullptr)
            {
                if (m_TextureCount >= MaxTextures)
                    return scan.Fail("more than " + std::to_string(MaxTextures) + " texture parameters");
                // Stages are given out in the order of the texture declarations, so the third one
                // gets stage 2. Moving a declaration changes the stages of the textures around it.
                parameter.m_Stage = m_TextureCount++;
                m_Parameters.push_back(std::move(parameter));
                continue;
            }
            for (uint32_t e = 0; e < elements; ++e)
            {
                // The names must match how GLSL addresses the pieces: element 1 of the array
                // lights with the member color becomes lights[1].color.
                const std::string element = count != 0 ? name + "[" + std::to_string(e) + "]" : name;
                for (size_t m = 0; m < members; ++m)
                {
                    pfEffectParameter item;
                    if (structure != nullptr)
                    {
                        item.m_Name = element + "." + structure->m_Members[m].m_Name;
                        // Turns the member's number of floats back into the type it was taken
                        // from.
                        item.m_Type = pfEffectParameterType(structure->m_Members[m].m_Floats);
                    }
                    else
                    {
                        item.m_Name = element;
                        item.m_Type = parameter.m_Type;
                        item.m_Default = parameter.m_Default;
                    }
                    // Without a written value the parameter starts at zeros. The list must have
                    // the full length, because pfEffect takes it as the size of the parameter and
                    // sends all of it.
                    if (item.m_Default.empty())
                        item.m_Default.assign(uint32_t(item.m_Type), 0.0f);
                    m_Parameters.push_back(std::move(item));
                }
            }
        }
        else if (word == "struct")
        {
            Structure structure;
            structure.m_Name = scan.Next();
            if (!IsIdentifier(structure.m_Name.c_str()) || structure.m_Name.compare(0, 3, "vh_") == 0)
                return scan.Fail("bad structure name '" + structure.m_Name + "'");
            // A structure may not take a type word as its name, because a parameter's type is
            // looked up in both tables.
            for (const TypeName& t : s_Types)
                if (structure.m_Name == t.m_Name)
                    return scan.Fail("bad structure name '" + structure.m_Name + "'");
            for (const Structure& other : m_Structures)
                if (other.m_Name == structure.m_Name)
                    return scan.Fail("structure '" + structure.m_Name + "' declared twice");
            if (!expect("{"))
                return false;
            std::string code = "struct " + structure.m_Name + "\n{\n";
            // At the end of the text the type is empty and matches nothing, so a structure that is
            // not closed fails instead of looping.
            for (std::string type = scan.Next(); type != "}"; type = scan.Next())
            {
                const TypeName* found = nullptr;
                // Textures are left out: a member is stored as a count of floats and has no stage.
                for (const TypeName& t : s_Types)
                    if (type == t.m_Name && t.m_Type != pfEffectParameterType::Texture)
                        found = &t;
                if (found == nullptr)
                    return scan.Fail("bad member type '" + type + "' in structure '" + structure.m_Name + "'");
                Member member;
                member.m_Name = scan.Next();
                member.m_Floats = uint32_t(found->m_Type);
                if (!IsIdentifier(member.m_Name.c_str()))
                    return scan.Fail("bad member name '" + member.m_Name + "'");
                for (const Member& other : structure.m_Members)
                    if (other.m_Name == member.m_Name)
                        return scan.Fail("member '" + member.m_Name + "' declared twice");
                if (structure.m_Members.size() >= MaxParameters)
                    return scan.Fail("structure '" + structure.m_Name + "' has too many members");
                if (!expect(";"))
                    return false;
                code += std::string("    ") + found->m_Glsl + " " + member.m_Name + ";\n";
                structure.m_Members.push_back(std::move(member));
            }
            if (structure.m_Members.empty())
                return scan.Fail("structure '" + structure.m_Name + "' has no member");
            // Written at once, so that in the GLSL source the structure stands before the uniforms
            // that use it. For the same reason a parameter can only name a structure declared
            // above it.
            m_Declarations += code + "};\n";
            m_Structures.push_back(std::move(structure));
        }
        else if (word == "shared")
        {
            // ReadBlock appends, so several shared blocks join in the order of the text and go
            // into both stages of every pass.
            if (!expect("{") || !scan.ReadBlock(m_Shared))
                return false;
        }
        else if (word == "technique")
        {
            pfEffectTechnique technique;
            technique.m_Name = scan.Next();
            if (!IsIdentifier(technique.m_Name.c_str()))
                return scan.Fail("bad technique name '" + technique.m_Name + "'");
            for (const pfEffectTechnique& other : m_Techniques)
                if (other.m_Name == technique.m_Name)
                    return scan.Fail("technique '" + technique.m_Name + "' declared twice");
            if (!expect("{"))
                return false;
            for (word = scan.Next(); word != "}"; word = scan.Next())
            {
                // This also catches the empty word at the end of the text, when the technique is
                // not closed.
                if (word != "pass")
                    return scan.Fail("expected 'pass' or '}' in technique '" + technique.m_Name + "', found '" + word +
                                     "'");
                pfEffectPass pass;
                pass.m_Name = scan.Next();
                if (!IsIdentifier(pass.m_Name.c_str()))
                    return scan.Fail("bad pass name '" + pass.m_Name + "'");
                if (!expect("{"))
                    return false;
                scan.MarkToken();
                for (word = scan.Next(); word != "}"; word = scan.Next())
                {
                    // Points at the string the block goes to; null means that the word should be a
                    // state. Stages and states may therefore be mixed in any order.
                    std::string* stage = word == "vertex"     ? &pass.m_Vertex
                                         : word == "fragment" ? &pass.m_Fragment
                                                              : nullptr;
                    if (stage == nullptr)
                    {
                        if (!ParseState(scan, word, pass))
                            return false;
                        continue;
                    }
                    // ReadBlock writes at least a line marker, even for an empty block, so an
                    // empty string means that the stage has not been read yet.
                    if (!stage->empty())
                        return scan.Fail("pass '" + pass.m_Name + "' has two " + word + " stages");
                    if (!expect("{") || !scan.ReadBlock(*stage))
                        return false;
                    if (!HasMain(*stage))
                        return scan.Fail("the " + word + " stage of pass '" + pass.m_Name + "' has no main");
                    // Only the vertex stage has inputs from the vertex declaration.
                    if (stage == &pass.m_Vertex)
                        pass.m_Inputs = FindInputs(pass.m_Vertex);
                }
                if (pass.m_Vertex.empty() || pass.m_Fragment.empty())
                    return scan.Fail("pass '" + pass.m_Name + "' needs a vertex and a fragment stage");
                technique.m_Passes.push_back(std::move(pass));
            }
            if (technique.m_Passes.empty())
                return scan.Fail("technique '" + technique.m_Name + "' has no pass");
            m_Techniques.push_back(std::move(technique));
        }
        else
            return scan.Fail("expected 'parameter', 'struct', 'shared' or 'technique', found '" + word + "'");
    }
    if (m_Techniques.empty())
    {
        // The fault belongs to no single word, so the message names the end of the text.
        scan.MarkToken();
        return scan.Fail("the effect has no technique");
    }
    return true;
}

// Puts a stage together as version, definitions, inputs, declarations, shared code and the pass's
// own code. The order matters: #version must come first, and definitions must stand before the
// code that uses them. Parse must have succeeded before.
std::string pfEffectFile::BuildStage(const pfEffectPass& pass, bool vertex, const pfEffectDefine* defines) const
{
    std::string source = "#version 330 core\n";
    // Names and definitions are written unchecked; Create has refused bad names and line breaks
    // before this is called.
    for (const pfEffectDefine* d = defines; d != nullptr && d->Name != nullptr && d->Definition != nullptr; ++d)
    {
        source += "#define ";
        source += d->Name;
        source += ' ';
        source += d->Definition;
        source += '\n';
    }
    // Each input is declared, whether the pass uses it or not, as a vec4 at a fixed location, so
    // that a vertex declaration fits every program in the same way.
    if (vertex)
        for (const InputName& input : s_Inputs)
            source += "layout(location = " + std::to_string(input.m_Location) + ") in vec4 " + input.m_Name + ";\n";
    source += m_Declarations;
    source += m_Shared;
    // Renames the main of the pass so that the one added below can call it. It comes after the
    // shared code and is undone before the real main.
    if (vertex)
        source += "#define main vh_StageMain\n";
    source += vertex ? pass.m_Vertex : pass.m_Fragment;
    // Direct3D's clip space has z from 0 to w, OpenGL's from -w to w, so z becomes 2z - w. With w
    // = 1, a z of 0 becomes -1, 0.5 becomes 0 and 1 stays 1. Doing it here spares each effect from
    // doing it itself.
    if (vertex)
        source += "#undef main\nvoid main()\n{\n    vh_StageMain();\n"
                  "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n}\n";
    return source;
}

const std::string& pfEffectFile::GetSourceName(uint32_t index) const
{
    // Static, because a reference to it is returned.
    static const std::string s_Unknown = "?";
    return index < m_Sources.size() ? m_Sources[index] : s_Unknown;
}

// Takes the log line by line. "0:12(5): error: x" gives source 0 and number 12; the search for ':'
// then starts after the 12 and skips the column, so the line becomes "file(12): error: x". "0(12)
// : error x" ends up in the same form.
std::string pfEffectFile::NameLog(const std::string& log) const
{
    // Mesa writes "S:L(C): error: ...", other drivers "S(L) : error ...": both become "file(L)".
    std::string out;
    size_t at = 0;
    while (at < log.size())
    {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(at, end - at);
        at = end + 1;
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        uint32_t source = 0, number = 0;
        // 0 means that no position was found. A real one cannot be 0, because digits come before
        // it.
        size_t rest = 0;
        if (digits > 0 && digits < line.size() && (line[digits] == ':' || line[digits] == '('))
        {
            std::from_chars(line.data(), line.data() + digits, source);
            size_t numberEnd = digits + 1;
            while (numberEnd < line.size() && line[numberEnd] >= '0' && line[numberEnd] <= '9')
                ++numberEnd;
            // At least one digit must follow the separator, or the line is not taken as a
            // position.
            if (numberEnd > digits + 1)
            {
                std::from_chars(line.data() + digits + 1, line.data() + numberEnd, number);
                rest = line.find(':', numberEnd);
            }
        }
        // Lines without a position, or without a ':' after it, are copied as they are; empty lines
        // are dropped.
        if (rest != 0 && rest != std::string::npos)
            out += GetSourceName(source) + "(" + std::to_string(number) + ")" + line.substr(rest) + "\n";
        else if (!line.empty())
            out += line + "\n";
    }
    return out;
}
