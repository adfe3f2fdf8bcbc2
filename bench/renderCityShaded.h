// renderCityShaded: the city frame benchmark's shader modes: every mesh of the city drawn through a shader of its
// own (a two-pass shdShader, or an effect shader lit by eight lights through its light array) at each object in
// view, and the lights written to the folder for the plain GL peer.
#pragma once

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "qgTriMeshdata.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "renderCityScene.h"
#include "shdFXBank.h"
#include "shdFXShader.h"
#include "shdShader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rcCity {

// The device's lighting switch (render state 137), off for the unlit passes of the base shader.
constexpr uint32_t kLightingState = 137;

// The effect shader's lights: eight point lights over the middle of the city, attenuated, in turn warm and cool.
constexpr uint32_t kLights = 8;
struct LightDesc
{
    float m_Position[3];
    uint32_t m_Colour;
    float m_Near, m_Range;
};
inline std::vector<LightDesc> MakeLights()
{
    std::vector<LightDesc> lights;
    const float centre = kMapSize / 2;
    for (uint32_t i = 0; i < kLights; ++i)
    {
        const float a = float(i) * 0.785398f, r = 4000.0f + 2500.0f * float(i % 3);
        lights.push_back({{centre + r * std::cos(a), centre + r * std::sin(a), kGround + 1500.0f + 300.0f * float(i)},
                          i % 2 == 0 ? 0xFFFFD0A0u : 0xFFA0C0FFu,
                          500.0f,
                          30000.0f});
    }
    return lights;
}

