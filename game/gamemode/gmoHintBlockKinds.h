// gmoHintBlockKinds: the 35 kinds of the construction hint's blocks and the list of them in stacking order.
#pragma once

#include "gmoHintBlock.h"
#include "gmoHintValues.h"

#include <array>
#include <memory>
#include <vector>

// A block whose widgets are found by name at Init: the frame, its dark overlay, up to three texts and two lists.
// A null name is a widget the kind does not have.
struct gmoHintBlockNames
{
    const char* m_Main = nullptr;
    const char* m_Dark = nullptr;
    const char* m_Text1 = nullptr;
    const char* m_Text2 = nullptr;
    const char* m_Text3 = nullptr;
    const char* m_List = nullptr;
    const char* m_List2 = nullptr;
};

class gmoHintBlockNamed : public gmoHintBlock
{
public:
    gmoHintBlockNamed(int32_t level, const gmoHintBlockNames& names);
    void Init() override;

protected:
    gmoHintBlockNames m_Names;
};

// 1: the technology conditions still missing.
class gmoHintBlockUnlock : public gmoHintBlockNamed
{
public:
    gmoHintBlockUnlock();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 2: name, price and description, its background growing with the description's lines.
class gmoHintBlockIdentity : public gmoHintBlockNamed
{
public:
    static constexpr int32_t LineCount = 50;
    gmoHintBlockIdentity();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    float GetBottom() const override;
    void SetDarkened(bool dark) override;
    int32_t GetShownLines() const;

    qoWidget* m_Back = nullptr;
    std::array<qoWidget*, LineCount> m_Lines{};
    std::array<qoWidget*, LineCount> m_DarkLines{};
};

// 3 and 26: one icon per job (or guest place) in a grid of six cultures by ten columns.
class gmoHintBlockIconGrid : public gmoHintBlockNamed
{
public:
    static constexpr int32_t Columns = 10;
    gmoHintBlockIconGrid(const gmoHintBlockNames& names, const char* iconFormat);
    void Init() override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    virtual std::array<int32_t, gmoHint::CultureCount> Counts(const proPrototype* prototype) const = 0;
    bool IsIconShown(int32_t culture, int32_t column) const;

    const char* m_IconFormat;
    std::array<std::array<qoWidget*, Columns>, gmoHint::CultureCount> m_Icons{};
};

class gmoHintBlockJobs : public gmoHintBlockIconGrid
{
public:
    gmoHintBlockJobs();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    std::array<int32_t, gmoHint::CultureCount> Counts(const proPrototype* prototype) const override;
};

// 4: the icon of the workplace's main culture; no frame of its own, the icons hide with the hint.
class gmoHintBlockJobCulture : public gmoHintBlock
{
public:
    gmoHintBlockJobCulture();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    void Show() override;
    void Hide() override;

