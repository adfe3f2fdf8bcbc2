// pfEffectFile: the reader of the effect format: includes, parameters, shared code, techniques and passes.
#include "pfEffectFile.h"

#include "pfRenderTypes.h"

#include <charconv>
#include <cstring>

namespace {

// The most lines an effect may reach with its includes, so that an include that repeats itself stops.
constexpr size_t s_MaxLines = 200000;

bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

struct TypeName
{
    const char* m_Name;
    pfEffectParameterType m_Type;
    const char* m_Glsl;
};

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

// Whether the code names a function main: the identifier main followed by '('.
bool HasMain(const std::string& code)
{
    for (size_t at = code.find("main"); at != std::string::npos; at = code.find("main", at + 4))
    {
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
        m_TokenLine = m_Line;
        const size_t start = m_Column;
        const char c = text[m_Column];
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
                    if (text.compare(m_Column, 2, "*/") == 0)
                        blockComment = false, ++m_Column;
                    continue;
                }
                if (text.compare(m_Column, 2, "//") == 0)
                {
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
            code.append(text, begin, m_Column - begin);
            code += '\n';
            if (depth == 0)
            {
                ++m_Column;
                return true;
            }
            NextLine();
        }
        // The fault is named at the block's opening word.
        return Fail("the code block is not closed");
    }

    bool Fail(const std::string& message)
    {
        const size_t line = m_TokenLine < m_Texts.size() ? m_TokenLine : m_Texts.size() - 1;
        const std::string& name = m_Origins.empty() ? m_Sources[0] : m_Sources[m_Origins[line].first];
        const uint32_t number = m_Origins.empty() ? 1 : m_Origins[line].second;
        m_Errors += name + "(" + std::to_string(number) + "): " + message + "\n";
        return false;
    }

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

bool pfEffectFile::Parse(const char* data, size_t length, const char* fileName, pfEffectInclude* include,
                         std::string& errors)
{
    m_Sources.assign(1, fileName != nullptr && *fileName != 0 ? fileName : "effect");
    m_Lines.clear();
    m_Parameters.clear();
    m_Techniques.clear();
    m_Shared.clear();
    m_TextureCount = 0;
    if (data == nullptr && length != 0)
    {
        errors += m_Sources[0] + "(1): no text\n";
        return false;
    }
    if (!Expand(data, length, 0, include, 0, errors))
        return false;
    return ParseLines(errors);
}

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
        const char close = open != std::string::npos && text[open] == '<' ? '>' : '"';
        const size_t end = open != std::string::npos ? text.find(close, open + 1) : std::string::npos;
        if (end == std::string::npos || end == open + 1)
            return fail("#include needs a quoted name");
        const std::string name = text.substr(open + 1, end - open - 1);
        if (depth + 1 >= MaxIncludeDepth)
            return fail("includes nest deeper than " + std::to_string(MaxIncludeDepth) + " at \"" + name + "\"");
        const void* included = nullptr;
        uint32_t bytes = 0;
        if (include == nullptr || include->Open(name.c_str(), included, bytes) != pfD3D_OK ||
            (included == nullptr && bytes != 0))
            return fail("cannot open the include \"" + name + "\"");
        m_Sources.push_back(name);
        const bool expanded = Expand(static_cast<const char*>(included), bytes, uint32_t(m_Sources.size() - 1), include,
                                     depth + 1, errors);
        include->Close(included);
        if (!expanded)
            return false;
    }
    return true;
}

