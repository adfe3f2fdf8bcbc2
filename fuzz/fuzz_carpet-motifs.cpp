// Fuzz target of the carpet motifs: the input is read as CarpetMotifs.xml; every motif is selected, its ground
// type asked, and it fills a fixed concave polygon twice, the second time reusing the first fill's variants.
// Then the carpet pattern editor opens it headless, selects every carpet and element (which writes their numbers
// back as integers), clicks in its view, saves it and opens the saved file again.
#include "FuzzHarness.h"
#include "MotifCarpetEditor.h"
#include "pfDesktopApp.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopListBox.h"
#include "pfMessageBox.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "scaMotifCarpetManager.h"
#include "wdControllerBase.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct World
{
    World()
    {
        for (const char* name : {"a", "b", "deco_bench", "deco_plant_pot"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            m_Buildings.AddPrototype(prototype);
        }
    }
    proBuildingManager m_Buildings;
    wdControllerBase m_Sectors;
    scaMotifCarpetManager m_Motifs{&m_Sectors};
};

// The editor on a headless desktop, made once.
MotifCarpetEditor& GetEditor()
{
    static MotifCarpetEditor* s_Editor = [] {
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Start();
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
        auto* editor = new MotifCarpetEditor();
        editor->SetTextureFile("missing.ini");
        editor->SetDesignFolder("missing");
        return editor;
    }();
    return *s_Editor;
}

bool IsIntegerText(const char* text)
{
    if (text == nullptr)
        return true;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%d", std::atoi(text));
    return std::string(expected) == text;
}

// Opens the file, selects every carpet and element, clicks on the ground and saves to the second path; the
// number of carpets it saw.
size_t EditorPass(const std::string& path, const std::string& saved)
{
    MotifCarpetEditor& editor = GetEditor();
    editor.SetMotifFile(path);
    editor.OnActivate();
    pfDesktopComboBox& carpets = editor.GetCombo(MotifCarpetEditor::ID_CARPETS);
    const size_t count = carpets.GetItemCount();
    for (size_t c = 0; c < count; ++c)
    {
        carpets.Choose(int32_t(c));
        qkXMLNode* carpet = editor.GetCarpet();
        if (carpet == nullptr)
            continue;
        FUZZ_REQUIRE(IsIntegerText(MotifCarpetEditor::ReadText(carpet, "SizeX")));
        pfDesktopListBox& elements = editor.GetList(MotifCarpetEditor::ID_ELEMENTS);
        for (size_t e = 0; e < elements.GetCount(); ++e)
        {
            elements.Choose({int32_t(e)});
            if (qkXMLNode* element = editor.GetElement())
                for (const char* attribute : {"PosX", "PosY", "PosZ", "Orientation"})
                    FUZZ_REQUIRE(IsIntegerText(MotifCarpetEditor::ReadText(element, attribute)));
        }
        editor.PickGround(P3f(-500.0f, 100.0f, 600.0f), P3f(1.0f, 0.0f, -1.0f));
        editor.OnLButtonDown();
        editor.TestMotif();
        editor.OnRButtonDown();
    }
    editor.SetMotifFile(saved);
    editor.SaveAll();
    editor.OnDeactivate();
    return count;
}

World& GetWorld()
{
    static World* s_World = new World;
    return *s_World;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > (1u << 16))
        return 0;
    World& world = GetWorld();
    const std::string path = FuzzProcessFolder("fuzz_carpet-motifs") + "/CarpetMotifs.xml";
    FUZZ_REQUIRE(FuzzWriteFile(path, data, size));
    world.m_Motifs.LoadFile(path.c_str());
    qkVector<qkString> names;
    world.m_Motifs.GetMotifNames(names);
    // An L of 2400 x 1800 with a notch, so that borders are crossed and margins refused.
    const qkVector<P2f> polygon = {P2f(0, 0),      P2f(0, 1800),    P2f(1200, 1800), P2f(1200, 900),
                                   P2f(1500, 900), P2f(1500, 1800), P2f(2400, 1800), P2f(2400, 0)};
    for (const qkString& name : names)
    {
        if (!world.m_Motifs.SetMotif(name.c_str()))
            continue;
        const int32_t type = world.m_Motifs.GetMotifTextureIndex();
        FUZZ_REQUIRE(type >= -1 && type <= 17);
        qkVector<proPrototype*> prototypes;
        qkVector<P3f> positions;
        qkVector<float> headings;
        qkVector<uint32_t> variants;
        qkVector<P3f> waypoints;
        qkVector<qkVector<uint32_t>> neighbours;
        qkVector<uint8_t> flags;
        world.m_Motifs.FillPolygon(polygon, prototypes, positions, headings, variants, false, waypoints, neighbours,
                                   flags);
        FUZZ_REQUIRE(prototypes.size() == positions.size() && positions.size() == headings.size());
        FUZZ_REQUIRE(waypoints.size() == neighbours.size() && waypoints.size() == flags.size());
        for (const qkVector<uint32_t>& list : neighbours)
            for (uint32_t index : list)
                FUZZ_REQUIRE(index < waypoints.size());
        // Every prop keeps its margin of 300 from the box (a point on the far edge may count as inside).
        for (const P3f& p : positions)
            FUZZ_REQUIRE(p.x > 300.0f && p.x <= 2100.0f && p.y > 300.0f && p.y <= 1500.0f);
        const size_t placed = prototypes.size();
        prototypes.clear();
        positions.clear();
        headings.clear();
        const qkVector<uint32_t> kept = variants;
        world.m_Motifs.FillPolygon(polygon, prototypes, positions, headings, variants, true, waypoints, neighbours,
                                   flags);
        // The same layout: as many props, the variant list unchanged.
        FUZZ_REQUIRE(prototypes.size() == placed);
        FUZZ_REQUIRE(variants == kept);
    }
    const std::string saved = FuzzProcessFolder("fuzz_carpet-motifs") + "/Saved.xml";
    const size_t carpets = EditorPass(path, saved);
    // The saved file opens again with the same carpets.
    FUZZ_REQUIRE(EditorPass(saved, saved) == carpets);
    return 0;
}
