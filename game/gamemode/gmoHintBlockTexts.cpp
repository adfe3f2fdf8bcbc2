// gmoHintBlockTexts: the hint blocks of texts: the building's type and service, its recruitment, its domain and
// the residence icon, and the list of all 35 blocks.
#include "gmoHintBlockKinds.h"

#include "gmoCloneWidgetTree.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoHintConstructionPanel.h"
#include "gmoHintRoadTypeIndex.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simTransmitter.h"

namespace {

// Three things hang on this name: the type block's main frame, the widget that is copied, and the
// stem of the copy's name, to which s_ServiceCopy is appended.
constexpr const char* s_TypeFrame = "BOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_LVL3";
// Appended as text, so the copied frame is named "BOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_LVL32".
// gmoHintBlockBuildingService spells its names out with the same trailing 2, so a new number here
// must be carried into that constructor too.
constexpr int32_t s_ServiceCopy = 2;

using gmoHint::AddText;
using gmoHint::IsRoadType;
using gmoHint::SetText;

// The mode is the depth of a category (0 or 1) when the hint describes a category button, and -1
// when it describes a node of its own. A missing panel also yields -1, so the blocks then behave
// as for a plain building hint.
int32_t HintMode()
{
    const gmoHintConstructionPanel* panel = gmoHintConstructionPanel::Get();
    return panel != nullptr ? panel->GetMode() : -1;
}

// May be null; each caller tests it before asking about a prototype.
const gmoConstructionPanel* HintPanelOwner()
{
    return gmoConstructionPanel::Get();
}

// Without a construction panel the answer is false, and the building is then classified by the
// tests that follow the port test.
bool HintIsPort(const proPrototype* prototype)
{
    return HintPanelOwner() != nullptr && HintPanelOwner()->IsPortPrototype(prototype);
}

// The service block's frame: a copy of the type block's frame with its children, made before the type block
// builds its background so that the copy holds the frame's own widgets only.
void MakeServiceCopy()
{
    // Both the type and the service block call this from Init. Whichever comes first makes the
    // copy and the other finds it by name and returns, so the frame is cloned once.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return;
    qkString copyName;
    copyName.Sprintf("%s%d", s_TypeFrame, int(s_ServiceCopy));
    if (widgets->FindWidget(copyName, true) != nullptr)
        return;
    // The copy becomes a sibling of the original under the same parent. A frame that is absent or
    // has no parent produces no copy.
    qoWidget* frame = gmoFindWidget(s_TypeFrame, "gmoHintConstructionPanel");
    if (frame != nullptr && frame->GetParent() != nullptr)
        gmoCloneWidgetTree(frame, frame->GetParent(), s_ServiceCopy);
}

} // namespace

// 31, 32 ----------------------------------------------------------------------------------------------------

gmoHintBlockBuildingType::gmoHintBlockBuildingType()
    : gmoHintBlockBuildingType({.m_Main = s_TypeFrame,
                                .m_Text1 = "BOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_TITLE_LVL3_HINTDETAIL",
                                .m_List = "LISTBOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_LVL3_DEFINITION_HINTDETAIL"},
                               0)
{
}

// The variant tells the two blocks that share this class apart: 0 describes what the building is,
// 1 the service it gives. AppliesToCategory and Fill branch on it.
gmoHintBlockBuildingType::gmoHintBlockBuildingType(const gmoHintBlockNames& names, int32_t variant)
    : gmoHintBlockNamed(2, names), m_Variant(variant)
{
}

// The copy has to come first: once BuildDynamicBackground has run, cloning this frame would carry
// the background widgets into the service block as well.
void gmoHintBlockBuildingType::Init()
{
    MakeServiceCopy();
    gmoHintBlockNamed::Init();
    BuildDynamicBackground();
}

