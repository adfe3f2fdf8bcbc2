// mkanimText: the parser of mkanim's text lists: one record per heading line, its keys on the lines after it.
#include "mkanimText.h"

#include "motMotionFileData.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Splits a line into words; a word in double quotes may hold blanks ("Bip01 Pelvis").
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        // The carriage return counts as a blank because getline leaves it at the end of lines that
        // close with CR LF.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')
        {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start. An option whose value has blanks
        // is therefore quoted as a whole: "text=a b" gives the word text=a b.
        if (line[i] == '"')
        {
            size_t end = line.find('"', i + 1);
            // Without a closing quote the word runs to the end of the line, and i then lies past
            // the end, which stops the loop.
            if (end == std::string::npos)
                end = line.size();
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes gives an empty word, so the functions below must cope with one.
        words.push_back(word);
    }
    return words;
}

// The whole word must be a number. The test for an empty word is needed because strtof stops at
// once there, on the terminating zero, which would look like success. value is overwritten even
// when the result is false.
bool Number(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == 0;
}

// Works like Number for unsigned integers. Base 0 lets the text choose its notation: 16, 0x10 and
// 020 all give 16.
bool Whole(const std::string& word, uint32_t& value)
{
    char* end = nullptr;
    value = static_cast<uint32_t>(std::strtoul(word.c_str(), &end, 0));
    return !word.empty() && *end == 0;
}

// The numbers of words[first ...], exactly count of them.
bool Numbers(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    // Surplus words are refused as well as missing ones, so a float key with three numbers is an
    // error rather than a cut-off key.
    if (words.size() != first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!Number(words[first + i], out[i]))
            return false;
    }
    return true;
}

// The "key=value" options after a heading's name: second, value, text, words, frames, rate, flag.
struct Options
{
    // These defaults hold for options the heading leaves out. One set serves all headings: an
    // option that a record has no use for, such as rate on a node, is still parsed but not stored.
    std::string m_Second;
    uint32_t m_Value = 0;
    std::string m_Text;
    uint32_t m_Words[3] = {1, 1, 1};
    uint32_t m_Frames = 0;
    float m_Rate = 0.0f;
    uint32_t m_Flag = 0;
};

