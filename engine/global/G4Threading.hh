// Which thread is this: the main (master) thread, or a worker of a threaded run; and a helper
// that spreads independent pieces of work over the machine's cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace G4Threading {
namespace detail {
inline thread_local bool tIsWorker = false;
}
inline bool IsWorkerThread() { return detail::tIsWorker; }
inline bool IsMasterThread() { return !detail::tIsWorker; }
inline void SetWorkerThread(bool worker) { detail::tIsWorker = worker; }

// Marks the upper halves of the vector registers unused (vzeroupper) where the CPU has AVX.
// Code that ran before on this thread may have left them in use (a 256-bit fill in a GUI library,
// say); every SSE-encoded instruction after that, such as each call into the maths library, then
// pays a state transition, which makes tracking several times slower. Called where engine work
// begins on a thread, so the speed does not depend on what that thread did before.
inline void ClearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // __builtin_cpu_supports("avx") also requires the OS to save the upper halves (XCR0).
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) {
    __asm__ __volatile__("vzeroupper" ::: "memory", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4",
                         "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12",
                         "xmm13", "xmm14", "xmm15");
  }
#endif
}

// The cores this process may run on: the affinity mask where the system has one (a process
// pinned to one core must not share it among a thread per core of the machine), else all.
inline std::size_t UsableCores()
{
#if defined(__linux__)
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof(mask), &mask) == 0) {
    const int n = CPU_COUNT(&mask);
    if (n > 0) return std::size_t(n);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// Calls work(i) for i in [0, count), on up to one thread per usable core (the calling thread
// among them), taking the pieces in order. The first exception is passed on once all have ended.
template <class Work>
void ForEachConcurrently(std::size_t count, Work&& work)
{
  const std::size_t cores = UsableCores();
  const std::size_t helpers = std::min(cores, count) - (count > 0 ? 1 : 0);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex lock;
  auto loop = [&] {
    ClearUpperVectorState();
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        work(i);
      } catch (...) {
        const std::lock_guard<std::mutex> guard(lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(loop);
  loop();
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}
}  // namespace G4Threading
