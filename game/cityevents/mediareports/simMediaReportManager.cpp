// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#include "simMediaReportManager.h"

#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "lcDataHandlerL.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qoWidgetManager.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMapManagerModule.h"
#include "simMediaReportHooks.h"
#include "simMediaReportRequest.h"
#include "simRawSimulationMap.h"
#include "simScoringObjectiveParam.h"
#include "simTourismHooks.h"
#include "wdMediaReportPanelHooks.h"
#include "wdNetworkSession.h"

#include <cmath>
#include <string>

namespace {

// Set by the constructor, cleared by the destructor of the same instance and not owned here.
simMediaReportManager* s_MediaReportManager = nullptr;
// Set by SetTextTable and not owned. While set, it takes the place of the widget manager's table,
// so it must stay alive until it is replaced or set back to null.
const lcDataHandlerL* s_ReportTexts = nullptr;

const lcDataHandlerL* ReportTextTable()
{
    if (s_ReportTexts != nullptr)
        return s_ReportTexts;
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? &widgets->GetTextTable() : nullptr;
}

// Without a table the result is an empty text; a kind loaded then has no title, and List leaves
// its reports out.
qkUniString Localised(const qkString& key)
{
    const lcDataHandlerL* texts = ReportTextTable();
    return texts != nullptr ? texts->GetText(key.c_str()) : qkUniString();
}

// A time of the kind's section in seconds, as milliseconds: a value that is not a number keeps the default, one
// below 0 counts as 0 and one above LONGEST_SECONDS as that, each reported, so that no time of the file can leave
// the range of the clock's arithmetic.
int64_t Milliseconds(qkINI& ini, const char* section, const char* key, float defaultSeconds)
{
    double seconds = ini.GetFloat(section, key, defaultSeconds);
    // The test for NaN comes first because fmax would return the 0 instead of the default. A value
    // of -5 gives 0, and 1e12 gives 3153600000, the hundred years in seconds.
    const double kept = std::isnan(seconds) ? double(defaultSeconds)
                                            : std::fmin(std::fmax(seconds, 0.0), simMediaReportKind::LONGEST_SECONDS);
    // NaN differs from every number, so a value that is not a number also gets in here and is
    // reported and replaced.
    if (kept != seconds)
    {
        qkREPORT(qkERR_WARNING, "MediaReports.ini: [%s] %s of %g seconds is out of range and counts as %g", section,
                 key, seconds, kept);
        seconds = kept;
    }
    // The cap makes 3153600000000 the largest result, which leaves int64_t ample room for the
    // clock time that Process adds to it.
    return int64_t(std::llround(seconds * 1000.0));
}

// The city's step clock, which every machine of a network game reads alike (a report's queueing, showing and
// end change the requests' timers); the game clock only where no city runs (the report list's own tools).
int64_t Now()
{
    if (const simCity* city = simCity::Get())
        return city->GetStepClock();
    // With neither a city nor a game clock the time stands at 0.
    const genModuleChrono* clock = genModuleChrono::Get();
    return clock != nullptr ? clock->GetGameTime() : 0;
}

// The culture one step up and one step down, or -1 where there is none.
int32_t StepUp(int32_t culture)
{
    // Culture 2 steps up to 0, and 0 to 1; 4 steps up to 5, and 5 also to 1. The two tables are
    // not inverses: 0 and 5 both lead up to 1, so StepDown has no single answer for 1 and gives
    // -1.
    static const int32_t s_Up[6] = {1, -1, 0, -1, 5, 1};
    return culture >= 0 && culture < 6 ? s_Up[culture] : -1;
}

int32_t StepDown(int32_t culture)
{
    // Both 2 and 4 step down to 3, which is why StepUp gives -1 for 3. A change to one table has
    // to be matched in the other.
    static const int32_t s_Down[6] = {2, -1, 3, -1, 3, 4};
    return culture >= 0 && culture < 6 ? s_Down[culture] : -1;
}

// Null for a culture outside the loaded infos, -1 included, so the results of StepUp and StepDown
// can be passed straight in. ReplaceWords and ShortCode test for the null.
const simCultureInfo* Culture(int32_t culture)
{
    const simCultureManager* cultures = simCultureManager::Get();
    if (cultures == nullptr || culture < 0 || uint32_t(culture) >= cultures->infos.size())
        return nullptr;
    return cultures->infos[uint32_t(culture)];
}

// Only ASCII letters and digits count, so an accented letter right after a word does not lengthen
// it, and the word is still replaced.
bool IsWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Replaces every occurrence of the word that does not run on into a longer word (the character after it is no
// letter, digit or '_'), so that "@D" is not taken out of "@D_INC".
void ReplaceWord(std::u16string& text, const std::u16string& word, const qkUniString& name)
{
    const std::u16string replacement = name.c_str() != nullptr ? name.c_str() : u"";
    size_t at = 0;
    while ((at = text.find(word, at)) != std::u16string::npos)
    {
        const size_t end = at + word.size();
        if (end < text.size() && IsWordCharacter(text[end]))
        {
            // In "@D_INC" the word "@D" ends before '_', so the search goes on from there and
            // leaves the longer word for its own entry in the tables.
            at = end;
            continue;
        }
        text.replace(at, word.size(), replacement);
        // Going on behind the inserted name keeps the loop from finding the word again inside the
        // name, which would never end.
        at += replacement.size();
    }
}

struct Word
{
    const char16_t* m_Word;
    bool m_Plural;
};

// A null culture leaves the text as it is, with its words still in it.
void ReplaceWords(std::u16string& text, const simCultureInfo* culture, const Word* words, size_t count)
{
    if (culture == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
        ReplaceWord(text, words[i].m_Word, words[i].m_Plural ? culture->pluralName : culture->singularName);
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    size_t at = 0;
    // An empty search text would be found at every position without end, so it replaces nothing.
    // The position moves past each replacement, which may itself contain the search text.
    while (!search.empty() && (at = text.find(search, at)) != std::string::npos)
    {
        text.replace(at, search.size(), replacement);
        at += replacement.size();
    }
}

// Empty for an unknown culture or one without a letter; ExpandVideoWords then makes no replacement
// with it.
std::string ShortCode(int32_t culture)
{
    const simCultureInfo* info = Culture(culture);
    return info != nullptr && info->letter.c_str() != nullptr ? info->letter.c_str() : "";
}

bool IsReportReading(qkStreamIO& stream)
{
    return simScoringObjectiveParam::IsReading(stream);
}

} // namespace

// Publishes the instance at once, so Get answers even before Ignite. The request object is made
// here and belongs to the manager until its destructor.
simMediaReportManager::simMediaReportManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_MediaReportManager = this;
    m_Requests = new simMediaReportRequest();
}

simMediaReportManager::~simMediaReportManager()
{
    delete m_Requests;
    // Another instance made later may have published itself in the meantime, and its pointer must
    // survive this one's end.
    if (s_MediaReportManager == this)
        s_MediaReportManager = nullptr;
}

simMediaReportManager* simMediaReportManager::Get()
{
    return s_MediaReportManager;
}

// Titles and texts are looked up while LoadKinds runs, so a new table affects only kinds loaded
// after this call.
void simMediaReportManager::SetTextTable(const lcDataHandlerL* texts)
{
    s_ReportTexts = texts;
}

// Loads the kinds, starts the request object and connects both hook tables. A missing table or
// path only leaves the manager without kinds; the result is true all the same.
bool simMediaReportManager::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    // The table of the panel's and the game mode's answers, and the entities' table of the tourists, media
    // buildings, gang lords and requests, exist from the start, so that their empty entries are known before the
    // first report.
    simGetMediaReportHooks();
    simGetTourismHooks();
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(FILE) : nullptr;
    if (path != nullptr)
        LoadKinds(path->c_str());
    m_Requests->Init();
    FillPanelHooks();
    // The simulation's passes ask for their reports through the citizens' table.
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_RequestMediaReport = &simMediaReportRequest::RequestByName;
    citizens.m_ReportCultureUpgrade = &simMediaReportRequest::ReportCultureChange;
    // The request object is looked up at each call and not captured, so the hook does nothing when
    // there is none.
    citizens.m_CheckPeace = [] {
        if (simMediaReportRequest* requests = simMediaReportRequest::Get())
            requests->CheckPeace();
    };
    return true;
}

