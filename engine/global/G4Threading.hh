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

namespace G4Threading {
namespace detail {
inline thread_local bool tIsWorker = false;
}
inline bool IsWorkerThread() { return detail::tIsWorker; }
inline bool IsMasterThread() { return !detail::tIsWorker; }
inline void SetWorkerThread(bool worker) { detail::tIsWorker = worker; }

// Calls work(i) for i in [0, count), on up to one thread per core (the calling thread among
// them), taking the pieces in order. The first exception is passed on once all have ended.
template <class Work>
void ForEachConcurrently(std::size_t count, Work&& work)
{
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, count) - (count > 0 ? 1 : 0);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex lock;
  auto loop = [&] {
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
