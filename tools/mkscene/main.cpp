// mkscene: writes scene files and their nodes' data files from indented text descriptions, or by the rule for a
// design's model that has no description of its own.
#include "mksDescription.h"
#include "mksWriter.h"
#include "qkProgramUsage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

const qkProgramUsage s_Usage(
    "mkscene",
    "usage: mkscene DESCRIPTION OUTPUT_FOLDER\n"
    "       mkscene --rule NAME WIDTH DEPTH HEIGHT OUTPUT_FOLDER\n"
    "       mkscene --designs DATA_FOLDER OUTPUT_FOLDER\n"
    "Writes NAME.sg (NAME: the description's file title) and its nodes' files into OUTPUT_FOLDER. A description\n"
    "has one node a line, \"KIND NAME\" and keys; a line indented below another is its son. Kinds: node, mesh,\n"
    "light, target, camera, spray, pcloud, wind, gravity, billboard, lod, dummy. Keys: \"at X Y Z\", \"turn DEG\"\n"
    "(about Z); a name with blanks stands in double quotes. A mesh \"box W D H\", \"material NAME\", \"top NAME\"\n"
    "(the top's material), \"shadow 0|1\", or \"skin ROOT\": a skinned mesh of the parts of the skeleton below the\n"
    "node ROOT, each bone's \"box W D H\" (standing on it) or \"hang W D H\" (below it), with its skin model; a\n"
    "lod's sons \"distance D\"; a camera \"fov DEG\", \"eye X Y Z\", \"look X Y Z\", \"aim NODE\"; a light,\n"
    "emitter, force field or billboard \"data FILE\", the assetmake description of its file, beside the\n"
    "description. --rule writes the model of a design without description: a level-of-detail node over three\n"
    "boxes of the footprint and height and the door dummy \"dum_door\". --designs writes the model of every\n"
    "design of DATA_FOLDER/DESIGN and of DATA_FOLDER/system/cultures.ini: from OUTPUT_FOLDER/NAME.scene when\n"
    "there is one, else from its family's (\"Civ_.scene\" for \"Civ_...\": the longest beginning of the name up\n"
    "to a '_'), else by the rule, and every other NAME.scene of OUTPUT_FOLDER but the families'.\n");

struct Footprint
{
    float m_Width = 1000.0f;
    float m_Depth = 1000.0f;
    float m_Height = 600.0f;
};

bool ToFloat(const char* text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == 0 && out > 0.0f;
}

// Writes the description as the scene of the name given (the description's title when empty).
int BuildDescription(const std::string& path, const std::string& output, const std::string& sceneName = "")
{
    mksDescription description;
    if (!description.Read(path))
        return s_Usage.Fail("%s", description.GetError().c_str());
    const std::filesystem::path file(path);
    mksWriter writer(output, file.parent_path().empty() ? "." : file.parent_path().string());
    if (!writer.Write(sceneName.empty() ? file.stem().string() : sceneName, description.GetNodes()))
        return s_Usage.Fail("%s: %s", path.c_str(), writer.GetError().c_str());
    return qkEXIT_DONE;
}

int BuildRule(const std::string& name, const Footprint& size, const std::string& output)
{
    mksDescription description;
    if (!description.Parse(mksWriter::RuleDescription(name, size.m_Width, size.m_Depth, size.m_Height), name))
        return s_Usage.Fail("%s", description.GetError().c_str());
    mksWriter writer(output, output);
    if (!writer.Write(name, description.GetNodes()))
        return s_Usage.Fail("%s: %s", name.c_str(), writer.GetError().c_str());
    return qkEXIT_DONE;
}

// The height of a box of the footprint: three fifths of its longer side, at least one and a half metres.
float RuleHeight(float width, float depth)
{
    return std::round(std::max(150.0f, 0.6f * std::max(width, depth)));
}

