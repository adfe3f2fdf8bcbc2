// pfTreeDescription: the reader of tree descriptions, line by line, each value checked against its bounds.
#include "pfTreeDescription.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The default materials: bark, leaves, fronds.
const float s_DefaultMaterials[3][13] = {
    {0.55f, 0.45f, 0.35f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 5.0f},
    {0.6f, 0.8f, 0.4f, 0.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 10.0f},
    {0.6f, 0.8f, 0.4f, 0.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 10.0f},
};

// The section decides what a key means: "size" is the tree's height under [tree] but a share of
// that height under [leaves] and [fronds]. None lasts until the first section line.
enum class Section
{
    None,
    Tree,
    Level,
    Leaves,
    Fronds,
    Materials,
};

// Reads one description and then is done. Read cuts each line into words with Split and hands them
// to the key method of the current section, which checks the word count before converting values.
// The first failure ends the reading, so the error text belongs to the earliest bad line found.
class Reader
{
public:
    // Both references are kept, not copied, so the name and the error string must outlive the
    // reader.
    Reader(const std::string& name, std::string& error) : m_Name(name), m_Error(error) {}

    // Builds "name:line: text" from m_Line, so that must already hold the line to blame; Check
    // sets it back for this reason. Returning false lets a caller fail and leave in one statement.
    bool Fail(const char* text)
    {
        char line[32];
        std::snprintf(line, sizeof(line), ":%d: ", m_Line);
        m_Error = m_Name + line + text;
        return false;
    }

    // Splits the current line into words (at most 16; more is an error of its key).
    void Split(const char* begin, const char* end)
    {
        // Old words stay in m_Words; only the count is reset. A method must therefore check
        // m_Count before it reads a word, or it could pick up a value from an earlier line.
        m_Count = 0;
        const char* p = begin;
        while (p < end)
        {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            // A '#' ends the line wherever it stands, even right after a word: "size 900#tall"
            // gives the two words "size" and "900".
            if (p >= end || *p == '#')
                break;
            const char* start = p;
            while (p < end && *p != ' ' && *p != '\t' && *p != '#')
                ++p;
            // Words past the sixteenth are counted but not stored. Read sees a count above
            // MaxWords and refuses the line before a key method runs.
            if (m_Count < MaxWords)
                m_Words[m_Count] = std::string(start, size_t(p - start));
            ++m_Count;
        }
    }

