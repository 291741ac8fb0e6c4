#pragma once
// How every program of the package ends when memory runs out: one line on standard error
// and the DOS error number for insufficient memory as its exit code, never an abort.

namespace dos {

inline constexpr int kInsufficientMemory = 8;

// Writes "PROGRAM: insufficient memory" and lineEnd to standard error without allocating,
// and gives kInsufficientMemory for main to return.
int ReportInsufficientMemory(const char* program, const char* lineEnd = "\n");

}  // namespace dos
