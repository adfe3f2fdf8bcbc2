// Tests of the game functions' registration and of the engine's calls into scripts: the 262 declarations in
// their order, the unbound rows, a second registration, the lookups by name and the formula handles.
#include "genFunctionsScript.h"
#include "fwkTestSupport.h"
#include "genFuncScript.h"
#include "genScriptFunction.h"
#include "qkErrorManager.h"
#include "qscBuiltinTypes.h"
#include "qscFunctionCtrl.h"
#include "qscRuntime.h"
#include "qscTypeCtrl.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The game functions as scripts see them, in their order of declaration.
const char* const s_Golden[] = {
    "s32 GetGameTime()",
    "s32 SetCurCameraDirection(f32, f32, f32, f32, f32, f32)",
    "s32 GetCurCameraDirection(f32, f32, f32, f32, f32, f32)",
    "s32 ExecInstruction(qkString)",
    "s32 MsgPlayer(qkString)",
    "s32 PlaySound(qkString)",
    "qkString GetCurInstance()",
    "f32 GetCurInstancePosx()",
    "f32 GetCurInstancePosy()",
    "f32 GetCurInstancePosz()",
    "f32 GetInstancePosx(qkString)",
    "f32 GetInstancePosy(qkString)",
    "f32 GetInstancePosz(qkString)",
    "s32 SetInstancePosition(qkString, f32, f32, f32)",
    "s32 SetInstancePlanPosition(qkString, f32, f32)",
    "f32 GetValueInterpolation(f32, f32, f32)",
    "s32 TxtClearToFile()",
    "s32 TxtAddFpsToFile()",
    "s32 TxtAddToFile(qkString)",
    "s32 TxtPrintFile(qkString)",
    "s32 ExecInFewSec(qkString, s32)",
    "s32 ExecAtTime(qkString, s32)",
    "s32 ExecEverySec(qkString, s32)",
    "s32 ExecEverySecAfterDelay(qkString, s32, s32)",
    "s32 ExecEveryFrames(qkString, s32)",
    "s32 SetTreasure(s32)",
    "s32 GetTreasure()",
    "s32 ShowStartGame(qkString)",
    "s32 MessageUser(qkString)",
    "s32 MessageUserPause(qkString)",
    "s32 FreePlayerMessage(qkString, qkString)",
    "s32 FreePlayerValidMessage(qkString, qkString, qkString)",
    "s32 CloseFreePlayerMessage()",
    "s32 ShowWidget(qkString)",
    "s32 HideWidget(qkString)",
    "s32 SetPosWidgetNorm(qkString, f32, f32)",
    "s32 SetPosWidgetTarget(qkString, qkString, s32)",
    "s32 SetObjective(s32, qkString)",
    "s32 SetObjectiveInit(s32)",
    "s32 SetObjectiveSucceed(s32)",
    "s32 SetObjectiveFailed(s32)",
    "s32 GetPopulation()",
    "s32 GetNbHouses()",
    "s32 GetNbHousesDestroyed()",
    "s32 GetNbHousesByLevel(s32)",
    "s32 GetNbHousesByLevelOnTerritory(s32, qkString)",
    "s32 StopAllFunctions()",
    "s32 StopFunction(qkString)",
    "s32 GetNbFields()",
    "s32 IsObjectiveSucceed(s32)",
    "s32 SetChrono(s32)",
    "s32 UpdateChrono()",
    "s32 StopChrono()",
    "s32 SetGameSpeed(s32)",
    "s32 PlayerVictory(qkString, s32)",
    "s32 PlayerDefeat(qkString, s32)",
    "s32 ShowTutorialBox()",
    "s32 EndCurSituationLoadSavedGame(qkString)",
    "s32 GetNbProto(qkString)",
    "s32 GetHpFirstProto(qkString)",
    "s32 IsMaxHpFirstProto(qkString)",
    "s32 GetNbProtoOnTerritory(qkString, qkString)",
    "s32 ActivateMusic(s32)",
    "s32 SetVolumeRatioMusic(s32)",
    "s32 SelectMusicTitle(qkString)",
    "s32 SND_StreamPlay(qkString)",
    "s32 SND_StreamStart()",
    "s32 SND_StreamFade(s32, s32, s32, f32)",
    "s32 SND_StreamFadeAll(s32, s32, f32)",
    "s32 SND_StreamFadeAndStop(s32, s32, s32, f32)",
    "s32 SND_StreamFadeAllAndStop(s32, s32, f32)",
    "s32 ForceCityHallConstruction(s32)",
    "s32 SetCityHallState(s32, s32, s32, s32, s32)",
    "s32 CallFuncOnClicWidget(qkString, qkString)",
    "s32 CallFuncIfPlayerZoom(qkString)",
    "s32 CallFuncIfPlayerRotate(qkString)",
    "s32 CallFuncIfPlayerMove(qkString)",
    "s32 BlocAllInterfaceExceptWidget(qkString)",
    "s32 StopBlocAllInterface()",
    "s32 KillAllTrees()",
    "s32 LightMessage(qkString, qkString, s32, s32)",
    "s32 LightMessageGoto(qkString, qkString, f32, f32, f32, s32, s32)",
    "s32 BlockPosingCell(qkString)",
    "s32 UnblockPosingCell(qkString)",
    "s32 ShowPlayerYesNo(qkString)",
    "s32 ShowPlayerYesNoSpec(qkString, qkString, qkString)",
    "s32 IsPlayerHasAnsweredYesNo()",
    "s32 GetPlayerYesNoAnswer()",
    "s32 InitPlayerPossibleEscape()",
    "s32 IsPlayerWantEscape()",
    "s32 ShowWaitMessageUserPause(qkString)",
    "s32 IsPlayerHasAnsweredWaitMessageUserPause()",
    "s32 AddGold(s32)",
    "s32 ReplaceTxtInNextMsg(qkString, qkString)",
    "s32 ReplaceTxtInNextMsg(qkString, s32)",
    "s32 ReplaceTxtInNextMsg(qkString, f32)",
    "s32 AddForbiddenProto(qkString)",
    "s32 UndoForbiddenProto(qkString)",
    "s32 SetWaterSecurityFeelingLevel(s32)",
    "s32 SetCataGlobalFactor(f32)",
    "s32 SetVariationDate(s32, s32)",
    "s32 SetVariationDifficulty(s32)",
    "s32 SetVariationSecurity(s32, s32)",
    "s32 SetVariationSerenity(s32, s32)",
    "s32 SetVariationLeisure(s32, s32)",
    "s32 SetVariationHealth(s32, s32)",
    "s32 SetCityLevelPercentil(s32)",
    "s32 SetUpsetMaxCityLevel(s32)",
    "s32 SetUpsetWaitPeriodByLevel(s32, s32)",
    "s32 SetUpsetDelayByLevel(s32, s32)",
    "s32 SetUpsetTaxImpact(f32, s32)",
    "s32 SetDistancePuppet(s32)",
    "s32 NORender()",
    "f32 Diff_GetTreasureAtStartFactor()",
    "f32 Diff_GetFoodAtStartFactor()",
    "s32 Diff_FatherHelpIsPossible()",
    "f32 Diff_GetTreasureFromFatherFactor()",
    "f32 Diff_GetCataGlobalfrequencyFactor()",
    "s32 ActivateRenderView()",
    "s32 DeactivateRenderView()",
    "s32 DeactivateTerritoryMapOnStart()",
    "s32 SetMonthYear(s32, s32)",
    "s32 SetCutsceneMode(s32)",
    "s32 SetCutsceneBlackBorders(s32)",
    "s32 SetCutsceneBlackFade(s32)",
    "s32 SetCutsceneScreenText(qkString, f32)",
    "s32 SetMissionID(s32, s32)",
    "s32 zebrocastil()",
    "s32 SetKeyHistory(qkString)",
    "s32 SetKeyTitle(qkString)",
    "s32 LockPrototypeDestruction(qkString, s32)",
    "s32 SetTutorialEnd(s32)",
    "f32 GetEducation()",
    "f32 GetLand()",
    "f32 GetNovelty()",
    "f32 GetSafety()",
    "f32 GetHealth()",
    "f32 GetProcurement()",
    "f32 GetLuxury()",
    "f32 GetPowerPurchase(s32)",
    "s32 GetGlobalCitoyensCount()",
    "s32 ComputeCitoyensCountByPlayer(s32)",
    "f32 GetBobosTarget()",
    "f32 GetLowLifeTarget()",
    "f32 GetAllAmTarget()",
    "f32 GetSuitsTarget()",
    "f32 GetPreppyTarget()",
    "f32 GetFringeTarget()",
    "f32 GetCultConflictEnemyStrongThreshold()",
    "f32 GetCultConflictEnemyStrongImpactLow()",
    "f32 GetCultConflictEnemyStrongImpactHigh()",
    "f32 GetCultConflictEnemyWeakThreshold()",
    "f32 GetCultConflictEnemyWeakImpactLow()",
    "f32 GetCultConflictEnemyWeakImpactHigh()",
    "f32 GetCultConflictSameThreshold()",
    "f32 GetCultConflictSameImpactLow()",
    "f32 GetCultConflictSameImpactHigh()",
    "f32 GetCultConflictFriendRichThreshold()",
    "f32 GetCultConflictFriendRichImpactLow()",
    "f32 GetCultConflictFriendRichImpactHigh()",
    "f32 GetCultConflictFriendPoorThreshold()",
    "f32 GetCultConflictFriendPoorImpactLow()",
    "f32 GetCultConflictFriendPoorImpactHigh()",
    "f32 GetRoadTypeBonus()",
    "f32 GetSecondaryEffectsFactor()",
    "f32 GetImmigRatePreppy()",
    "f32 GetImmigRateSuits()",
    "f32 GetImmigRateBobos()",
    "f32 GetImmigRatePoor()",
    "f32 GetImmigRateIncoloreWorker()",
    "f32 GetImmigRateIncoloreHouse()",
    "f32 GetExigenceTownSizeFactorPreppy()",
    "f32 GetExigenceTownSizeFactorSuits()",
    "f32 GetExigenceTownSizeFactorBobos()",
    "f32 GetExigenceTownSizeFactorAllAm()",
    "f32 GetExigenceTownSizeFactorFringe()",
    "f32 GetExigenceTownSizeFactorLowLife()",
    "s32 CompareCulture(s32, s32)",
    "f32 GetCultureTarget(s32)",
    "s32 GetDistrictInfluentCultureHere()",
    "f32 GetDistrictInfluentForceHere()",
    "f32 Compute_Satis(s32, f32)",
    "f32 GetStandingSizeEffect()",
    "f32 Compute_Exigence_TailleVille(s32)",
    "f32 Compute_Exigence_Job(s32)",
    "f32 Compute_Exigence_Procurement(s32)",
    "f32 Compute_Exigence_Health(s32)",
    "f32 Compute_Exigence_Safety(s32)",
    "f32 Compute_Exigence_Education(s32)",
    "f32 Compute_Exigence_Entertainment(s32)",
    "f32 Compute_Exigence_Land(s32)",
    "f32 Citoyen_GetCultureSatisfaction()",
    "f32 Citoyen_GetHasJob()",
    "f32 Citoyen_GetSatifaction_ActivityShopping()",
    "f32 Citoyen_GetSatifaction_ActivityEntertainment()",
    "f32 Citoyen_GetSatisfaction_ActivitySocial()",
    "f32 Citoyen_GetSatisfaction_ActivityJob()",
    "f32 GetCultureSatisfaction_Activity()",
    "f32 GetCitoyen_TimeToActivity()",
    "f32 GetCultureAttractivity(s32, s32)",
    "s32 LinkCitoyenHouse()",
    "s32 GetCitoyenCultureID()",
    "s32 ComputeTotalCitoyensByCulture(s32)",
    "s32 ComputeTotalWorkersByCulture(s32)",
    "s32 ComputeTotalHobbiesByCulture(s32)",
    "s32 ComputeTotalUnworkersByCulture(s32)",
    "s32 ComputeCitoyensCountByPlayerCulture(s32, s32)",
    "s32 RecordObjectif(s32, s32, s32, qkString, qkString)",
    "s32 GetPropertyPlayerS32(qkString, s32)",
    "f32 GetPropertyPlayerF32(qkString, s32)",
    "s32 SetPropertyPlayerS32(qkString, s32, s32)",
    "s32 SetPropertyPlayerF32(qkString, s32, f32)",
    "s32 AddEvent0(qkString, f32)",
    "s32 AddEvent1(qkString, f32, f32)",
    "s32 AddEvent2(qkString, f32, f32, f32)",
    "s32 AddEvent3(qkString, f32, f32, f32, f32)",
    "s32 AddEvent4(qkString, f32, f32, f32, f32, f32)",
    "s32 AddEvent5(qkString, f32, f32, f32, f32, f32, f32)",
    "s32 AddEventByDate0(qkString, s32, s32, s32)",
    "s32 AddEventByDate1(qkString, s32, s32, s32, f32)",
    "s32 AddEventByDate2(qkString, s32, s32, s32, f32, f32)",
    "s32 AddEventByDate3(qkString, s32, s32, s32, f32, f32, f32)",
    "s32 AddEventByDay0(qkString, s32)",
    "s32 AddEventByDay1(qkString, s32, f32)",
    "s32 AddEventByDay2(qkString, s32, f32, f32)",
    "s32 AddEventByDay3(qkString, s32, f32, f32, f32)",
    "s32 AddEventByDay4(qkString, s32, f32, f32, f32, f32)",
    "s32 AddEventByDay5(qkString, s32, f32, f32, f32, f32, f32)",
    "s32 TracePrint0(qkString, s32)",
    "s32 TracePrint1(qkString, s32, f32)",
    "s32 TracePrint2(qkString, s32, f32, f32)",
    "s32 TracePrint3(qkString, s32, f32, f32, f32)",
    "s32 TracePrint4(qkString, s32, f32, f32, f32, f32)",
    "s32 TracePrint5(qkString, s32, f32, f32, f32, f32, f32)",
    "f32 _max(f32, f32)",
    "f32 _min(f32, f32)",
    "f32 _exp(f32)",
    "f32 GetCityGrowRate()",
    "f32 GetImmigrationMaxByCulture(s32)",
    "s32 DestroyEntity(f32)",
    "s32 ClearObjectifs()",
    "s32 ClearEvents()",
    "s32 CallObjectifVictory(f32, qkString)",
    "s32 CallObjectifDefeat(f32, qkString)",
    "s32 ShowScreenObjectif()",
    "s32 SetDateInGame(s32, s32, s32)",
    "s32 GetDateInGame(s32, s32, s32)",
    "s32 ForceCityName(qkString)",
    "s32 SetCityName(qkString)",
    "s32 ComputeTotalWorkersGlobal()",
    "s32 ComputeTotalUnworkersGlobal()",
    "f32 ComputeTotalWorkersPercentByCulture(s32)",
    "f32 ComputeTotalUnWorkersPercentByCulture(s32)",
    "f32 ComputeTotalWorkersPercent()",
    "f32 ComputeTotalUnWorkersPercent()",
    "f32 GetObjectifResult(s32, s32)",
    "s32 GetPropertyEntityS32(qkString, f32)",
    "f32 GetPropertyEntityF32(qkString, f32)",
    "s32 SetPropertyEntityS32(qkString, f32, s32)",
    "s32 SetPropertyEntityF32(qkString, f32, f32)",
    "s32 IsEntityExist(f32)",
    "s32 AddDebugSimHint(qkString, f32)",
};

