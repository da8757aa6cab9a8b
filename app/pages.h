#pragma once
// Memory taken straight from the system in whole pages, apart from the heap;
// one implementation a platform (pages-posix.cpp, pages-win32.cpp).

#include <cstddef>

/// size bytes of zeroed memory of their own; null when the system has none.
char* mapPages(size_t size);

/// The pages at bytes (size long) grown or shrunk to wanted bytes, moved where they must be;
/// null when that fails, and then the pages at bytes are left as they were.
char* resizePages(char* bytes, size_t size, size_t wanted);

/// Gives the pages at bytes (size long) back to the system.
void unmapPages(char* bytes, size_t size);
