// pfShaderAsm: the translator of assembled shader texts into GLSL stages: reading, checking, writing.
#include "pfShaderAsm.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// One operand as written: an optional negation or complement, the register, its index, modifiers, the
// swizzle or write mask.
struct Operand
{
    // Negate and complement exclude each other, since ParseOperand takes one prefix at most, and
    // for sources only.
    bool m_Negate = false;
    bool m_Complement = false;
    // Stays 0 until ParseOperand has recognised the register, which it uses to tell whether an
    // output name matched.
    char m_Kind = 0; // r, t, c, v, s, o (outputs: the name in m_Output), a
    // The decimal number after the kind letter, or the number inside the brackets for a c
    // register; it stays 0 for outputs, whose number is part of m_Output.
    uint32_t m_Index = 0;
    std::string m_Output;
    std::string m_Suffix; // _bias, _bx2, _x2 ...
    // Lower case and in xyzw letters after parsing, whichever way it was written; empty means the
    // full register.
    std::string m_Swizzle;
    // A constant read through the address register: c[index + a0.x].
    bool m_Relative = false;
};

// One row of the instruction table: it decides which shader versions accept a name and how many
// operands it must have, before any GLSL is written for it.
struct Opcode
{
    const char* m_Name;
    // Source operands only. Instruction expects one operand more than this, for the destination,
    // so mad with 3 sources takes 4 operands.
    int m_Sources;
    // A sum of the bits that Where returns: 7 is accepted everywhere, 5 by vertex and pixel 2.0
    // shaders, 6 by both pixel kinds.
    uint32_t m_Where; // 1 vertex, 2 pixel 1.x, 4 pixel 2.0
};

// A new row also needs a branch in Instruction that writes its expression, because a name found
// here without one ends in the unknown opcode failure there.
const Opcode s_Opcodes[] = {
    {"mov", 1, 7},      {"add", 2, 7},     {"sub", 2, 7},    {"mul", 2, 7},  {"mad", 3, 7}, {"dp3", 2, 7},
    {"dp4", 2, 7},      {"lrp", 3, 6},     {"cnd", 3, 2},    {"cmp", 3, 6},  {"nop", 0, 7}, {"tex", 0, 2},
    {"texcoord", 0, 2}, {"texld", 2, 4},   {"texldp", 2, 4}, {"rcp", 1, 5},  {"rsq", 1, 5}, {"min", 2, 5},
    {"max", 2, 5},      {"slt", 2, 1},     {"sge", 2, 1},    {"exp", 1, 5},  {"log", 1, 5}, {"expp", 1, 1},
    {"logp", 1, 1},     {"frc", 1, 5},     {"abs", 1, 4},    {"nrm", 1, 4},  {"pow", 2, 4}, {"m4x4", 2, 1},
    {"m4x3", 2, 1},     {"m3x4", 2, 1},    {"m3x3", 2, 1},   {"m3x2", 2, 1}, {"dst", 2, 1}, {"lit", 1, 1},
    {"crs", 2, 4},      {"texkill", 0, 6},
};

// Turns one text into one GLSL stage. The body is collected line by line while the registers,
// samplers and constants it uses are noted, and Run writes the declarations around it afterwards.
// The state is not reset between runs, so each text needs a Translator of its own.
class Translator
{
public:
    bool Run(const char* text, pfShaderAsm::Result& result, std::string& log);

private:
    // Logs the message with the current line number and returns false, so that callers can write
    // "return Fail(...)". Translation stops at the first failure, so a non-empty m_Log means that
    // the reason has already been given.
    bool Fail(const std::string& message)
    {
        m_Log += "line " + std::to_string(m_Line) + ": " + message + "\n";
        return false;
    }
    bool Version(const std::string& line);
    bool Instruction(std::string line);
    bool ParseOperand(const std::string& text, Operand& operand, bool destination);
    bool Declare(const std::string& usage, const Operand& operand);
    std::string Read(const Operand& operand, bool scalar = false);
    std::string Register(char kind, uint32_t index);
    std::string WriteTarget(const Operand& operand, std::string& mask);

    // Gives the single bit to test against Opcode::m_Where; it depends on Version having run.
    uint32_t Where() const { return !m_Pixel ? 1u : m_Major < 2 ? 2u : 4u; }

    bool m_Pixel = false;
    uint32_t m_Major = 0, m_Minor = 0;
    uint32_t m_Line = 0;
    // Counts nop and a matrix instruction as one each; def and dcl lines return before the count
    // and are left out.
    uint32_t m_Instructions = 0;
    // The highest uniform constant index used plus one, not the number of different constants: a
    // text that reads just c7 gives 8. Constants given by def don't count.
    uint32_t m_Constants = 0;
    // One bit for each sampler number that is sampled, so s0 and s2 give 5. Run declares a uniform
    // for each set bit.
    uint32_t m_Samplers = 0;
    // Bits of the samplers declared as _cube. A bit must be set before the instruction that
    // samples it, since the coordinate's form is chosen while that line is translated.
    uint32_t m_CubeSamplers = 0;
    std::string m_Log;
    std::ostringstream m_Body;
    // Constant register to the GLSL vec4 text of its def. Run writes each entry out as a local
    // constant named d and the register number.
    std::map<uint32_t, std::string> m_Defined;
    std::map<uint32_t, std::string> m_Inputs; // vertex input register -> attribute name
    std::set<std::string> m_Written;
};