// Rebuilds one declaration from the registered tables in the exact spelling of s_Golden, so that a
// plain string comparison covers the return type, name, argument count and argument types at once.
// A row returning s32 named SetTreasure with one s32 argument gives "s32 SetTreasure(s32)", and a
// row without arguments gives empty brackets, as in "s32 GetGameTime()".
std::string Spelled(const qscFunctionCtrl& functions, const qscTypeCtrl& types, int32_t index)
{
    // The characters are copied into a std::string within this statement, so it doesn't matter
    // whether the type name is a temporary.
    std::string text = types.GetTypeName(functions.GetReturnType(index)).c_str();
    text += " ";
    text += functions.GetName(index).c_str();
    text += "(";
    for (int32_t i = 0; i < functions.GetArgumentCount(index); ++i)
    {
        // The separator goes before every argument but the first, which leaves no comma at the end
        // and none for a single argument.
        if (i > 0)
            text += ", ";
        text += types.GetTypeName(functions.GetArgumentType(index, i)).c_str();
    }
    return text + ")";
}

// Fixture for the tests that need only the type and function tables, with no compiler or runtime.
// GoogleTest builds a new fixture object for each test, so no registration made by one test is
// seen by the next.
class genFunctionsScriptTest : public testing::Test
{
protected:
    // The built-in types must be registered before any game function, because the declarations
    // refer to s32, f32 and qkString. The call receives the function table as well, so the tests
    // below read the function count afterwards as their base instead of assuming that it starts at
    // zero.
    void SetUp() override { qscRegisterBuiltinTypes(m_Types, m_Functions); }