// A null prototype stands for a road node and passes only if its name is a road type. Housing and
// hotels never get this block.
bool gmoHintBlockBuildingType::AppliesTo(const proPrototype* prototype, const qkString& nodeName)
{
    if (prototype == nullptr)
        return IsRoadType(nodeName);
    // In a category hint, power, waste and service buildings are turned away here; for the service
    // ones the copied frame takes over. With mode -1 the same buildings pass, so a service
    // building's own hint can show both frames.
    if (HintMode() >= 0 && (gmoHint::ProducesElectricity(prototype) || gmoHint::ProcessesWaste(prototype) ||
                            gmoHint::HasServiceImpact(prototype)))
        return false;
    const uint32_t kind = gmoHint::ClassOf(prototype);
    return kind != gmoHint::ClassHousing && kind != gmoHint::ClassHotel;
}

// Asked only after AppliesTo has agreed, and shared by both variants. A category of depth 0 gets
// neither of them; at depth 1 the tests below choose which one may speak for the category.
bool gmoHintBlockBuildingType::AppliesToCategory(int32_t mode, const proPrototype* prototype, const qkString& nodeName)
{
    if (mode == 0)
        return false;
    if (prototype == nullptr)
        return IsRoadType(nodeName);
    // Ports, bridges and stations are described by the domain block alone. Station types below 3
    // count as stations, the same bound that gmoHintBlockDomain::Fill uses for "TRANSPORT".
    if (HintIsPort(prototype) || gmoHint::IsBridge(prototype) || gmoHint::StationType(prototype) < 3)
        return false;
    const uint32_t kind = gmoHint::ClassOf(prototype);
    if (kind == gmoHint::ClassHousing || kind == gmoHint::ClassHotel)
        return true;
    if (gmoHint::ProducesElectricity(prototype) || gmoHint::ProcessesWaste(prototype))
        return false;
    // Lets one frame through for a service category. With mode 1 and a police-like impact above
    // zero, variant 0 has already been refused by AppliesTo, while variant 1 passes there and
    // returns true here.
    if (gmoHint::HasServiceImpact(prototype))
        return m_Variant == 1;
    // What remains counts as industry when it has both jobs and an emitter, the same pair of tests
    // by which Fill and the domain block recognise it.
    return gmoHint::Jobs(prototype) != nullptr && gmoHint::Emitter(prototype) != nullptr;
}

// Layout calls this when the prototype differs from the one last filled in, and each time for
// roads. The list is emptied first so that lines of the previous building do not stay above the
// new ones.
void gmoHintBlockBuildingType::Fill(const proPrototype* prototype, const qkString& nodeName)
{
    if (m_List != nullptr)
        m_List->Reset();
    if (prototype == nullptr)
    {
        // Roads have no prototype, so the node's name serves as the text key: the bare name for
        // the title and the name with "_HINTDETAIL" for the description.
        if (IsRoadType(nodeName))
        {
            SetText(m_Text1, gmoHint::Text(nodeName));
            AddText(m_List, gmoHint::Text(gmoHint::Key("%s_HINTDETAIL", nodeName)));
        }
        FitBackground();
        return;
    }
    // The display name is the starting title. The industry and service branches below replace it;
    // a building with a description of its own keeps it.
    SetText(m_Text1, gmoHint::DisplayName(*prototype));
    if (m_Variant == 0)
    {
        // A text written for this very building wins over the general industry text, which is used
        // only when the first one comes back empty.
        const qkUniString own = gmoHint::Text(gmoHint::Key("%s_HINTDETAIL", prototype->m_Name));
        if (!own.IsEmpty())
            AddText(m_List, own);
        else if (gmoHint::Jobs(prototype) != nullptr && gmoHint::Emitter(prototype) != nullptr)
        {
            // The word may be null when the main culture has none. The title is then blanked and
            // no description is added, instead of building a key from a missing word.
            const char* culture = gmoHint::CultureWord(gmoHint::MainCulture(prototype));
            const qkString word(culture != nullptr ? culture : "");
            SetText(m_Text1, culture != nullptr ? gmoHint::Text(gmoHint::Key("INDUSTRY_%s_TITLE_HINTDETAIL", word))
                                                : qkUniString());
            if (culture != nullptr)
                AddText(m_List, gmoHint::Text(gmoHint::Key("INDUSTRY_%s_HINTDETAIL", word)));
        }
    }
    else if (gmoHint::Emitter(prototype) != nullptr)
    {
        // The first service with a positive impact supplies both texts and ends the search, so the
        // order of Services() decides. With impacts 0, 3 and 5 the second service is described,
        // although the third is stronger.
        for (const gmoHintService& service : gmoHint::Services())
            if (gmoHint::Impact(prototype, service) > 0.0f)
            {
                const qkString word(service.m_TextWord);
                SetText(m_Text1, gmoHint::Text(gmoHint::Key("%s_TITLE_HINTDETAIL", word)));
                AddText(m_List, gmoHint::Text(gmoHint::Key("%s_HINTDETAIL", word)));
                break;
            }
    }
    FitBackground();
}