// Accepts exactly six characters once blanks are removed, such as "vs.1.1" or "ps_2_0", with the
// digits at positions 3 and 5. Sets the fields by which the other methods choose register limits,
// opcodes and GLSL names, so it must come before any instruction.
bool Translator::Version(const std::string& line)
{
    std::string v;
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            v += char(std::tolower(static_cast<unsigned char>(c)));
    if (v.size() != 6 || (v[0] != 'v' && v[0] != 'p') || v[1] != 's' || (v[2] != '.' && v[2] != '_') ||
        (v[4] != '.' && v[4] != '_') || !std::isdigit(static_cast<unsigned char>(v[3])) ||
        !std::isdigit(static_cast<unsigned char>(v[5])))
        return Fail("the text does not begin with a version (vs.1.1, ps.1.1 or ps.2.0): '" + line + "'");
    m_Pixel = v[0] == 'p';
    m_Major = uint32_t(v[3] - '0');
    m_Minor = uint32_t(v[5] - '0');
    // Pixel 1.1 to 1.3 and 2.0, and vertex 1.1, are taken; ps.1.4 or vs.2.0 is well formed but
    // refused.
    const bool known = m_Pixel ? ((m_Major == 1 && m_Minor >= 1 && m_Minor <= 3) || (m_Major == 2 && m_Minor == 0))
                               : (m_Major == 1 && m_Minor == 1);
    if (!known)
        return Fail("version " + v + " is not assembled");
    return true;
}

