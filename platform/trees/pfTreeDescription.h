// pfTreeDescription: a tree description (.spt, "VHTREE 1") and its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bounds every description keeps; the reader refuses a description beyond them.
struct pfTreeLimits
{
    static constexpr size_t MaxBytes = 64 * 1024;
    static constexpr int MaxStemLevels = 4;
    static constexpr int MaxBranches = 64;
    static constexpr int MaxLeaves = 8000;
    static constexpr int MaxClusters = 12;
    static constexpr int MaxLodLevels = 6;
    static constexpr int MaxSegments = 32;
    static constexpr int MaxSides = 32;
    static constexpr int MaxFronds = 4000;
    static constexpr uint32_t MaxVertices = 65535;
};

// One stem level: the trunk (level 0) or the branches that grow along the stems of the level before.
struct pfTreeStemLevel
{
    float m_Length = 1.0f;         // level 0: share of the tree height; later levels: share of the parent's length
    float m_LengthVariance = 0.0f; // share of the length added or taken at random
    float m_Radius = 0.05f;        // level 0: share of the height; later levels: share of the parent's radius
    float m_Taper = 0.3f;          // radius at the tip as a share of the radius at the base
    float m_Curve = 0.0f;          // degrees the stem bends over its length
    float m_Gravity = 0.0f;        // pull of the stem's direction towards the ground (negative: upwards)
    float m_Start = 0.2f;          // first place along the parent where branches of this level grow
    float m_Angle = 45.0f;         // degrees between the branch and its parent
    float m_AngleVariance = 0.0f;  // degrees added or taken at random
    int m_Segments = 6;
    int m_Sides = 6;
    int m_Branches = 0; // branches of this level on each stem of the level before (level 0: ignored)
    int m_Line = 0;     // line of the section, for the errors that the whole level causes
};

// A rectangle of the composite atlas and the size of the quad that shows it (a share of the leaf or frond size).
struct pfTreeCluster
{
    float m_U0 = 0.0f, m_V0 = 0.0f, m_U1 = 1.0f, m_V1 = 1.0f;
    float m_Width = 1.0f, m_Height = 1.0f;
};

// Leaves or fronds: how many, on how many of the last stem levels, how large, with which atlas pictures.
struct pfTreeFoliage
{
    int m_Count = 0;
    int m_Levels = 1;
    float m_Size = 0.05f; // share of the tree height
    float m_SizeVariance = 0.0f;
    std::vector<pfTreeCluster> m_Clusters;
    int m_Line = 0;
};

// The whole description.
struct pfTreeDescription
{
    float m_Size = 1000.0f;
    float m_SizeVariance = 0.0f;
    int m_BranchLodLevels = 4;
    int m_FrondLodLevels = 3;
    int m_LeafLodLevels = 4;
    float m_BillboardStart = 0.1f;
    float m_LeafLighting = 0.75f;
    std::string m_Bark;
    std::string m_SelfShadow;
    std::string m_Composite;
    std::vector<pfTreeStemLevel> m_Levels;
    pfTreeFoliage m_Leaves;
    pfTreeFoliage m_Fronds;
    // Branch, leaf and frond materials: diffuse rgb, ambient rgb, specular rgb, emissive rgb, power.
    float m_Materials[3][13] = {};
    int m_TreeLine = 0;
};

// Reads a description. On failure returns false with "name:line: text" in the error.
bool pfReadTreeDescription(const uint8_t* data, size_t size, const std::string& name, pfTreeDescription& out,
                           std::string& error);
