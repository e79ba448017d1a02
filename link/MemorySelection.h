#pragma once
// Which memory of the player the user works on: 1 = the internal memory, 0 = the
// external card. Process-wide, read by every packet builder and by the bulk time-outs
// at the moment they are used; changed only by the memory selection.

namespace playerlink {

inline int f_internal = 1;

// The memory letter of commands that act on one memory.
inline unsigned char memoryLetter() { return f_internal == 1 ? 'M' : 'S'; }

}  // namespace playerlink