// Reads an operand from the outside in: prefix, brackets, swizzle after the dot, modifier after
// the underscore, then the register itself. For example "-r1_bx2.a" gives negate, kind r, index 1,
// suffix "_bx2" and swizzle "w". With destination set, prefixes and modifiers are refused and the
// swizzle is checked as a write mask.
bool Translator::ParseOperand(const std::string& raw, Operand& op, bool destination)
{
    std::string text;
    for (char c : raw)
        if (!std::isspace(static_cast<unsigned char>(c)))
            text += c;
    if (text.empty())
        return Fail("an operand is missing");
    // Where the register name begins, after any prefix: 2 for "1-r0", 1 for "-r0", otherwise 0.
    size_t at = 0;
    if (!destination && text.compare(0, 2, "1-") == 0)
        op.m_Complement = true, at = 2;
    else if (!destination && text[0] == '-')
        op.m_Negate = true, at = 1;
    // Brackets are resolved before the search for the dot, because the dot in "a0.x" would
    // otherwise be taken for the start of the swizzle.
    if (const size_t open = text.find('[', at); open != std::string::npos)
    {
        // c[n], c[a0.x], c[n + a0.x] or c[a0.x + n]: the register becomes cn, read relative to a0.x.
        const size_t close = text.find(']', open);
        if (close == std::string::npos || open != at + 1 || std::tolower(static_cast<unsigned char>(text[at])) != 'c')
            return Fail("'" + raw + "' is no constant register in brackets");
        std::string inside;
        for (char c : text.substr(open + 1, close - open - 1))
            inside += char(std::tolower(static_cast<unsigned char>(c)));
        uint32_t base = 0;
        bool number = false;
        size_t from = 0;
        // Goes through the terms between plus signs. The end condition includes inside.size() so
        // that empty brackets or a trailing plus yield an empty term, which is refused. A missing
        // number leaves the base at 0.
        while (from <= inside.size())
        {
            const size_t plus = std::min(inside.find('+', from), inside.size());
            const std::string term = inside.substr(from, plus - from);
            if (term == "a0.x" || term == "a0")
            {
                if (op.m_Relative)
                    return Fail("'" + raw + "' names the address register twice");
                op.m_Relative = true;
            }
            else if (!term.empty() && term.size() <= 3 && term.find_first_not_of("0123456789") == std::string::npos &&
                     !number)
                base = uint32_t(std::strtoul(term.c_str(), nullptr, 10)), number = true;
            else
                return Fail("'" + raw + "' has an index that is neither a number nor a0.x");
            from = plus + 1;
        }
        if (op.m_Relative && (destination || m_Pixel))
            return Fail("'" + raw + "': only a vertex shader's sources are read through the address register");
        // The brackets are replaced by the plain number so that the code below sees one form:
        // "c[a0.x+12].x" becomes "c12.x", with m_Relative set. The base must then pass the same
        // limit as a direct index.
        text = text.substr(0, open) + std::to_string(base) + text.substr(close + 1);
    }
    const size_t dot = text.find('.', at);
    std::string name = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (dot != std::string::npos)
        op.m_Swizzle = text.substr(dot + 1);
    // The swizzle has already been cut off, so what follows the underscore is the modifier alone.
    const size_t underscore = name.find('_');
    if (underscore != std::string::npos)
    {
        op.m_Suffix = name.substr(underscore);
        name.erase(underscore);
    }
    std::string lower;
    for (char c : name)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty())
        return Fail("an operand has no register");
    static const char* const s_Outputs[] = {"opos", "od0", "od1", "ofog", "opts", "oc0", "ot0",
                                            "ot1",  "ot2", "ot3", "ot4",  "ot5",  "ot6", "ot7"};
    // Outputs are matched by their whole name first, since the letter o isn't among the register
    // kinds tested below.
    for (const char* o : s_Outputs)
        if (lower == o)
        {
            op.m_Kind = 'o';
            op.m_Output = lower;
            break;
        }
    if (op.m_Kind == 0)
    {
        op.m_Kind = lower[0];
        // Two to four characters means one to three digits, so the conversion below can't
        // overflow.
        if (std::string("rtcvsa").find(op.m_Kind) == std::string::npos || lower.size() < 2 || lower.size() > 4)
            return Fail("unknown register '" + name + "'");
        for (size_t i = 1; i < lower.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(lower[i])))
                return Fail("unknown register '" + name + "'");
        op.m_Index = uint32_t(std::strtoul(lower.c_str() + 1, nullptr, 10));
    }
    // The limits follow the order of the letters in "rtcvsa", and the two must be kept in step.
    // They also match the GLSL that Run writes: twelve r variables, eight texture coordinates and
    // eight sampler bits.
    const uint32_t limits[] = {
        12, 8, m_Pixel ? pfShaderAsm::MaxPixelConstants : pfShaderAsm::MaxVertexConstants, m_Pixel ? 2u : 16u, 8, 1};
    const size_t kind = std::string("rtcvsa").find(op.m_Kind);
    if (op.m_Kind != 'o' && op.m_Index >= limits[kind])
        return Fail("register '" + name + "' is past the registers of its kind");
    // Fails when both sides agree: a vertex shader naming oc0, or a pixel shader naming any output
    // other than oc0.
    if (op.m_Kind == 'o' && !m_Pixel == (op.m_Output == "oc0"))
        return Fail("register '" + name + "' is no output of this kind of shader");
    if (op.m_Kind == 'a' && (!destination || m_Pixel || op.m_Swizzle != "x"))
        return Fail("the address register is written as a0.x by a vertex shader, and read in brackets only");
    if (!op.m_Suffix.empty())
    {
        static const char* const s_Suffixes[] = {"_bias", "_bx2", "_x2", "_bx2", "_dz", "_dw", "_da", "_db"};
        bool known = false;
        for (const char* s : s_Suffixes)
            known = known || op.m_Suffix == s;
        if (destination || !known || !m_Pixel)
            return Fail("unknown modifier '" + op.m_Suffix + "' on '" + name + "'");
    }
    if (op.m_Swizzle.size() > 4)
        return Fail("swizzle '" + op.m_Swizzle + "' is too long");
    for (char& c : op.m_Swizzle)
    {
        // Colour letters are folded to positions, so ".a" and ".w" are the same from here on and
        // the order test below needs one alphabet.
        c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t where = std::string("rgba").find(c);
        if (where != std::string::npos)
            c = "xyzw"[where];
        if (std::string("xyzw").find(c) == std::string::npos)
            return Fail("swizzle '" + op.m_Swizzle + "' has an unknown component");
    }
    // A mask has to rise strictly through x, y, z, w, so "xz" passes while "zx" and "xx" fail.
    // GLSL can't assign to a repeated component.
    if (destination)
        for (size_t i = 1; i < op.m_Swizzle.size(); ++i)
            if (std::string("xyzw").find(op.m_Swizzle[i]) <= std::string("xyzw").find(op.m_Swizzle[i - 1]))
                return Fail("write mask '" + op.m_Swizzle + "' is out of order");
    return true;
}

// Gives the GLSL name of a register. It also records the use of uniform constants in m_Constants,
// so it must be called for each constant that the body reads.
std::string Translator::Register(char kind, uint32_t index)
{
    const std::string n = std::to_string(index);
    switch (kind)
    {
    case 'r':
        return "r" + n;
    case 't':
        return m_Pixel && m_Major >= 2 ? "vTex[" + n + "]" : "t" + n;
    case 'c':
        // A register already given by def is read from its local constant. One that has no def yet
        // goes to the uniform array, so the def line has to precede the use.
        if (m_Defined.count(index) != 0)
            return "d" + n;
        m_Constants = std::max(m_Constants, index + 1);
        return (m_Pixel ? "uPSConst[" : "uVSConst[") + n + "]";
    case 'a':
        // A constant read through the address register, see Read.
        return "vhConst(" + n + " + a0x)";
    case 'v':
        if (m_Pixel)
            return index == 0 ? "vDiffuse" : "vSpecular";
        // An input with no dcl line before this use reads as zero.
        return m_Inputs.count(index) != 0 ? m_Inputs[index] : "vec4(0.0)";
    default:
        return "vec4(0.0)";
    }
}