// The hooks are emptied before the reports are dropped, so neither the panel nor the citizens'
// table leads back here afterwards. The kinds and the request object stay; the destructor deletes
// the latter.
bool simMediaReportManager::Shutdown()
{
    EmptyPanelHooks();
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_RequestMediaReport = nullptr;
    citizens.m_ReportCultureUpgrade = nullptr;
    citizens.m_CheckPeace = nullptr;
    Reset();
    return wdModuleBase::Shutdown();
}

// Drops the queue, both lists and the report on show, but keeps the kinds and the counts of
// arrivals. m_Changed is set so that the panel fetches its now empty lists.
void simMediaReportManager::Reset()
{
    m_Changed = true;
    // No clock reads INT64_MIN in practice, so the next network pass runs even when the step clock
    // stands where it stood at the last one.
    m_LastSessionPass = INT64_MIN;
    m_Queue.clear();
    m_Recent.clear();
    m_Saved.clear();
    m_Showing = false;
    m_Current = simMediaReport();
}

bool simMediaReportManager::LoadKinds(const char* path)
{
    qkINI ini;
    if (path == nullptr || !ini.Load(qkString(path), true, true))
    {
        // A failed load leaves no kinds rather than the former ones. The reports go first, because
        // they point into m_Kinds.
        Reset();
        m_Kinds.clear();
        return false;
    }
    return LoadKinds(ini);
}

