// Read first in ThreadSanitizer builds by every target that uses Boost.
// g++ warns that ThreadSanitizer does not model atomic_thread_fence wherever
// Asio's fenced block is inlined; the warning is the library's, so it is
// silenced for that header only. Include guards keep later includes empty.
#pragma once

#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#include <boost/asio/detail/std_fenced_block.hpp>
#pragma GCC diagnostic pop
