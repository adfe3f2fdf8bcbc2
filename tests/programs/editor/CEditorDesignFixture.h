// CEditorDesignFixture: a headless desktop over a program folder of the test's own with a design folder, the
// prototype controller that reads it and the virtual file table over the data folder.
#pragma once

#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "pfDesktopHeadless.h"
#include "proPrototypeController.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

// A design file's text: its entity class, its first model file, and further elements.
inline std::string EditorDesign(const char* entityClass, const std::string& model = "", const std::string& more = "")
{
    return std::string("<ENTITY><EntityClassName>") + entityClass + "</EntityClassName>" +
           (model.empty() ? std::string() : "<MeshState0>" + model + "</MeshState0>") + "</ENTITY>" + more;
}

// The program folder bin/ is the current folder, its data folder ../DATA (where "../Data/Design" and
// "..\data\design" lead as well).
class CEditorDesignFixture : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("editordesign"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "bin");
        std::filesystem::create_directories(m_Root / "DATA/DESIGN");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "bin");
        ASSERT_NE(qpPropertyManager::Start(true), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        proTestEntityClasses::Register("entBuilding", 3);
        proTestEntityClasses::Register("entTree", 7);
        m_Settings.Parse(qkString("[PROTOTYPE_DAT]\nUse = 0\n"), false);
        fwkSetGlobalSettings(&m_Settings);
    }
    void TearDown() override
    {
        m_Reports.reset();
        if (m_Controller != nullptr && m_Controller->IsIgnited() && !m_Controller->IsShutDown())
            m_Controller->Shutdown();
        m_Controller.reset();
        if (cVirtualTable::Get() != nullptr)
            cVirtualTable::Destroy();
        fwkSetGlobalSettings(nullptr);
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }

    // A file under the data folder.
    void WriteData(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_Root / "DATA" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadData(const std::string& name) const
    {
        std::ifstream in(m_Root / "DATA" / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool DataExists(const std::string& name) const { return std::filesystem::exists(m_Root / "DATA" / name); }

    // The controller over the design folder as it is now, the virtual table over the data folder, and a
    // catcher of reports.
    void StartPrototypes()
    {
        // The puppet manager reads its models at the start (none here).
        if (!DataExists("Prototype/PuppetModels.ini"))
            WriteData("Prototype/PuppetModels.ini", "");
        m_Controller = std::make_unique<proPrototypeController>();
        ASSERT_TRUE(m_Controller->Ignite(""));
        m_Controller->LoadDesignFolder();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        table->AddFolder(qkString("../DATA"));
        m_Reports = std::make_unique<proReportCatch>();
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
    qkINI m_Settings;
    vhKeptHooks m_KeptHooks;
    std::unique_ptr<proPrototypeController> m_Controller;
    std::unique_ptr<proReportCatch> m_Reports;
};