// Makes one kind for each section, in the order of the file. Growing m_Kinds can move its
// elements, so no report may take a pointer to a kind until the loop has ended.
bool simMediaReportManager::LoadKinds(qkINI& ini)
{
    // The reports point at their kinds: none may outlive the kinds they were made with.
    Reset();
    m_Kinds.clear();
    for (uint32_t s = 0; s < ini.GetSectionCount(); ++s)
    {
        const qkString section = ini.GetSectionName(s);
        const char* name = section.c_str();
        simMediaReportKind kind;
        kind.m_Name = section;
        // GetValue leaves its result in the reader, and GetCurrentValue must fetch it before the
        // next key is asked for. Without KeyTitle the section's own name serves as the text key.
        ini.GetValue(name, "KeyTitle", name);
        kind.m_Title = Localised(ini.GetCurrentValue());
        ini.GetValue(name, "VideoName", "");
        kind.m_VideoName = ini.GetCurrentValue();
        // The default text key is derived from the section name: a section "MR_X" without KeyText
        // uses "MR_X_TEXT".
        const std::string textKey = std::string(name) + "_TEXT";
        ini.GetValue(name, "KeyText", textKey.c_str());
        kind.m_TextKey = ini.GetCurrentValue();
        kind.m_Text = Localised(kind.m_TextKey);
        ini.GetValue(name, "KeySound", "");
        kind.m_SoundKey = ini.GetCurrentValue();
        kind.m_Priority = ini.GetInt(name, "Priority", 10);
        kind.m_Duration = Milliseconds(ini, name, "DurationMessage", 20.0f);
        kind.m_LongestWait = Milliseconds(ini, name, "MaxWaitIfOtherMessages", 120.0f);
        kind.m_TitleColour = ini.GetColorOr(name, "TitleColor", 0xFF000000u);
        m_Kinds.push_back(kind);
    }
    return true;
}

const simMediaReportKind* simMediaReportManager::FindKind(const char* name) const
{
    // The report list is an INI file, whose section names ignore case (the reader keeps them upper-cased): a key
    // such as "MR_HARR_@Aon@D" finds its section in any case.
    const qkString wanted(name != nullptr ? name : "");
    for (const simMediaReportKind& kind : m_Kinds)
        if (kind.m_Name == wanted)
            return &kind;
    return nullptr;
}

// The report always joins the queue; Process shows it later. Urgency 0 or 1 also ends a report on
// show whose number is higher: 0 cuts short a 1 or 2, but 1 leaves another 1 alone. As unsigned
// numbers, negative urgencies become huge and interrupt nothing.
void simMediaReportManager::AddRequest(const simMediaReport& report)
{
    m_Queue.push_back(report);
    const uint32_t urgency = uint32_t(report.m_Urgency);
    if (urgency <= 1 && (!m_Showing || uint32_t(m_Current.m_Urgency) > urgency))
        EndCurrent();
}

// Takes the report off the screen and files it as the latest recent one. Nothing happens when no
// report is on show.
void simMediaReportManager::EndCurrent()
{
    if (!m_Showing)
        return;
    simMediaReportHooks& hooks = simGetMediaReportHooks();
    // A playing video is only stopped: the report stays on show without it, and its time counts
    // anew from now. It leaves on a later call, once no video plays.
    if (hooks.m_IsVideoPlaying())
    {
        hooks.m_StopVideo();
        m_Current.m_ShownAt = Now();
        return;
    }
    hooks.m_HidePanel();
    // The recent list holds one report of a kind, so the older one goes before the current one is
    // appended. The index advances only when nothing was erased, since erase moves the next entry
    // into its place.
    for (uint32_t i = 0; i < m_Recent.size();)
        if (m_Recent[i].m_Kind == m_Current.m_Kind)
            m_Recent.erase(m_Recent.begin() + i);
        else
            ++i;
    m_Recent.push_back(m_Current);
    m_Changed = true;
    m_Showing = false;
}

