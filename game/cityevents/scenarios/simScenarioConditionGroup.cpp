// simScenarioConditionGroup: a group of scenario conditions (defeat, victory or one objective) read from a section.
#include "simScenarioConditionGroup.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qkVString.h"
#include "simScenarioCondition.h"

#include <cstdlib>

namespace {

// A condition of the words deadline, operator, threshold and (for a population) culture.
simScenarioCondition* MakeCondition(const qkVString& words, int32_t kind, bool withCulture)
{
    // Reads words 0 to 2, and word 3 only with a culture, so the caller must have checked the
    // count. Text that is no number reads as 0, which as a deadline lets the first check decide.
    // The caller owns the result.
    simScenarioCondition* condition = qkNEW(qkMEM_CAT_DEFAULT, simScenarioCondition);
    condition->m_Kind = kind;
    condition->m_Deadline = int32_t(std::strtol(words[0].c_str(), nullptr, 10));
    condition->m_Operator = simScenarioCondition::ParseOperator(words[1].c_str());
    condition->m_Threshold = std::strtof(words[2].c_str(), nullptr);
    condition->m_Culture = withCulture ? float(int32_t(std::strtol(words[3].c_str(), nullptr, 10))) : -1.0f;
    return condition;
}

} // namespace

simScenarioConditionGroup::~simScenarioConditionGroup()
{
    ClearConditions();
}

void simScenarioConditionGroup::ClearConditions()
{
    for (simScenarioCondition* condition : m_Conditions)
        qkDELETE(condition);
    // The pointers dangle after the loop; without this the destructor would delete them a second
    // time.
    m_Conditions.clear();
}

void simScenarioConditionGroup::ResetCounters()
{
    for (simScenarioCondition* condition : m_Conditions)
        condition->m_Counter = 0;
}

void simScenarioConditionGroup::Read(qkINI& ini, const char* section)
{
    // A true "check" starts the group as achieved, and Check then asks none of its conditions.
    if (ini.GetBool(section, "check", false))
        m_Result = 2;
    qkVString words;
    if (ini.GetStringList(section, "associate", words) == 2)
    {
        m_Associate[0] = int32_t(std::strtol(words[0].c_str(), nullptr, 10));
        m_Associate[1] = int32_t(std::strtol(words[1].c_str(), nullptr, 10));
    }
    words.clear();
    // A key with another number of words adds no condition. The order of these three reads is the
    // order in which Check asks the conditions.
    if (ini.GetStringList(section, "money", words) == 3)
        m_Conditions.push_back(MakeCondition(words, simScenarioCondition::KIND_MONEY, false));
    words.clear();
    if (ini.GetStringList(section, "population", words) == 4)
        m_Conditions.push_back(MakeCondition(words, simScenarioCondition::KIND_POPULATION, true));
    words.clear();
    if (ini.GetStringList(section, "unworkerpercent", words) == 3)
        m_Conditions.push_back(MakeCondition(words, simScenarioCondition::KIND_JOBLESS, false));
}

int32_t simScenarioConditionGroup::Check(const simPlayer* player)
{
    if (m_Result == 2)
        return 2;
    int32_t answers = 0;
    for (simScenarioCondition* condition : m_Conditions)
    {
        const int32_t answer = condition->Check(player);
        // Leaves at once, so the conditions after the failed one do not count this check.
        if (answer == 1)
            return 1;
        answers |= answer;
    }
    if (m_Conditions.empty())
        return 4;
    // The answers are combined as bits: 2 and 2 give 2, but 2 and 4 give 6, so one pending
    // condition keeps the group pending.
    return answers == 2 ? 2 : 4;
}
