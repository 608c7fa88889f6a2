// The number of allocations made so far by a program linked with allocation_counter.cpp, which
// replaces the global operator new for the whole program.
#pragma once

#include <atomic>

std::atomic<long>& AllocationCount();