// Replaces the current report without filing it, so callers end that one first. m_ShownAt comes
// over with the copy: Process stamps it afterwards, and a replayed report keeps its old time until
// PanelSetShownTime sets a new one.
void simMediaReportManager::Show(const simMediaReport& report)
{
    m_Current = report;
    m_Showing = true;
    m_NewReport = true;
}

// The point is left untouched when no report is on show, so the result must be tested before the
// point is used.
bool simMediaReportManager::GetTargetPoint(float (&point)[3]) const
{
    if (!m_Showing)
        return false;
    for (int32_t i = 0; i < 3; ++i)
        point[i] = m_Current.m_Target[i];
    return true;
}

bool simMediaReportManager::GetCameraPoint(float (&point)[3]) const
{
    if (!m_Showing)
        return false;
    for (int32_t i = 0; i < 3; ++i)
        point[i] = m_Current.m_Camera[i];
    return true;
}

void simMediaReportManager::ReplayRecent(int32_t key)
{
    for (const simMediaReport& report : m_Recent)
        if (report.m_Key == key)
        {
            // Copied because EndCurrent may erase entries of m_Recent and append to it, which
            // would leave the reference invalid. For the same reason the method returns without
            // going on with the loop.
            const simMediaReport copy = report;
            EndCurrent();
            Show(copy);
            return;
        }
}

// The saved entry stays where it is and a copy goes on show, so ending the replay files the report
// among the recent ones as well.
void simMediaReportManager::ReplaySaved(int32_t key)
{
    for (const simMediaReport& report : m_Saved)
        if (report.m_Key == key)
        {
            const simMediaReport copy = report;
            EndCurrent();
            Show(copy);
            return;
        }
}

// Copies the first recent report with the key. The recent list keeps its own entry, so trimming
// that list later does not affect the saved one.
void simMediaReportManager::SaveRecent(int32_t key)
{
    for (const simMediaReport& report : m_Recent)
        if (report.m_Key == key)
        {
            m_Saved.push_back(report);
            m_Changed = true;
            return;
        }
}

// Erases every saved report with the key, as the same one may have been saved more than once. The
// lists count as changed even when none matched.
void simMediaReportManager::RemoveSaved(int32_t key)
{
    for (uint32_t i = 0; i < m_Saved.size();)
        if (m_Saved[i].m_Key == key)
            m_Saved.erase(m_Saved.begin() + i);
        else
            ++i;
    m_Changed = true;
}

// Appends to the three vectors in step, so that one index names the same report in each; they are
// not cleared first. Reports without a kind or title are left out, so an index here is not an
// index into the list. The second line is empty for each report.
void simMediaReportManager::List(const qkVector<simMediaReport>& list, qkVector<qkUniString>& titles,
                                 qkVector<qkUniString>& second, qkVector<int32_t>& keys) const
{
    for (const simMediaReport& report : list)
    {
        if (report.m_Kind == nullptr || report.m_Kind->m_Title.IsEmpty())
            continue;
        titles.push_back(ExpandCultureWords(report.m_Kind->m_Title, report.m_CultureA, report.m_CultureD));
        second.push_back(qkUniString());
        keys.push_back(report.m_Key);
    }
}

void simMediaReportManager::ListRecent(qkVector<qkUniString>& titles, qkVector<qkUniString>& second,
                                       qkVector<int32_t>& keys) const
{
    List(m_Recent, titles, second, keys);
}

void simMediaReportManager::ListSaved(qkVector<qkUniString>& titles, qkVector<qkUniString>& second,
                                      qkVector<int32_t>& keys) const
{
    List(m_Saved, titles, second, keys);
}

// With the video name "fire" and the parameter "rich" the result is "fire_rich.bik". Without a
// usable parameter the kind's name has its culture marks expanded and gets no ending added.
// Without a report or kind the result is false and out keeps its value.
bool simMediaReportManager::GetVideoName(qkString& out) const
{
    if (!m_Showing || m_Current.m_Kind == nullptr)
        return false;
    const std::string video =
        m_Current.m_Kind->m_VideoName.c_str() != nullptr ? m_Current.m_Kind->m_VideoName.c_str() : "";
    // A parameter joins the name only as a plain word (a saved one was checked when it was read).
    if (!m_Current.m_Parameter.IsEmpty() && simMediaReport::IsPlainWord(m_Current.m_Parameter))
        out.Assign((video + "_" + m_Current.m_Parameter.c_str() + ".bik").c_str());
    else
        out = ExpandVideoWords(m_Current.m_Kind->m_VideoName, m_Current.m_CultureA, m_Current.m_CultureD);
    return true;
}

