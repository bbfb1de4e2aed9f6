#pragma once
// Every heap allocation of the benchmark's process, counted by its replaced global operator new
// (Allocations.cpp, linked into every benchmark), so a benchmark can report what a frame
// allocates.
#include <atomic>

extern std::atomic<long> gAllocations;
