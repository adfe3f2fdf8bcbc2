// stTreeEngineFixture: a started engine on the null device with the effect bank, and the sample trees' loader.
#pragma once

#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkVString.h"
#include "shdFXBank.h"
#include "stCtrl.h"
#include "stTree.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The engine begun on the default null machine, the effect files found under the folder above the sample data
// (as beside the program), the process-wide level bounds of a built controller.
class stTreeEngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Engine = qgEngineDx::Create();
        // Float textures too, so that both shadow-map rendering paths can be chosen.
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_TextureFormats.push_back(pfD3DFMT_R32F);
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        stTree::SetLodBounds(0.0f, 1.0f);
    }
    void TearDown() override
    {
        m_Trees.clear();
        m_Model.reset();
        m_Ctrl.reset();
        m_Bank.reset();
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
    }
    // A model of a sample tree file (number 0) for the controller.
    void LoadModel(const char* file, float size, int32_t seed, bool silhouettes = false)
    {
        const float nearFar[2] = {5.0f, 50.0f};
        const int32_t silhouetteSize[2] = {64, 64};
        m_Model = std::make_unique<stTree>();
        m_Model->Load((std::string(VH_DATA_DIR) + "/Trees/" + file).c_str(), 0, size, nearFar, seed, m_Ctrl.get(),
                      silhouettes, silhouetteSize);
    }
    // Placed trees of the model along x, every one seen from the eye.
    void Place(uint32_t count, bool billboard)
    {
        const float eye[3] = {0.0f, -20.0f, 0.0f}, dir[3] = {0.0f, 1.0f, 0.0f};
        pfTreeRuntime::SetCamera(eye, dir);
        for (uint32_t i = 0; i < count; ++i)
        {
            boost::shared_ptr<stTree> tree = m_Model->MakeInstance();
            ASSERT_NE(tree, nullptr);
            tree->SetTreePosition(float(i) * 3.0f, 0.0f, 0.0f);
            tree->Advance(billboard);
            m_Trees.push_back(tree);
            m_List.push_back(tree.get());
        }
    }
    uint32_t Draws() const { return m_Engine->GetDeviceCounters().m_DrawCalls; }
    uint32_t Primitives() const { return m_Engine->GetDeviceCounters().m_Primitives; }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<stCtrl> m_Ctrl = std::make_unique<stCtrl>();
    std::unique_ptr<stTree> m_Model;
    std::vector<boost::shared_ptr<stTree>> m_Trees;
    qkVector<stTree*> m_List;
};
