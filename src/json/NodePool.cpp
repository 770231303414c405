#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "json/JToken.h"

// Nodes are small and made by the hundred thousand for a large document.
// They are carved in allocation order from 64 KiB chunks, so a parsed tree
// lies in memory in the order it is read and written (far fewer cache misses
// than blocks spread by malloc or by size-classed free lists). Each chunk
// counts its live nodes and is released, or kept in a small cache of empty
// chunks, when the last one dies; a node freed on another thread only
// decrements that count. A long-lived node keeps its whole chunk alive.
// A tree dies mostly in the order it was carved, so each thread gathers the
// frees that fall in one chunk and takes them off its count in one step when
// it moves on to another chunk (or ends): one atomic operation per chunk
// rather than one per node.
// Sanitizer builds use plain new/delete so that use-after-free is caught.

#if defined(__SANITIZE_ADDRESS__)
#define XQ_JSON_PLAIN_ALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XQ_JSON_PLAIN_ALLOC 1
#endif
#endif

namespace xq::json::jdetail {

#ifdef XQ_JSON_PLAIN_ALLOC

void* NodeAlloc(size_t n) { return ::operator new(n); }
void NodeFree(void* p, size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kHeaderBytes = 64;
constexpr size_t kGrain = 16;
constexpr int64_t kBias = int64_t{1} << 62;  // keeps a chunk alive while it is being carved
constexpr size_t kCachedChunks = 8;
constexpr size_t kLargest = 1024;  // larger blocks (big element buffers) come from operator new

struct ChunkHeader {
  std::atomic<int64_t> live;
};

struct EmptyChunks {
  std::mutex m;
  void* chunks[kCachedChunks];
  size_t count = 0;
};

// Never destroyed: nodes may be freed during static destruction.
EmptyChunks& Cache() {
  static EmptyChunks* c = new EmptyChunks();
  return *c;
}

void* NewChunk() {
  {
    EmptyChunks& c = Cache();
    std::lock_guard<std::mutex> lock(c.m);
    if (c.count > 0) return c.chunks[--c.count];
  }
  void* p = std::aligned_alloc(kChunkBytes, kChunkBytes);
  if (!p) throw std::bad_alloc();
  return p;
}

void DropChunk(void* chunk) noexcept {
  {
    EmptyChunks& c = Cache();
    std::lock_guard<std::mutex> lock(c.m);
    if (c.count < kCachedChunks) {
      c.chunks[c.count++] = chunk;
      return;
    }
  }
  std::free(chunk);
}

ChunkHeader* HeaderOf(void* p) {
  return reinterpret_cast<ChunkHeader*>(reinterpret_cast<uintptr_t>(p) &
                                        ~(uintptr_t{kChunkBytes} - 1));
}

// Trivially destructible so that it stays usable after the thread's
// destructors ran.
struct Carver {
  char* chunk;
  char* next;
  int64_t carved;
  bool dead;
};
thread_local Carver tCarver;

// Ends carving of the current chunk: from now on it lives while nodes do.
void Retire() noexcept {
  Carver& c = tCarver;
  if (!c.chunk) return;
  auto* h = reinterpret_cast<ChunkHeader*>(c.chunk);
  if (h->live.fetch_add(c.carved - kBias, std::memory_order_acq_rel) + (c.carved - kBias) == 0)
    DropChunk(c.chunk);
  c.chunk = c.next = nullptr;
  c.carved = 0;
}

struct Retirer {
  ~Retirer() {
    Retire();
    tCarver.dead = true;
  }
};
thread_local Retirer tRetirer;

void StartChunk() {
  Carver& c = tCarver;
  c.chunk = static_cast<char*>(NewChunk());
  new (c.chunk) ChunkHeader{};
  reinterpret_cast<ChunkHeader*>(c.chunk)->live.store(kBias, std::memory_order_relaxed);
  c.next = c.chunk + kHeaderBytes;
  c.carved = 0;
}

}  // namespace

void* NodeAlloc(size_t n) {
  if (n > kLargest) return ::operator new(n);
  n = (n + kGrain - 1) & ~(kGrain - 1);
  Carver& c = tCarver;
  if (!c.next || c.next + n > c.chunk + kChunkBytes) {
    Retire();
    (void)&tRetirer;  // registers the thread's retirer
    StartChunk();
  }
  void* p = c.next;
  c.next += n;
  ++c.carved;
  if (c.dead) Retire();  // no thread state left to carve from: one node per chunk
  return p;
}

namespace {

// Frees gathered for one chunk, not yet taken off its count. Trivially
// destructible, like the carver; the retirer hands them over at thread end.
struct PendingFrees {
  ChunkHeader* chunk;
  int64_t count;
  bool closed;  // the thread is ending: frees go straight to their chunk
};
thread_local PendingFrees tPending;

void FlushFrees() noexcept {
  PendingFrees& f = tPending;
  if (!f.chunk) return;
  ChunkHeader* h = f.chunk;
  const int64_t n = f.count;
  f.chunk = nullptr;
  f.count = 0;
  if (h->live.fetch_sub(n, std::memory_order_acq_rel) == n) DropChunk(h);
}

struct FreesFlusher {
  ~FreesFlusher() {
    FlushFrees();
    tPending.closed = true;
  }
};
thread_local FreesFlusher tFlusher;

}  // namespace

void NodeFree(void* p, size_t n) noexcept {
  if (n > kLargest) {
    ::operator delete(p);
    return;
  }
  ChunkHeader* h = HeaderOf(p);
  PendingFrees& f = tPending;
  if (f.chunk == h) {
    ++f.count;
    return;
  }
  FlushFrees();
  if (f.closed || tCarver.dead) {
    // The thread's state is being torn down: no gathering any more.
    if (h->live.fetch_sub(1, std::memory_order_acq_rel) == 1) DropChunk(h);
    return;
  }
  (void)&tFlusher;  // registers the thread's flusher
  f.chunk = h;
  f.count = 1;
}

#endif

}  // namespace xq::json::jdetail