gmoHintBlockBuildingService::gmoHintBlockBuildingService()
    : gmoHintBlockBuildingType({.m_Main = "BOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_LVL32",
                                .m_Text1 = "BOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_TITLE_LVL3_HINTDETAIL2",
                                .m_List = "LISTBOX_CONST_BLOC_DESCRIPTIF_TYPE_BATIMENT_LVL3_DEFINITION_HINTDETAIL2"},
                               1)
{
}

// Repeats the copy step rather than relying on the type block having been initialised earlier. The
// widgets named in the constructor belong to the copy, so it must exist before the base class sets
// up the block.
void gmoHintBlockBuildingService::Init()
{
    MakeServiceCopy();
    gmoHintBlockNamed::Init();
    BuildDynamicBackground();
}

bool gmoHintBlockBuildingService::AppliesTo(const proPrototype* prototype, const qkString&)
{
    const uint32_t kind = gmoHint::ClassOf(prototype);
    if (prototype == nullptr || kind == gmoHint::ClassHousing || kind == gmoHint::ClassHotel ||
        gmoHint::Emitter(prototype) == nullptr)
        return false;
    // This is the same test that Fill uses to pick its service, so a building accepted here has at
    // least one service for Fill to describe.
    for (const gmoHintService& service : gmoHint::Services())
        if (gmoHint::Impact(prototype, service) > 0.0f)
            return true;
    return false;
}

// 33 --------------------------------------------------------------------------------------------------------

gmoHintBlockRecruitment::gmoHintBlockRecruitment()
    : gmoHintBlockNamed(3, {.m_Main = "BOX_CONST_BLOC_RECRUTEMENT_BATIMENT_LVL4",
                            .m_List = "LISTBOX_CONST_BLOC_RECRUTEMENT_BATIMENT_LVL4_DEFINITION_HINTDETAIL"})
{
}

// The title is not among the names given to the base class, so it is handled here: the layout's
// own title is hidden and a clone placed inside m_Main takes its place.
void gmoHintBlockRecruitment::Init()
{
    gmoHintBlockNamed::Init();
    BuildDynamicBackground();
    qoWidget* title =
        gmoFindWidget("BOX_CONST_BLOC_RECRUTEMENT_BATIMENT_TITLE_LVL4_HINTDETAIL", "gmoHintConstructionPanel");
    if (title == nullptr || m_Main == nullptr)
        return;
    title->SetVisibleAndEnable(false);
    // The original was hidden just before, so the clone is switched on explicitly below. It is
    // cloned after the background has been built and takes over the original's coordinates.
    m_Title = gmoCloneWidgetTree(title, m_Main, 0);
    if (m_Title != nullptr)
    {
        m_Title->SetPositionAndUpdate(title->GetX(), title->GetY());
        m_Title->SetVisibleAndEnable(true);
    }
}

// Needs at least one job and a main culture inside 0 to CultureCount - 1; a value outside that
// range means there is no culture to name, and the block stays away.
bool gmoHintBlockRecruitment::AppliesTo(const proPrototype* prototype, const qkString&)
{
    const int32_t culture = gmoHint::MainCulture(prototype);
    return gmoHint::TotalJobs(prototype) > 0 && culture >= 0 && culture < gmoHint::CultureCount;
}

