// Tests of the sample models: every model a design or the cultures name is in the data folder, reads whole and
// builds, with the data file of each of its nodes beside it; the described samples have their parts.
#include "qkString.h"
#include "sgCamera.h"
#include "sgForceField.h"
#include "sgGraphBuilder.h"
#include "sgLight.h"
#include "sgLod.h"
#include "sgNode.h"
#include "sgPCloud.h"
#include "siGraph.h"
#include "siGraphBank.h"
#include "siNode.h"
#include "siReportCatch.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    // std::tolower is defined for the values of unsigned char and EOF, so the parameter type keeps
    // a byte above 127 from reaching it as a negative number.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Every file of the data folder by its lower-cased name, as the virtual file table finds a bare name.
const std::map<std::string, fs::path>& DataFiles()
{
    // The lambda runs once, on the first call, and later calls share its map. emplace keeps the
    // entry already there, so when two folders hold the same lower-cased name, the path met first
    // stays.
    static const std::map<std::string, fs::path> s_Files = [] {
        std::map<std::string, fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(VH_DATA_DIR))
            if (entry.is_regular_file())
                files.emplace(Lower(entry.path().filename().string()), entry.path());
        return files;
    }();
    return s_Files;
}

// The model names of the design files and of cultures.ini.
std::set<std::string> NamedModels()
{
    // The set makes a model named in several files count once, but by exact spelling: "Villa.sg"
    // and "villa.sg" would be two names that look up the same file.
    std::set<std::string> names;
    std::vector<fs::path> files = {fs::path(VH_DATA_DIR) / "system" / "cultures.ini"};
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VH_DATA_DIR) / "DESIGN"))
        if (entry.path().extension() == ".xml" || entry.path().extension() == ".ini")
            files.push_back(entry.path());
    // The class has no slash or dot, so "Mesh/villa.sg" yields "villa.sg", and the closing \b
    // refuses a longer extension such as ".sgx".
    static const std::regex s_Model(R"(([A-Za-z0-9_]+\.sg)\b)");
    for (const fs::path& file : files)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The text needs a variable of its own: the regex iterator keeps iterators into it, which
        // would dangle if str() were passed as a temporary. A file that does not open gives an
        // empty text and adds no name.
        const std::string content = text.str();
        for (auto it = std::sregex_iterator(content.begin(), content.end(), s_Model); it != std::sregex_iterator();
             ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

// Whether every node that loads a data file finds it beside the scene.
void ExpectDataFiles(const std::string& scene, const siNode& node)
{
    // The path is used only when DataFilePath answers true, as other nodes have no file to look
    // for. The check is an EXPECT, so one missing file does not hide those of the nodes below.
    qkString path;
    if (sgGraphBuilder::DataFilePath(scene.c_str(), node, path))
    {
        EXPECT_TRUE(fs::exists(path.c_str())) << scene << ": " << path.c_str();
    }
    for (uint32_t i = 0; i < node.GetNbSons(); ++i)
        ExpectDataFiles(scene, *node.GetSon(i));
}

} // namespace

TEST(siSampleModels, EachDesignFindsItsModelWhichBuildsWithItsFiles)
{
    const std::set<std::string> names = NamedModels();
    // Without this floor an empty or badly read set of names would let the loop below pass without
    // testing a model.
    ASSERT_GT(names.size(), 150u);
    siReportCatch reports;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const auto found = DataFiles().find(Lower(name));
        ASSERT_NE(found, DataFiles().end()) << "no model " << name << " in the data folder";
        const std::string scene = found->second.string();
        boost::shared_ptr<siGraph> graph = siGraphBank::GetInstance()->GetGraph(scene.c_str());
        // The pointer is tested first, so a scene that gave no graph fails here instead of being
        // dereferenced. An ASSERT ends the whole test, leaving the names after the failing one
        // untried.
        ASSERT_TRUE(graph && graph->IsWhole());
        ASSERT_GT(graph->GetRoot()->GetNbSons(), 0u);
        ExpectDataFiles(scene, *graph->GetRoot());
        // A fresh father for each name makes the count of sons below speak for this scene alone.
        sgNode father;
        sgGraphBuilder builder;
        EXPECT_TRUE(builder.BuildHierarchy(scene.c_str(), &father, nullptr));
        EXPECT_GT(father.GetNbSons(), 0u);
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reports.Reports().empty()) << reports.Reports().front();
}

