// wdObjectList: the registration list of the world and of each controller.
#pragma once

#include "qkSTLAllocator.h"

#include <list>

// A circular doubly linked list with a sentinel node, whose nodes come from the core allocator. It holds
// the objects it does not own in the order they were appended; every broadcast walks it from first to last.
template <class T> using wdObjectList = std::list<T*, qkSTLAllocator<T*>>;
