#pragma once

// Cancelling a thread unwinds its stack. Under libstdc++ the unwind is an exception that a
// catch (...) must rethrow, so put CATCH_FORCED_UNWIND_AND_RETHROW before such a clause;
// libc++abi runs only cleanups during a forced unwind and needs nothing.
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#define CATCH_FORCED_UNWIND_AND_RETHROW \
    catch (abi::__forced_unwind&) {     \
        throw;                          \
    }
#else
#define CATCH_FORCED_UNWIND_AND_RETHROW
#endif