    qscTypeCtrl m_Types;
    // Members are built in the order they are declared. The function table takes m_Types in its
    // constructor, so it has to stay below m_Types.
    qscFunctionCtrl m_Functions{m_Types};
    fwkReportCatch m_Reports;
};

TEST_F(genFunctionsScriptTest, TheGameFunctionsAreDeclaredInTheirOrderWithTheirSignatures)
{
    // Index of the first game function. Golden row i is expected at first + i, whatever the table
    // held before.
    const int32_t first = m_Functions.GetFunctionCount();
    RegisterGameScriptFunctions(m_Functions);
    // A lower bound, so more declarations may follow the golden ones. It is an ASSERT because the
    // loop below would otherwise ask for indices past the end of the table when too few were
    // registered.
    ASSERT_GE(m_Functions.GetFunctionCount(), first + int32_t(std::size(s_Golden)));
    // Order matters as much as spelling. A declaration inserted in the middle shifts all those
    // after it, so the lowest failing number printed here marks the place where the two lists
    // part.
    for (size_t i = 0; i < std::size(s_Golden); ++i)
        EXPECT_EQ(Spelled(m_Functions, m_Types, first + int32_t(i)), s_Golden[i]) << "declaration " << i;
    // Ties the golden list to the 262 written as a literal in the other tests of this fixture.
    // When a row is added or removed, this number and those literals have to change together.
    EXPECT_EQ(std::size(s_Golden), 262u);
}

