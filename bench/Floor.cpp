/*
 * Defines one variadic function that ignores its arguments and returns.
 */
#include "Floor.h"

extern "C" void bench_empty_call(int, int, const char*, ...) {}
