// A free list for objects made and destroyed at high rate in the event loop (tracks, dynamic
// particles): after the first events no call reaches the heap. One pool per thread: an object
// is freed by the thread that made it (a worker tracks the whole tree of its primaries).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "G4Threading.hh"

template <std::size_t Size, std::size_t Align>
class G4FixedPool {
 public:
  void* Allocate() {
    if (fFree == nullptr) Grow();
    Node* node = fFree;
    fFree = node->next;
    return node;
  }
  void Free(void* pointer) {
    if (pointer == nullptr) return;
    auto* node = static_cast<Node*>(pointer);
    node->next = fFree;
    fFree = node;
  }
  // Blocks stay reachable through fBlocks; they are returned to the system at exit.
  ~G4FixedPool() {
    for (void* block : fBlocks) ::operator delete(block, std::align_val_t(Align));
  }

 private:
  union Node {
    Node* next;
    alignas(Align) unsigned char storage[Size];
  };
  void Grow() {
    const std::size_t count = fBlocks.empty() ? 256 : 4096;
    void* raw = ::operator new(count * sizeof(Node), std::align_val_t(Align));
    fBlocks.push_back(raw);
    Node* nodes = static_cast<Node*>(raw);
    for (std::size_t i = 0; i < count; ++i) {
      nodes[i].next = fFree;
      fFree = &nodes[i];
    }
  }
  Node* fFree = nullptr;
  std::vector<void*> fBlocks;
};

// One pool per type and thread; the main thread's lives until exit, a worker's until the
// worker ends.
template <class T>
G4FixedPool<sizeof(T), alignof(T)>& G4PoolOf() {
  using Pool = G4FixedPool<sizeof(T), alignof(T)>;
  static thread_local Pool* pool = nullptr;
  if (pool == nullptr) {
    if (G4Threading::IsWorkerThread()) {
      static thread_local Pool own;
      pool = &own;
    } else {
      pool = new Pool();  // tracks may still be freed while statics are destroyed
    }
  }
  return *pool;
}