qkString simMediaReportManager::ExpandVideoWords(const qkString& name, int32_t cultureA, int32_t cultureD)
{
    std::string text = name.c_str() != nullptr ? name.c_str() : "";
    const std::string a = ShortCode(cultureA);
    const std::string d = ShortCode(cultureD);
    // The pair must be replaced before the single "@", which would otherwise take both of its
    // marks. With the codes "AB" and "CD", "V_@on@" becomes "V_AonC", while a lone "@" becomes the
    // whole "AB".
    if (cultureA >= 0 && cultureD >= 0 && !a.empty() && !d.empty())
        ReplaceAll(text, "@on@", a.substr(0, 1) + "on" + d.substr(0, 1));
    if (cultureA >= 0 && !a.empty())
        ReplaceAll(text, "@", a);
    return qkString(text.c_str());
}

// With cultureD 0, "@D" takes the singular name of culture 0, "@D_INC" that of culture 1 and
// "@D_DEC_PLUR" the plural of culture 2. The words of cultureA work alike. A negative culture, or
// a step that does not exist, leaves its words in the text.
qkUniString simMediaReportManager::ExpandCultureWords(const qkUniString& source, int32_t cultureA, int32_t cultureD)
{
    std::u16string text = source.c_str() != nullptr ? source.c_str() : u"";
    static const Word s_DInc[] = {{u"@D_INC_PLUR", true}, {u"@D_INC_SING", false}, {u"@D_INC", false},
                                  {u"@D_inc_plur", true}, {u"@D_inc_sing", false}, {u"@D_inc", false}};
    static const Word s_DDec[] = {{u"@D_DEC_PLUR", true}, {u"@D_DEC_SING", false}, {u"@D_DEC", false},
                                  {u"@D_dec_plur", true}, {u"@D_dec_sing", false}, {u"@D_dec", false}};
    static const Word s_D[] = {{u"@D_PLUR", true}, {u"@D_SING", false}, {u"@D", false},
                               {u"@D_plur", true}, {u"@D_sing", false}, {u"@D", false}};
    static const Word s_AInc[] = {{u"@A_INC_PLUR", true}, {u"@A_INC_SING", false}, {u"@A_INC", false},
                                  {u"@_inc_plur", true},  {u"@_inc_sing", false},  {u"@_inc", false}};
    static const Word s_ADec[] = {{u"@A_DEC_PLUR", true}, {u"@A_DEC_SING", false}, {u"@A_DEC", false},
                                  {u"@_dec_plur", true},  {u"@_dec_sing", false},  {u"@_dec", false}};
    // The bare "@" matches only where no word character follows: ReplaceWord passes over it in
    // "@D" and "@_PLUR", so the words of the other culture stay intact.
    static const Word s_A[] = {{u"@A_PLUR", true}, {u"@A_SING", false}, {u"@A", false},     {u"@_PLUR", true},
                               {u"@_SING", false}, {u"@", false},       {u"@A_plur", true}, {u"@A_sing", false},
                               {u"@A", false},     {u"@_plur", true},   {u"@_sing", false}, {u"@", false}};
    if (cultureD >= 0)
    {
        ReplaceWords(text, Culture(StepUp(cultureD)), s_DInc, std::size(s_DInc));
        ReplaceWords(text, Culture(StepDown(cultureD)), s_DDec, std::size(s_DDec));
        ReplaceWords(text, Culture(cultureD), s_D, std::size(s_D));
    }
    if (cultureA >= 0)
    {
        ReplaceWords(text, Culture(StepUp(cultureA)), s_AInc, std::size(s_AInc));
        ReplaceWords(text, Culture(StepDown(cultureA)), s_ADec, std::size(s_ADec));
        ReplaceWords(text, Culture(cultureA), s_A, std::size(s_A));
    }
    return qkUniString(text.c_str());
}

// Gives others the clock that Process compares with, since the times stamped into a report must
// come from the same one.
int64_t simMediaReportManager::GetClockTime()
{
    return Now();
}