TEST_F(genFunctionsScriptTest, TheRowsLeftUnboundAreExactlyTheExpectedList)
{
    const int32_t first = m_Functions.GetFunctionCount();
    // The return value is the registration's own tally of rows without a native. It is checked at
    // the end against the same list as the table itself.
    const int32_t unbound = RegisterGameScriptFunctions(m_Functions);
    // Receives the length of the returned array from the call below. The array is read strictly by
    // this count.
    size_t count = 0;
    const char* const* expected = genGetExpectedUnboundFunctions(count);
    // Multisets, because only names are compared and overloads share a name. If two of the three
    // ReplaceTxtInNextMsg rows had no native, the name would have to stand twice in the expected
    // list, which a plain set would hide. The order of the expected list has no effect.
    std::multiset<std::string> wanted(expected, expected + count);
    std::multiset<std::string> found;
    // Looks only at the 262 golden rows, starting at the base index, so built-in functions without
    // a native don't disturb the result. A null native is what marks a row as unbound.
    for (int32_t i = 0; i < 262; ++i)
        if (m_Functions.GetNative(first + i) == nullptr)
            found.insert(m_Functions.GetName(first + i).c_str());
    // Equality works in both directions: binding a function that is still listed as unbound fails
    // here just like losing a binding, so the expected list must be updated with each newly bound
    // native.
    EXPECT_EQ(found, wanted);
    EXPECT_EQ(size_t(unbound), count);
}

