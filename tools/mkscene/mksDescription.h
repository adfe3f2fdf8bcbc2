// mksDescription: the indented text description of a scene, read into a tree of described nodes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One described node: its kind's number, its name, the line it came from, its keys with their words, and its
// sons (the lines indented below it).
struct mksNode
{
    uint32_t m_Kind = 1;
    std::string m_Name;
    int m_Line = 0;
    std::map<std::string, std::vector<std::string>> m_Keys;
    std::vector<mksNode> m_Sons;

    bool Has(const char* key) const { return m_Keys.count(key) != 0; }
    // The key's words as numbers (the node's default when the key is absent); false when a word is not one.
    bool Floats(const char* key, std::vector<float>& out, const std::vector<float>& fallback) const;
    std::string Word(const char* key, const char* fallback) const;
};

// A description: one node a line, "KIND NAME" and then keys with their values ("at X Y Z", "box W D H" ...); a
// line indented deeper than the one before is that line's son. Blank lines and lines beginning with '#' are
// left out. The kinds: node, mesh, light, target, camera, spray, pcloud, wind, gravity, billboard, lod, dummy.
class mksDescription
{
public:
    // Reads the file; false, with the error kept ("<file>:<line>: <message>"), at the first line it cannot take.
    bool Read(const std::string& path);
    // The same from text, named by the source in errors.
    bool Parse(const std::string& text, const std::string& source);
    const std::vector<mksNode>& GetNodes() const { return m_Nodes; }
    const std::string& GetError() const { return m_Error; }
    // The kind number of a kind word, 0 when it is none.
    static uint32_t KindOf(const std::string& word);
    static const char* KindWord(uint32_t kind);

private:
    bool Fail(const std::string& source, int line, const std::string& message);

    std::vector<mksNode> m_Nodes;
    std::string m_Error;
};
