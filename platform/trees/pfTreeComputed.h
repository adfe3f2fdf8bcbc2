// pfTreeComputed: the data of a grown tree, shared by a model and its instances, and the generator that makes it.
#pragma once

#include "pfTreeDescription.h"

#include <cstdint>
#include <string>
#include <vector>

// The vertices of branches or fronds and the one strip of the part; every level of detail is a prefix of it.
struct pfTreePart
{
    std::vector<float> m_Coords;
    std::vector<float> m_Normals;
    std::vector<float> m_TexCoords0;
    std::vector<float> m_TexCoords1;
    std::vector<uint8_t> m_WindIndices;
    std::vector<float> m_WindWeights;
    std::vector<uint16_t> m_Strip;
    std::vector<uint32_t> m_LevelLengths; // index count of each level's strip
    uint32_t VertexCount() const { return uint32_t(m_Coords.size() / 3); }
};

struct pfTreeComputed
{
    pfTreeDescription m_Description;
    float m_Height = 0.0f;
    float m_Box[6] = {};
    pfTreePart m_Branches;
    pfTreePart m_Fronds;
    std::vector<float> m_LeafCenters;
    std::vector<float> m_LeafNormals;
    std::vector<float> m_LeafTexCoords;
    std::vector<uint8_t> m_LeafWindIndices;
    std::vector<float> m_LeafWindWeights;
    std::vector<uint8_t> m_LeafClusters;
    std::vector<uint32_t> m_LeafCounts;       // leaves of each leaf level, a prefix of level 0's
    std::vector<float> m_LeafSizeAdjustments; // one a leaf level
    std::vector<float> m_ClusterSizes;        // width and height of each cluster's quad in world units
    float m_Materials[3][13] = {};
    // The leaf corner table for the current camera and time, shared by the model and its instances (all on the
    // one render thread): 16 floats a cluster, and what it was computed for.
    mutable float m_LeafTable[16 * 12] = {};
    mutable uint64_t m_LeafTableGeneration = 0;
    mutable uint32_t m_LeafTableKey = 0;
};

// Grows the tree of a description for a generator seed and a height. transform: a 4 x 4 row-vector matrix or
// null. On failure returns false with "name:line: text" in the error.
bool pfGrowTree(const pfTreeDescription& description, uint32_t seed, float height, const float* transform,
                uint32_t matrixStart, uint32_t matrixCount, bool textureFlip, const std::string& name,
                pfTreeComputed& out, std::string& error);

// The hash of a description's bytes (FNV-1a, 32 bits) that the generator seed mixes with the caller's seed.
uint32_t pfTreeHash(const void* data, size_t size);