TEST_F(genFunctionsScriptTest, ASecondRegistrationFindsEveryEntryDeclaredAndBindsTheSameNatives)
{
    RegisterGameScriptFunctions(m_Functions);
    const int32_t count = m_Functions.GetFunctionCount();
    // A snapshot of the natives of the whole table, with the built-in functions and the null
    // entries included. After the second registration each index must hold the same pointer, so an
    // unbound row has to stay unbound too.
    std::vector<qscNativeFunction> natives;
    for (int32_t i = 0; i < count; ++i)
        natives.push_back(m_Functions.GetNative(i));
    // Drops whatever was reported so far, so that the counts at the end of the test come from the
    // second registration alone.
    m_Reports.Clear();
    RegisterGameScriptFunctions(m_Functions);
    // An unchanged count shows that a repeated declaration resolves to the existing entry instead
    // of adding a duplicate. It also keeps the index loop below within the range of the snapshot.
    EXPECT_EQ(m_Functions.GetFunctionCount(), count);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(m_Functions.GetNative(i), natives[size_t(i)]) << m_Functions.GetName(i).c_str();
    // The first check pins the wording of the report with the function's name in it, the second
    // the number: at least one report for each of the 262 rows. Both are lower bounds, so further
    // declarations may report as well.
    EXPECT_GE(m_Reports.CountContaining("Fonction GetGameTime deja declaree"), 1u);
    EXPECT_GE(m_Reports.CountContaining("deja declaree"), 262u);
}

TEST_F(genFunctionsScriptTest, ReplaceTxtInNextMsgIsDeclaredThreeTimesByItsArgumentTypes)
{
    RegisterGameScriptFunctions(m_Functions);
    // The second argument's type is all that separates the three overloads, as the first one is a
    // qkString in each of them.
    const char* const seconds[] = {"qkString", "s32", "f32"};
    std::set<int32_t> indices;
    for (const char* second : seconds)
    {
        qkVString arguments;
        arguments.emplace_back("qkString");
        arguments.emplace_back(second);
        // The name is passed in lower case, so the lookup by type names must ignore case as well
        // as tell the overloads apart.
        const int32_t index = m_Functions.FindFunctionByTypeNames("replacetxtinnextmsg", arguments);
        EXPECT_GE(index, 0) << second;
        indices.insert(index);
    }
    // Three different indices are needed. A lookup that matched on the name alone would return the
    // same index each time and leave a single element in the set.
    EXPECT_EQ(indices.size(), 3u);
}

