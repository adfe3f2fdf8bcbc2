// siTestScene: imported trees made in code and written as real scene files for the scene import's tests.
#pragma once

#include "qkFile.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"
#include "siGraph.h"
#include "siNode.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A node of the kind and name with the sons given (the caller's tree owns them once attached).
inline siNode* siMakeNode(uint32_t kind, const char* name, std::initializer_list<siNode*> sons = {})
{
    siNode* node = qkNEW(qkMEM_CAT_DEFAULT, siNode);
    node->SetKind(kind);
    node->SetName(name);
    for (siNode* son : sons)
        node->AddSon(son);
    return node;
}

// The scene file's bytes of the tree below a root named "Root" (the graph takes the sons).
inline std::vector<uint8_t> siSceneBytes(std::initializer_list<siNode*> sons)
{
    siGraph graph;
    graph.SetRoot(siMakeNode(0, "Root", sons));
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    graph.Serialize(stream, false);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

inline bool siWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    qkFile file;
    if (!file.Open(path.c_str(), "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    const bool written =
        bytes.empty() || file.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size())) == bytes.size();
    file.Close();
    return written;
}

// Writes the scene file of the tree at the path.
inline bool siWriteScene(const std::string& path, std::initializer_list<siNode*> sons)
{
    return siWriteBytes(path, siSceneBytes(sons));
}