bool pfEffectFile::ParseLines(std::string& errors)
{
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
    for (std::string word = scan.Next(); !word.empty(); word = scan.Next())
    {
        if (word == "parameter")
        {
            const std::string type = scan.Next();
            const TypeName* found = nullptr;
            for (const TypeName& t : s_Types)
                if (type == t.m_Name)
                    found = &t;
            if (found == nullptr)
                return scan.Fail("unknown parameter type '" + type + "'");
            pfEffectParameter parameter;
            parameter.m_Type = found->m_Type;
            parameter.m_Compare = found->m_Glsl == std::string("sampler2DShadow");
            parameter.m_Cube = found->m_Glsl == std::string("samplerCube");
            parameter.m_Name = scan.Next();
            if (!IsIdentifier(parameter.m_Name.c_str()) || parameter.m_Name.compare(0, 3, "vh_") == 0)
                return scan.Fail("bad parameter name '" + parameter.m_Name + "'");
            for (const pfEffectParameter& other : m_Parameters)
                if (other.m_Name == parameter.m_Name)
                    return scan.Fail("parameter '" + parameter.m_Name + "' declared twice");
            if (m_Parameters.size() >= MaxParameters)
                return scan.Fail("more than " + std::to_string(MaxParameters) + " parameters");
            const uint32_t floats = uint32_t(parameter.m_Type);
            std::string next = scan.Next();
            if (next == "=")
            {
                if (floats == 0)
                    return scan.Fail("a texture parameter takes no value");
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
            if (floats == 0)
            {
                if (m_TextureCount >= MaxTextures)
                    return scan.Fail("more than " + std::to_string(MaxTextures) + " texture parameters");
                parameter.m_Stage = m_TextureCount++;
            }
            else if (parameter.m_Default.empty())
                parameter.m_Default.assign(floats, 0.0f);
            m_Parameters.push_back(std::move(parameter));
        }
        else if (word == "shared")
        {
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
                    std::string* stage = word == "vertex"     ? &pass.m_Vertex
                                         : word == "fragment" ? &pass.m_Fragment
                                                              : nullptr;
                    if (stage == nullptr)
                        return scan.Fail("expected 'vertex', 'fragment' or '}' in pass '" + pass.m_Name + "', found '" +
                                         word + "'");
                    if (!stage->empty())
                        return scan.Fail("pass '" + pass.m_Name + "' has two " + word + " stages");
                    if (!expect("{") || !scan.ReadBlock(*stage))
                        return false;
                    if (!HasMain(*stage))
                        return scan.Fail("the " + word + " stage of pass '" + pass.m_Name + "' has no main");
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
            return scan.Fail("expected 'parameter', 'shared' or 'technique', found '" + word + "'");
    }
    if (m_Techniques.empty())
    {
        scan.MarkToken();
        return scan.Fail("the effect has no technique");
    }
    return true;
}

std::string pfEffectFile::BuildStage(const pfEffectPass& pass, bool vertex, const pfEffectDefine* defines) const
{
    std::string source = "#version 330 core\n";
    for (const pfEffectDefine* d = defines; d != nullptr && d->Name != nullptr && d->Definition != nullptr; ++d)
    {
        source += "#define ";
        source += d->Name;
        source += ' ';
        source += d->Definition;
        source += '\n';
    }
    if (vertex)
        source += "layout(location = 0) in vec4 vh_Position;\nlayout(location = 1) in vec4 vh_Normal;\n"
                  "layout(location = 2) in vec4 vh_Color;\nlayout(location = 3) in vec4 vh_Specular;\n"
                  "layout(location = 4) in vec4 vh_TexCoord0;\nlayout(location = 5) in vec4 vh_TexCoord1;\n";
    for (const pfEffectParameter& p : m_Parameters)
        source += std::string("uniform ") +
                  (p.m_Compare ? "sampler2DShadow"
                   : p.m_Cube  ? "samplerCube"
                               : GlslType(p.m_Type)) +
                  " " + p.m_Name + ";\n";
    source += m_Shared;
    if (vertex)
        source += "#define main vh_StageMain\n";
    source += vertex ? pass.m_Vertex : pass.m_Fragment;
    if (vertex)
        source += "#undef main\nvoid main()\n{\n    vh_StageMain();\n"
                  "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n}\n";
    return source;
}

const std::string& pfEffectFile::GetSourceName(uint32_t index) const
{
    static const std::string s_Unknown = "?";
    return index < m_Sources.size() ? m_Sources[index] : s_Unknown;
}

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
        size_t rest = 0;
        if (digits > 0 && digits < line.size() && (line[digits] == ':' || line[digits] == '('))
        {
            std::from_chars(line.data(), line.data() + digits, source);
            size_t numberEnd = digits + 1;
            while (numberEnd < line.size() && line[numberEnd] >= '0' && line[numberEnd] <= '9')
                ++numberEnd;
            if (numberEnd > digits + 1)
            {
                std::from_chars(line.data() + digits + 1, line.data() + numberEnd, number);
                rest = line.find(':', numberEnd);
            }
        }
        if (rest != 0 && rest != std::string::npos)
            out += GetSourceName(source) + "(" + std::to_string(number) + ")" + line.substr(rest) + "\n";
        else if (!line.empty())
            out += line + "\n";
    }
    return out;
}