// One pass runs the request object, shows at most one queued report, drops those that waited too
// long, ends the report on show when its time is up and trims the recent list. While a report is
// on show the others only wait and age.
void simMediaReportManager::Process()
{
    // A pass changes what the city holds (a report shown, ended or dropped, the requests' timers) by the frame:
    // in a network game, where the machines run different numbers of frames between two steps, it runs once a
    // step, in the first frame after it, so that every machine makes the same passes.
    const bool session = wdIsNetworkSession();
    if (session)
    {
        if (Now() == m_LastSessionPass)
            return;
        m_LastSessionPass = Now();
    }
    m_Requests->Process();
    const int64_t now = Now();
    if (!m_Kinds.empty())
    {
        if (!m_Showing && !m_Queue.empty())
        {
            // The queue is used from its back, so the newest request comes first. It is copied
            // before pop_back destroys it, and it has left the queue whether or not its condition
            // still holds.
            const simMediaReport newest = m_Queue.back();
            m_Queue.pop_back();
            if (m_Requests->CheckCondition(newest))
            {
                Show(newest);
                // Stamped after Show, which overwrites the whole current report, its time
                // included.
                m_Current.m_ShownAt = now;
                m_Requests->StampTimer(newest.m_RequestSlot);
            }
            else
                m_Requests->ClearTimer(newest);
        }
        // Each removal shifts the later reports, so the scan starts again from the front and ends
        // with a run that drops nothing.
        for (bool dropped = true; dropped;)
        {
            dropped = false;
            for (uint32_t i = 0; i < m_Queue.size(); ++i)
            {
                const simMediaReport& report = m_Queue[i];
                const int64_t wait = report.m_Kind != nullptr ? report.m_Kind->m_LongestWait : 0;
                // A report requested at 1000 with a longest wait of 120000 still stays at 121000
                // and is dropped at 121001. One without a kind goes as soon as the clock has moved
                // on.
                if (report.m_RequestedAt + wait < now)
                {
                    // Comes before the erase, because report refers to the element about to be
                    // removed.
                    m_Requests->ClearTimer(report);
                    m_Queue.erase(m_Queue.begin() + i);
                    dropped = true;
                    break;
                }
            }
        }
    }
    // In a network game the report on show ends by its kind's duration alone: the film's length differs from
    // one machine to the next, and the end of a report changes what every machine's city holds.
    const int64_t length = session ? 0 : simGetMediaReportHooks().m_GetMediaLength();
    // Outside a session a media length of 0 keeps the report on show, however long its duration is
    // past.
    if (m_Showing && (session || length > 0))
    {
        const int64_t elapsed = now - m_Current.m_ShownAt;
        const int64_t duration = m_Current.m_Kind != nullptr ? m_Current.m_Kind->m_Duration : 0;
        // With a film of 15000 and a duration of 20000 the report ends after 15000, in a session
        // after 20000. A show time more than a second ahead of the clock, as after the clock was
        // set back, ends it too instead of holding it until the clock catches up.
        if (elapsed < -1000 || (!session && elapsed > length) || elapsed > duration)
            EndCurrent();
    }
    // EndCurrent appends, so the front entry is the oldest. One is removed in a pass, and a longer
    // list shrinks over several.
    if (m_Recent.size() > RECENT_KEPT)
    {
        m_Recent.erase(m_Recent.begin());
        m_Changed = true;
    }
}

bool simMediaReportManager::m_bLinkSituation()
{
    // The step clock of the city now linked may stand exactly at the time of the last pass, which
    // would make Process skip its first one.
    m_LastSessionPass = INT64_MIN;
    if (m_Requests != nullptr)
        m_Requests->OnSituationLinked();
    return wdModuleBase::m_bLinkSituation();
}

// Writes one byte, 1 while a report is on show, and the report's record only after a 1.
// LoadShowingState reads the same layout, so the two must change together.
bool simMediaReportManager::SaveShowingState(simCity&, qkStreamIO& out)
{
    simMediaReportManager* manager = Get();
    const uint8_t showing = manager != nullptr && manager->m_Showing ? 1 : 0;
    if (out.Write(&showing, 1, 1) != 1)
        return false;
    if (showing == 0)
        return true;
    qkString kind(manager->m_Current.m_Kind != nullptr ? manager->m_Current.m_Kind->m_Name.c_str() : "");
    return manager->m_Current.Serialize(out, kind);
}

// Everything is read into a local report first, so a damaged record returns false and leaves the
// manager as it was. The bytes are consumed even without a manager, which keeps the stream in
// place for what follows.
bool simMediaReportManager::LoadShowingState(simCity&, qkStreamIO& in)
{
    uint8_t showing = 0;
    if (in.Read(&showing, 1, 1) != 1)
        return false;
    simMediaReport current;
    if (showing != 0)
    {
        qkString kind;
        if (!current.Serialize(in, kind) || in.HasDataError())
            return false;
        if (simMediaReportManager* manager = Get())
        {
            // The record holds only the kind's name, so the kinds must be loaded before this. An
            // unknown name falls back to the kind "MR_404", and m_Kind stays null when that is
            // missing too.
            current.m_Kind = manager->FindKind(kind.c_str());
            if (current.m_Kind == nullptr)
                current.m_Kind = manager->FindKind("MR_404");
        }
    }
    if (simMediaReportManager* manager = Get())
    {
        manager->m_Showing = showing != 0;
        manager->m_Current = showing != 0 ? current : simMediaReport();
    }
    return true;
}