// Catches the reports of the core's "Failed" code (-1) while it lives.
class FailedCatch
{
public:
    // Empties the shared list, then puts Record in place as the handler of the code. 0xFFFFFFFF is
    // -1 seen as an unsigned 32-bit number. The handler that was there before is kept, so that the
    // destructor can put it back.
    FailedCatch()
    {
        s_Messages.clear();
        m_Previous = qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", Record});
    }
    ~FailedCatch() { qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", m_Previous}); }
    // Copying is ruled out because each copy would restore the previous handler when it ends,
    // taking Record out while the original still expects to catch reports.
    FailedCatch(const FailedCatch&) = delete;
    FailedCatch& operator=(const FailedCatch&) = delete;
    // Counts messages, not occurrences: a message that holds the text twice still adds one. The
    // texts searched for may be fragments, so a short fragment can match several different
    // reports.
    size_t CountContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& message : s_Messages)
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    // The handler is a plain function without an object to work on, so it is static and can only
    // write to the static list.
    static bool Record(const qkErrorInfo& info)
    {
        s_Messages.push_back(info.m_Message);
        return false;
    }
    // One list for all objects of the class. A second FailedCatch created while another lives
    // would clear the messages of the first, so only one should exist at a time.
    static inline std::vector<std::string> s_Messages;
    qkErrorHandler m_Previous = nullptr;
};

// The engine's calls into a runtime with compiled scripts.
class genEngineCallsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A missing formula is reported once and then remembered. Without forgetting here, a
        // report already made by an earlier test would not come again, and the counts of exactly
        // one would fail.
        genFuncScript::ForgetReports();
        // The switch is global state, so its value is saved here and put back in TearDown,
        // whatever the test set in between.
        m_CodePure = genScriptFunction::IsCodePure();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT has ended the test body early, so the
        // switch, the formula table and the runtime are put back on that path too.
        genScriptFunction::SetCodePure(m_CodePure);
        genFuncScript::SetCodePureTable(nullptr, 0);
        genFuncScript::ForgetReports();
        // Ends the runtime that the test started, so that functions and globals compiled here
        // don't reach the next test.
        qscShutdown();
    }
    // Compiles script text held in memory and returns whether it succeeded. Calling it again in
    // the same test works on the same runtime: the five-argument test declares FiveOf before
    // calling it, and the script still finds that function. The length passed on leaves out the
    // terminating zero.
    bool Compile(const std::string& text)
    {
        qscRuntime& runtime = qscInit();
        return runtime.m_Compiler.CompileText("c:\\scripts\\test.scp", text.c_str(), uint32_t(text.size()));
    }

    fwkReportCatch m_Reports;
    // Members end after TearDown and in reverse order, so reports made while the runtime shuts
    // down are still caught, and this handler is taken out before m_Reports ends.
    FailedCatch m_Failed;
    bool m_CodePure = false;
};

TEST_F(genEngineCallsTest, AFunctionIsFoundByItsNameWithoutRegardToCaseOnlyWithoutArguments)
{
    // The two functions add different amounts to Counter, so its final value tells which of them
    // ran and how often.
    ASSERT_TRUE(Compile("s32 Counter;\n"
                        "s32 InitGame() { Counter = Counter + 1; return 0; }\n"
                        "s32 WithArgument(s32 a) { Counter = Counter + 10; return 0; }\n"));
    EXPECT_GE(FindScriptFunction("initgame"), 0);
    EXPECT_EQ(FindScriptFunction("initgame"), FindScriptFunction("InitGame"));
    // The function exists, but it takes an argument. The lookup by bare name treats it like a
    // missing one and gives -1, and the call by name further down returns false for it.
    EXPECT_EQ(FindScriptFunction("WithArgument"), -1);
    EXPECT_EQ(FindScriptFunction(""), -1);
    // Null and empty names are accepted and give -1, so callers may pass a name that was never
    // set.
    EXPECT_EQ(FindScriptFunction(nullptr), -1);
    EXPECT_TRUE(ExecScriptFunctionByName("INITGAME"));
    EXPECT_FALSE(ExecScriptFunctionByName("WithArgument"));
    EXPECT_FALSE(ExecScriptFunctionByName("Nowhere"));
    EXPECT_FALSE(ExecScriptFunctionByName(""));
    const qscRuntime* runtime = qscGetRuntime();
    const int32_t global = runtime->m_Globals.FindGlobal("Counter");
    ASSERT_GE(global, 0);
    // InitGame must have run exactly once. Counter would be 0 if the call had not reached the
    // script, 2 if it had run twice, and 11 if WithArgument had run as well.
    EXPECT_EQ(*static_cast<const int32_t*>(runtime->m_Globals.GetStorage(global)), 1);
}