// "lights.bin" of the folder: the light count, then each light's position, ARGB colour, near distance and range.
inline bool WriteLights(const std::string& folder)
{
    std::FILE* file = std::fopen((folder + "/lights.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::vector<LightDesc> lights = MakeLights();
    const uint32_t count = uint32_t(lights.size());
    std::fwrite(&count, 4, 1, file);
    for (const LightDesc& light : lights)
    {
        std::fwrite(light.m_Position, 4, 3, file);
        std::fwrite(&light.m_Colour, 4, 1, file);
        std::fwrite(&light.m_Near, 4, 1, file);
        std::fwrite(&light.m_Range, 4, 1, file);
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// A mesh's normals as both programs make them: each vertex's direction from the middle of the mesh's box.
inline std::vector<P3f> MakeNormals(const Mesh& mesh)
{
    std::vector<P3f> normals;
    if (mesh.m_Vertices.empty())
        return normals;
    P3f low(mesh.m_Vertices[0].m_X, mesh.m_Vertices[0].m_Y, mesh.m_Vertices[0].m_Z), high = low;
    for (const sgMesh::Vertex& v : mesh.m_Vertices)
    {
        low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
        high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
    }
    const P3f middle((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    for (const sgMesh::Vertex& v : mesh.m_Vertices)
    {
        const float dx = v.m_X - middle.x, dy = v.m_Y - middle.y, dz = v.m_Z - middle.z;
        const float length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6f);
        normals.push_back(P3f(dx / length, dy / length, dz / length));
    }
    return normals;
}

// The city's meshes drawn through shaders, frame by frame along the camera path: the objects whose box is in
// the view volume, sorted by mesh, each with its world matrix and its mesh's shader (Begin, each pass, End).
class ShadedViewer
{
public:
    enum class Mode
    {
        Base,
        Effect
    };

    // Makes a shader a mesh, filled from the mesh's arrays; the effect mode's from the effect file named, with
    // the lights given to the frame.
    ShadedViewer(const Scene& scene, Mode mode, const std::string& effect) : m_Scene(scene), m_Mode(mode)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        if (mode == Mode::Effect && shdFXBank::Get() == nullptr)
            m_Bank = std::make_unique<shdFXBank>(&engine.GetDevice());
        for (const Mesh& mesh : scene.m_Meshes)
        {
            auto data = std::make_unique<qgTriMeshdata>();
            const std::vector<P3f> normals = MakeNormals(mesh);
            for (size_t v = 0; v < mesh.m_Vertices.size(); ++v)
            {
                const sgMesh::Vertex& vertex = mesh.m_Vertices[v];
                data->m_Positions.push_back(P3f(vertex.m_X, vertex.m_Y, vertex.m_Z));
                data->m_Normals.push_back(normals[v]);
                data->m_Colors.push_back(vertex.m_Colour);
            }
            for (uint16_t i : mesh.m_Indices)
                data->m_Indices.push_back(i);
            std::unique_ptr<shdShader> shader;
            if (mode == Mode::Base)
                shader = MakeBaseShader();
            else
            {
                auto fx = std::make_unique<shdFXShader>();
                if (!fx->Load(effect.c_str(), shdFXDefines(), 0))
                    return;
                for (const pfD3DVERTEXELEMENT9& e : fx->GetDeclarationElements())
                    fx->shdShader::GetDeclaration().AddIndexed(e.Type, e.Usage, e.UsageIndex);
                m_LightCount = fx->GetEffect()->GetParameterByName(nullptr, "LightCount");
                shader = std::move(fx);
            }
            shader->CreateBuffer(
                shdMeshPart{data.get(), 0, uint32_t(mesh.m_Vertices.size()) - 1, 0, uint32_t(mesh.m_Indices.size())},
                1);
            m_Data.push_back(std::move(data));
            m_Shaders.push_back(std::move(shader));
        }
        // Each object's box in the world, over its meshes' vertices.
        for (const Object& object : scene.m_Objects)
        {
            P3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
            for (uint32_t m : object.m_Meshes)
                for (const sgMesh::Vertex& v : scene.m_Meshes[m].m_Vertices)
                {
                    low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
                    high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
                }
            const P3f& p = object.m_Position;
            m_Boxes.push_back(
                qmBox3f(P3f(low.x + p.x, low.y + p.y, low.z + p.z), P3f(high.x + p.x, high.y + p.y, high.z + p.z)));
        }
        if (mode == Mode::Effect)
        {
            dispDev& dev = engine.GetDispDev();
            dev.ResetLights(true);
            for (const LightDesc& desc : MakeLights())
            {
                m_Lights.push_back(std::make_unique<lgtLightMdl>());
                lgtLightMdl& light = *m_Lights.back();
                light.SetPosition(desc.m_Position[0], desc.m_Position[1], desc.m_Position[2]);
                light.SetDiffuse(desc.m_Colour);
                light.SetUseAttenuation(true);
                light.SetNear(desc.m_Near);
                light.SetRange(desc.m_Range);
                dev.AddLight(&light, false);
            }
        }
        m_Ready = m_Shaders.size() == scene.m_Meshes.size();
    }
    ~ShadedViewer()
    {
        if (!m_Lights.empty())
            qgEngineDx::Get()->GetDispDev().ResetLights(false);
        m_Shaders.clear();
        m_Data.clear();
        m_Bank.reset();
    }
    ShadedViewer(const ShadedViewer&) = delete;
    ShadedViewer& operator=(const ShadedViewer&) = delete;

    bool IsReady() const { return m_Ready; }

    // One frame: clear, the objects in view through their meshes' shaders, the scene's end, present and the wait
    // for the device.
    void Frame(const Scene::Camera& frame)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        SetCamera(m_Camera, frame, float(engine.GetWidth()) / float(engine.GetHeight()));
        m_Camera.Activate();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
        engine.BeginScene();
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        device.SetRenderState(kLightingState, 0);
        CollectVisibleDraws(m_Scene, m_Boxes, m_Draws);
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        qmMatrix toObject;
        toObject.SetIdentity();
        for (const Draw& draw : m_Draws)
        {
            const P3f& p = m_Scene.m_Objects[draw.m_Object].m_Position;
            world[12] = p.x, world[13] = p.y, world[14] = p.z;
            device.SetTransform(pfD3DTS_WORLD, world);
            shdShader& shader = *m_Shaders[draw.m_Mesh];
            if (m_Mode == Mode::Effect)
            {
                auto& fx = static_cast<shdFXShader&>(shader);
                toObject[12] = -p.x, toObject[13] = -p.y, toObject[14] = -p.z;
                fx.SetFloat(m_LightCount, float(fx.SetLightArray(kLights, toObject)));
            }
            const uint32_t passes = shader.Begin(nullptr);
            for (uint32_t i = 0; i < passes; ++i)
                shader.RenderPass(i);
            shader.End();
        }
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
    }

private:
    using Draw = MeshDraw;

    // Two passes over the mesh's positions and colours, unlit: the opaque one, then the same triangles blended
    // over it without writing depth.
    static std::unique_ptr<shdShader> MakeBaseShader()
    {
        auto shader = std::make_unique<shdShader>();
        shader->GetDeclaration().Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
        shader->GetDeclaration().Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
        boost::shared_ptr<shdPass> opaque = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
        opaque->SetRenderState(kLightingState, 0);
        opaque->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        opaque->SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        boost::shared_ptr<shdPass> blended = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
        blended->SetRenderState(kLightingState, 0);
        blended->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
        blended->SetBlend(pfD3DBLEND_SRCALPHA, pfD3DBLEND_INVSRCALPHA);
        blended->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
        shader->AddPass(opaque);
        shader->AddPass(blended);
        return shader;
    }

    const Scene& m_Scene;
    Mode m_Mode;
    bool m_Ready = false;
    std::unique_ptr<shdFXBank> m_Bank;
    std::vector<std::unique_ptr<qgTriMeshdata>> m_Data;
    std::vector<std::unique_ptr<shdShader>> m_Shaders;
    std::vector<qmBox3f> m_Boxes;
    std::vector<std::unique_ptr<lgtLightMdl>> m_Lights;
    pfEffectHandle m_LightCount = nullptr;
    std::vector<Draw> m_Draws;
    qgCamera m_Camera;
};

} // namespace rcCity
