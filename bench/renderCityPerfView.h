// renderCityPerfView: the city frame benchmark's performance-view mode: the city's meshes drawn through effect
// shaders, as the effect shader mode draws them, with the developer's performance view on in one of its modes
// (draw calls, optimal texture size, texture delta, wires, filled wires) through the render context the
// shaders begin with.
#pragma once

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "renderCityScene.h"
#include "renderCityShaded.h"
#include "shdFXBank.h"
#include "shdFXShader.h"
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rcCity {

// The city's meshes through effect shaders under the performance view, frame by frame along the camera path:
// the objects whose box is in view, sorted by mesh; each object's draw count (its meshes) is the count the view
// paints, and each mesh's shader begins with the view's context, so that the view's passes draw it.
class PerfViewer
{
public:
    enum class Mode
    {
        DrawCalls,
        OptimalSize,
        Delta,
        Wire,
        FilledWire
    };

    // The mode a name of the command line gives ("drawcalls", "optimal", "delta", "wire", "filled").
    static bool ParseMode(const char* name, Mode& mode)
    {
        static const struct
        {
            const char* m_Name;
            Mode m_Mode;
        } s_Modes[] = {{"drawcalls", Mode::DrawCalls},
                       {"optimal", Mode::OptimalSize},
                       {"delta", Mode::Delta},
                       {"wire", Mode::Wire},
                       {"filled", Mode::FilledWire}};
        for (const auto& m : s_Modes)
            if (std::strcmp(name, m.m_Name) == 0)
            {
                mode = m.m_Mode;
                return true;
            }
        return false;
    }

    // Makes an effect shader a mesh from the effect file named (the effect shader mode's), and the view's six
    // settings in the context, the view on in the mode given.
    PerfViewer(const Scene& scene, Mode mode, const std::string& effect) : m_Scene(scene)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        if (shdFXBank::Get() == nullptr)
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
            auto fx = std::make_unique<shdFXShader>();
            if (!fx->Load(effect.c_str(), shdFXDefines(), 0))
                return;
            for (const pfD3DVERTEXELEMENT9& e : fx->GetDeclarationElements())
                fx->shdShader::GetDeclaration().AddIndexed(e.Type, e.Usage, e.UsageIndex);
            m_LightCount = fx->GetEffect()->GetParameterByName(nullptr, "LightCount");
            fx->CreateBuffer(
                shdMeshPart{data.get(), 0, uint32_t(mesh.m_Vertices.size()) - 1, 0, uint32_t(mesh.m_Indices.size())},
                1);
            m_Data.push_back(std::move(data));
            m_Shaders.push_back(std::move(fx));
        }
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
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Enable = new shdPerfViewEnable));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(new shdPerfViewBatchSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Count = new shdPerfViewDrawCount(1)));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Optimal = new shdPerfViewOptimalSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Delta = new shdPerfViewDeltaTexture));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Wire = new shdPerfViewWireframe));
        m_Enable->m_Enabled = true;
        m_Count->m_Mode = mode == Mode::DrawCalls;
        m_Optimal->m_Mode = mode == Mode::OptimalSize;
        m_Delta->m_Mode = mode == Mode::Delta;
        m_Wire->m_Enabled = mode == Mode::Wire || mode == Mode::FilledWire;
        m_Wire->m_Filled = mode == Mode::FilledWire;
        m_Ready = m_Shaders.size() == scene.m_Meshes.size();
    }
    ~PerfViewer()
    {
        qgEngineDx::Get()->GetDispDev().ResetLights(false);
        m_Context.SetNbAttributes(0);
        m_Shaders.clear();
        m_Data.clear();
        m_Bank.reset();
    }
    PerfViewer(const PerfViewer&) = delete;
    PerfViewer& operator=(const PerfViewer&) = delete;

    bool IsReady() const { return m_Ready; }

    // One frame: clear, the objects in view through their meshes' shaders under the view, the scene's end,
    // present and the wait for the device.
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
        qmMatrix world, toObject;
        world.SetIdentity();
        toObject.SetIdentity();
        for (const Draw& draw : m_Draws)
        {
            const P3f& p = m_Scene.m_Objects[draw.m_Object].m_Position;
            world[12] = p.x, world[13] = p.y, world[14] = p.z;
            // Through the engine: the view's passes set the engine's world matrix again.
            engine.SetWorldMatrix(world, true);
            shdFXShader& shader = *m_Shaders[draw.m_Mesh];
            toObject[12] = -p.x, toObject[13] = -p.y, toObject[14] = -p.z;
            shader.SetFloat(m_LightCount, float(shader.SetLightArray(kLights, toObject)));
            // The count the view paints: the draw calls of the object.
            m_Count->m_Count = int32_t(m_Scene.m_Objects[draw.m_Object].m_Meshes.size());
            const uint32_t passes = shader.Begin(&m_Context);
            // Each pass of the view draws the shader's buffers once.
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

    const Scene& m_Scene;
    bool m_Ready = false;
    std::unique_ptr<shdFXBank> m_Bank;
    std::vector<std::unique_ptr<qgTriMeshdata>> m_Data;
    std::vector<std::unique_ptr<shdFXShader>> m_Shaders;
    std::vector<qmBox3f> m_Boxes;
    std::vector<std::unique_ptr<lgtLightMdl>> m_Lights;
    pfEffectHandle m_LightCount = nullptr;
    std::vector<Draw> m_Draws;
    qgCamera m_Camera;
    qgRenderContext m_Context;
    shdPerfViewEnable* m_Enable = nullptr;
    shdPerfViewDrawCount* m_Count = nullptr;
    shdPerfViewOptimalSize* m_Optimal = nullptr;
    shdPerfViewDeltaTexture* m_Delta = nullptr;
    shdPerfViewWireframe* m_Wire = nullptr;
};

} // namespace rcCity