// Builds the expression of a source from the inside out: register, swizzle, modifier, complement,
// negation. The order matters: "-r0_bias" is -(r0 - 0.5), not (-r0) - 0.5. Brackets at each step
// keep the text whole inside larger expressions.
std::string Translator::Read(const Operand& op, bool scalar)
{
    std::string value;
    if (op.m_Kind == 'o')
        value = op.m_Output == "opos"  ? "oPos"
                : op.m_Output == "od0" ? "vDiffuse"
                : op.m_Output == "od1" ? "vSpecular"
                                       : "vec4(0.0)";
    else if (op.m_Relative)
    {
        // Any register of the array may be read.
        m_Constants = pfShaderAsm::MaxVertexConstants;
        value = Register('a', op.m_Index);
    }
    else
        value = Register(op.m_Kind, op.m_Index);
    if (!op.m_Swizzle.empty())
    {
        // A short swizzle repeats its last letter, so ".x" becomes ".xxxx" and ".xy" becomes
        // ".xyyy"; the result is always a vec4, which the expressions in Instruction rely on.
        std::string s = op.m_Swizzle;
        while (s.size() < 4)
            s += s.back();
        value = "(" + value + ")." + s;
    }
    if (op.m_Suffix == "_bias")
        value = "(" + value + " - vec4(0.5))";
    else if (op.m_Suffix == "_bx2")
        value = "(2.0 * " + value + " - vec4(1.0))";
    else if (op.m_Suffix == "_x2")
        value = "(2.0 * " + value + ")";
    if (op.m_Complement)
        value = "(vec4(1.0) - " + value + ")";
    if (op.m_Negate)
        value = "(-" + value + ")";
    // Scalar instructions take one component and spread it over four. Without a swizzle that is w;
    // with one it is x of the swizzled value, so "r0.y" is read as (r0).yyyy and its x is the y
    // wanted.
    if (scalar)
        value = "vec4((" + value + ")." + (op.m_Swizzle.empty() ? "w" : "x") + ")";
    return value;
}

// Gives the GLSL variable to assign and, through mask, the components to write; no swizzle means
// all four.
std::string Translator::WriteTarget(const Operand& op, std::string& mask)
{
    mask = op.m_Swizzle.empty() ? "xyzw" : op.m_Swizzle;
    if (op.m_Kind != 'o')
        return Register(op.m_Kind, op.m_Index);
    if (op.m_Output == "opos")
        return "oPos";
    if (op.m_Output == "od0")
        return "vDiffuse";
    if (op.m_Output == "od1")
        return "vSpecular";
    if (op.m_Output == "oc0")
        return "oColour";
    // Fog and point size are single floats in the GLSL, so any written mask is replaced by x, and
    // Instruction assigns them without a component.
    if (op.m_Output == "ofog" || op.m_Output == "opts")
    {
        mask = "x";
        return op.m_Output == "ofog" ? "oFog" : "oPointSize";
    }
    return "vTex[" + op.m_Output.substr(2) + "]";
}

// Handles what follows "dcl", with its leading underscore. For a vertex shader it ties an input
// register to the attribute expression that Register returns later; a later dcl of the same
// register replaces the earlier one.
bool Translator::Declare(const std::string& usage, const Operand& op)
{
    if (m_Pixel)
    {
        if (op.m_Kind == 's')
        {
            if (usage != "_2d" && usage != "_cube" && usage != "_volume")
                return Fail("a sampler is declared as _2d or _cube");
            if (usage == "_cube")
                m_CubeSamplers |= 1u << op.m_Index;
            return true;
        }
        // These need no record: the pixel stage always declares vTex, vDiffuse and vSpecular.
        if ((op.m_Kind == 't' || op.m_Kind == 'v') && usage.empty())
            return true;
        return Fail("only texture coordinates, colours and samplers are declared");
    }
    if (op.m_Kind != 'v')
        return Fail("a vertex shader declares its inputs (v0 to v15)");
    // Splits the usage into a name and its number: "_texcoord3" gives "texcoord" and 3, and
    // "_color" gives "color" and 0, which is the diffuse colour.
    std::string base = usage.size() > 1 ? usage.substr(1) : std::string();
    uint32_t number = 0;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back())))
    {
        number = uint32_t(base.back() - '0') + number * 10;
        base.pop_back();
    }
    std::string attribute;
    if (base == "position")
        attribute = "aPosition";
    else if (base == "normal")
        attribute = "vec4(aNormal, 0.0)";
    else if (base == "color" && number < 2)
        attribute = number == 0 ? "aDiffuse" : "aSpecular";
    else if (base == "texcoord" && number < 8)
        attribute = "aTex[" + std::to_string(number) + "]";
    else if (base == "blendweight")
        attribute = "aBlendWeight";
    else if (base == "blendindices")
        attribute = "aBlendIndices";
    else if (base == "tangent")
        attribute = "aTangent";
    else if (base == "binormal")
        attribute = "aBinormal";
    else
        return Fail("unknown input usage '" + usage + "'");
    m_Inputs[op.m_Index] = attribute;
    return true;
}

