// qgShape3D: the engine's drawer of debugging shapes in the 3-D scene: lines, cubes, boxes and solids.
#pragma once

#include "P3f.h"
#include "pfRenderTypes.h"
#include "shdStateSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class lgtLightMdl;
class qgTextureDx;
class qgVBDx;
class qmBox3f;
class qmMatrix;
class qmSphere;

// Lines, wire-frame cubes and boxes, triangle sets, solid boxes and spheres (lit or flat) and textured quads
// through the world, drawn with the current view and projection, for the editor's tools, placement feedback,
// culling displays and bounding volumes. Every draw is immediate: it applies one pass, fills a dynamic buffer
// and draws; it is kept in the engine's list of draws as well. Colours are packed, alpha in the top byte.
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

    static constexpr uint32_t BUFFER_VERTICES = 512;

    // Builds the solids: a sphere of radius 1 (8 slices, 8 stacks), a torus of inner radius 0.05 and outer
    // radius 0.55 (4 sides, 16 rings), a unit box and a cylinder of radius 1 and length 1 (12 slices), and the
    // shape light.
    qgShape3D();
    ~qgShape3D();
    qgShape3D(const qgShape3D&) = delete;
    qgShape3D& operator=(const qgShape3D&) = delete;

    // Makes the line, solid (unlit mesh) and wire-frame passes, the lit and blended shaders' passes and,
    // through the engine's vertex-buffer bank, the line and triangle buffers (512 vertices each, dynamic and
    // write-only, position and colour, line strip and triangle list). Begin3D calls it once the device state
    // cache exists; calling it again remakes them.
    void Init();
    bool IsInitialised() const { return m_Buffers != nullptr; }

    // The shaders. The shader library (which this library cannot call) makes each a shader object of one
    // pass from the states and material built here and hands it over: the object, kept alive here until Init
    // remakes the passes or the drawer goes, and its pass's state set and material, which the draws then apply.
    enum ShaderIndex : uint32_t
    {
        LINE_SHADER = 0,  // lines and triangle sets: the vertex colour, blended by its alpha, unlit
        SOLID_SHADER = 1, // the unlit mesh shader: lit from the material, unblended
        WIRE_SHADER = 2,  // the solid one, unculled and in wire frame (kept, unused by the draws)
        LIT_SHADER = 3,   // lit meshes in the texture factor's colour
        BLEND_SHADER = 4, // the texture factor's colour blended by its alpha, without depth writes
        QUAD_SHADER = 5,  // textured quads, made on the first quad
        SHADER_COUNT = 6,
    };
    // Makes the shader object of a built pass (the shader library sets it when it makes its bank).
    using ShaderMaker = void (*)(qgShape3D& shapes, uint32_t index);
    static void SetShaderMaker(ShaderMaker maker);
    void AdoptShader(uint32_t index, std::shared_ptr<void> object, const shdStateSet* states, float* material);
    bool HasShaderObject(uint32_t index) const { return index < SHADER_COUNT && m_Shaders[index].m_States != nullptr; }
    bool IsShaderBuilt(uint32_t index) const { return index < SHADER_COUNT && m_Built[index]; }
    // A shader's one pass: the states and the material (diffuse, ambient, specular, emissive, power).
    const shdStateSet& GetPass(uint32_t index) const
    {
        return m_Shaders[index].m_States != nullptr ? *m_Shaders[index].m_States : m_Passes[index];
    }
    const float* GetMaterial(uint32_t index) const { return MaterialOf(index); }
    const shdStateSet& GetLinePass() const { return GetPass(LINE_SHADER); }
    const shdStateSet& GetSolidPass() const { return GetPass(SOLID_SHADER); }
    const shdStateSet& GetWirePass() const { return GetPass(WIRE_SHADER); }
    // The solid and wire-frame passes' material: black but its diffuse colour, magenta (the built sphere is
    // lit by the device's lights in it).
    const pfD3DMATERIAL9& GetSolidMaterial() const { return m_SolidMaterial; }
    // The lit, blended and quad shaders' passes (Init builds the first two, the first quad the third).
    void BuildLitShader();
    void BuildBlendShader();
    void BuildQuadShader();

    // The buffers, null before Init (the quad buffer before the first quad).
    const qgVBDx* GetLineBuffer() const;
    const qgVBDx* GetTriangleBuffer() const;
    const qgVBDx* GetQuadBuffer() const;
    // The next free vertex of the line buffer.
    uint32_t GetWritePosition() const { return m_WritePosition; }
    const lgtLightMdl& GetShapeLight() const { return *m_Light; }

    // A line with a colour at each end; answers the line buffer's next free vertex after it. A line goes
    // behind the previous ones; when it would reach the buffer's last vertex the buffer starts again at 0.
    uint32_t DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour);
    uint32_t DrawLine(const P3f& from, const P3f& to, uint32_t colour) { return DrawLine(from, to, colour, colour); }
    // A connected polyline through the points in one colour; fewer than two points draw nothing, more than a
    // buffer holds go in pieces that join.
    void DrawLineStrip(const std::vector<P3f>& points, uint32_t colour);
    // A triangle list (three points a triangle) in the fill colour with pass 0 of the shader, unculled, then,
    // when the outline colour is not 0, the same list again in wire frame in the outline colour (those states
    // are left set). The shader is a shared reference to a shader object (whose RenderPass applies a pass).
    template <class ShaderRef>
    void DrawTriangles(const ShaderRef& shader, const std::vector<P3f>& points, uint32_t fillColour,
                       uint32_t outlineColour)
    {
        if (shader)
            shader->RenderPass(0);
        DrawTrianglesInPass(points, fillColour, outlineColour);
    }
    // A triangle list in one colour with the line pass, through identity (a last incomplete triangle is
    // dropped); the built form.
    void DrawTriangles(const std::vector<P3f>& points, uint32_t colour);
    // A triangle list in one colour with the line pass, unculled, in the current world matrix.
    void DrawTriangleList(const std::vector<P3f>& points, uint32_t colour);
    // A solid box between two corners, then placed by the base matrix: flat in the colour, or lit by the
    // shape light at the camera in the colour.
    void DrawBox(const qmMatrix& base, const P3f& minimum, const P3f& maximum, uint32_t colour, bool lit);
    void DrawBox(const qmBox3f& box, uint32_t colour, bool lit);
    void DrawBox(const qmBox3f& box, uint32_t colour, bool lit, const qmMatrix& base);
    // A solid sphere the same way; and the debug sphere, built in world space and drawn flat in its colour
    // whatever the device's lights.
    void DrawSphere(const qmMatrix& base, const P3f& centre, float radius, uint32_t colour, bool lit);
    void DrawSphere(const P3f& centre, float radius, uint32_t colour, bool lit);
    void DrawSphere(const qmSphere& sphere, uint32_t colour, bool lit);
    void DrawSphere(const P3f& centre, float radius, uint32_t colour);
    // The texture on the quad p0 (top left), p1 (top right), p2 (bottom left), p3 (bottom right) in the
    // current world matrix; nothing without a texture.
    void DrawTexturedQuad(const P3f& p0, const P3f& p1, const P3f& p2, const P3f& p3, qgTextureDx* texture);
    // The shape light at the camera, the one light of the frame.
    void SetCameraLight();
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
    void DrawBoxFigure(const P3f& low, const P3f& high, uint32_t lineColour, uint32_t fillColour, bool facesFirst);
    // The triangle list after its pass: unculled, drawn, then outlined in wire frame.
    void DrawTrianglesInPass(const std::vector<P3f>& points, uint32_t fillColour, uint32_t outlineColour);
    // Applies a shader's pass: its states and its material.
    void ApplyPass(uint32_t index) const;
    const float* MaterialOf(uint32_t index) const
    {
        return m_Shaders[index].m_Material != nullptr ? m_Shaders[index].m_Material : m_Materials[index].Values;
    }
    float* MaterialOf(uint32_t index)
    {
        return m_Shaders[index].m_Material != nullptr ? m_Shaders[index].m_Material : m_Materials[index].Values;
    }
    // Marks a shader's pass built and has its object made.
    void Built(uint32_t index);
    // Lines and strips: the points behind the next free vertex (from 0 with a discarding lock when they would
    // reach the end), drawn as one strip through identity. Answers the next free vertex.
    uint32_t StreamLines(const P3f* points, uint32_t count, uint32_t fromColour, uint32_t toColour);
    // The triangle buffer rewritten from 0 with the points (with their normals, else each triangle's own) in
    // one colour and drawn, in pieces of whole triangles when they pass the buffer. No pass or matrix is set.
    void StreamTriangles(const P3f* points, const P3f* normals, uint32_t count, uint32_t colour);
    // A mesh of unit size drawn through the triangle buffer at the box transform x base.
    void DrawMesh(const Mesh& mesh, const qmMatrix& transform, const qmMatrix& base, uint32_t colour, bool lit);
    void SetIdentityWorld();

    struct AdoptedShader
    {
        std::shared_ptr<void> m_Object;
        const shdStateSet* m_States = nullptr;
        float* m_Material = nullptr;
    };
    AdoptedShader m_Shaders[SHADER_COUNT];
    shdStateSet m_Passes[SHADER_COUNT];
    pfD3DMATERIAL9 m_Materials[SHADER_COUNT];
    bool m_Built[SHADER_COUNT] = {};
    // The shared references of the buffers (kept out of this header).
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
    std::unique_ptr<lgtLightMdl> m_Light;
    static ShaderMaker s_ShaderMaker;
};
