// qgShape3D: the engine's drawer of debugging shapes in the 3-D scene: lines, cubes, boxes and solids.
#pragma once

#include "P3f.h"
#include "pfRenderTypes.h"
#include "shdStateSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class qgVBDx;

// Lines, wire-frame cubes and boxes and lit solids through the world, drawn with the current view and
// projection, for the editor's tools, placement feedback and carpet outlines. Every draw is kept, with its
// points and colours, in the engine's list of draws; after Init it also goes to the device through two dynamic
// 512-vertex buffers, in the line pass's states. Colours are packed, alpha in the top byte; a
// fully transparent colour draws nothing of its part.
class qgShape3D
{
public:
    // An indexed triangle mesh with a unit normal at each vertex.
    struct Mesh
    {
        std::vector<P3f> m_Positions;
        std::vector<P3f> m_Normals;
        std::vector<uint16_t> m_Indices;
        uint32_t GetTriangleCount() const { return uint32_t(m_Indices.size() / 3); }
    };

    // Builds the solids: a sphere of radius 1 (8 slices, 8 stacks), a torus of inner radius 0.05 and outer
    // radius 0.55 (4 sides, 16 rings), a unit box and a cylinder of radius 1 and length 1 (12 slices).
    qgShape3D();
    ~qgShape3D();
    qgShape3D(const qgShape3D&) = delete;
    qgShape3D& operator=(const qgShape3D&) = delete;

    // Makes the three passes (line, solid, wire frame) and, through the engine's vertex-buffer bank, the line
    // and triangle buffers (512 vertices each, dynamic and write-only, position and colour, line strip and
    // triangle list). Begin3D calls it once the device state cache exists; calling it again remakes them.
    void Init();
    bool IsInitialised() const { return m_Buffers != nullptr; }
    // The passes' states: the line pass blends the vertex colour by its alpha, unlit; the solid pass is lit
    // from the material, unblended; the wire-frame pass is the solid one, unculled and in wire frame.
    // Once the shader library has handed its shader objects over, the states are those of the objects' pass.
    const shdStateSet& GetLinePass() const { return PassOf(LINE_SHADER, m_LinePass); }
    const shdStateSet& GetSolidPass() const { return PassOf(SOLID_SHADER, m_SolidPass); }
    const shdStateSet& GetWirePass() const { return PassOf(WIRE_SHADER, m_WirePass); }
    // The solid and wire-frame passes' material: black but its diffuse colour, magenta (the sphere is lit by
    // the device's lights in it).
    const pfD3DMATERIAL9& GetSolidMaterial() const { return m_SolidMaterial; }

    // The three shaders as shader objects of the shader bank. The shader library (which this library cannot
    // call) makes them from the passes above and hands them over: the object, kept alive here until Init
    // remakes the passes or the drawer goes, and the state set of its one pass, which the draws then apply.
    enum ShaderIndex : uint32_t
    {
        LINE_SHADER = 0,
        SOLID_SHADER = 1,
        WIRE_SHADER = 2,
        SHADER_COUNT = 3,
    };
    void AdoptShader(uint32_t index, std::shared_ptr<void> object, const shdStateSet* states);
    bool HasShaderObject(uint32_t index) const { return index < SHADER_COUNT && m_Shaders[index].m_States != nullptr; }
    // The buffers, null before Init.
    const qgVBDx* GetLineBuffer() const;
    const qgVBDx* GetTriangleBuffer() const;
    uint32_t GetWritePosition() const { return m_WritePosition; }

    // A line with a colour at each end.
    void DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour);
    // A connected polyline through the points in one colour; fewer than two points draw nothing.
    void DrawLineStrip(const std::vector<P3f>& points, uint32_t colour);
    // A triangle list in one colour (three points a triangle; a last incomplete triangle is dropped).
    void DrawTriangles(const std::vector<P3f>& points, uint32_t colour);
    // The sphere solid at a centre and radius.
    void DrawSphere(const P3f& centre, float radius, uint32_t colour);
    // A cube of an edge length about its centre: its twelve edges in the line colour, its six faces (twelve
    // triangles) in the fill colour.
    void DrawWireCube(const P3f& centre, float edge, uint32_t lineColour, uint32_t fillColour);
    // The axis-aligned box between two corners, edges first, then faces.
    void DrawWireBox(const P3f& minimum, const P3f& maximum, uint32_t lineColour, uint32_t fillColour);

    const Mesh& GetSphere() const { return m_Sphere; }
    const Mesh& GetTorus() const { return m_Torus; }
    const Mesh& GetBox() const { return m_Box; }
    const Mesh& GetCylinder() const { return m_Cylinder; }

private:
    // The outline and faces of the box between two corners, rings at the low and the high z.
    void DrawBox(const P3f& low, const P3f& high, uint32_t lineColour, uint32_t fillColour, bool facesFirst);

    // Writes the vertices into the buffer behind the write position (from 0, discarding, when they do not
    // fit) and draws them in the line pass; vertices beyond one buffer go in several draws.
    // The points (with their normals, else each triangle's own) through the buffer, drawn with the line pass or
    // (solid) the solid pass and its material.
    void Submit(qgVBDx& buffer, const P3f* points, const P3f* normals, uint32_t count, uint32_t fromColour,
                uint32_t toColour, bool solid = false);
    void Stream(qgVBDx& buffer, const P3f* points, const P3f* normals, uint32_t count, uint32_t fromColour,
                uint32_t toColour, bool solid);

    struct AdoptedShader
    {
        std::shared_ptr<void> m_Object;
        const shdStateSet* m_States = nullptr;
    };
    const shdStateSet& PassOf(uint32_t index, const shdStateSet& own) const
    {
        return m_Shaders[index].m_States != nullptr ? *m_Shaders[index].m_States : own;
    }
    AdoptedShader m_Shaders[SHADER_COUNT];
    shdStateSet m_LinePass;
    shdStateSet m_SolidPass;
    shdStateSet m_WirePass;
    // The shared references of the two buffers (kept out of this header).
    struct Buffers;
    std::unique_ptr<Buffers> m_Buffers;
    uint32_t m_WritePosition = 0;
    std::vector<P3f> m_Outline;
    std::vector<P3f> m_Triangles;
    std::vector<P3f> m_TriangleNormals;
    pfD3DMATERIAL9 m_SolidMaterial;
    Mesh m_Sphere;
    Mesh m_Torus;
    Mesh m_Box;
    Mesh m_Cylinder;
};