TEST(siSampleModels, TheDescribedSamplesHaveTheirParts)
{
    struct Case
    {
        const char* m_Model;
        std::vector<std::string> m_Nodes;
    };
    const Case cases[] = {
        {"villa.sg", {"villa", "villa_L1", "dum_door", "SAY_villa", "PUB_villa", "villa_spot", "villa_cam"}},
        {"villa_ruin.sg", {"villa_ruin", "villa_ruin_L1", "dum_door", "SAY_villa_ruin", "PUB_villa_ruin"}},
        {"lamp.sg", {"lamp_post", "lamp_glow"}},
        {"fountain.sg", {"fountain_basin", "fountain_spray", "fountain_gravity", "fountain_wind"}},
        {"city_hall.sg", {"Dum_A_pos01", "Dum_A_pos02", "dum_door"}},
        {"AddressMarkerNeutral.sg", {"AddressMarkerNeutral_pole", "AddressMarkerNeutral_sign"}},
        {"avion01.sg", {"avion01_body", "avion01_wings"}},
        {"helico01.sg", {"helico01_cabin", "helico01_rotor"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Model);
        const auto found = DataFiles().find(Lower(c.m_Model));
        ASSERT_NE(found, DataFiles().end());
        sgNode father;
        sgGraphBuilder builder;
        ASSERT_TRUE(builder.BuildHierarchy(found->second.string().c_str(), &father, nullptr));
        for (const std::string& node : c.m_Nodes)
            EXPECT_NE(father.FindNode(node.c_str()), nullptr) << node;
    }
    // The villa's levels are its level-of-detail node's choices, the nearest shown.
    sgNode father;
    sgGraphBuilder builder;
    // at() throws for a missing key, but the loop above has already asserted that the table's
    // models, villa.sg and fountain.sg among them, are in the map.
    ASSERT_TRUE(builder.BuildHierarchy(DataFiles().at("villa.sg").string().c_str(), &father, nullptr));
    const sgNode* lod = father.FindNode("villa");
    ASSERT_NE(lod, nullptr);
    ASSERT_EQ(lod->GetType(), sgNode::Type_Lod);
    // Three choices but one son: the level shown is attached below the node, and the other two
    // count as choices without being its sons.
    EXPECT_EQ(static_cast<const sgLod*>(lod)->GetNbChoices(), 3u);
    ASSERT_EQ(lod->GetNbSons(), 1u);
    EXPECT_STREQ(lod->GetSon(0)->GetName().c_str(), "villa_L1");
    // The spot and the camera aim at their targets.
    const sgLight* spot = static_cast<const sgLight*>(father.FindNode("villa_spot"));
    // The static_cast checks nothing at run time, so the type is asserted before GetTarget is
    // called on the result.
    ASSERT_EQ(spot->GetType(), sgNode::Type_Light);
    EXPECT_EQ(spot->GetTarget(), father.FindNode("villa_spot_target"));
    const sgCamera* camera = static_cast<const sgCamera*>(father.FindNode("villa_cam"));
    ASSERT_EQ(camera->GetType(), sgNode::Type_Camera);
    EXPECT_EQ(camera->GetTarget(), father.FindNode("villa_cam_target"));

    // The fountain's spray takes its gravity and its wind.
    sgNode fountain;
    ASSERT_TRUE(builder.BuildHierarchy(DataFiles().at("fountain.sg").string().c_str(), &fountain, nullptr));
    const sgPCloud* spray = static_cast<const sgPCloud*>(fountain.FindNode("fountain_spray"));
    ASSERT_EQ(spray->GetType(), sgNode::Type_PCloud);
    // The size is asserted before the list is indexed, and the two checks after it also fix the
    // order: gravity first, then wind.
    ASSERT_EQ(spray->GetForceFields().size(), 2u);
    EXPECT_EQ(spray->GetForceFields()[0], fountain.FindNode("fountain_gravity"));
    EXPECT_EQ(spray->GetForceFields()[1], fountain.FindNode("fountain_wind"));
}