// The list is a count of four bytes followed by that many records. Reading replaces the list's
// content and stops at the first damaged record, keeping the reports before it.
bool simMediaReportManager::SerializeList(qkStreamIO& stream, qkVector<simMediaReport>& list)
{
    const bool reading = IsReportReading(stream);
    uint32_t count = uint32_t(list.size());
    if (!simScoringObjectiveParam::Field(stream, &count, 4))
        return false;
    if (!reading)
    {
        for (simMediaReport& report : list)
        {
            // Only receives the name that the record writes from m_Kind; nothing uses it
            // afterwards.
            qkString kind;
            report.Serialize(stream, kind);
        }
        return true;
    }
    list.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        simMediaReport report;
        qkString kind;
        // A stream at its end reads as an empty section and marks the damage: the list stops there.
        if (!report.Serialize(stream, kind) || stream.HasDataError())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "ovwMediaReportModule: the report list ends after %u of %u reports", i, count);
            return false;
        }
        report.m_Kind = FindKind(kind.c_str());
        if (report.m_Kind == nullptr)
            report.m_Kind = FindKind("MR_404");
        list.push_back(report);
    }
    return true;
}

// The order is the request object's part, in version 2 only, then the queue, the recent and the
// saved reports and a closing four bytes. A newer version returns before the Reset, so the present
// reports stay.
bool simMediaReportManager::Serialize(qkStreamIO& stream)
{
    const bool reading = IsReportReading(stream);
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    if (version > RECORD_VERSION)
        return true;
    if (reading)
        Reset();
    if (version == 0)
        return true;
    if (version == 2)
        m_Requests->Serialize(stream);
    // After the first list that fails the others are not read, for the stream's position no longer
    // fits them. They stay empty from the Reset, and the result is still true.
    bool passed = SerializeList(stream, m_Queue);
    passed = passed && SerializeList(stream, m_Recent);
    passed = passed && SerializeList(stream, m_Saved);
    uint32_t filler = 0;
    if (passed)
        simScoringObjectiveParam::Field(stream, &filler, 4);
    return true;
}

void simMediaReportManager::CheckHousingEachSecond()
{
    ++m_HousingChecks;
    m_Requests->CheckHomesWanted();
}

// A culture outside 0 to 5 is not counted, but the request object is told of the arrival all the
// same. ReportNoHousing follows the same rule.
void simMediaReportManager::ReportArrival(int32_t culture, entBase* house)
{
    if (culture >= 0 && culture < 6)
        ++m_Arrivals[culture];
    m_Requests->ReportMigrate(house, culture);
}

void simMediaReportManager::ReportNoHousing(int32_t culture)
{
    if (culture >= 0 && culture < 6)
        ++m_NoHousing[culture];
    m_Requests->ReportNoHousing(culture);
}

uint32_t simMediaReportManager::GetArrivals(int32_t culture) const
{
    return culture >= 0 && culture < 6 ? m_Arrivals[culture] : 0u;
}

uint32_t simMediaReportManager::GetNoHousing(int32_t culture) const
{
    return culture >= 0 && culture < 6 ? m_NoHousing[culture] : 0u;
}

