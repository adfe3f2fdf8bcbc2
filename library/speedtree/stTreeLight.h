// stTreeLight: the one light model of the trees, shared by the full-detail vertex programs and the billboard bake.
#pragma once

// One direction light on the trees: the controller hands it to the vertex programs as constants c71 to c73,
// and the tree tool bakes the billboard pictures with the same colours, so that a tree keeps its brightness
// when it turns into its billboard.
struct stTreeLight
{
    // The controller's light before the frame code sets its own.
    static constexpr float DefaultDirection[3] = {0.707f, 0.0f, 0.707f};
    static constexpr float DefaultDiffuse[3] = {1.0f, 1.0f, 1.0f};
    static constexpr float DefaultAmbient[3] = {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f};

    float m_Direction[3] = {DefaultDirection[0], DefaultDirection[1], DefaultDirection[2]};
    float m_Diffuse[3] = {DefaultDiffuse[0], DefaultDiffuse[1], DefaultDiffuse[2]};
    float m_Ambient[3] = {DefaultAmbient[0], DefaultAmbient[1], DefaultAmbient[2]};
    float m_Multiplier = 1.0f;

    // The vertex constants: c71 = (direction, 0), c72 = (half the ambient, 1), c73 = (half the diffuse times
    // the multiplier, 1).
    void VertexConstants(float c71[4], float c72[4], float c73[4]) const;
    // The vertex colour the programs compute for a surface of the material's diffuse colour and the normal:
    // max(0, N·L)·c73·material + max(0, 1 − N·L)·c72·material, each channel kept within 0 to 1 as a vertex
    // colour is.
    void VertexColour(const float material[3], const float normal[3], float out[3]) const;
    // The colour a texel of (1, 1, 1) takes on that surface: twice the vertex colour, as the texture stage and
    // the leaf pixel program double it, at most 1.
    void Shade(const float material[3], const float normal[3], float out[3]) const;
};
