/*
 * Measures memory from the kernel's page counts and from glibc's allocator totals.
 */
#include "tests/support/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace yt::test {

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The second field counts resident pages; an unreadable file leaves 0.
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heap_in_use_mb() {
  const struct mallinfo2 m = ::mallinfo2();
  // Blocks served by mmap are counted apart from uordblks, hence the sum.
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace yt::test
