// genFunctionsScript: the registration of the game functions that scripts call, in their fixed order.
#include "genFunctionsScript.h"

#include "genFuncScriptBuildings.h"
#include "genFuncScriptCamera.h"
#include "genFuncScriptCensus.h"
#include "genFuncScriptCity.h"
#include "genFuncScriptCutscene.h"
#include "genFuncScriptDebug.h"
#include "genFuncScriptEntity.h"
#include "genFuncScriptFormulas.h"
#include "genFuncScriptInterface.h"
#include "genFuncScriptMacro.h"
#include "genFuncScriptMessages.h"
#include "genFuncScriptObjectives.h"
#include "genFuncScriptProperties.h"
#include "genFuncScriptSound.h"
#include "genFuncScriptTime.h"
#include "genFuncScriptTimedCalls.h"
#include "genModuleScript.h"
#include "qkVString.h"
#include "qscBuiltinTypes.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscTypeCtrl.h"
#include "simCity.h"

#include <cstring>
#include <iterator>

namespace {

// The native of the functions the game declares and leaves without effect.
void NothingNative(qscStackEntry*) {}

// The native of the script function "StopAllFunctions".
void StopAllFunctionsNative(qscStackEntry*)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->StopAllFunctions();
}

// Each row holds a name, a return type, the argument types parted by spaces, and a native. Rows
// are declared from top to bottom, so moving one changes the order of declaration. The types must
// agree with the stack places the native reads: "qkString f32 f32" for SetPropertyEntityF32 puts
// the path at P[-2], the identifier at P[-3] and the value at P[-4]. A name may come back with
// other arguments, as ReplaceTxtInNextMsg does three times. A null native is looked for during
// registration, while NothingNative counts as a real one and ends that search.
const genGameFunctionRow s_Rows[] = {
    {"GetGameTime", "s32", "", genGetGameTimeNative},
    {"SetCurCameraDirection", "s32", "f32 f32 f32 f32 f32 f32", genSetCurCameraDirectionNative},
    {"GetCurCameraDirection", "s32", "f32 f32 f32 f32 f32 f32", genGetCurCameraDirectionNative},
    {"ExecInstruction", "s32", "qkString", NothingNative},
    {"MsgPlayer", "s32", "qkString", genMsgPlayerNative},
    {"PlaySound", "s32", "qkString", genPlaySoundNative},
    {"GetCurInstance", "qkString", "", genGetCurInstanceNative},
    {"GetCurInstancePosx", "f32", "", genGetCurInstancePosxNative},
    {"GetCurInstancePosy", "f32", "", genGetCurInstancePosyNative},
    {"GetCurInstancePosz", "f32", "", genGetCurInstancePoszNative},
    {"GetInstancePosx", "f32", "qkString", genGetInstancePosxNative},
    {"GetInstancePosy", "f32", "qkString", genGetInstancePosyNative},
    {"GetInstancePosz", "f32", "qkString", genGetInstancePoszNative},
    {"SetInstancePosition", "s32", "qkString f32 f32 f32", genSetInstancePositionNative},
    {"SetInstancePlanPosition", "s32", "qkString f32 f32", genSetInstancePlanPositionNative},
    {"GetValueInterpolation", "f32", "f32 f32 f32", genGetValueInterpolationNative},
    {"TxtClearToFile", "s32", "", genTxtClearToFileNative},
    {"TxtAddFpsToFile", "s32", "", genTxtAddFpsToFileNative},
    {"TxtAddToFile", "s32", "qkString", genTxtAddToFileNative},
    {"TxtPrintFile", "s32", "qkString", genTxtPrintFileNative},
    {"ExecInFewSec", "s32", "qkString s32", genExecInFewSecNative},
    {"ExecAtTime", "s32", "qkString s32", genExecAtTimeNative},
    {"ExecEverySec", "s32", "qkString s32", genExecEverySecNative},
    {"ExecEverySecAfterDelay", "s32", "qkString s32 s32", genExecEverySecAfterDelayNative},
    {"ExecEveryFrames", "s32", "qkString s32", genExecEveryFramesNative},
    {"SetTreasure", "s32", "s32", genSetTreasureNative},
    {"GetTreasure", "s32", "", genGetTreasureNative},
    {"ShowStartGame", "s32", "qkString", genShowStartGameNative},
    {"MessageUser", "s32", "qkString", genMessageUserNative},
    {"MessageUserPause", "s32", "qkString", genMessageUserPauseNative},
    {"FreePlayerMessage", "s32", "qkString qkString", genFreePlayerMessageNative},
    {"FreePlayerValidMessage", "s32", "qkString qkString qkString", genFreePlayerValidMessageNative},
    {"CloseFreePlayerMessage", "s32", "", genCloseFreePlayerMessageNative},
    {"ShowWidget", "s32", "qkString", genShowWidgetNative},
    {"HideWidget", "s32", "qkString", genHideWidgetNative},
    {"SetPosWidgetNorm", "s32", "qkString f32 f32", genSetPosWidgetNormNative},
    {"SetPosWidgetTarget", "s32", "qkString qkString s32", genSetPosWidgetTargetNative},
    {"SetObjective", "s32", "s32 qkString", genSetObjectiveNative},
    {"SetObjectiveInit", "s32", "s32", genSetObjectiveInitNative},
    {"SetObjectiveSucceed", "s32", "s32", genSetObjectiveSucceedNative},
    {"SetObjectiveFailed", "s32", "s32", genSetObjectiveFailedNative},
    {"GetPopulation", "s32", "", genGetPopulationNative},
    {"GetNbHouses", "s32", "", genGetNbHousesNative},
    {"GetNbHousesDestroyed", "s32", "", genGetNbHousesDestroyedNative},
    {"GetNbHousesByLevel", "s32", "s32", genGetNbHousesByLevelNative},
    {"GetNbHousesByLevelOnTerritory", "s32", "s32 qkString", genGetNbHousesByLevelOnTerritoryNative},
    {"StopAllFunctions", "s32", "", StopAllFunctionsNative},
    {"StopFunction", "s32", "qkString", genStopFunctionNative},
    {"GetNbFields", "s32", "", genResultZeroNative},
    {"IsObjectiveSucceed", "s32", "s32", genIsObjectiveSucceedNative},
    {"SetChrono", "s32", "s32", genSetChronoNative},
    {"UpdateChrono", "s32", "", genUpdateChronoNative},
    {"StopChrono", "s32", "", genStopChronoNative},
    {"SetGameSpeed", "s32", "s32", genSetGameSpeedNative},
    {"PlayerVictory", "s32", "qkString s32", genPlayerVictoryNative},
    {"PlayerDefeat", "s32", "qkString s32", genPlayerDefeatNative},
    {"ShowTutorialBox", "s32", "", genShowTutorialBoxNative},
    {"EndCurSituationLoadSavedGame", "s32", "qkString", NothingNative},
    {"GetNbProto", "s32", "qkString", genGetNbProtoNative},
    {"GetHpFirstProto", "s32", "qkString", genResultOneNative},
    {"IsMaxHpFirstProto", "s32", "qkString", genResultOneNative},
    {"GetNbProtoOnTerritory", "s32", "qkString qkString", genGetNbProtoOnTerritoryNative},
    {"ActivateMusic", "s32", "s32", genActivateMusicNative},
    {"SetVolumeRatioMusic", "s32", "s32", genSetVolumeRatioMusicNative},
    {"SelectMusicTitle", "s32", "qkString", genSelectMusicTitleNative},
    {"SND_StreamPlay", "s32", "qkString", genStreamPlayNative},
    {"SND_StreamStart", "s32", "", genStreamStartNative},
    {"SND_StreamFade", "s32", "s32 s32 s32 f32", genStreamFadeNative},
    {"SND_StreamFadeAll", "s32", "s32 s32 f32", genStreamFadeAllNative},
    {"SND_StreamFadeAndStop", "s32", "s32 s32 s32 f32", genStreamFadeAndStopNative},
    {"SND_StreamFadeAllAndStop", "s32", "s32 s32 f32", genStreamFadeAllAndStopNative},
    {"ForceCityHallConstruction", "s32", "s32", genForceCityHallConstructionNative},
    {"SetCityHallState", "s32", "s32 s32 s32 s32 s32", genSetCityHallStateNative},
    {"CallFuncOnClicWidget", "s32", "qkString qkString", genCallFuncOnClicWidgetNative},
    {"CallFuncIfPlayerZoom", "s32", "qkString", genCallFuncIfPlayerZoomNative},
    {"CallFuncIfPlayerRotate", "s32", "qkString", genCallFuncIfPlayerRotateNative},
    {"CallFuncIfPlayerMove", "s32", "qkString", genCallFuncIfPlayerMoveNative},
    {"BlocAllInterfaceExceptWidget", "s32", "qkString", genBlocAllInterfaceExceptWidgetNative},
    {"StopBlocAllInterface", "s32", "", genStopBlocAllInterfaceNative},
    {"KillAllTrees", "s32", "", genKillAllTreesNative},
    {"LightMessage", "s32", "qkString qkString s32 s32", genLightMessageNative},
    {"LightMessageGoto", "s32", "qkString qkString f32 f32 f32 s32 s32", genLightMessageGotoNative},
    {"BlockPosingCell", "s32", "qkString", genBlockPosingCellNative},
    {"UnblockPosingCell", "s32", "qkString", genUnblockPosingCellNative},
    {"ShowPlayerYesNo", "s32", "qkString", genShowPlayerYesNoNative},
    {"ShowPlayerYesNoSpec", "s32", "qkString qkString qkString", genShowPlayerYesNoSpecNative},
    {"IsPlayerHasAnsweredYesNo", "s32", "", genIsPlayerHasAnsweredYesNoNative},
    {"GetPlayerYesNoAnswer", "s32", "", genGetPlayerYesNoAnswerNative},
    {"InitPlayerPossibleEscape", "s32", "", genInitPlayerPossibleEscapeNative},
    {"IsPlayerWantEscape", "s32", "", genIsPlayerWantEscapeNative},
    {"ShowWaitMessageUserPause", "s32", "qkString", genShowWaitMessageUserPauseNative},
    {"IsPlayerHasAnsweredWaitMessageUserPause", "s32", "", genIsPlayerHasAnsweredWaitMessageUserPauseNative},
    {"AddGold", "s32", "s32", genAddGoldNative},
    {"ReplaceTxtInNextMsg", "s32", "qkString qkString", genReplaceTxtKeyNative},
    {"ReplaceTxtInNextMsg", "s32", "qkString s32", genReplaceTxtS32Native},
    {"ReplaceTxtInNextMsg", "s32", "qkString f32", genReplaceTxtF32Native},
    {"AddForbiddenProto", "s32", "qkString", genAddForbiddenProtoNative},
    {"UndoForbiddenProto", "s32", "qkString", NothingNative},
    {"SetWaterSecurityFeelingLevel", "s32", "s32", nullptr},
    {"SetCataGlobalFactor", "s32", "f32", nullptr},
    {"SetVariationDate", "s32", "s32 s32", nullptr},
    {"SetVariationDifficulty", "s32", "s32", nullptr},
    {"SetVariationSecurity", "s32", "s32 s32", nullptr},
    {"SetVariationSerenity", "s32", "s32 s32", nullptr},
    {"SetVariationLeisure", "s32", "s32 s32", nullptr},
    {"SetVariationHealth", "s32", "s32 s32", nullptr},
    {"SetCityLevelPercentil", "s32", "s32", nullptr},
    {"SetUpsetMaxCityLevel", "s32", "s32", nullptr},
    {"SetUpsetWaitPeriodByLevel", "s32", "s32 s32", nullptr},
    {"SetUpsetDelayByLevel", "s32", "s32 s32", nullptr},
    {"SetUpsetTaxImpact", "s32", "f32 s32", nullptr},
    {"SetDistancePuppet", "s32", "s32", genSetDistancePuppetNative},
    {"NORender", "s32", "", NothingNative},
    {"Diff_GetTreasureAtStartFactor", "f32", "", genResultZeroF32Native},
    {"Diff_GetFoodAtStartFactor", "f32", "", genResultZeroF32Native},
    {"Diff_FatherHelpIsPossible", "s32", "", genResultZeroNative},
    {"Diff_GetTreasureFromFatherFactor", "f32", "", genResultZeroF32Native},
    {"Diff_GetCataGlobalfrequencyFactor", "f32", "", genResultZeroF32Native},
    {"ActivateRenderView", "s32", "", genActivateRenderViewNative},
    {"DeactivateRenderView", "s32", "", genDeactivateRenderViewNative},
    {"DeactivateTerritoryMapOnStart", "s32", "", genDeactivateTerritoryMapOnStartNative},
    {"SetMonthYear", "s32", "s32 s32", nullptr},
    {"SetCutsceneMode", "s32", "s32", genSetCutsceneModeNative},
    {"SetCutsceneBlackBorders", "s32", "s32", genSetCutsceneBlackBordersNative},
    {"SetCutsceneBlackFade", "s32", "s32", genSetCutsceneBlackFadeNative},
    {"SetCutsceneScreenText", "s32", "qkString f32", genSetCutsceneScreenTextNative},
    {"SetMissionID", "s32", "s32 s32", genSetMissionIDNative},
    {"zebrocastil", "s32", "", genZebrocastilNative},
    {"SetKeyHistory", "s32", "qkString", genSetKeyHistoryNative},
    {"SetKeyTitle", "s32", "qkString", genSetKeyTitleNative},
    {"LockPrototypeDestruction", "s32", "qkString s32", nullptr},
    {"SetTutorialEnd", "s32", "s32", genSetTutorialEndNative},
    {"GetEducation", "f32", "", nullptr},
    {"GetLand", "f32", "", nullptr},
    {"GetNovelty", "f32", "", nullptr},
    {"GetSafety", "f32", "", nullptr},
    {"GetHealth", "f32", "", nullptr},
    {"GetProcurement", "f32", "", nullptr},
    {"GetLuxury", "f32", "", nullptr},
    {"GetPowerPurchase", "f32", "s32", genGetPowerPurchaseNative},
    {"GetGlobalCitoyensCount", "s32", "", genGetGlobalCitoyensCountNative},
    {"ComputeCitoyensCountByPlayer", "s32", "s32", genComputeCitoyensCountByPlayerNative},
    {"GetBobosTarget", "f32", "", nullptr},
    {"GetLowLifeTarget", "f32", "", nullptr},
    {"GetAllAmTarget", "f32", "", nullptr},
    {"GetSuitsTarget", "f32", "", nullptr},
    {"GetPreppyTarget", "f32", "", nullptr},
    {"GetFringeTarget", "f32", "", nullptr},
    {"GetCultConflictEnemyStrongThreshold", "f32", "", nullptr},
    {"GetCultConflictEnemyStrongImpactLow", "f32", "", nullptr},
    {"GetCultConflictEnemyStrongImpactHigh", "f32", "", nullptr},
    {"GetCultConflictEnemyWeakThreshold", "f32", "", nullptr},
    {"GetCultConflictEnemyWeakImpactLow", "f32", "", nullptr},
    {"GetCultConflictEnemyWeakImpactHigh", "f32", "", nullptr},
    {"GetCultConflictSameThreshold", "f32", "", nullptr},
    {"GetCultConflictSameImpactLow", "f32", "", nullptr},
    {"GetCultConflictSameImpactHigh", "f32", "", nullptr},
    {"GetCultConflictFriendRichThreshold", "f32", "", nullptr},
    {"GetCultConflictFriendRichImpactLow", "f32", "", nullptr},
    {"GetCultConflictFriendRichImpactHigh", "f32", "", nullptr},
    {"GetCultConflictFriendPoorThreshold", "f32", "", nullptr},
    {"GetCultConflictFriendPoorImpactLow", "f32", "", nullptr},
    {"GetCultConflictFriendPoorImpactHigh", "f32", "", nullptr},
    {"GetRoadTypeBonus", "f32", "", nullptr},
    {"GetSecondaryEffectsFactor", "f32", "", nullptr},
    {"GetImmigRatePreppy", "f32", "", nullptr},
    {"GetImmigRateSuits", "f32", "", nullptr},
    {"GetImmigRateBobos", "f32", "", nullptr},
    {"GetImmigRatePoor", "f32", "", nullptr},
    {"GetImmigRateIncoloreWorker", "f32", "", nullptr},
    {"GetImmigRateIncoloreHouse", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorPreppy", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorSuits", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorBobos", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorAllAm", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorFringe", "f32", "", nullptr},
    {"GetExigenceTownSizeFactorLowLife", "f32", "", nullptr},
    {"CompareCulture", "s32", "s32 s32", genCompareCultureNative},
    {"GetCultureTarget", "f32", "s32", genGetCultureTargetNative},
    {"GetDistrictInfluentCultureHere", "s32", "", genGetDistrictInfluentCultureHereNative},
    {"GetDistrictInfluentForceHere", "f32", "", nullptr},
    {"Compute_Satis", "f32", "s32 f32", genComputeSatisNative},
    {"GetStandingSizeEffect", "f32", "", genGetStandingSizeEffectNative},
    {"Compute_Exigence_TailleVille", "f32", "s32", genComputeTownSizeDemandNative},
    {"Compute_Exigence_Job", "f32", "s32", genComputeDemandJobNative},
    {"Compute_Exigence_Procurement", "f32", "s32", genComputeDemandProcurementNative},
    {"Compute_Exigence_Health", "f32", "s32", genComputeDemandHealthNative},
    {"Compute_Exigence_Safety", "f32", "s32", genComputeDemandSafetyNative},
    {"Compute_Exigence_Education", "f32", "s32", genComputeDemandEducationNative},
    {"Compute_Exigence_Entertainment", "f32", "s32", genComputeDemandEntertainmentNative},
    {"Compute_Exigence_Land", "f32", "s32", genComputeDemandLandNative},
    {"Citoyen_GetCultureSatisfaction", "f32", "", nullptr},
    {"Citoyen_GetHasJob", "f32", "", nullptr},
    {"Citoyen_GetSatifaction_ActivityShopping", "f32", "", nullptr},
    {"Citoyen_GetSatifaction_ActivityEntertainment", "f32", "", nullptr},
    {"Citoyen_GetSatisfaction_ActivitySocial", "f32", "", nullptr},
    {"Citoyen_GetSatisfaction_ActivityJob", "f32", "", nullptr},
    {"GetCultureSatisfaction_Activity", "f32", "", nullptr},
    {"GetCitoyen_TimeToActivity", "f32", "", nullptr},
    {"GetCultureAttractivity", "f32", "s32 s32", genGetCultureAttractivityNative},
    {"LinkCitoyenHouse", "s32", "", genLinkCitoyenHouseNative},
    {"GetCitoyenCultureID", "s32", "", genGetCitoyenCultureIDNative},
    {"ComputeTotalCitoyensByCulture", "s32", "s32", genComputeTotalCitoyensByCultureNative},
    {"ComputeTotalWorkersByCulture", "s32", "s32", genComputeTotalWorkersByCultureNative},
    {"ComputeTotalHobbiesByCulture", "s32", "s32", genComputeTotalHobbiesByCultureNative},
    {"ComputeTotalUnworkersByCulture", "s32", "s32", genComputeTotalUnworkersByCultureNative},
    {"ComputeCitoyensCountByPlayerCulture", "s32", "s32 s32", genComputeCitoyensCountByPlayerCultureNative},
    {"RecordObjectif", "s32", "s32 s32 s32 qkString qkString", nullptr},
    {"GetPropertyPlayerS32", "s32", "qkString s32", genGetPropertyPlayerS32Native},
    {"GetPropertyPlayerF32", "f32", "qkString s32", genGetPropertyPlayerF32Native},
    {"SetPropertyPlayerS32", "s32", "qkString s32 s32", genSetPropertyPlayerS32Native},
    {"SetPropertyPlayerF32", "s32", "qkString s32 f32", genSetPropertyPlayerF32Native},
    {"AddEvent0", "s32", "qkString f32", nullptr},
    {"AddEvent1", "s32", "qkString f32 f32", nullptr},
    {"AddEvent2", "s32", "qkString f32 f32 f32", nullptr},
    {"AddEvent3", "s32", "qkString f32 f32 f32 f32", nullptr},
    {"AddEvent4", "s32", "qkString f32 f32 f32 f32 f32", nullptr},
    {"AddEvent5", "s32", "qkString f32 f32 f32 f32 f32 f32", nullptr},
    {"AddEventByDate0", "s32", "qkString s32 s32 s32", nullptr},
    {"AddEventByDate1", "s32", "qkString s32 s32 s32 f32", nullptr},
    {"AddEventByDate2", "s32", "qkString s32 s32 s32 f32 f32", nullptr},
    {"AddEventByDate3", "s32", "qkString s32 s32 s32 f32 f32 f32", nullptr},
    {"AddEventByDay0", "s32", "qkString s32", nullptr},
    {"AddEventByDay1", "s32", "qkString s32 f32", nullptr},
    {"AddEventByDay2", "s32", "qkString s32 f32 f32", nullptr},
    {"AddEventByDay3", "s32", "qkString s32 f32 f32 f32", nullptr},
    {"AddEventByDay4", "s32", "qkString s32 f32 f32 f32 f32", nullptr},
    {"AddEventByDay5", "s32", "qkString s32 f32 f32 f32 f32 f32", nullptr},
    {"TracePrint0", "s32", "qkString s32", genTracePrint0Native},
    {"TracePrint1", "s32", "qkString s32 f32", genTracePrint1Native},
    {"TracePrint2", "s32", "qkString s32 f32 f32", genTracePrint2Native},
    {"TracePrint3", "s32", "qkString s32 f32 f32 f32", genTracePrint3Native},
    {"TracePrint4", "s32", "qkString s32 f32 f32 f32 f32", genTracePrint4Native},
    {"TracePrint5", "s32", "qkString s32 f32 f32 f32 f32 f32", genTracePrint5Native},
    {"_max", "f32", "f32 f32", genMaxNative},
    {"_min", "f32", "f32 f32", genMinNative},
    {"_exp", "f32", "f32", genExpNative},
    {"GetCityGrowRate", "f32", "", nullptr},
    {"GetImmigrationMaxByCulture", "f32", "s32", genGetImmigrationMaxByCultureNative},
    {"DestroyEntity", "s32", "f32", genDestroyEntityNative},
    {"ClearObjectifs", "s32", "", nullptr},
    {"ClearEvents", "s32", "", nullptr},
    {"CallObjectifVictory", "s32", "f32 qkString", nullptr},
    {"CallObjectifDefeat", "s32", "f32 qkString", nullptr},
    {"ShowScreenObjectif", "s32", "", genShowScreenObjectifNative},
    {"SetDateInGame", "s32", "s32 s32 s32", nullptr},
    {"GetDateInGame", "s32", "s32 s32 s32", nullptr},
    {"ForceCityName", "s32", "qkString", genForceCityNameNative},
    {"SetCityName", "s32", "qkString", genSetCityNameNative},
    {"ComputeTotalWorkersGlobal", "s32", "", genComputeTotalWorkersGlobalNative},
    {"ComputeTotalUnworkersGlobal", "s32", "", genComputeTotalUnworkersGlobalNative},
    {"ComputeTotalWorkersPercentByCulture", "f32", "s32", genComputeTotalWorkersPercentByCultureNative},
    {"ComputeTotalUnWorkersPercentByCulture", "f32", "s32", genComputeTotalUnWorkersPercentByCultureNative},
    {"ComputeTotalWorkersPercent", "f32", "", genComputeTotalWorkersPercentNative},
    {"ComputeTotalUnWorkersPercent", "f32", "", genComputeTotalUnWorkersPercentNative},
    {"GetObjectifResult", "f32", "s32 s32", nullptr},
    {"GetPropertyEntityS32", "s32", "qkString f32", genGetPropertyEntityS32Native},
    {"GetPropertyEntityF32", "f32", "qkString f32", genGetPropertyEntityF32Native},
    {"SetPropertyEntityS32", "s32", "qkString f32 s32", genSetPropertyEntityS32Native},
    {"SetPropertyEntityF32", "s32", "qkString f32 f32", genSetPropertyEntityF32Native},
    {"IsEntityExist", "s32", "f32", genIsEntityExistNative},
    {"AddDebugSimHint", "s32", "qkString f32", nullptr},
};

// Turns a row's argument text into the list of type names that declarations and searches take:
// "qkString s32 s32" gives three names in that order, and the empty text of a function without
// arguments gives an empty list.
qkVString SplitTypes(const char* text)
{
    qkVString types;
    const qkString all(text);
    // ParseToken moves this position on past each token it reads, so it has to live outside the
    // loop; starting again from 0 would read the first type over and over.
    uint32_t position = 0;
    qkString type;
    while (type.ParseToken(all, position))
        types.push_back(type);
    return types;
}

// The registrations' own declarations reach a table of their own: nothing they say is shown.
class QuietReport : public qscReport
{
public:
    // Both overrides drop their message. When a city function is missing from the scripts, the
    // scratch table's declarations therefore leave no trace to look for, and its contents have to
    // be inspected instead.
    void Warning(const char*, int32_t) override {}
    void Error(const char*, int32_t) override {}
};

// The counterpart of SplitTypes for a function already declared: its argument types, in order, as
// names. The type control must be the one the function table was built on, because the type
// numbers are looked up in it. Names are what can be carried to another table, whose own numbering
// may differ.
qkVString ArgumentTypeNames(const qscFunctionCtrl& functions, const qscTypeCtrl& types, int32_t index)
{
    qkVString names;
    for (int32_t i = 0; i < functions.GetArgumentCount(index); ++i)
        names.push_back(types.GetTypeName(functions.GetArgumentType(index, i)));
    return names;
}

} // namespace

