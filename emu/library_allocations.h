#pragma once
// Leak checking around libfuse. libfuse 3.14 now and then still holds a
// request of its own when the mount goes (LeakSanitizer saw 120 bytes calloc'ed
// under fuse_session_loop after some tests' unmounts, not after others): that
// is the library's, and whether it happens depends on timing. So allocations
// libfuse makes on the serving thread are exempt from the leak check, and
// every file system callback turns the check back on: whatever this program
// allocates, in a callback too, is still reported.

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define CARTKIT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARTKIT_LEAK_CHECKED 1
#endif
#endif

#ifdef CARTKIT_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace emu {

#ifdef CARTKIT_LEAK_CHECKED
// Marks the calling thread as libfuse's, once: its allocations are exempt
// until an OwnAllocations scope turns the check back on.
inline bool &library_thread()
{
    thread_local bool adopted = false;
    return adopted;
}
#endif

// While one lives, this thread's new allocations are left out of leak reports.
struct LibraryAllocations {
#ifdef CARTKIT_LEAK_CHECKED
    LibraryAllocations()
    {
        __lsan_disable();
        library_thread() = true;
    }
    ~LibraryAllocations()
    {
        library_thread() = false;
        __lsan_enable();
    }
#else
    LibraryAllocations() {}  // user-provided: a scope object, not an unused variable
#endif
    LibraryAllocations(const LibraryAllocations &) = delete;
    LibraryAllocations &operator=(const LibraryAllocations &) = delete;
};

// This program's own code, checked, on a serving thread of libfuse's (the
// loop's, or a worker that libfuse started and this scope adopts).
struct OwnAllocations {
#ifdef CARTKIT_LEAK_CHECKED
    OwnAllocations()
    {
        if (!library_thread()) {
            __lsan_disable();
            library_thread() = true;
        }
        __lsan_enable();
    }
    ~OwnAllocations()
    {
        __lsan_disable();
    }
#else
    OwnAllocations() {}
#endif
    OwnAllocations(const OwnAllocations &) = delete;
    OwnAllocations &operator=(const OwnAllocations &) = delete;
};

}  // namespace emu