// What the five-argument native read: the first argument at word -2, the fifth at word -6.
struct FiveRead
{
    // The defaults differ from the values the script passes, so a native that was never called
    // fails every comparison in the test.
    int32_t m_First = 0;
    float m_Second = 0.0f;
    std::string m_Third;
    int32_t m_Fourth = 0;
    float m_Fifth = 0.0f;
};
// A native is a plain function that gets nothing but the stack, so what it read has to go through
// a static object for the test to see it.
FiveRead s_Five;

// Each cell holds the address of a value, not the value itself. Cell -1 points at the place for
// the result, and argument n, counted from 1, is at cell -1 - n: the third is at -4 and the fifth
// at -6. A native must read each cell with the declared type, since the cell itself carries none
// that the cast could check.
void FiveNative(qscStackEntry* P)
{
    s_Five.m_First = *static_cast<const int32_t*>(P[-2]);
    s_Five.m_Second = *static_cast<const float*>(P[-3]);
    // A string argument arrives as the address of a qkString. The characters are copied, so the
    // test can compare them after the script call has ended.
    s_Five.m_Third = static_cast<const qkString*>(P[-4])->c_str();
    s_Five.m_Fourth = *static_cast<const int32_t*>(P[-5]);
    s_Five.m_Fifth = *static_cast<const float*>(P[-6]);
    *static_cast<int32_t*>(P[-1]) = 99;
}

TEST_F(genEngineCallsTest, ANativeReadsItsArgumentsDownTheCellsAndItsResultThroughTheFirst)
{
    qscRuntime& runtime = qscInit();
    qkVString five;
    // The list order is the order of the arguments in the script call. Three types are mixed, so a
    // cell read at the wrong offset gives a visibly wrong value.
    for (const char* type : {"s32", "f32", "qkString", "s32", "f32"})
        five.emplace_back(type);
    // The function has to be declared and bound before Compile, because the script's call is
    // checked against this declaration. DeclareFunction returns the index that SetNativeFunction
    // needs.
    runtime.m_Functions.SetNativeFunction(runtime.m_Functions.DeclareFunction("FiveOf", "s32", five, 0, -1),
                                          FiveNative);
    // Both fractions, 1.5 and 2.25, are exact in binary, and -7 shows that the sign survives the
    // trip through the stack.
    ASSERT_TRUE(Compile("s32 Got;\n"
                        "s32 Run() { Got = FiveOf(3, 1.5, \"text\", -7, 2.25); return 0; }\n"));
    ASSERT_TRUE(ExecScriptFunctionByName("Run"));
    EXPECT_EQ(s_Five.m_First, 3);
    EXPECT_FLOAT_EQ(s_Five.m_Second, 1.5f);
    EXPECT_EQ(s_Five.m_Third, "text");
    EXPECT_EQ(s_Five.m_Fourth, -7);
    EXPECT_FLOAT_EQ(s_Five.m_Fifth, 2.25f);
    const int32_t got = runtime.m_Globals.FindGlobal("Got");
    ASSERT_GE(got, 0);
    // The 99 written through cell -1 has travelled back as the value of the call and into the
    // script's global, which covers the return path as well as the arguments.
    EXPECT_EQ(*static_cast<const int32_t*>(runtime.m_Globals.GetStorage(got)), 99);
}

// The program's version doubles while the script of the same name triples. For 5 the first gives
// 10 and the second 15, so the result shows which side ran.
float Twice(int32_t value)
{
    return float(value) * 2.0f;
}
// The parameter is unused, but both functions stand in the same table and therefore need the same
// signature.
float Seven(int32_t)
{
    return 7.0f;
}
// The names here are what FindFunction matches for the program's side. "Twice" is also defined in
// a script of the test below, while "OnlyNative" never is.
const genCodePureFormula s_Table[] = {{"Twice", Twice}, {"OnlyNative", Seven}};

