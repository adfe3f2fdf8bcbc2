// qkINI: an INI parameter file with sections, keys, "#DEFAULT", "#INCLUDE", "#DEFINE" and "#TYPE".
#pragma once

#include "qkINIHashTable.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class qkINI;
class qkINISection;

// Writes the path under which an included file is to be loaded.
using qkINIPathResolver = void (*)(const qkString& includeName, qkString& outPath);
// Told after every failed lookup; its result is ignored.
using qkINIValueNotFoundHook = bool (*)(qkINI* ini, const char* section, const char* key);

// The kinds of "#TYPE" declarations that qkINI::GetType gives.
enum : int32_t
{
    qkINI_TYPE_NONE = 0,
    qkINI_TYPE_INT = 1,
    qkINI_TYPE_FLOAT = 2,
    qkINI_TYPE_ENUM = 3,
    qkINI_TYPE_FILE = 4,
    qkINI_TYPE_SCRIPT = 5,
};

// One INI file: its sections (each a table of upper-cased keys with text values), the files it inherits
// from, and the current value through which every lookup returns its text. Section and key names ignore
// case; values keep it. An object is used by one thread at a time, since even lookups change it.
class qkINI
{
public:
    // Includes may nest at most this many files below the file first loaded.
    static constexpr uint32_t MAX_INCLUDE_DEPTH = 32;
    // Substitutions that one lookup may make through "#DEFINE", nested expansions included.
    static constexpr uint32_t MAX_DEFINE_SUBSTITUTIONS = 256;

    qkINI();
    virtual ~qkINI();
    qkINI(const qkINI&) = delete;
    qkINI& operator=(const qkINI&) = delete;

    // Destroys every section, included file and name; keeps the current value and the resolver.
    void Clear();
    bool Load(const qkString& fileName, bool keepOrder, bool buildInheritance);
    bool LoadWithResolver(const qkString& fileName, qkINIPathResolver resolver, bool keepOrder);
    // Splits the text into lines, cleans each (blanks, comments) and stores sections and keys.
    void Parse(const qkString& text, bool keepOrder);
    // Cleans one line as the reader does: trims spaces and tabs on both sides, then ends it at the first ';'
    // outside double quotes. True when something is left.
    static bool CleanLine(const char*& begin, const char*& end);
    // Stores the cleaned lines as sections and keys.
    void StoreSectionsAndKeys(const qkVString& lines, bool keepOrder);
    // Loads the files that "#INCLUDE" lists as FILE0, FILE1, ...; true when every one loaded.
    bool BuildHeritage();

    // This file only.
    qkINISection* FindSection(const char* name) const;
    bool HasSection(const char* name) const { return FindSection(name) != nullptr; }
    bool GetValueIn(const char* section, const char* key, qkString& out) const;
    bool FindKeyValue(const char* section, const char* key, const char*& out) const;
    // The section, else "#DEFAULT" of this file (the text found lands in the current value).
    bool HasKey(const char* section, const char* key);
    bool HasIncludes() const;
    bool HasKeyWithIncludes(const char* section, const char* key);
    bool HasSectionWithIncludes(const char* section) const;
    bool IsDirectiveSection(const char* name) const;

    // The full lookup: the section, "#DEFAULT", the included files, then the default text; the found text
    // or the default is left in the current value, definitions expanded as the source of the text asks.
    bool GetValue(const char* section, const char* key, const char* defaultText);
    bool GetValueFromIncludes(const char* section, const char* key, qkString& out);
    // Substitutes the definitions named after '#' characters in the current value. A name that is not
    // defined (and no "ValueNotFound" definition stands in) is left as written, so "#FF0000" stays a
    // colour, and a definition that refers to itself stops after MAX_DEFINE_SUBSTITUTIONS.
    void ExpandDefines();

    bool GetBool(const char* section, const char* key, bool defaultValue);
    int32_t GetInt(const char* section, const char* key, int32_t defaultValue);
    float GetFloat(const char* section, const char* key, float defaultValue);
    uint32_t GetIntList(const char* section, const char* key, qkVector<int32_t>& out);
    uint32_t GetFloatList(const char* section, const char* key, qkVector<float>& out);
    uint32_t GetStringList(const char* section, const char* key, qkVString& out);
    uint32_t GetColor(const char* section, const char* key);
    uint32_t GetColorOr(const char* section, const char* key, uint32_t defaultColor);

    uint32_t GetSectionCount() const { return m_Sections.Size(); }
    // The index-th section of the order list (files loaded with keep-order); an empty name past its end.
    const qkString& GetSectionName(uint32_t index) const;
    int32_t GetSectionIndex(const qkString& name) const;
    uint32_t GetIncludeCount() const { return static_cast<uint32_t>(m_Includes.size()); }
    // The index-th included file, or null past the end.
    qkINI* GetInclude(uint32_t index) const;
    void GetIncludedFiles(qkVString& out, bool recursive) const;

    int32_t GetType(const char* section, const char* key);
    bool CheckValue(const char* section, const char* key);

    // The text of the last lookup, valid until the next one on this object.
    const qkString& GetCurrentValue() const { return m_Value; }
    const qkString& GetFileName() const { return m_FileName; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsKeepOrder() const { return m_KeepOrder; }
    // The section table in its iteration order (bucket by bucket); each node's value is a qkINISection.
    const qkINIHashTable& GetSectionTable() const { return m_Sections; }
    static qkINISection* SectionOf(const qkINIHashTable::Node* node)
    {
        return static_cast<qkINISection*>(node->m_Value);
    }

    // Called after every failed lookup when set; qkINI::Clear resets it.
    qkINIValueNotFoundHook m_ValueNotFoundHook = nullptr;

protected:
    // Skips a UTF-8 byte-order mark, then descrambles a text whose first byte has its high bit set.
    static void PrepareText(qkString& text);
    // Enters a new empty section under the name (in any case) unless it exists, listing it in the order list
    // with keep-order; the section, or null for a name too long or when no memory was had.
    qkINISection* EnterSection(const char* name, uint32_t length, bool keepOrder, bool& existed);

    qkString m_Value;
    bool m_Loaded = false;
    bool m_KeepOrder = false;
    bool m_UseResolver = false;
    qkString m_FileName;
    qkINIPathResolver m_Resolver = nullptr;
    qkINIHashTable m_Sections;
    qkVString m_SectionOrder;
    qkVector<qkINI*> m_Includes;

private:
    void StoreCleanLine(const char* line, uint32_t length, bool keepOrder, qkINISection*& current);
    // Steps 1 to 3 of the full lookup: true with the text in the current value, else false untouched.
    bool FindValue(const char* section, const char* key);
    bool IncludesHaveSection(const char* section) const;
    bool IsAncestorFile(const qkString& path) const;

    // The file that included this one while its inheritance is built, so that loops can be refused.
    const qkINI* m_Parent = nullptr;
};
