#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "framework/json/JToken.h"

// Nodes are small and made by the hundred thousand for a large document, so
// they come from size-classed free lists instead of malloc: per-thread lists
// with a shared overflow list, so a node freed on another thread than the one
// that made it is reused rather than lost. Memory stays with the pool once
// taken (bounded by the peak number of live nodes). Sanitizer builds use
// plain new/delete so that use-after-free is still caught.

#if defined(__SANITIZE_ADDRESS__)
#define XQ_JSON_PLAIN_ALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XQ_JSON_PLAIN_ALLOC 1
#endif
#endif

namespace xq::framework::jdetail {

#ifdef XQ_JSON_PLAIN_ALLOC

void* NodeAlloc(size_t n) { return ::operator new(n); }
void NodeFree(void* p, size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = 16;  // blocks of 16..256 bytes
constexpr size_t kSlabBytes = 64 * 1024;
constexpr uint32_t kBatch = 1024;       // blocks moved to or from the shared list at once
constexpr uint32_t kLocalMax = 4 * kBatch;

struct Block {
  Block* next;
};

struct FreeList {
  Block* head = nullptr;
  uint32_t count = 0;
};

struct Shared {
  std::mutex m;
  FreeList lists[kClasses];
};

// Never destroyed: nodes may be freed during static destruction.
Shared& SharedPool() {
  static Shared* s = new Shared();
  return *s;
}

// Trivially destructible so that it stays usable after the thread's
// destructors ran; `Flusher` hands the blocks over when the thread ends.
struct Local {
  FreeList lists[kClasses];
  bool dead;
};
thread_local Local tLocal;

// Moves up to `max` blocks from one list to another.
void Move(FreeList& from, FreeList& to, uint32_t max) {
  while (from.head && max--) {
    Block* b = from.head;
    from.head = b->next;
    --from.count;
    b->next = to.head;
    to.head = b;
    ++to.count;
  }
}

struct Flusher {
  ~Flusher() {
    Shared& s = SharedPool();
    std::lock_guard<std::mutex> lock(s.m);
    for (size_t c = 0; c < kClasses; ++c) Move(tLocal.lists[c], s.lists[c], UINT32_MAX);
    tLocal.dead = true;
  }
};
thread_local Flusher tFlusher;

void Refill(size_t c) {
  FreeList& mine = tLocal.lists[c];
  {
    Shared& s = SharedPool();
    std::lock_guard<std::mutex> lock(s.m);
    Move(s.lists[c], mine, kBatch);
  }
  if (mine.head) return;
  const size_t size = (c + 1) * kGrain;
  char* slab = static_cast<char*>(::operator new(kSlabBytes));
  for (size_t off = 0; off + size <= kSlabBytes; off += size) {
    auto* b = reinterpret_cast<Block*>(slab + off);
    b->next = mine.head;
    mine.head = b;
    ++mine.count;
  }
}

}  // namespace

void* NodeAlloc(size_t n) {
  const size_t c = (n + kGrain - 1) / kGrain - 1;
  if (c >= kClasses || tLocal.dead) return ::operator new(n);
  (void)&tFlusher;  // registers the thread's flusher
  FreeList& l = tLocal.lists[c];
  if (!l.head) Refill(c);
  Block* b = l.head;
  l.head = b->next;
  --l.count;
  // Blocks freed in tree order are scattered; fetch the next one early.
  __builtin_prefetch(l.head);
  return b;
}

void NodeFree(void* p, size_t n) noexcept {
  const size_t c = (n + kGrain - 1) / kGrain - 1;
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<Block*>(p);
  if (tLocal.dead) {
    Shared& s = SharedPool();
    std::lock_guard<std::mutex> lock(s.m);
    b->next = s.lists[c].head;
    s.lists[c].head = b;
    ++s.lists[c].count;
    return;
  }
  FreeList& l = tLocal.lists[c];
  b->next = l.head;
  l.head = b;
  if (++l.count > kLocalMax) {
    Shared& s = SharedPool();
    std::lock_guard<std::mutex> lock(s.m);
    Move(l, s.lists[c], kBatch);
  }
}

#endif

}  // namespace xq::framework::jdetail
