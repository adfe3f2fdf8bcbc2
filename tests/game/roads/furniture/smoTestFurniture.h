// smoTestFurniture: furniture prototypes with models, a furniture manager and hand-built roads for the furniture
// tests.
#pragma once

#include "entBuilding.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "smoMobilier.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A building that a segment may link; it forgets its road without asking anything.
class smoTestBuilding : public entBuilding
{
public:
    void DetachRoad(srdMeshSegment*) override {}
};

// Every model is one node named after its file; a model named "missing" does not load.
inline bool smoBuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    if (std::string(file.c_str()).find("missing") != std::string::npos)
        return false;
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// The furniture prototypes of the sample data's lists (a lamp with a light of 300, a traffic light, a stop sign, a
// road end, a bench and an avenue tree), a manager whose lists hold them, and the network of a test.
class smoFurnitureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        secGraphicVH::SetHierarchyBuilder(&smoBuildModel);
        qkGetRandom().Seed(1234);
        m_Manager = std::make_unique<smoMobilierManager>(nullptr);
        m_Manager->Ignite("");
        m_Lamp = Prototype("lamp", 200.0f, 200.0f);
        m_Lamp->m_MobilierLMInfo = new smoMobilierLMInfo;
        m_Lamp->m_MobilierLMInfo->m_Size = qpP2f{{300.0f, 300.0f}};
        m_Lamp->m_MobilierLMInfo->m_Colour = 0xFFFFC080u;
        m_Light = Prototype("traffic_light", 100.0f, 120.0f);
        m_Stop = Prototype("stop_sign", 80.0f, 60.0f);
        m_RoadEnd = Prototype("road_end", 1600.0f, 200.0f);
        m_Bench = Prototype("bench", 400.0f, 200.0f);
        m_Tree = Prototype("avenue_tree", 300.0f, 300.0f);
        m_Manager->GetPrototypes(smoKIND_LAMPS).push_back(m_Lamp);
        m_Manager->GetPrototypes(smoKIND_LIGHTS).push_back(m_Light);
        m_Manager->GetPrototypes(smoKIND_STOPS).push_back(m_Stop);
        m_Manager->GetPrototypes(smoKIND_ROADENDS).push_back(m_RoadEnd);
        m_Manager->GetPrototypes(smoKIND_STANDARDS).push_back(m_Bench);
        m_Manager->GetPrototypes(smoKIND_TREES).push_back(m_Tree);
    }
    void TearDown() override
    {
        for (auto& segment : m_Net.m_Segments)
            m_Manager->UpdateSegment(segment.get(), true);
        m_Manager.reset();
        secGraphicVH::SetHierarchyBuilder(nullptr);
        for (proPrototype* prototype : m_Prototypes.ReleaseAll())
        {
            delete prototype->m_MobilierLMInfo;
            prototype->m_MobilierLMInfo = nullptr;
            qkDELETE(prototype);
        }
    }

    proPrototype* Prototype(const char* name, float width, float depth, const char* model = nullptr)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_MeshState[0] = qkString(model != nullptr ? model : name) + ".max";
        prototype->m_GabaritWidth = width;
        prototype->m_GabaritHeight = depth;
        m_Prototypes.AddPrototype(prototype);
        return prototype;
    }

    // Links n buildings to the segment.
    void Link(srdMeshSegment* segment, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            m_Buildings.push_back(std::make_unique<smoTestBuilding>());
            segment->LinkEntity(m_Buildings.back().get());
        }
    }

    // The items of the segment's set of a kind.
    std::vector<const smoMobilier*> Items(const srdMeshSegment* segment, int32_t kind) const
    {
        std::vector<const smoMobilier*> out;
        if (segment->m_pFurniture != nullptr)
            for (const smoMobilier* item : segment->m_pFurniture->GetItems())
                if (item->m_nKind == kind)
                    out.push_back(item);
        return out;
    }

    vhKeptHooks m_Hooks;
    proBuildingManager m_Prototypes;
    std::unique_ptr<smoMobilierManager> m_Manager;
    // The buildings outlive the network, whose segments tell them when they go.
    std::vector<std::unique_ptr<smoTestBuilding>> m_Buildings;
    srdTestNetwork m_Net;
    proPrototype* m_Lamp = nullptr;
    proPrototype* m_Light = nullptr;
    proPrototype* m_Stop = nullptr;
    proPrototype* m_RoadEnd = nullptr;
    proPrototype* m_Bench = nullptr;
    proPrototype* m_Tree = nullptr;
};
