// qkHook: one entry of a hooks table, a call into the subsystem that fills it, with its name and its default.
#pragma once

#include <type_traits>

// What every entry shares: the table and name it is known by, and whether a subsystem filled it. The entries of
// the program's tables are listed in one process-wide list, so that the world's start can count them and a test
// can name the ones still empty. A copy (a test keeps one to put a table back) is not listed.
class qkHookEntry
{
public:
    qkHookEntry(const char* table, const char* name);
    qkHookEntry(const qkHookEntry& other);
    qkHookEntry& operator=(const qkHookEntry& other);
    virtual ~qkHookEntry();

    const char* GetTable() const { return m_Table; }
    const char* GetName() const { return m_Name; }
    virtual bool IsFilled() const = 0;

    // The function of the entry in a form common to every signature, so that a list of entries can be kept
    // and put back whatever their signatures (a test keeps every table of the process this way). Only what
    // GetErased gave may be given back to SetErased of the same entry.
    using Erased = void (*)();
    virtual Erased GetErased() const = 0;
    virtual void SetErased(Erased function) = 0;

    // An empty entry that is called logs "hook <table>.<name> is empty" the first time, then stays silent.
    void ReportEmpty() const;
    bool WasReportedEmpty() const { return m_Reported; }
    void ForgetReport() { m_Reported = false; }

    // The listed entries, in the order they were made.
    static qkHookEntry* GetFirst();
    qkHookEntry* GetNext() const { return m_Next; }
    // Counts the listed entries and the filled ones among them.
    static void Count(int& filled, int& total);

private:
    void Unlist();

    const char* m_Table;
    const char* m_Name;
    bool m_Listed;
    mutable bool m_Reported = false;
    qkHookEntry* m_Prev = nullptr;
    qkHookEntry* m_Next = nullptr;
};

template <typename Signature> class qkHook;

// An entry of signature R(Args...). Calling an empty entry reports it once and gives its default: the value
// declared with the entry for a call that returns one.
template <typename R, typename... Args> class qkHook<R(Args...)> : public qkHookEntry
{
    static_assert(!std::is_reference_v<R>, "a hook returns a value or nothing");
    using DefaultType = std::conditional_t<std::is_void_v<R>, char, R>;

public:
    using Function = R (*)(Args...);

    qkHook(const char* table, const char* name) : qkHookEntry(table, name), m_Default() {}
    template <typename D, typename = std::enable_if_t<!std::is_void_v<R> && std::is_convertible_v<D, DefaultType>>>
    qkHook(const char* table, const char* name, D defaultValue)
        : qkHookEntry(table, name), m_Default(static_cast<DefaultType>(defaultValue))
    {
    }
    qkHook(const qkHook& other) = default;
    qkHook& operator=(const qkHook& other) = default;

    // Filling and emptying: the subsystem sets its function at Ignite and null at Shutdown.
    qkHook& operator=(Function function)
    {
        m_Function = function;
        return *this;
    }
    qkHook& operator=(std::nullptr_t)
    {
        m_Function = nullptr;
        return *this;
    }

    bool IsFilled() const override { return m_Function != nullptr; }
    // A function pointer converted to another function pointer type and back is the same pointer.
    Erased GetErased() const override { return reinterpret_cast<Erased>(m_Function); }
    void SetErased(Erased function) override { m_Function = reinterpret_cast<Function>(function); }
    explicit operator bool() const { return m_Function != nullptr; }
    Function Get() const { return m_Function; }
    const DefaultType& GetDefault() const { return m_Default; }

    R operator()(Args... args) const
    {
        if (m_Function)
            return m_Function(static_cast<Args>(args)...);
        ReportEmpty();
        if constexpr (!std::is_void_v<R>)
            return m_Default;
    }

private:
    Function m_Function = nullptr;
    DefaultType m_Default;
};