namespace {

// The panel's functions look the manager up at each call and keep no pointer, so without a manager
// they do nothing or answer false.
simMediaReportManager* PanelManager()
{
    return simMediaReportManager::Get();
}

bool PanelGetCurrent(wdMediaReportInfo& info)
{
    simMediaReportManager* manager = PanelManager();
    const simMediaReport* report = manager != nullptr ? manager->GetCurrent() : nullptr;
    if (report == nullptr)
        return false;
    // Cleared first, so that title, text and video name are the defaults and not those of an
    // earlier report when the current one has no kind.
    info = wdMediaReportInfo();
    info.m_Key = report->m_Key;
    if (const simMediaReportKind* kind = report->m_Kind)
    {
        info.m_Title = simMediaReportManager::ExpandCultureWords(kind->m_Title, report->m_CultureA, report->m_CultureD);
        info.m_Text = simMediaReportManager::ExpandCultureWords(kind->m_Text, report->m_CultureA, report->m_CultureD);
        info.m_TitleColour = kind->m_TitleColour;
    }
    manager->GetVideoName(info.m_VideoName);
    manager->GetTargetPoint(info.m_Place);
    return true;
}

// Reading the flag clears it, so each Show is announced once; PanelSetNewReport raises it again.
// PanelTakeListsChanged works the same way for the lists.
bool PanelTakeNewReport()
{
    simMediaReportManager* manager = PanelManager();
    if (manager == nullptr || !manager->m_NewReport)
        return false;
    manager->m_NewReport = false;
    return true;
}

void PanelSetNewReport()
{
    if (simMediaReportManager* manager = PanelManager())
        manager->m_NewReport = true;
}

bool PanelTakeListsChanged()
{
    simMediaReportManager* manager = PanelManager();
    if (manager == nullptr || !manager->m_Changed)
        return false;
    manager->m_Changed = false;
    return true;
}

void PanelListReports(bool archive, qkVector<qkUniString>& titles, qkVector<int32_t>& keys)
{
    simMediaReportManager* manager = PanelManager();
    if (manager == nullptr)
        return;
    // List fills three vectors; the second lines are needed for the call only and are dropped
    // here.
    qkVector<qkUniString> second;
    if (archive)
        manager->ListSaved(titles, second, keys);
    else
        manager->ListRecent(titles, second, keys);
}

void PanelCloseCurrent()
{
    if (simMediaReportManager* manager = PanelManager())
        manager->EndCurrent();
}

void PanelReplay(bool archive, int32_t key)
{
    simMediaReportManager* manager = PanelManager();
    if (manager == nullptr)
        return;
    if (archive)
        manager->ReplaySaved(key);
    else
        manager->ReplayRecent(key);
}

void PanelArchive(int32_t key)
{
    if (simMediaReportManager* manager = PanelManager())
        manager->SaveRecent(key);
}

void PanelDelete(int32_t key)
{
    if (simMediaReportManager* manager = PanelManager())
        manager->RemoveSaved(key);
}

void PanelSetShownTime(int64_t time)
{
    simMediaReportManager* manager = PanelManager();
    // GetCurrent hands out a const report, hence the cast. The new time is what Process measures
    // the stay from, so it must be a time of the manager's clock.
    if (manager != nullptr && manager->GetCurrent() != nullptr)
        const_cast<simMediaReport*>(manager->GetCurrent())->m_ShownAt = time;
}

bool PanelHideShownMap(qkString& name)
{
    simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps == nullptr || !maps->IsDisplayOn() || maps->GetShownMap() == nullptr)
        return false;
    // The name is taken while the map is still shown, so that the caller can later pass it to
    // PanelShowMap.
    name = maps->GetShownMap()->m_Name;
    maps->HideMap();
    return true;
}

void PanelShowMap(const qkString& name)
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->ShowMap(name);
}

} // namespace

// A new entry here also needs its line in EmptyPanelHooks, or the table keeps pointing to it after
// Shutdown.
void simMediaReportManager::FillPanelHooks()
{
    wdMediaReportPanelHooks& hooks = wdGetMediaReportPanelHooks();
    hooks.m_GetCurrent = PanelGetCurrent;
    hooks.m_TakeNewReport = PanelTakeNewReport;
    hooks.m_SetNewReport = PanelSetNewReport;
    hooks.m_TakeListsChanged = PanelTakeListsChanged;
    hooks.m_ListReports = PanelListReports;
    hooks.m_CloseCurrent = PanelCloseCurrent;
    hooks.m_Replay = PanelReplay;
    hooks.m_Archive = PanelArchive;
    hooks.m_Delete = PanelDelete;
    hooks.m_SetShownTime = PanelSetShownTime;
    hooks.m_HideShownMap = PanelHideShownMap;
    hooks.m_ShowMap = PanelShowMap;
}

void simMediaReportManager::EmptyPanelHooks()
{
    wdMediaReportPanelHooks& hooks = wdGetMediaReportPanelHooks();
    // The first entry stands for the whole table: when it holds another function, the table has
    // been filled by someone else and is left alone.
    if (hooks.m_GetCurrent.Get() != PanelGetCurrent)
        return;
    hooks.m_GetCurrent = nullptr;
    hooks.m_TakeNewReport = nullptr;
    hooks.m_SetNewReport = nullptr;
    hooks.m_TakeListsChanged = nullptr;
    hooks.m_ListReports = nullptr;
    hooks.m_CloseCurrent = nullptr;
    hooks.m_Replay = nullptr;
    hooks.m_Archive = nullptr;
    hooks.m_Delete = nullptr;
    hooks.m_SetShownTime = nullptr;
    hooks.m_HideShownMap = nullptr;
    hooks.m_ShowMap = nullptr;
}