    // Converts the whole word or fails; "1.5m" is refused because parsing stops before the end of
    // the word. The result does not depend on the locale, and out is written only after every
    // check, so a failed line leaves the default in place.
    bool Float(int index, float low, float high, float& out)
    {
        const std::string& word = m_Words[index];
        float value = 0.0f;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size())
            return Fail(("\"" + word + "\" is not a number").c_str());
        // from_chars accepts "inf" and "nan". A NaN has to be stopped here, because both
        // comparisons of the range test below are false for it.
        if (!std::isfinite(value))
            return Fail(("\"" + word + "\" is not a finite number").c_str());
        if (value < low || value > high)
        {
            char text[160];
            // A very long word is cut to fit the buffer; the text still ends with a zero.
            std::snprintf(text, sizeof(text), "%s %s is outside %g to %g", m_Words[0].c_str(), word.c_str(),
                          double(low), double(high));
            return Fail(text);
        }
        out = value;
        return true;
    }

    // "3.5" is refused here: parsing stops at the point, short of the end of the word. A number
    // too large for an int sets ec and gets the same message.
    bool Int(int index, int low, int high, int& out)
    {
        const std::string& word = m_Words[index];
        int value = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size())
            return Fail(("\"" + word + "\" is not a whole number").c_str());
        if (value < low || value > high)
        {
            char text[160];
            std::snprintf(text, sizeof(text), "%s %s is outside %d to %d", m_Words[0].c_str(), word.c_str(), low, high);
            return Fail(text);
        }
        out = value;
        return true;
    }

    // m_Count includes the key itself, hence the plus one. In the key methods this stands left of
    // && so that Float or Int does not run on a missing word.
    bool Arity(int values)
    {
        if (m_Count != values + 1)
        {
            char text[160];
            std::snprintf(text, sizeof(text), "%s takes %d value%s", m_Words[0].c_str(), values,
                          values == 1 ? "" : "s");
            return Fail(text);
        }
        return true;
    }

    // The name is a single word, so it cannot hold a blank, a tab or a '#', and it is not empty.
    // Exactly 200 characters still pass.
    bool Name(std::string& out)
    {
        if (!Arity(1))
            return false;
        const std::string& name = m_Words[1];
        if (name.size() > 200)
            return Fail("file name longer than 200 characters");
        // The texture names are files beside the description: a folder, a drive or a way up is refused, so that
        // a description cannot make its tree read from elsewhere.
        if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
            return Fail(("\"" + name + "\" is not a plain file name").c_str());
        out = name;
        return true;
    }

    // A key given twice is not an error; the later value replaces the earlier one. How size and
    // size_variance relate is left to Check, since the two may come in either order.
    bool TreeKey(pfTreeDescription& d)
    {
        const std::string& key = m_Words[0];
        if (key == "size")
            return Arity(1) && Float(1, 0.001f, 1.0e6f, d.m_Size);
        if (key == "size_variance")
            return Arity(1) && Float(1, 0.0f, 1.0e6f, d.m_SizeVariance);
        // The upper bound also sizes the table of ones in
        // pfTreeRuntime::GetLeafLodSizeAdjustments, so a larger MaxLodLevels needs more entries
        // there.
        if (key == "branch_lod_levels")
            return Arity(1) && Int(1, 1, pfTreeLimits::MaxLodLevels, d.m_BranchLodLevels);
        if (key == "frond_lod_levels")
            return Arity(1) && Int(1, 1, pfTreeLimits::MaxLodLevels, d.m_FrondLodLevels);
        if (key == "leaf_lod_levels")
            return Arity(1) && Int(1, 1, pfTreeLimits::MaxLodLevels, d.m_LeafLodLevels);
        if (key == "billboard_start")
            return Arity(1) && Float(1, 0.0f, 1.0f, d.m_BillboardStart);
        if (key == "leaf_lighting")
            return Arity(1) && Float(1, 0.0f, 1.0f, d.m_LeafLighting);
        if (key == "bark")
            return Name(d.m_Bark);
        if (key == "self_shadow")
            return Name(d.m_SelfShadow);
        if (key == "composite")
            return Name(d.m_Composite);
        return Fail(("unknown key \"" + key + "\" in [tree]").c_str());
    }

    // Fills the level that the latest [level] line appended. Lengths and radii are shares, not
    // world units, so one description serves trees of different heights.
    bool LevelKey(pfTreeStemLevel& l)
    {
        const std::string& key = m_Words[0];
        if (key == "length")
            return Arity(1) && Float(1, 0.001f, 10.0f, l.m_Length);
        if (key == "length_variance")
            return Arity(1) && Float(1, 0.0f, 0.9f, l.m_LengthVariance);
        if (key == "radius")
            return Arity(1) && Float(1, 0.0001f, 1.0f, l.m_Radius);
        // The lower bound keeps the tip's radius above zero: at 0.05 the tip has a twentieth of
        // the base radius.
        if (key == "taper")
            return Arity(1) && Float(1, 0.05f, 1.0f, l.m_Taper);
        if (key == "curve")
            return Arity(1) && Float(1, -90.0f, 90.0f, l.m_Curve);
        if (key == "gravity")
            return Arity(1) && Float(1, -1.0f, 1.0f, l.m_Gravity);
        if (key == "start")
            return Arity(1) && Float(1, 0.0f, 0.95f, l.m_Start);
        if (key == "angle")
            return Arity(1) && Float(1, 0.0f, 150.0f, l.m_Angle);
        if (key == "angle_variance")
            return Arity(1) && Float(1, 0.0f, 30.0f, l.m_AngleVariance);
        if (key == "segments")
            return Arity(1) && Int(1, 1, pfTreeLimits::MaxSegments, l.m_Segments);
        // Three sides are the fewest that enclose a volume.
        if (key == "sides")
            return Arity(1) && Int(1, 3, pfTreeLimits::MaxSides, l.m_Sides);
        if (key == "branches")
            return Arity(1) && Int(1, 0, pfTreeLimits::MaxBranches, l.m_Branches);
        return Fail(("unknown key \"" + key + "\" in [level]").c_str());
    }

    // Serves both foliage sections; the flag picks the limit for count and the section name in the
    // error.
    bool FoliageKey(pfTreeFoliage& f, bool leaves)
    {
        const std::string& key = m_Words[0];
        if (key == "count")
            return Arity(1) && Int(1, 0, leaves ? pfTreeLimits::MaxLeaves : pfTreeLimits::MaxFronds, f.m_Count);
        if (key == "levels")
            return Arity(1) && Int(1, 1, pfTreeLimits::MaxStemLevels, f.m_Levels);
        if (key == "size")
            return Arity(1) && Float(1, 0.0001f, 1.0f, f.m_Size);
        if (key == "size_variance")
            return Arity(1) && Float(1, 0.0f, 0.9f, f.m_SizeVariance);
        if (key == "cluster")
        {
            // The leaf table in pfTreeComputed has room for 16 floats for each of 12 clusters. A
            // larger MaxClusters needs a larger table, and this message names the number too.
            if (f.m_Clusters.size() >= size_t(pfTreeLimits::MaxClusters))
                return Fail("more than 12 clusters");
            // The counts include the key: 5 is four atlas coordinates, 7 adds width and height.
            // Without those two the cluster keeps its default of 1 by 1.
            if (m_Count != 5 && m_Count != 7)
                return Fail("cluster takes u0 v0 u1 v1 and optionally width and height");
            pfTreeCluster c;
            if (!Float(1, 0.0f, 1.0f, c.m_U0) || !Float(2, 0.0f, 1.0f, c.m_V0) || !Float(3, 0.0f, 1.0f, c.m_U1) ||
                !Float(4, 0.0f, 1.0f, c.m_V1))
                return false;
            if (m_Count == 7 && (!Float(5, 0.01f, 10.0f, c.m_Width) || !Float(6, 0.01f, 10.0f, c.m_Height)))
                return false;
            // Added only once all its values have passed, so a bad line leaves no half-filled
            // cluster.
            f.m_Clusters.push_back(c);
            return true;
        }
        return Fail(("unknown key \"" + key + "\" in [" + (leaves ? "leaves" : "fronds") + "]").c_str());
    }

    bool MaterialKey(pfTreeDescription& d)
    {
        const std::string& key = m_Words[0];
        const int index = key == "branch" ? 0 : key == "leaf" ? 1 : key == "frond" ? 2 : -1;
        if (index < 0)
            return Fail(("unknown material \"" + key + "\"").c_str());
        // diffuse rgb, specular rgb, power
        if (!Arity(7))
            return false;
        // A material is 13 floats: diffuse at 0, ambient at 3, specular at 6, emissive at 9, power
        // at 12. The line sets diffuse, specular and power; ambient and emissive keep their
        // defaults. In "leaf 0.6 0.8 0.4 0.2 0.2 0.2 10" the fourth to sixth values go to m[6] to
        // m[8] and the 10 goes to m[12].
        float* m = d.m_Materials[index];
        for (int i = 0; i < 3; ++i)
            if (!Float(1 + i, 0.0f, 1.0f, m[i]) || !Float(4 + i, 0.0f, 1.0f, m[6 + i]))
                return false;
        return Float(7, 0.0f, 1000.0f, m[12]);
    }

    // Starts from a fresh description, so nothing of the earlier contents survives. After a
    // failure d holds whatever was read up to the bad line.
    bool Read(const uint8_t* data, size_t size, pfTreeDescription& d)
    {
        d = pfTreeDescription();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 13; ++j)
                d.m_Materials[i][j] = s_DefaultMaterials[i][j];
        m_Line = 1;
        if (size > pfTreeLimits::MaxBytes)
            return Fail("description larger than 65536 bytes");
        const char* text = reinterpret_cast<const char*>(data);
        const char* end = text + size;
        bool header = false;
        Section section = Section::None;
        bool seenTree = false, seenLeaves = false, seenFronds = false, seenMaterials = false;
        // The line number advances in the loop's step, so lines left by continue are counted too,
        // while a return inside the body still reports the current line.
        for (const char* p = text; p < end; ++m_Line)
        {
            const char* lineEnd = p;
            while (lineEnd < end && *lineEnd != '\n')
                ++lineEnd;
            // The next line's start is taken before the '\r' is trimmed. In "size 900\r\n" the
            // words end before the '\r', and reading goes on after the '\n'.
            const char* next = lineEnd < end ? lineEnd + 1 : end;
            if (lineEnd > p && lineEnd[-1] == '\r')
                --lineEnd;
            // Error texts pass through C strings, which a zero byte would cut short.
            for (const char* c = p; c < lineEnd; ++c)
                if (*c == '\0')
                    return Fail("the description holds a zero byte");
            Split(p, lineEnd);
            // Must come before the first continue, or a blank line would be read again without
            // end.
            p = next;
            if (m_Count == 0)
                continue;
            if (m_Count > MaxWords)
                return Fail("too many words on the line");
            // The first line with any words must be the header; blank and comment lines may stand
            // before it.
            if (!header)
            {
                if (m_Count != 2 || m_Words[0] != "VHTREE" || m_Words[1] != "1")
                    return Fail("expected \"VHTREE 1\"");
                header = true;
                continue;
            }
            const std::string& first = m_Words[0];
            if (first.front() == '[')
            {
                // A lone "[" fails here because it does not end in ']', so the name taken below
                // has at least the two brackets to strip. "[ tree ]" is three words and is refused
                // as well.
                if (m_Count != 1 || first.back() != ']')
                    return Fail(("bad section line \"" + first + "\"").c_str());
                const std::string name = first.substr(1, first.size() - 2);
                bool repeated = false;
                if (name == "tree")
                {
                    repeated = seenTree;
                    seenTree = true;
                    section = Section::Tree;
                    d.m_TreeLine = m_Line;
                }
                else if (name == "level")
                {
                    // The one section that may repeat: each [level] adds a stem level, the trunk
                    // first, so the order in the text is the order of growth.
                    if (d.m_Levels.size() >= size_t(pfTreeLimits::MaxStemLevels))
                        return Fail("more than 4 stem levels");
                    section = Section::Level;
                    d.m_Levels.emplace_back();
                    d.m_Levels.back().m_Line = m_Line;
                }
                else if (name == "leaves")
                {
                    repeated = seenLeaves;
                    seenLeaves = true;
                    section = Section::Leaves;
                    d.m_Leaves.m_Line = m_Line;
                }
                else if (name == "fronds")
                {
                    repeated = seenFronds;
                    seenFronds = true;
                    section = Section::Fronds;
                    d.m_Fronds.m_Line = m_Line;
                }
                else if (name == "materials")
                {
                    repeated = seenMaterials;
                    seenMaterials = true;
                    section = Section::Materials;
                }
                else
                    return Fail(("unknown section \"" + first + "\"").c_str());
                if (repeated)
                    return Fail(("section \"" + first + "\" given twice").c_str());
                continue;
            }
            bool ok = false;
            switch (section)
            {
            case Section::None:
                return Fail("a key before the first section");
            case Section::Tree:
                ok = TreeKey(d);
                break;
            case Section::Level:
                ok = LevelKey(d.m_Levels.back());
                break;
            case Section::Leaves:
                ok = FoliageKey(d.m_Leaves, true);
                break;
            case Section::Fronds:
                ok = FoliageKey(d.m_Fronds, false);
                break;
            case Section::Materials:
                ok = MaterialKey(d);
                break;
            }
            if (!ok)
                return false;
        }
        if (!header)
            return Fail("expected \"VHTREE 1\"");
        return Check(d);
    }

    // The rules between sections, checked once the whole text is read.
    bool Check(pfTreeDescription& d)
    {
        if (d.m_Levels.empty())
            return Fail("the description has no [level]");
        // Keeps size minus variance above zero, whatever the random draw. A text without [tree]
        // passes with the defaults 1000 and 0, so m_TreeLine is set whenever this fails.
        if (d.m_SizeVariance >= d.m_Size)
        {
            m_Line = d.m_TreeLine;
            return Fail("size_variance must be below size");
        }
        const int levels = int(d.m_Levels.size());
        for (pfTreeFoliage* f : {&d.m_Leaves, &d.m_Fronds})
        {
            // Foliage with a count of 0 grows nothing, so it needs no cluster and its levels are
            // not compared.
            if (f->m_Count == 0)
                continue;
            // These faults belong to the whole section, so the error names the line of its
            // heading.
            m_Line = f->m_Line;
            if (f->m_Levels > levels)
                return Fail("levels names more stem levels than the tree has");
            if (f->m_Clusters.empty())
                return Fail("foliage without a cluster");
        }
        return true;
    }

private:
    static constexpr int MaxWords = 16;
    const std::string& m_Name;
    std::string& m_Error;
    std::string m_Words[MaxWords];
    int m_Count = 0;
    int m_Line = 1;
};

} // namespace

bool pfReadTreeDescription(const uint8_t* data, size_t size, const std::string& name, pfTreeDescription& out,
                           std::string& error)
{
    Reader reader(name, error);
    if (data == nullptr)
        size = 0;
    static const uint8_t s_Empty = 0;
    return reader.Read(data != nullptr ? data : &s_Empty, size, out);
}