// Translates one line after the version. def and dcl only fill the tables; other lines are checked
// against s_Opcodes, parsed, and appended to m_Body as GLSL statements.
bool Translator::Instruction(std::string line)
{
    size_t start = line.find_first_not_of(" \t");
    // A leading plus marks an instruction paired with the one before it. It is blanked, and the
    // line becomes a statement of its own after that one.
    if (start != std::string::npos && line[start] == '+')
        line[start] = ' ';
    std::istringstream words(line);
    std::string word;
    words >> word;
    std::string rest;
    std::getline(words, rest);
    std::string opcode;
    for (char c : word)
        opcode += char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> parts;
    {
        std::string part;
        for (char c : rest)
        {
            if (c == ',')
                parts.push_back(part), part.clear();
            else
                part += c;
        }
        // The last operand has no comma after it and is added here. After a trailing comma this
        // adds an empty operand, so that the mistake is noticed and not dropped.
        if (!rest.empty() || !parts.empty())
            parts.push_back(part);
        if (parts.size() == 1 && parts[0].find_first_not_of(" \t") == std::string::npos)
            parts.clear();
    }
    if (opcode == "def")
    {
        Operand dst;
        // ParseOperand may have logged its own reason already; the general message is added only
        // if it didn't.
        if (parts.size() != 5 || !ParseOperand(parts[0], dst, true) || dst.m_Kind != 'c' || !dst.m_Swizzle.empty())
            return m_Log.empty() ? Fail("def takes a constant register and four numbers") : false;
        std::string value = "vec4(";
        for (size_t i = 1; i < 5; ++i)
        {
            char* end = nullptr;
            const std::string number = parts[i];
            const double v = std::strtod(number.c_str(), &end);
            while (end != nullptr && std::isspace(static_cast<unsigned char>(*end)))
                ++end;
            // Refuses text without a number, NaN and magnitudes above 1e30, which would not make
            // usable GLSL literals. A trailing f as in "0.5f" is accepted.
            if (end == number.c_str() || (end != nullptr && *end != 0 && *end != 'f') || !(v == v) || v > 1e30 ||
                v < -1e30)
                return Fail("def takes four numbers");
            std::ostringstream f;
            // The classic locale guarantees a point as the decimal sign and no digit grouping,
            // whatever the program's global locale is; a comma would split the vec4 arguments.
            f.imbue(std::locale::classic());
            f << v;
            std::string t = f.str();
            // A whole number prints without a point, so 1 becomes "1.0"; 1000000 prints as
            // "1e+06", which is already a float literal.
            if (t.find_first_of(".e") == std::string::npos)
                t += ".0";
            value += t + (i < 4 ? ", " : ")");
        }
        m_Defined[dst.m_Index] = value;
        return true;
    }
    // Must be tested before the modifiers are split off, since the "_2d" in "dcl_2d" would
    // otherwise be refused as an unknown modifier.
    if (opcode.compare(0, 3, "dcl") == 0)
    {
        Operand dst;
        if (parts.size() != 1 || !ParseOperand(parts[0], dst, true))
            return m_Log.empty() ? Fail("dcl takes one register") : false;
        return Declare(opcode.substr(3), dst);
    }
    // The instruction modifiers after the name: _x2, _x4, _x8, _d2, _d4, _d8, _sat, _pp.
    std::string scale, modifiers;
    bool saturate = false;
    const size_t underscore = opcode.find('_');
    if (underscore != std::string::npos)
    {
        modifiers = opcode.substr(underscore);
        opcode.erase(underscore);
        size_t at = 0;
        // Takes one modifier per turn, from one underscore to the next: "_x2_sat" gives "_x2",
        // stored as "* 2.0", then "_sat". The precision and centroid hints are accepted and change
        // nothing.
        while (at < modifiers.size())
        {
            const size_t next = modifiers.find('_', at + 1);
            const std::string m = modifiers.substr(at, next == std::string::npos ? std::string::npos : next - at);
            if (m == "_x2" || m == "_x4" || m == "_x8")
                scale = "* " + m.substr(2) + ".0";
            else if (m == "_d2" || m == "_d4" || m == "_d8")
                scale = "/ " + m.substr(2) + ".0";
            else if (m == "_sat")
                saturate = true;
            else if (m != "_pp" && m != "_centroid")
                return Fail("unknown instruction modifier '" + m + "'");
            at = next == std::string::npos ? modifiers.size() : next;
        }
        if (!m_Pixel && (!scale.empty() || saturate))
            return Fail("a vertex shader's instructions take no modifier");
    }
    const Opcode* found = nullptr;
    for (const Opcode& o : s_Opcodes)
        if (opcode == o.m_Name)
            found = &o;
    // A name that exists but belongs to another kind of shader fails in the same way as an unknown
    // one, for example pow in a vertex shader.
    if (found == nullptr || (found->m_Where & Where()) == 0)
        return Fail("unknown opcode '" + word + "'");
    ++m_Instructions;
    if (opcode == "nop")
        return parts.empty() ? true : Fail("nop takes no operand");
    if (parts.size() != size_t(found->m_Sources) + 1)
        return Fail(std::string(found->m_Name) + " takes " + std::to_string(found->m_Sources + 1) + " operands");
    Operand dst;
    if (!ParseOperand(parts[0], dst, true))
        return false;
    std::vector<Operand> src(parts.size() - 1);
    for (size_t i = 0; i < src.size(); ++i)
        if (!ParseOperand(parts[i + 1], src[i], false))
            return false;
    if (dst.m_Kind == 'c' || dst.m_Kind == 'v' || dst.m_Kind == 's' || (dst.m_Kind == 't' && m_Major >= 2))
        return Fail("register '" + parts[0] + "' cannot be written");
    // The one output that can be read back is oPos in a vertex shader, where it is an ordinary
    // local that becomes gl_Position at the end of main.
    for (const Operand& s : src)
        if (s.m_Kind == 'o' && !(m_Pixel == false && (s.m_Output == "opos")))
            return Fail("an output register cannot be read");
    if (opcode == "texkill")
    {
        // The pixel is dropped when any of the register's first three components is below 0.
        if (dst.m_Kind != 'r' && dst.m_Kind != 't')
            return Fail("texkill tests a temporary or texture register");
        m_Body << "    if (any(lessThan((" << Register(dst.m_Kind, dst.m_Index)
               << ").xyz, vec3(0.0))))\n        discard;\n";
        return true;
    }
    if (opcode == "tex" || opcode == "texcoord")
    {
        if (dst.m_Kind != 't')
            return Fail(opcode + " writes a texture register");
        const std::string n = std::to_string(dst.m_Index);
        if (opcode == "tex")
        {
            // Pixel 1.x ties the numbers together: "tex t2" samples uSampler2 at vTex[2] and puts
            // the colour in the local t2.
            m_Samplers |= 1u << dst.m_Index;
            m_Body << "    t" << n << " = texture(uSampler" << n << ", vTex[" << n << "].xy);\n";
        }
        else
            m_Body << "    t" << n << " = clamp(vTex[" << n << "], 0.0, 1.0);\n";
        return true;
    }
    std::string expression;
    auto a = [&](size_t i, bool scalar = false) { return Read(src[i], scalar); };
    if (opcode == "mov")
        expression = a(0);
    else if (opcode == "add")
        expression = a(0) + " + " + a(1);
    else if (opcode == "sub")
        expression = a(0) + " - " + a(1);
    else if (opcode == "mul")
        expression = a(0) + " * " + a(1);
    else if (opcode == "mad")
        expression = a(0) + " * " + a(1) + " + " + a(2);
    else if (opcode == "dp3")
        expression = "vec4(dot((" + a(0) + ").xyz, (" + a(1) + ").xyz))";
    else if (opcode == "dp4")
        expression = "vec4(dot(" + a(0) + ", " + a(1) + "))";
    else if (opcode == "lrp")
        expression = "mix(" + a(2) + ", " + a(1) + ", " + a(0) + ")";
    else if (opcode == "cnd")
        expression = "mix(" + a(2) + ", " + a(1) + ", vec4(greaterThan(" + a(0) + ", vec4(0.5))))";
    else if (opcode == "cmp")
        expression = "mix(" + a(2) + ", " + a(1) + ", vec4(greaterThanEqual(" + a(0) + ", vec4(0.0))))";
    else if (opcode == "rcp")
        expression = "vec4(1.0) / " + a(0, true);
    else if (opcode == "rsq")
        expression = "inversesqrt(abs(" + a(0, true) + "))";
    else if (opcode == "min" || opcode == "max")
        expression = opcode + "(" + a(0) + ", " + a(1) + ")";
    else if (opcode == "slt")
        expression = "vec4(lessThan(" + a(0) + ", " + a(1) + "))";
    else if (opcode == "sge")
        expression = "vec4(greaterThanEqual(" + a(0) + ", " + a(1) + "))";
    else if (opcode == "exp" || opcode == "expp")
        expression = "exp2(" + a(0, true) + ")";
    else if (opcode == "log" || opcode == "logp")
        expression = "log2(abs(" + a(0, true) + "))";
    else if (opcode == "frc")
        expression = "fract(" + a(0) + ")";
    else if (opcode == "abs")
        expression = "abs(" + a(0) + ")";
    else if (opcode == "nrm")
        expression = "vec4(normalize((" + a(0) + ").xyz), 1.0)";
    else if (opcode == "pow")
        expression = "pow(abs(" + a(0, true) + "), " + a(1, true) + ")";
    else if (opcode == "crs")
        expression = "vec4(cross((" + a(0) + ").xyz, (" + a(1) + ").xyz), 0.0)";
    else if (opcode == "dst")
        expression = "vec4(1.0, (" + a(0) + ").y * (" + a(1) + ").y, (" + a(0) + ").z, (" + a(1) + ").w)";
    else if (opcode == "lit")
    {
        // The operand's text is repeated in the result. That is harmless, as Read yields
        // expressions without side effects.
        const std::string s = a(0);
        expression = "vec4(1.0, max((" + s + ").x, 0.0), (" + s + ").x > 0.0 ? pow(max((" + s + ").y, 0.0), clamp((" +
                     s + ").w, -128.0, 128.0)) : 0.0, 1.0)";
    }
    else if (opcode[0] == 'm')
    {
        // mAxB: B rows of constants (or registers) from the second operand's index, each dotted with the
        // first A components of the first operand.
        const uint32_t columns = uint32_t(opcode[1] - '0');
        const uint32_t rows = uint32_t(opcode[3] - '0');
        // ParseOperand checked the first row's index alone, while the later rows follow from it.
        // With 4 rows, the first index must be at least 4 below the limit.
        if (src[1].m_Index + rows > (m_Pixel ? pfShaderAsm::MaxPixelConstants : pfShaderAsm::MaxVertexConstants) &&
            src[1].m_Kind == 'c')
            return Fail("the matrix runs past the constant registers");
        const std::string v = a(0);
        const char* sw = columns == 3 ? ".xyz" : "";
        expression = "vec4(";
        // Always writes four components: "m4x3 r0, v0, c4" gives the dot products with c4, c5 and
        // c6, then 0.0 for w. Each row goes through Read, so m_Constants grows to cover the last
        // one.
        for (uint32_t r = 0; r < 4; ++r)
        {
            if (r < rows)
            {
                Operand row = src[1];
                row.m_Index += r;
                if (row.m_Kind == 'r' && row.m_Index >= 12)
                    return Fail("the matrix runs past the temporary registers");
                expression += "dot((" + v + ")" + sw + ", (" + Read(row) + ")" + sw + ")";
            }
            else
                expression += "0.0";
            expression += r < 3 ? ", " : ")";
        }
    }
    else if (opcode == "texld" || opcode == "texldp")
    {
        if (src[1].m_Kind != 's')
            return Fail(opcode + " samples through a sampler register");
        m_Samplers |= 1u << src[1].m_Index;
        // A cube map is looked up by a direction of three components. For a flat texture, texldp
        // divides xy by w first, so (2, 4, 0, 2) samples at (1, 2).
        const bool cube = (m_CubeSamplers & (1u << src[1].m_Index)) != 0;
        const std::string coordinates = a(0);
        expression = "texture(uSampler" + std::to_string(src[1].m_Index) + ", " +
                     (cube                 ? "(" + coordinates + ").xyz"
                      : opcode == "texldp" ? "(" + coordinates + ").xy / (" + coordinates + ").w"
                                           : "(" + coordinates + ").xy") +
                     ")";
    }
    else
        return Fail("unknown opcode '" + word + "'");
    // The scale comes before the clamp: 0.75 with _x2_sat is 1.5 and then 1.0, whereas clamping
    // first would leave 1.5. Pixel 1.x results without _sat are held to -1 to 1; pixel 2.0 and
    // vertex results are not clamped.
    if (!scale.empty())
        expression = "(" + expression + ") " + scale;
    if (saturate)
        expression = "clamp(" + expression + ", 0.0, 1.0)";
    else if (m_Pixel && m_Major < 2)
        expression = "clamp(" + expression + ", -1.0, 1.0)";
    // Handled apart from WriteTarget, because Register answers kind a with a constant read, which
    // can't be assigned to.
    if (dst.m_Kind == 'a')
    {
        if (opcode != "mov")
            return Fail("only mov writes the address register");
        // The address is the source rounded to the nearest whole number.
        m_Body << "    a0x = int(floor((" << expression << ").x + 0.5));\n";
        return true;
    }
    // The mask stands on both sides so that each component receives its own: "add r0.y, r1, r2" in
    // a vertex shader becomes "r0.y = (r1 + r2).y;".
    std::string mask;
    const std::string target = WriteTarget(dst, mask);
    if (target == "oFog" || target == "oPointSize")
        m_Body << "    " << target << " = (" << expression << ").x;\n";
    else
        m_Body << "    " << target << "." << mask << " = (" << expression << ")." << mask << ";\n";
    return true;
}

