// qpIterationFilter: the filters that decide which properties an iterator visits, by flags and by path.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qpVariable;

// Asked with a property's variable, bound to the iterator's instance, and the property's path text.
class qpIterationFilter
{
public:
    virtual ~qpIterationFilter() = default;
    virtual bool IsOk(qpVariable* variable, const char* path) = 0;
};

// Passes the variables whose flags have none of the mask's bits.
class qpExcludeFlagIterationFilter : public qpIterationFilter
{
public:
    explicit qpExcludeFlagIterationFilter(uint32_t mask) : m_Mask(mask) {}
    bool IsOk(qpVariable* variable, const char* path) override;
    uint32_t GetMask() const { return m_Mask; }
    void SetMask(uint32_t mask) { m_Mask = mask; }

private:
    uint32_t m_Mask;
};

// Passes every variable for the mask 0, else the variables with at least one bit of the mask's low byte.
class qpShowOnlyFlagIterationFilter : public qpIterationFilter
{
public:
    explicit qpShowOnlyFlagIterationFilter(uint32_t mask) : m_Mask(mask) {}
    bool IsOk(qpVariable* variable, const char* path) override;
    uint32_t GetMask() const { return m_Mask; }
    void SetMask(uint32_t mask) { m_Mask = mask; }

private:
    uint32_t m_Mask;
};

// Once enabled, passes the paths that hold the name as a component start ("*/Near*" or "Near*").
class qpNameMatchIterationFilter : public qpIterationFilter
{
public:
    explicit qpNameMatchIterationFilter(const char* name);
    bool IsOk(qpVariable* variable, const char* path) override;
    bool Match(const char* path);
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }

private:
    qkString m_Name;
    qkString m_Pattern;
    bool m_Enabled = false;
};

// Passes what every filter of its list passes, asked in order; the filters are not owned.
class qpAggIterationFilter : public qpIterationFilter
{
public:
    bool IsOk(qpVariable* variable, const char* path) override;
    qkVector<qpIterationFilter*>& GetFilters() { return m_Filters; }

private:
    qkVector<qpIterationFilter*> m_Filters;
};