    std::array<qoWidget*, gmoHint::CultureCount> m_Icons{};
    int32_t m_Culture = -1;
};

// 5 and 6: a road type of the tree or a bridge, its price and upkeep by metre.
class gmoHintBlockRoadIdentity : public gmoHintBlockNamed
{
public:
    gmoHintBlockRoadIdentity();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockRoadUpkeep : public gmoHintBlockNamed
{
public:
    gmoHintBlockRoadUpkeep();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 7 to 14: what the building emits for one service.
class gmoHintBlockEmission : public gmoHintBlockNamed
{
public:
    explicit gmoHintBlockEmission(int32_t service);
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;

    gmoHintService m_Service;
    qkString m_MainName;
    qkString m_DarkName;
    qkString m_TextName;
};

// 15: the detail of the last service emitted.
class gmoHintBlockEmissionDetail : public gmoHintBlockNamed
{
public:
    gmoHintBlockEmissionDetail();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 16 to 19: power and waste treatment, and their base and per-worker details.
class gmoHintBlockProduction : public gmoHintBlockNamed
{
public:
    gmoHintBlockProduction(int32_t level, const gmoHintBlockNames& names, int32_t baseFigure, bool detail);
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;

    int32_t m_BaseFigure;
    bool m_Detail;
};

class gmoHintBlockPowerProduction : public gmoHintBlockProduction
{
public:
    gmoHintBlockPowerProduction();
};

class gmoHintBlockPowerProductionDetail : public gmoHintBlockProduction
{
public:
    gmoHintBlockPowerProductionDetail();
};

class gmoHintBlockWasteTreatment : public gmoHintBlockProduction
{
public:
    gmoHintBlockWasteTreatment();
};

class gmoHintBlockWasteTreatmentDetail : public gmoHintBlockProduction
{
public:
    gmoHintBlockWasteTreatmentDetail();
};

// 20: the helicopter the building sends out.
class gmoHintBlockHelicopter : public gmoHintBlockNamed
{
public:
    gmoHintBlockHelicopter();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 21 and 22: the running costs, and their base and per-worker parts.
class gmoHintBlockCosts : public gmoHintBlockNamed
{
public:
    gmoHintBlockCosts();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockCostsDetail : public gmoHintBlockNamed
{
public:
    gmoHintBlockCostsDetail();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 23 to 25 and 27, 28: the income from the town's size, from a workplace and from a residence.
class gmoHintBlockDemographyGain : public gmoHintBlockNamed
{
public:
    gmoHintBlockDemographyGain();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockIndustryGain : public gmoHintBlockNamed
{
public:
    gmoHintBlockIndustryGain();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockIndustryGainDetail : public gmoHintBlockIndustryGain
{
public:
    gmoHintBlockIndustryGainDetail();
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockCapacity : public gmoHintBlockIconGrid
{
public:
    gmoHintBlockCapacity();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    std::array<int32_t, gmoHint::CultureCount> Counts(const proPrototype* prototype) const override;
};

class gmoHintBlockResidenceGain : public gmoHintBlockNamed
{
public:
    gmoHintBlockResidenceGain();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

class gmoHintBlockResidenceGainDetail : public gmoHintBlockResidenceGain
{
public:
    gmoHintBlockResidenceGainDetail();
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 29: electricity needed and waste produced by the occupants.
class gmoHintBlockConsumption : public gmoHintBlockNamed
{
public:
    gmoHintBlockConsumption();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
};

// 30: the bottom of column 0.
class gmoHintBlockEnd : public gmoHintBlockNamed
{
public:
    gmoHintBlockEnd();
    bool AppliesTo(const proPrototype*, const qkString&) override { return true; }
};

// 31 and 32: the text of the building's type (variant 0) and of its service (variant 1).
class gmoHintBlockBuildingType : public gmoHintBlockNamed
{
public:
    gmoHintBlockBuildingType();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    bool AppliesToCategory(int32_t mode, const proPrototype* prototype, const qkString& nodeName) override;

protected:
    gmoHintBlockBuildingType(const gmoHintBlockNames& names, int32_t variant);
    int32_t m_Variant;
};

class gmoHintBlockBuildingService : public gmoHintBlockBuildingType
{
public:
    gmoHintBlockBuildingService();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
};

// 33: who the workplace recruits.
class gmoHintBlockRecruitment : public gmoHintBlockNamed
{
public:
    gmoHintBlockRecruitment();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    qoWidget* m_Title = nullptr;
};

// 34 and 35: the building's domain and, for a residence, its icon.
class gmoHintBlockDomain : public gmoHintBlockNamed
{
public:
    gmoHintBlockDomain();
    void Init() override;
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    void Fill(const proPrototype* prototype, const qkString& nodeName) override;
    bool AppliesToCategory(int32_t, const proPrototype*, const qkString&) override { return true; }
};

class gmoHintBlockResidenceIcon : public gmoHintBlockNamed
{
public:
    gmoHintBlockResidenceIcon();
    bool AppliesTo(const proPrototype* prototype, const qkString& nodeName) override;
    bool AppliesToCategory(int32_t, const proPrototype*, const qkString&) override { return true; }
};

// The 35 blocks in their stacking order, the technology-conditions block first.
std::vector<std::unique_ptr<gmoHintBlock>> gmoMakeHintBlocks();