TEST_F(genEngineCallsTest, BothSidesOfAFormulaAndTheCodePureSwitch)
{
    genFuncScript::SetCodePureTable(s_Table, std::size(s_Table));
    ASSERT_TRUE(Compile("f32 Twice(s32 a) { f32 x; x = a; return x * 3.0; }\n"
                        "f32 Constant() { return 4.5; }\n"));
    // The handles are fetched once, before the switch is set, and are then used under both
    // settings. The side is therefore chosen at each call, not at the lookup. The second argument
    // is the number of arguments the formula takes.
    const genScriptFunction twice = genFuncScript::FindFunction("twice", 1);
    const genScriptFunction constant = genFuncScript::FindFunction("Constant", 0);
    const genScriptFunction onlyNative = genFuncScript::FindFunction("OnlyNative", 0);
    genScriptFunction::SetCodePure(false);
    EXPECT_FLOAT_EQ(twice.CallF32(5), 15.0f);
    EXPECT_FLOAT_EQ(constant.CallF32(), 4.5f);
    // With the switch off, a name only the program has gives 0.
    EXPECT_FLOAT_EQ(onlyNative.CallF32(), 0.0f);
    // From here the program's version wins where there is one: 5 now gives 10 instead of 15,
    // although the handle is the same.
    genScriptFunction::SetCodePure(true);
    EXPECT_FLOAT_EQ(twice.CallF32(5), 10.0f);
    EXPECT_FLOAT_EQ(onlyNative.CallF32(), 7.0f);
    // A formula the program does not have still runs its script.
    EXPECT_FLOAT_EQ(constant.CallF32(), 4.5f);
}

TEST_F(genEngineCallsTest, AMissingFormulaIsReportedOnceForEachSide)
{
    genFuncScript::SetCodePureTable(s_Table, std::size(s_Table));
    ASSERT_TRUE(Compile("f32 ScriptOnly() { return 1.0; }\n"));
    // Three rounds of the same lookups, so a report made on every lookup would be counted three
    // times below. The returned handles are dropped because only the reports matter.
    for (int32_t i = 0; i < 3; ++i)
    {
        genFuncScript::FindFunction("ScriptOnly", 0);
        genFuncScript::FindFunction("OnlyNative", 0);
        genFuncScript::FindFunction("Neither", 1);
    }
    EXPECT_EQ(m_Failed.CountContaining("Function code pure ScriptOnly not found in module"), 1u);
    EXPECT_EQ(m_Failed.CountContaining("Function script OnlyNative not found in file"), 1u);
    // A name missing on both sides gives two separate reports, one for the script and one for the
    // program.
    EXPECT_EQ(m_Failed.CountContaining("Function script Neither not found in file"), 1u);
    EXPECT_EQ(m_Failed.CountContaining("Function code pure Neither not found in module"), 1u);
    // A side that does have the function must stay silent. ScriptOnly is missing only in the
    // table, OnlyNative only in the script.
    EXPECT_EQ(m_Failed.CountContaining("Function script ScriptOnly"), 0u);
    EXPECT_EQ(m_Failed.CountContaining("Function code pure OnlyNative"), 0u);
}

TEST_F(genEngineCallsTest, AHandleCallsItsFunctionAfterARecompile)
{
    // With the switch off the call goes to the script, which is the side whose function numbers
    // change.
    genScriptFunction::SetCodePure(false);
    ASSERT_TRUE(Compile("f32 First() { return 1.0; }\n"
                        "f32 Rate(s32 c) { f32 x; x = c; return x + 0.5; }\n"));
    const genScriptFunction rate = genFuncScript::FindFunction("Rate", 1);
    EXPECT_FLOAT_EQ(rate.CallF32(2), 2.5f);
    // A compile of other functions first renumbers the formula.
    qscRuntime& runtime = *qscGetRuntime();
    // The runner is reset before the second compile, and a refusal ends the test here instead of
    // compiling over a run that is still active.
    ASSERT_TRUE(runtime.m_Runner.Reset());
    // Rate now has two functions ahead of it instead of one, and its body adds 0.25 instead of
    // 0.5. An argument of 2 thus tells the bodies apart: 2.5 comes from the old one, 2.25 from the
    // new one.
    ASSERT_TRUE(Compile("f32 Another() { return 3.0; }\n"
                        "f32 YetAnother() { return 3.0; }\n"
                        "f32 Rate(s32 c) { f32 x; x = c; return x + 0.25; }\n"));
    // The handle was fetched before the recompile and is not fetched again, so it has to find its
    // function anew instead of trusting the old index.
    EXPECT_FLOAT_EQ(rate.CallF32(2), 2.25f);
    EXPECT_NE(rate.GetFunctionIndex(), -1);
}

} // namespace
