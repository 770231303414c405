#pragma once

namespace xq::framework {

// Lets the engine read its opening book through the resource loader, like
// every other resource, instead of its own folder rule. The app registers it
// at start-up, before the first position is made (every position constructor
// loads the book).
class BookResource {
 public:
  // The resource path of the book.
  static constexpr const char* kPath = "book_data";

  static void Register();
};

}  // namespace xq::framework