// Chooses between two families of text: one for a building that recruits from a single culture,
// and one for a mixed workforce, which is named after its main culture.
void gmoHintBlockRecruitment::Fill(const proPrototype* prototype, const qkString&)
{
    const std::array<int32_t, gmoHint::CultureCount> counts = gmoHint::JobCounts(prototype);
    int32_t withJobs = 0;
    // Holds the last culture found with jobs, so it means something only when withJobs ends at 1.
    // Counts of 0, 12 and then zeros give withJobs 1 and only 1; counts of 5, 12 and then zeros
    // give 2, and MainCulture is used instead.
    int32_t only = -1;
    for (int32_t c = 0; c < gmoHint::CultureCount; ++c)
        if (counts[size_t(c)] > 0)
        {
            ++withJobs;
            only = c;
        }
    qkString key;
    if (withJobs == 1)
        key.Sprintf("RECRUTEUR_LITTLE_INDUSTRY_%s_HINTDETAIL", gmoHint::CultureWord(only));
    else if (withJobs >= 2 && gmoHint::CultureWord(gmoHint::MainCulture(prototype)) != nullptr)
        key.Sprintf("RECRUTEUR_%s_HINTDETAIL", gmoHint::CultureWord(gmoHint::MainCulture(prototype)));
    if (m_List != nullptr)
        m_List->Reset();
    // When no rule produced a key, the list has still been emptied and the block shows no
    // recruitment text.
    if (!key.IsEmpty())
        AddText(m_List, gmoHint::Text(key));
    FitBackground();
}

// 34, 35 ----------------------------------------------------------------------------------------------------

gmoHintBlockDomain::gmoHintBlockDomain()
    : gmoHintBlockNamed(4, {.m_Main = "BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5",
                            .m_Text1 = "BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_TITRE_LVL5_HINTDETAIL",
                            .m_List = "LISTBOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_DEFINITION_HINTDETAIL"})
{
}

void gmoHintBlockDomain::Init()
{
    gmoHintBlockNamed::Init();
    BuildDynamicBackground();
}

// Roads arrive with a null prototype and are accepted. Parks and plazas are left out, as is any
// building whose emitter has a positive impact in slot 4.
bool gmoHintBlockDomain::AppliesTo(const proPrototype* prototype, const qkString&)
{
    if (prototype == nullptr)
        return true;
    // The construction panel knows which prototypes are parks and plazas. Without it this
    // exclusion is skipped and only the emitter test remains.
    if (HintPanelOwner() != nullptr &&
        (HintPanelOwner()->IsParcPrototype(prototype) || HintPanelOwner()->IsPlazaPrototype(prototype)))
        return false;
    const simTransmitter* emitter = gmoHint::Emitter(prototype);
    return !(emitter != nullptr && emitter->m_Impact[4] > 0.0f);
}

// Reduces the node to one domain word, from which both keys are made: "PORTS", for example, gives
// "PORTS_TITLE_HINTDETAIL" for the title and "PORTS_HINTDETAIL" for the description.
void gmoHintBlockDomain::Fill(const proPrototype* prototype, const qkString& nodeName)
{
    if (m_List != nullptr)
        m_List->Reset();
    const char* domain = nullptr;
    const int32_t mode = HintMode();
    // A bridge that stands for a depth 0 category is sent to the other branch and, because mode is
    // 0, described as "ROADS". With mode 1 or -1 the same bridge enters here and becomes "BRIDGE".
    if (prototype != nullptr && (!gmoHint::IsBridge(prototype) || mode != 0))
    {
        const uint32_t kind = gmoHint::ClassOf(prototype);
        // The first match wins, so the order matters. Stations, ports and service buildings may
        // also have jobs and an emitter, and would be taken for "INDUSTRY" if that last, widest
        // test came earlier.
        if (gmoHint::IsBridge(prototype))
            domain = "BRIDGE";
        else if (gmoHint::StationType(prototype) <= 2)
            domain = "TRANSPORT";
        else if (HintIsPort(prototype))
            domain = "PORTS";
        else if (kind == gmoHint::ClassHousing)
            domain = "RESIDENCE";
        else if (kind == gmoHint::ClassHotel)
            domain = "TOURISM";
        else if (gmoHint::ProducesElectricity(prototype) || gmoHint::ProcessesWaste(prototype))
            domain = "UTILITIES";
        else if (gmoHint::HasServiceImpact(prototype))
            domain = "LAYER";
        else if (gmoHint::Jobs(prototype) != nullptr && gmoHint::Emitter(prototype) != nullptr)
            domain = "INDUSTRY";
    }
    else if (mode == 0 || IsRoadType(nodeName))
        domain = "ROADS";
    if (domain != nullptr)
    {
        const qkString word(domain);
        SetText(m_Text1, gmoHint::Text(gmoHint::Key("%s_TITLE_HINTDETAIL", word)));
        AddText(m_List, gmoHint::Text(gmoHint::Key("%s_HINTDETAIL", word)));
    }
    FitBackground();
}

