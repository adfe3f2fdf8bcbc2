// qkVector: the core vector, a standard vector on the core allocator with a virtual destructor.
#pragma once

#include "qkSTLAllocator.h"

#include <stdexcept>
#include <vector>

// A standard vector whose memory comes from the memory manager and which may be deleted through a base
// pointer (members that are serialized). The destructor is its only virtual operation. Growth when
// inserting n elements into a full vector of size s is s + max(s, n), as the standard vector does it; a
// reservation beyond the allocator's limit throws std::length_error("vector").
template <class T, class Alloc = qkSTLAllocator<T>> class qkVector : public std::vector<T, Alloc>
{
public:
    using Base = std::vector<T, Alloc>;
    using typename Base::size_type;

    using Base::Base;
    qkVector() = default;
    qkVector(const qkVector&) = default;
    qkVector(qkVector&&) noexcept = default;
    qkVector& operator=(const qkVector&) = default;
    qkVector& operator=(qkVector&&) noexcept = default;
    virtual ~qkVector() = default;

    void reserve(size_type n)
    {
        if (n > this->max_size())
            throw std::length_error("vector");
        Base::reserve(n);
    }
};