// Reads the text line by line, then puts the GLSL together. On failure the reason is appended to
// log and result is left untouched; a null text is treated as an empty one.
bool Translator::Run(const char* text, pfShaderAsm::Result& result, std::string& log)
{
    std::string all = text != nullptr ? text : "";
    std::istringstream lines(all);
    std::string line;
    bool versioned = false;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so that the numbers in the log match
        // the text as written.
        ++m_Line;
        for (const char* comment : {"//", ";"})
            if (const size_t at = line.find(comment); at != std::string::npos)
                line.erase(at);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        // The first line with any content must be the version; each later one is an instruction.
        const bool ok = versioned ? Instruction(line) : Version(line);
        versioned = true;
        if (!ok)
        {
            log += m_Log;
            return false;
        }
    }
    if (!versioned)
    {
        m_Line = 0;
        Fail("the text is empty");
        log += m_Log;
        return false;
    }
    // The header is written after the body has been translated, because the samplers, their types
    // and the def constants are known only then.
    std::ostringstream glsl;
    glsl << "#version 330 core\n";
    if (m_Pixel)
    {
        // These inputs have the names and types of the vertex stage's outputs below, which is how
        // GLSL links the two; a change to one list needs the same change in the other.
        glsl << "in vec4 vDiffuse;\nin vec4 vSpecular;\n";
        glsl << "in vec4 vTex[8];\n";
        glsl << "in float vFog;\nuniform vec4 uPSConst[" << pfShaderAsm::MaxPixelConstants << "];\n";
        glsl << "uniform vec3 uFogColour;\nuniform bool uFogOn;\n";
        for (uint32_t i = 0; i < 8; ++i)
            if ((m_Samplers >> i) & 1u)
                glsl << "uniform " << (((m_CubeSamplers >> i) & 1u) ? "samplerCube" : "sampler2D") << " uSampler" << i
                     << ";\n";
        glsl << "out vec4 oColour;\nvoid main()\n{\n";
        // Registers start at zero, so a text that reads one before writing it gets a defined
        // value.
        for (int i = 0; i < 12; ++i)
            glsl << "    vec4 r" << i << " = vec4(0.0);\n";
        // In pixel 1.x the t registers are written by tex and texcoord, so they are locals; in 2.0
        // they are read straight from vTex, and oColour starts at zero in case oC0 isn't fully
        // written.
        if (m_Major < 2)
            for (int i = 0; i < 8; ++i)
                glsl << "    vec4 t" << i << " = vec4(0.0);\n";
        else
            glsl << "    oColour = vec4(0.0);\n";
    }
    else
    {
        glsl << "layout(location = 0) in vec4 aPosition;\nlayout(location = 1) in vec3 aNormal;\n"
                "layout(location = 2) in vec4 aDiffuse;\nlayout(location = 3) in vec4 aSpecular;\n"
                "layout(location = 4) in vec4 aTex[8];\n";
        // The array aTex takes one location per element, 4 to 11, which is why these continue at
        // 12.
        glsl << "layout(location = 12) in vec4 aBlendWeight;\nlayout(location = 13) in vec4 aBlendIndices;\n"
                "layout(location = 14) in vec4 aTangent;\nlayout(location = 15) in vec4 aBinormal;\n";
        glsl << "uniform vec4 uVSConst[" << pfShaderAsm::MaxVertexConstants << "];\n";
        // A register read through the address register past the array reads zero.
        glsl << "vec4 vhConst(int i)\n{\n    return i >= 0 && i < " << pfShaderAsm::MaxVertexConstants
             << " ? uVSConst[i] : vec4(0.0);\n}\n";
        glsl << "out vec4 vDiffuse;\nout vec4 vSpecular;\n";
        glsl << "out vec4 vTex[8];\n";
        glsl << "out float vFog;\nvoid main()\n{\n";
        for (int i = 0; i < 12; ++i)
            glsl << "    vec4 r" << i << " = vec4(0.0);\n";
        // Defaults for outputs that the text doesn't write. A fog value of 1 leaves the pixel's
        // colour unchanged in the mix of the pixel stage.
        glsl << "    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n    float oFog = 1.0;\n    float oPointSize = 1.0;\n"
                "    int a0x = 0;\n"
                "    vDiffuse = vec4(1.0);\n    vSpecular = vec4(0.0);\n";
        glsl << "    for (int i = 0; i < 8; ++i)\n        vTex[i] = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
    // These must stand inside main and ahead of the body, which refers to them by the names that
    // Register gave out.
    for (const auto& [index, value] : m_Defined)
        glsl << "    const vec4 d" << index << " = " << value << ";\n";
    glsl << m_Body.str();
    if (m_Pixel)
    {
        // A pixel 1.x shader has no separate colour output: whatever r0 holds at the end is the
        // result.
        if (m_Major < 2)
            glsl << "    oColour = clamp(r0, 0.0, 1.0);\n";
        glsl << "    if (uFogOn)\n        oColour.rgb = mix(uFogColour, oColour.rgb, vFog);\n";
    }
    else
        // Direct3D's clip depth runs from 0 to w, GL's from -w to w.
        glsl << "    gl_Position = vec4(oPos.xy, oPos.z * 2.0 - oPos.w, oPos.w);\n    vFog = clamp(oFog, 0.0, 1.0);\n";
    glsl << "}\n";
    result.m_Pixel = m_Pixel;
    result.m_Major = m_Major;
    result.m_Minor = m_Minor;
    result.m_Instructions = m_Instructions;
    result.m_Constants = m_Constants;
    result.m_Samplers = m_Samplers;
    result.m_Source = glsl.str();
    return true;
}

} // namespace

bool pfShaderAsm::Translate(const char* text, Result& result, std::string& log)
{
    // A fresh Translator for each call, since its tables, counts and log carry over from line to
    // line.
    Translator translator;
    return translator.Run(text, result, log);
}
