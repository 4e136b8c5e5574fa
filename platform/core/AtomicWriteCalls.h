#pragma once

#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>

namespace pel::platform {

// The system calls of the atomic writer that a test replaces to stand in for
// what it cannot set up: a rename refused by a bind mount (EBUSY, EXDEV), a
// folder that refuses a new file even to root (EACCES), an extended attribute
// that the new file does not take, a write that fails half-way (EIO). Each
// returns what the system call returns and sets errno the same way.
struct AtomicWriteCalls {
    int (*rename)(const char* from, const char* to);
    int (*makeTemporary)(char* pattern); // mkstemp()
    int (*setAttribute)(int fd, const char* name, const void* value, std::size_t size, int flags) = ::fsetxattr;
    ssize_t (*writeAt)(int fd, const void* bytes, std::size_t size, off_t offset) = ::pwrite; // a disk that fails
};

// The calls in use; the defaults are the system's.
AtomicWriteCalls atomicWriteCalls();

// Puts `calls` in place and returns the ones they replace.
AtomicWriteCalls exchangeAtomicWriteCalls(AtomicWriteCalls calls);

} // namespace pel::platform
