// mksDescription: reading the indented lines of a scene description and their keys.
#include "mksDescription.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct KindName
{
    const char* m_Word;
    uint32_t m_Kind;
};

const KindName s_Kinds[] = {{"node", 1},     {"mesh", 5},       {"light", 6},   {"target", 7},
                            {"camera", 10},  {"spray", 12},     {"pcloud", 13}, {"wind", 15},
                            {"gravity", 16}, {"billboard", 18}, {"lod", 21},    {"dummy", 24}};

// The keys a line may carry and how many words each takes.
const std::map<std::string, size_t> s_KeyWords = {
    {"at", 3},  {"turn", 1}, {"shadow", 1}, {"box", 3},  {"material", 1}, {"top", 1},  {"distance", 1},
    {"fov", 1}, {"aim", 1},  {"eye", 3},    {"look", 3}, {"data", 1},     {"skin", 1}, {"hang", 3},
};

// The name after the kind: a word, or the text between double quotes (a name with blanks, "Bip01 L Foot").
// False for a quote left open.
bool ReadName(std::istringstream& words, std::string& name)
{
    words >> std::ws;
    if (words.peek() != '"')
    {
        words >> name;
        return true;
    }
    words.get();
    // Reading up to a quote that is not there ends the line.
    std::getline(words, name, '"');
    return !words.eof();
}

bool ToFloat(const std::string& word, float& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return errno == 0 && end != word.c_str() && *end == 0;
}

} // namespace

bool mksNode::Floats(const char* key, std::vector<float>& out, const std::vector<float>& fallback) const
{
    const auto found = m_Keys.find(key);
    if (found == m_Keys.end())
    {
        out = fallback;
        return true;
    }
    out.clear();
    for (const std::string& word : found->second)
    {
        float value = 0.0f;
        if (!ToFloat(word, value))
            return false;
        out.push_back(value);
    }
    return true;
}

std::string mksNode::Word(const char* key, const char* fallback) const
{
    const auto found = m_Keys.find(key);
    return found != m_Keys.end() && !found->second.empty() ? found->second[0] : std::string(fallback);
}

uint32_t mksDescription::KindOf(const std::string& word)
{
    for (const KindName& kind : s_Kinds)
        if (word == kind.m_Word)
            return kind.m_Kind;
    return 0;
}

const char* mksDescription::KindWord(uint32_t kind)
{
    for (const KindName& entry : s_Kinds)
        if (entry.m_Kind == kind)
            return entry.m_Word;
    return "node";
}

bool mksDescription::Fail(const std::string& source, int line, const std::string& message)
{
    if (m_Error.empty())
        m_Error = source + ":" + std::to_string(line) + ": " + message;
    return false;
}

bool mksDescription::Read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
    {
        m_Error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

bool mksDescription::Parse(const std::string& text, const std::string& source)
{
    m_Nodes.clear();
    // The open lines, outermost first, each with its indentation; a new line closes those indented as deep.
    struct Open
    {
        size_t m_Indent;
        mksNode* m_Node;
    };
    std::vector<Open> open;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#')
            continue;
        if (line.find('\t') != std::string::npos)
            return Fail(source, number, "indent with spaces, not tabs");
        std::istringstream words(line.substr(indent));
        std::string kind, name;
        words >> kind;
        if (!ReadName(words, name))
            return Fail(source, number, "a quoted name needs its closing quote");
        mksNode node;
        node.m_Line = number;
        node.m_Kind = KindOf(kind);
        if (node.m_Kind == 0)
            return Fail(source, number, "unknown kind \"" + kind + "\"");
        if (name.empty())
            return Fail(source, number, "a node needs a name");
        node.m_Name = name;
        for (std::string key; words >> key;)
        {
            const auto known = s_KeyWords.find(key);
            if (known == s_KeyWords.end())
                return Fail(source, number, "unknown key \"" + key + "\"");
            std::vector<std::string>& values = node.m_Keys[key];
            values.clear();
            for (size_t i = 0; i < known->second; ++i)
            {
                std::string value;
                if (!(words >> value))
                    return Fail(source, number, "\"" + key + "\" takes " + std::to_string(known->second) + " values");
                values.push_back(value);
            }
        }
        while (!open.empty() && open.back().m_Indent >= indent)
            open.pop_back();
        std::vector<mksNode>& list = open.empty() ? m_Nodes : open.back().m_Node->m_Sons;
        // The sons are kept by value: the open lines point into lists that only ever grow at their end, so a
        // new son of an open line never moves the open lines above it.
        list.push_back(node);
        open.push_back({indent, &list.back()});
    }
    return true;
}