// The rows stay owned by this unit and live as long as the program, so the caller keeps the
// pointer freely and must not release it. The count follows the table by itself when a row is
// added or removed.
const genGameFunctionRow* genGetGameFunctionRows(size_t& count)
{
    count = std::size(s_Rows);
    return s_Rows;
}

const char* const* genGetExpectedUnboundFunctions(size_t& count)
{
    // Every family is bound now.
    static const char* const s_None[1] = {nullptr};
    // The array holds one null element only because C++ has no arrays of length zero. The pointer
    // returned is therefore not null, and a caller must go by the count rather than test the
    // pointer or read the first element.
    count = 0;
    return s_None;
}

// Works in four steps: the city's functions are gathered in a scratch table, the rows are declared
// in order and each given a native, the city functions that no row claimed are added after them,
// and the macros' replay functions come last. The result is the number of declared rows left
// without a native; the later steps do not change it.
int32_t RegisterGameScriptFunctions(qscFunctionCtrl& functions)
{
    // The natives the city binds, gathered in a table of their own with the same built-in types.
    qscTypeCtrl types;
    // This table and its types are local and vanish on return. What passes from them to the
    // caller's table is names and native function pointers, never indices or type numbers, which
    // have a meaning only here.
    qscFunctionCtrl bound(types);
    QuietReport quiet;
    // Set before anything is declared, so that the built-in registrations and the city's are both
    // silent.
    bound.SetReport(&quiet);
    // The built-in types go in ahead of the city's functions, whose declarations refer to types by
    // name.
    qscRegisterBuiltinTypes(types, bound);
    // The border between the two groups, which is why it is read between the two registrations. If
    // the built-ins took 40 functions, indices 0 to 39 would be theirs and the city's would start
    // at 40. Read after the city's registration, it would hide every city function from the tests
    // below.
    const int32_t builtins = bound.GetFunctionCount();
    simCity::RegisterScriptFunctions(bound);
    // One flag for each function of the scratch table, built-ins included, so that a function's
    // index serves directly without taking off the border. It has to be sized after the city has
    // registered, or the city's indices would lie past its end.
    qkVector<bool> taken(size_t(bound.GetFunctionCount()), false);
    int32_t unbound = 0;
    // Take SetMonthYear, "s32 s32" with a null native: it is declared with two arguments, then a
    // formula parameter of that name is looked for, then a city function of that name with two s32
    // arguments and an s32 result. If neither exists it stays declared without a native and adds
    // one to the count.
    for (const genGameFunctionRow& row : s_Rows)
    {
        // Split once and used for both the declaration and the search in the city's functions, so
        // the two always speak of the same overload.
        const qkVString arguments = SplitTypes(row.m_Arguments);
        // The row is declared whether or not a native will be found. The index may be negative
        // when the declaration is refused, but that is tested only further down, after the city's
        // function of the same signature has been marked.
        const int32_t index = functions.DeclareFunction(row.m_Name, row.m_Return, arguments, 0, -1);
        // The order of preference starts here: the row's own native, then a formula parameter's,
        // and a city function only when both are null. The formula lookup goes by the name alone,
        // so the row's argument and return types play no part in it.
        qscNativeFunction native = row.m_Native != nullptr ? row.m_Native : genFindFormulaParameterNative(row.m_Name);
        // The argument types are part of the search, which keeps overloads of one name apart. The
        // return type is not, so it has to be compared separately before the native is used.
        const int32_t found = bound.FindFunctionByTypeNames(row.m_Name, arguments);
        // This turns away two cases at once: a negative index, when nothing matches, and a
        // built-in function that happens to have the same name and arguments. With 40 built-ins,
        // -1 and 39 fail and 40 passes.
        if (found >= builtins)
        {
            // Marked even when the row has a native already or the return types differ. The row
            // stands for this signature in either case, and without the mark the last loop would
            // declare the same name and arguments a second time.
            taken[size_t(found)] = true;
            // A native writes its result through P[-1] in its own type, so the row must promise
            // that same type: the f32 1.0 read as an s32 would be 1065353216. Both sides are type
            // numbers of the scratch types, which makes them comparable. On a mismatch the city's
            // native is not taken, and the row stays unbound.
            if (native == nullptr && bound.GetReturnType(found) == types.FindType(row.m_Return))
                native = bound.GetNative(found);
        }
        // A refused row has no function to bind and is left out of the count as well, so the
        // result speaks only of functions that were really declared.
        if (index < 0)
            continue;
        // Rows with NothingNative come through the first branch: they are bound to a function
        // without effect and are not counted.
        if (native != nullptr)
            functions.SetNativeFunction(index, native);
        else
            ++unbound;
    }
    // Starts at the border so that the built-ins, present in the scratch table only for its own
    // needs, are not declared again in the caller's. Nothing has been added to the scratch table
    // since the flags were sized, so every index here has its flag.
    for (int32_t i = builtins; i < bound.GetFunctionCount(); ++i)
    {
        // Passes over what a row has claimed and what the city declared without a native, since
        // there would be nothing to bind. The latter are not added to the count of unbound
        // functions, which is kept for the rows.
        if (taken[size_t(i)] || bound.GetNative(i) == nullptr)
            continue;
        // The return and argument types are turned back into names because the caller's table
        // cannot have been built on the local types; it finds its own types for those names. These
        // functions follow all the rows in the order of declaration.
        const int32_t index =
            functions.DeclareFunction(bound.GetName(i).c_str(), types.GetTypeName(bound.GetReturnType(i)).c_str(),
                                      ArgumentTypeNames(bound, types, i), 0, -1);
        // A refused declaration is passed over here without a count, and the remaining city
        // functions are still tried.
        if (index >= 0)
            functions.SetNativeFunction(index, bound.GetNative(i));
    }
    // The recorded macros' replay functions.
    genRegisterMacroScriptFunctions(functions);
    // Zero means that every row that could be declared has a native, including those whose native
    // does nothing. It tells nothing of refused rows, of city functions that were passed over, or
    // of the macros.
    return unbound;
}