// Reads the words from first onwards. A word without '=' or with an unknown key makes the heading
// fail, so a misspelt option is reported instead of ignored.
bool ReadOptions(const std::vector<std::string>& words, size_t first, Options& options)
{
    for (size_t i = first; i < words.size(); ++i)
    {
        // The split is at the first '=', so the value may contain more of them.
        const size_t equal = words[i].find('=');
        if (equal == std::string::npos)
            return false;
        const std::string key = words[i].substr(0, equal);
        const std::string value = words[i].substr(equal + 1);
        bool ok = true;
        if (key == "second")
            options.m_Second = value;
        else if (key == "text")
            options.m_Text = value;
        else if (key == "value")
            ok = Whole(value, options.m_Value);
        else if (key == "frames")
            ok = Whole(value, options.m_Frames);
        else if (key == "rate")
            ok = Number(value, options.m_Rate);
        else if (key == "flag")
            ok = Whole(value, options.m_Flag);
        else if (key == "words")
            ok = std::sscanf(value.c_str(), "%u,%u,%u", &options.m_Words[0], &options.m_Words[1],
                             &options.m_Words[2]) == 3;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

// Fills the fields that the track kinds share. Group members use it too, since they carry a name
// and options of their own.
void SetBase(motTrackData& track, const std::string& name, const Options& options)
{
    track.m_Name = name.c_str();
    track.m_SecondName = options.m_Second.c_str();
    track.m_Value = options.m_Value;
}

// Where the key lines after the current heading go.
struct Target
{
    // A heading sets at most one of these, and "curve" and "member" lines then add m_Floats. They
    // point into vectors of the motion data or the obsolete list, so they hold only until that
    // vector grows. Clearing the target at each record heading, before a record is appended, keeps
    // stale pointers out of use.
    motNodeTrackData* m_Node = nullptr;
    qkVector<motFloatKey>* m_Floats = nullptr;
    qkVector<motVectorKey>* m_Vectors = nullptr;
    motCompoundTrackData* m_Compound = nullptr;
    motMultiCurveTrackData* m_MultiCurve = nullptr;
    motGroupTrackData* m_Group = nullptr;
    motFrameListTrackData* m_FrameList = nullptr;
    motSequenceTrackData* m_Sequence = nullptr;
};

// Turns the split lines into records, one call of Line per line. Line tries the headings first: a
// heading appends a record and points m_Target at it. Lines that are no heading go to Key, which
// accepts them according to what m_Target holds. The order of the lines therefore carries meaning,
// and a key without a fitting record before it is an error. The data and the obsolete list belong
// to the caller and must outlive the reader.
class Reader
{
public:
    Reader(motMotionFileData& data, qkVector<motGroupTrackData>& obsolete) : m_Data(data), m_Obsolete(obsolete) {}

    bool Line(const std::vector<std::string>& w, uint32_t& version);

private:
    qkVector<motFloatTrackData>* FloatList(const std::string& label);
    qkVector<motVectorTrackData>* VectorList(const std::string& label);
    bool Key(const std::vector<std::string>& w);

    motMotionFileData& m_Data;
    qkVector<motGroupTrackData>& m_Obsolete;
    Target m_Target;
};

// Returns null for a label outside F1 to F14. The first six lists are separate members and the
// others sit in an array, so F6 is lists[5], F7 is m_F7To14[0] and F14 is m_F7To14[7].
qkVector<motFloatTrackData>* Reader::FloatList(const std::string& label)
{
    qkVector<motFloatTrackData>* lists[] = {&m_Data.m_F1, &m_Data.m_F2, &m_Data.m_F3,
                                            &m_Data.m_F4, &m_Data.m_F5, &m_Data.m_F6};
    uint32_t n = 0;
    if (label.size() < 2 || label[0] != 'F' || !Whole(label.substr(1), n) || n < 1 || n > 14)
        return nullptr;
    return n <= 6 ? lists[n - 1] : &m_Data.m_F7To14[n - 7];
}

// The length test limits labels to one digit, and V1 to V5 map to indices 0 to 4. Null means an
// unknown label.
qkVector<motVectorTrackData>* Reader::VectorList(const std::string& label)
{
    qkVector<motVectorTrackData>* lists[] = {&m_Data.m_V1, &m_Data.m_V2, &m_Data.m_V3, &m_Data.m_V4, &m_Data.m_V5};
    uint32_t n = 0;
    if (label.size() != 2 || label[0] != 'V' || !Whole(label.substr(1), n) || n < 1 || n > 5)
        return nullptr;
    return lists[n - 1];
}

// Handles the lines that belong to the current record. w must not be empty. The tests pair the
// line's first word with the target set by the last heading, so the same word "key" can mean a
// float key or a vector key.
bool Reader::Key(const std::vector<std::string>& w)
{
    const std::string& word = w[0];
    float f[5] = {};
    if (m_Target.m_Node && (word == "pos" || word == "scale") && Numbers(w, 1, 4, f))
    {
        // All node tracks share these pools, and a track stores the index of its first key and a
        // count. If node A has 3 position keys and node B has 2, A gets first 0 and count 3, B
        // gets first 3 and count 2.
        qkVector<motVectorKey>& pool = word == "pos" ? m_Data.m_PositionKeys : m_Data.m_ScaleKeys;
        uint32_t& first = word == "pos" ? m_Target.m_Node->m_PositionFirst : m_Target.m_Node->m_ScaleFirst;
        uint32_t& count = word == "pos" ? m_Target.m_Node->m_PositionCount : m_Target.m_Node->m_ScaleCount;
        // The start is taken before the first key is pushed. The run stays unbroken because keys
        // go to the latest node only; pos, rot and scale lines may still be mixed, as their pools
        // are separate.
        if (count == 0)
            first = static_cast<uint32_t>(pool.size());
        pool.push_back({f[0], f[1], f[2], f[3]});
        ++count;
        return true;
    }
    if (m_Target.m_Node && word == "rot" && Numbers(w, 1, 5, f))
    {
        // Same scheme as above with a pool of its own and five numbers per key: the time and four
        // components.
        if (m_Target.m_Node->m_RotationCount == 0)
            m_Target.m_Node->m_RotationFirst = static_cast<uint32_t>(m_Data.m_RotationKeys.size());
        m_Data.m_RotationKeys.push_back({f[0], f[1], f[2], f[3], f[4]});
        ++m_Target.m_Node->m_RotationCount;
        return true;
    }
    if (motCompoundTrackData* c = m_Target.m_Compound)
    {
        if (word == "key4" && Numbers(w, 1, 4, f))
        {
            c->m_Keys4.push_back({f[0], f[1], f[2], f[3]});
            return true;
        }
        // The null entry keeps index and key number in step, so key5 is found at index 4. key4
        // holds vectors and was dealt with above.
        qkVector<motFloatKey>* lists[] = {&c->m_Keys1, &c->m_Keys2, &c->m_Keys3, nullptr, &c->m_Keys5};
        for (int i = 0; i < 5; ++i)
        {
            if (lists[i] && word == "key" + std::to_string(i + 1) && Numbers(w, 1, 2, f))
            {
                lists[i]->push_back({f[0], f[1]});
                return true;
            }
        }
        // Nothing else can belong to a compound record, so the search ends here.
        return false;
    }
    if (word == "curve" && m_Target.m_MultiCurve && w.size() == 1)
    {
        // Appending may move the earlier curves in memory, so m_Floats is taken again from the new
        // last one. Before the first "curve" line it is null, and a "key" line is refused.
        m_Target.m_MultiCurve->m_Curves.emplace_back();
        m_Target.m_Floats = &m_Target.m_MultiCurve->m_Curves.back();
        return true;
    }
    if (word == "member" && m_Target.m_Group && w.size() >= 3)
    {
        uint32_t n = 0;
        Options options;
        if (!Whole(w[1], n) || n < 1 || n > 5 || !ReadOptions(w, 3, options))
            return false;
        // The member number picks a fixed slot, so members may come in any order. Naming a slot
        // twice replaces its name and options but keeps its keys, and new keys are added after
        // them.
        SetBase(m_Target.m_Group->m_Tracks[n - 1], w[2], options);
        m_Target.m_Floats = &m_Target.m_Group->m_Tracks[n - 1].m_Keys;
        return true;
    }
    // The 13 words are "frame", the name, the whole number and ten floats.
    if (word == "frame" && m_Target.m_FrameList && w.size() == 13)
    {
        motNamedFrameData frame;
        frame.m_Name = w[1].c_str();
        float values[10];
        if (!Whole(w[2], frame.m_Word) || !Numbers(w, 3, 10, values))
            return false;
        // The ten numbers are dealt out as 3, 4 and 3. The frame is pushed after all of them were
        // read, so a bad line adds nothing.
        std::copy(values, values + 3, frame.m_First);
        std::copy(values + 3, values + 7, frame.m_Second);
        std::copy(values + 7, values + 10, frame.m_Third);
        m_Target.m_FrameList->m_Frames.push_back(frame);
        return true;
    }
    if (word == "element" && m_Target.m_Sequence && w.size() == 2)
    {
        m_Target.m_Sequence->m_Sequences.emplace_back();
        m_Target.m_Sequence->m_Sequences.back().m_Name = w[1].c_str();
        return true;
    }
    // An entry joins the latest element, so one that comes before the first element is refused.
    if (word == "entry" && m_Target.m_Sequence && !m_Target.m_Sequence->m_Sequences.empty() && w.size() == 3)
    {
        qkIntStringPair entry;
        entry.m_String = w[2].c_str();
        if (!Whole(w[1], entry.m_Key))
            return false;
        m_Target.m_Sequence->m_Sequences.back().m_Entries.push_back(entry);
        return true;
    }
    // Floats and vectors are never set together, so the target decides whether a key needs two
    // numbers or four.
    if (word == "key" && m_Target.m_Floats && Numbers(w, 1, 2, f))
    {
        m_Target.m_Floats->push_back({f[0], f[1]});
        return true;
    }
    if (word == "key" && m_Target.m_Vectors && Numbers(w, 1, 4, f))
    {
        m_Target.m_Vectors->push_back({f[0], f[1], f[2], f[3]});
        return true;
    }
    return false;
}

// Returns false for a line it cannot use, which ends the whole read. w must hold at least one
// word.
bool Reader::Line(const std::vector<std::string>& w, uint32_t& version)
{
    const std::string& word = w[0];
    Options options;
    // The version may stand on any line, and the last one wins. It does not end the current
    // record.
    if (word == "version")
        return w.size() == 2 && Whole(w[1], version) && version >= 100 && version <= motMotionFileData::VERSION;
    if (word == "string")
    {
        if (w.size() != 2)
            return false;
        // A string leaves the target as it is, so keys after it still go to the record before it.
        m_Data.m_Strings.push_back(qkString(w[1].c_str()));
        return true;
    }
    if (word == "node" || word == "curveA" || word == "curveB" || word == "curveC" || word == "compound" ||
        word == "multicurve" || word == "movie" || word == "framelist" || word == "sequence" || word == "obsolete")
    {
        // The options are read before the target is cleared or a record appended, so a heading
        // with a bad option adds no record.
        if (w.size() < 2 || !ReadOptions(w, 2, options))
            return false;
        m_Target = Target();
        if (word == "node")
        {
            m_Data.m_NodeTracks.emplace_back();
            motNodeTrackData& track = m_Data.m_NodeTracks.back();
            SetBase(track, w[1], options);
            std::copy(options.m_Words, options.m_Words + 3, track.m_Words);
            // The pointer is taken after the append, when the new track has its place in the
            // vector.
            m_Target.m_Node = &track;
        }
        else if (word.rfind("curve", 0) == 0 && word != "curve")
        {
            // All three lists hold the same track type, so the rest of the branch is shared. The
            // outer test admits no other names, which makes the last case curveC.
            qkVector<motCurveTrackData>& list = word == "curveA"   ? m_Data.m_CurvesA
                                                : word == "curveB" ? m_Data.m_CurvesB
                                                                   : m_Data.m_CurvesC;
            list.emplace_back();
            SetBase(list.back(), w[1], options);
            m_Target.m_Floats = &list.back().m_Keys;
        }
        else if (word == "compound")
        {
            m_Data.m_CompoundTracks.emplace_back();
            SetBase(m_Data.m_CompoundTracks.back(), w[1], options);
            m_Target.m_Compound = &m_Data.m_CompoundTracks.back();
        }
        else if (word == "multicurve")
        {
            m_Data.m_MultiCurveTracks.emplace_back();
            SetBase(m_Data.m_MultiCurveTracks.back(), w[1], options);
            m_Target.m_MultiCurve = &m_Data.m_MultiCurveTracks.back();
        }
        else if (word == "movie")
        {
            // A movie is complete in its heading. No target is set, so a key line after it is
            // refused.
            m_Data.m_MovieTracks.emplace_back();
            motMovieTrackData& track = m_Data.m_MovieTracks.back();
            SetBase(track, w[1], options);
            track.m_Text = options.m_Text.c_str();
            track.m_FrameCount = options.m_Frames;
            track.m_Rate = options.m_Rate;
            track.m_Flag = static_cast<uint8_t>(options.m_Flag);
        }
        else if (word == "framelist")
        {
            m_Data.m_FrameListTracks.emplace_back();
            SetBase(m_Data.m_FrameListTracks.back(), w[1], options);
            m_Target.m_FrameList = &m_Data.m_FrameListTracks.back();
        }
        else if (word == "sequence")
        {
            m_Data.m_SequenceTracks.emplace_back();
            SetBase(m_Data.m_SequenceTracks.back(), w[1], options);
            m_Target.m_Sequence = &m_Data.m_SequenceTracks.back();
        }
        else
        {
            // These records go to the caller's separate list rather than the motion data, but use
            // the same group target, so "member" lines work for both kinds.
            m_Obsolete.emplace_back();
            SetBase(m_Obsolete.back(), w[1], options);
            m_Obsolete.back().m_Text = options.m_Text.c_str();
            m_Target.m_Group = &m_Obsolete.back();
        }
        return true;
    }
    if (word == "float" || word == "vector" || word == "group")
    {
        // These headings have a list label between the word and the name, so the options start at
        // index 3 instead of 2.
        if (w.size() < 3 || !ReadOptions(w, 3, options))
            return false;
        m_Target = Target();
        if (word == "float")
        {
            qkVector<motFloatTrackData>* list = FloatList(w[1]);
            if (!list)
                return false;
            list->emplace_back();
            SetBase(list->back(), w[2], options);
            m_Target.m_Floats = &list->back().m_Keys;
        }
        else if (word == "vector")
        {
            qkVector<motVectorTrackData>* list = VectorList(w[1]);
            if (!list)
                return false;
            list->emplace_back();
            SetBase(list->back(), w[2], options);
            m_Target.m_Vectors = &list->back().m_Keys;
        }
        else
        {
            uint32_t n = 0;
            // G1 to G3 select one of three group lists by index 0 to 2.
            if (w[1].size() != 2 || w[1][0] != 'G' || !Whole(w[1].substr(1), n) || n < 1 || n > 3)
                return false;
            qkVector<motGroupTrackData>& list = m_Data.m_Groups[n - 1];
            list.emplace_back();
            SetBase(list.back(), w[2], options);
            list.back().m_Text = options.m_Text.c_str();
            m_Target.m_Group = &list.back();
        }
        return true;
    }
    // "curve", "member", "frame" and the other inner lines arrive here as well, because they are
    // not headings.
    return Key(w);
}

} // namespace

// Records go straight into data and obsolete, so after a failure both still hold what came before
// the bad line. The caller should use them only when the result is true.
bool mkanimReadText(const std::string& text, motMotionFileData& data, qkVector<motGroupTrackData>& obsolete,
                    uint32_t& version, std::string& error)
{
    // Set first, so that a list without a version line gets the newest one.
    version = motMotionFileData::VERSION;
    Reader reader(data, obsolete);
    std::istringstream lines(text);
    std::string line;
    // The number counts blank and comment lines too, so it matches what a text editor shows.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // On a line with a double quote a '#' is kept, so a quoted name may contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos && line.find('"') == std::string::npos)
            line.resize(hash);
        const std::vector<std::string> w = Words(line);
        // Line and Key read the first word unchecked, so lines without words must stop here.
        if (w.empty())
            continue;
        if (!reader.Line(w, version))
        {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}
