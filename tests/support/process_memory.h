#pragma once
// How much memory this process holds, for the tests that watch it level off.
namespace yt::test {

// Resident memory (what the system gives the process), in MB.
double resident_mb();
// The bytes malloc has handed out and not had back, over all its arenas, in MB: what the
// process holds, whatever the allocator keeps mapped besides.
double heap_in_use_mb();

}  // namespace yt::test
