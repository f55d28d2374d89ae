// Floor of a filtered trace: a call that does nothing.
#pragma once

extern "C" {
// Same shape as zel_debug_log(); an empty body in a library of its own, so the
// call cannot be inlined or left out.
void bench_empty_call(int module, int level, const char* fmt, ...);
}