// The models a design file names and its footprint ("GabaritWidth", "GabaritHeight": width and depth).
void ReadDesign(const std::filesystem::path& file, std::map<std::string, Footprint>& models)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    Footprint size;
    std::smatch match;
    static const std::regex s_Width(R"(GabaritWidth\s*(?:>|=)\s*([0-9.]+))");
    static const std::regex s_Depth(R"(GabaritHeight\s*(?:>|=)\s*([0-9.]+))");
    if (std::regex_search(content, match, s_Width))
        ToFloat(match[1].str().c_str(), size.m_Width);
    if (std::regex_search(content, match, s_Depth))
        ToFloat(match[1].str().c_str(), size.m_Depth);
    size.m_Height = RuleHeight(size.m_Width, size.m_Depth);
    static const std::regex s_Model(R"(([A-Za-z0-9_]+)\.sg\b)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), s_Model); it != std::sregex_iterator(); ++it)
        models.emplace((*it)[1].str(), size);
}

// The citizens' and vehicles' models of the cultures: a person, a car or van, a helicopter.
void ReadCultures(const std::filesystem::path& file, std::map<std::string, Footprint>& models)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    static const std::regex s_Model(R"(([A-Za-z0-9_]+)\.sg\b)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), s_Model); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[1].str();
        Footprint size{60.0f, 60.0f, 180.0f};
        if (name.rfind("Veh_Helico", 0) == 0)
            size = {400.0f, 1000.0f, 300.0f};
        else if (name.rfind("Veh_", 0) == 0)
            size = {200.0f, 450.0f, 150.0f};
        models.emplace(name, size);
    }
}

// The description a family of models shares: the longest beginning of the name that ends at a '_' and names
// a description "BEGINNING.scene" in the folder ("Civ_.scene" for every "Civ_..." without its own); empty when
// none does.
std::string FamilyDescription(const std::string& name, const std::string& folder)
{
    for (size_t end = name.rfind('_'); end != std::string::npos && end > 0; end = name.rfind('_', end - 1))
    {
        const std::string description = folder + "/" + name.substr(0, end + 1) + ".scene";
        if (std::filesystem::exists(description))
            return description;
    }
    return "";
}

int BuildDesigns(const std::string& data, const std::string& output)
{
    std::map<std::string, Footprint> models;
    std::error_code error;
    const std::filesystem::path designs = std::filesystem::path(data) / "DESIGN";
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(designs, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        // The design folders hold either case of extension ("Parc.XML"), as the game's loader takes them.
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (it->is_regular_file() && (extension == ".xml" || extension == ".ini"))
            files.push_back(it->path());
    }
    if (error || files.empty())
        return s_Usage.Fail("%s: no design files", designs.string().c_str());
    // In name order, so that a model named by two designs takes the same footprint on every machine.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        ReadDesign(file, models);
    ReadCultures(std::filesystem::path(data) / "system" / "cultures.ini", models);
    uint32_t described = 0, ruled = 0;
    for (const auto& [name, size] : models)
    {
        std::string description = output + "/" + name + ".scene";
        if (!std::filesystem::exists(description))
            description = FamilyDescription(name, output);
        const bool own = !description.empty();
        const int result = own ? BuildDescription(description, output, name) : BuildRule(name, size, output);
        if (result != qkEXIT_DONE)
            return result;
        ++(own ? described : ruled);
    }
    // The described models no design names (samples the programs place themselves); a family's description
    // is no model of its own.
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(output, error))
        if (entry.path().extension() == ".scene" && models.count(entry.path().stem().string()) == 0 &&
            entry.path().stem().string().back() != '_')
            others.push_back(entry.path());
    std::sort(others.begin(), others.end());
    for (const std::filesystem::path& description : others)
    {
        const int result = BuildDescription(description.string(), output);
        if (result != qkEXIT_DONE)
            return result;
        ++described;
    }
    std::printf("mkscene: %u models from their descriptions, %u by the rule\n", described, ruled);
    return qkEXIT_DONE;
}

} // namespace

int main(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    if (argc == 3 && std::strcmp(argv[1], "--designs") != 0 && std::strcmp(argv[1], "--rule") != 0)
        return BuildDescription(argv[1], argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--designs") == 0)
        return BuildDesigns(argv[2], argv[3]);
    if (argc == 7 && std::strcmp(argv[1], "--rule") == 0)
    {
        Footprint size;
        if (!ToFloat(argv[3], size.m_Width) || !ToFloat(argv[4], size.m_Depth) || !ToFloat(argv[5], size.m_Height))
            return s_Usage.Wrong("the width, depth and height are numbers above 0");
        return BuildRule(argv[2], size, argv[6]);
    }
    return s_Usage.Wrong();
}
