// UTF-8 helpers of the HMI host.
#pragma once

// Cuts `text` in place so that it holds fewer than `maxBytes` bytes and ends on
// a whole UTF-8 character; invalid sequences are cut off as well. `out`
// receives the last byte kept (0 for an empty text), `mode` is reserved (1).
// Returns the length of the text left.
int FnUTF8EffectiveCheck(unsigned maxBytes, char* text, char* out, int mode);
