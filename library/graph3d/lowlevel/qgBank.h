// qgBank: the bank template: named shared resources, loaded once by file name and kept until unused.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <unordered_map>

// What the engine bank asks of every bank, whatever its resource type.
class qgBankBase
{
public:
    virtual ~qgBankBase() = default;
    // Drops every loaded entry that only the bank references; failed names stay.
    virtual void RemoveUnused() = 0;
    // Banks of resources in device memory release and recreate them in place; the others do nothing.
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    virtual uint32_t GetCount() const = 0;
};

// The name hash of the core's string tables: h := 2h xor c over the 8-bit characters, from 0.
struct qgBankKeyHash
{
    size_t operator()(const std::string& key) const
    {
        uint32_t h = 0;
        for (unsigned char c : key)
            h = (h << 1) ^ c;
        return h;
    }
};

// A table from a file-name key to a shared T. Whoever asks for a name shares the bank's object; the bank keeps
// its own reference, so the object stays loaded until RemoveUnused finds nobody else holding it. A name that
// failed to load keeps a null entry and is not tried again. A bank class derives from it for its resource type
// and gives the load step; by default the object's own Load(name) answers.
template <class T> class qgBank : public qgBankBase
{
public:
    using Ref = boost::shared_ptr<T>;

    qgBank() : m_Table(100) {}
    ~qgBank() override = default;
    qgBank(const qgBank&) = delete;
    qgBank& operator=(const qgBank&) = delete;

    // The key of a name: upper-cased, reduced to the part after the last '/' or '\\'.
    static std::string MakeKey(const char* name)
    {
        std::string key(name != nullptr ? name : "");
        const size_t slash = key.find_last_of("/\\");
        if (slash != std::string::npos)
            key.erase(0, slash + 1);
        for (char& c : key)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return key;
    }
    // A key of its own for a new copy: "<title><n><extension>", the counter of this bank type raised first.
    static std::string MakeUniqueKey(const std::string& key)
    {
        const size_t dot = key.find_last_of('.');
        const std::string title = dot == std::string::npos ? key : key.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : key.substr(dot + 1);
        char number[16];
        std::snprintf(number, sizeof(number), "%d", ++s_UniqueCounter);
        return title + "<" + number + ">" + extension;
    }

    // The object of the name, loaded on the first request; with newCopy a fresh object under a key of its own,
    // which never replaces the shared one. Null when the object cannot be loaded.
    Ref Get(const char* name, bool newCopy = false)
    {
        std::string key = MakeKey(name);
        if (newCopy)
            key = MakeUniqueKey(key);
        return GetByKey(key, name, !newCopy);
    }
    // The entry of a key as it stands, without loading; null when absent or failed.
    Ref Find(const std::string& key) const
    {
        auto found = m_Table.find(key);
        return found != m_Table.end() ? found->second : Ref();
    }
    bool Contains(const std::string& key) const { return m_Table.find(key) != m_Table.end(); }

    void RemoveUnused() override
    {
        for (auto entry = m_Table.begin(); entry != m_Table.end();)
        {
            if (entry->second && entry->second.use_count() == 1)
                entry = m_Table.erase(entry);
            else
                ++entry;
        }
    }
    uint32_t GetCount() const override { return uint32_t(m_Table.size()); }
    // Every held object, failed names skipped, for the banks' lost and reset forwarding.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const auto& entry : m_Table)
            if (entry.second)
                visit(*entry.second);
    }
    // Sets the counter of unique keys of this bank type, so that tests can name the next one.
    static void SetUniqueCounterForTests(int32_t last) { s_UniqueCounter = last; }

protected:
    // The entry of a key the bank class made, loaded from the upper-cased name when absent (or always, when
    // a held entry is not to be shared).
    Ref GetByKey(const std::string& key, const char* name, bool shareHeld = true)
    {
        if (shareHeld)
            if (auto found = m_Table.find(key); found != m_Table.end())
                return found->second;
        std::string fullName(name != nullptr ? name : "");
        for (char& c : fullName)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        Ref made = Make(qkString(fullName.c_str()));
        Ref& entry = m_Table[key];
        entry = made;
        return entry;
    }
    // The object of an upper-cased name: by default a new object that its Load fills; a bank whose loaders
    // make the objects themselves gives its own. Null when it cannot be made.
    virtual Ref Make(const qkString& name)
    {
        Ref made = Create();
        if (made && !Load(*made, name))
            made.reset();
        return made;
    }
    // Drops the entry of a key, so that the next request builds it again.
    void Erase(const std::string& key) { m_Table.erase(key); }
    // Holds an object the bank class built itself under a key, in place of the entry there.
    void Store(const std::string& key, const Ref& object) { m_Table[key] = object; }
    // A new empty object, through the core memory manager.
    virtual Ref Create()
    {
        if constexpr (std::is_default_constructible_v<T>)
            return qkSHARED_NEW(qkMEM_CAT_DEFAULT, T);
        else
            return Ref();
    }
    // The load step of the bank class: false when the object cannot be loaded from the upper-cased name. By
    // default the object's own Load(name) answers; a type without one loads nothing.
    virtual bool Load(T& object, const qkString& name)
    {
        if constexpr (requires { object.Load(name); })
            return object.Load(name);
        else
            return false;
    }

private:
    std::unordered_map<std::string, Ref, qgBankKeyHash> m_Table;
    static inline int32_t s_UniqueCounter = 0;
};