gmoHintBlockResidenceIcon::gmoHintBlockResidenceIcon()
    : gmoHintBlockNamed(4, {.m_Main = "BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_RESIDENCES_ICON"})
{
}

// Tests the same housing class that gives the domain block its "RESIDENCE" word, so the icon
// accompanies that text.
bool gmoHintBlockResidenceIcon::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::ClassOf(prototype) == gmoHint::ClassHousing;
}

// The list ----------------------------------------------------------------------------------------------------

std::vector<std::unique_ptr<gmoHintBlock>> gmoMakeHintBlocks()
{
    // The order is significant. AddBlock treats the first entry as the unlock block, and Layout
    // walks the list from front to back, so blocks that share a column are stacked in this order.
    std::vector<std::unique_ptr<gmoHintBlock>> blocks;
    blocks.push_back(std::make_unique<gmoHintBlockUnlock>());
    blocks.push_back(std::make_unique<gmoHintBlockIdentity>());
    blocks.push_back(std::make_unique<gmoHintBlockJobs>());
    blocks.push_back(std::make_unique<gmoHintBlockJobCulture>());
    blocks.push_back(std::make_unique<gmoHintBlockRoadIdentity>());
    blocks.push_back(std::make_unique<gmoHintBlockRoadUpkeep>());
    // One emission block for each service, told apart by its index. The other entries number 27,
    // so the total of 35 holds for a ServiceCount of 8.
    for (int32_t service = 0; service < gmoHint::ServiceCount; ++service)
        blocks.push_back(std::make_unique<gmoHintBlockEmission>(service));
    blocks.push_back(std::make_unique<gmoHintBlockEmissionDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockPowerProduction>());
    blocks.push_back(std::make_unique<gmoHintBlockPowerProductionDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockWasteTreatment>());
    blocks.push_back(std::make_unique<gmoHintBlockWasteTreatmentDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockHelicopter>());
    blocks.push_back(std::make_unique<gmoHintBlockCosts>());
    blocks.push_back(std::make_unique<gmoHintBlockCostsDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockDemographyGain>());
    blocks.push_back(std::make_unique<gmoHintBlockIndustryGain>());
    blocks.push_back(std::make_unique<gmoHintBlockIndustryGainDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockCapacity>());
    blocks.push_back(std::make_unique<gmoHintBlockResidenceGain>());
    blocks.push_back(std::make_unique<gmoHintBlockResidenceGainDetail>());
    blocks.push_back(std::make_unique<gmoHintBlockConsumption>());
    blocks.push_back(std::make_unique<gmoHintBlockEnd>());
    // These last five carry the texts. The type block stands before the service block, so its Init
    // is normally the one that makes the shared copy.
    blocks.push_back(std::make_unique<gmoHintBlockBuildingType>());
    blocks.push_back(std::make_unique<gmoHintBlockBuildingService>());
    blocks.push_back(std::make_unique<gmoHintBlockRecruitment>());
    blocks.push_back(std::make_unique<gmoHintBlockDomain>());
    blocks.push_back(std::make_unique<gmoHintBlockResidenceIcon>());
    return blocks;
}
