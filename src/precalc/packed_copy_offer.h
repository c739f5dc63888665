#pragma once
// The offer, when a plain data file has just been opened for reads from
// disk, to prepare smaller copies of it that can still be read position by
// position: the simple copy (run-length blocks as one "LZ4e" block), the
// packed random-access copy that the loader reads (".packed.lzw") and the
// LZ4e bucket copy. Which are offered follows AskForGlobalRegisterRecompression:
// 0 none, 1 the simple copy, 2 also the LZW copy, 3 or more also the LZ4e
// copy. Every copy is read back before it counts.

#include <string>

#include "board/global_register.h"
#include "platform/engine_host.h"

// level: the highest copy the caller admits (1 simple, 2 LZW, 3 LZ4e, 0
// none); ask: the setting. A simple copy reads the values into memory: the
// register holds a plain array from then on, and the LZW copy is packed
// from it.
void OfferPackedCopy(TGlobalRegister& reg, const std::string& name, int level, int ask, IEngineHost& host);

// Builds and writes the simple copy of the register's one-byte values
// (read from its data file when they are on disk), after the user agreed to
// the saving it gives; false when no copy was made.
bool MakeSimplePackedCopy(TGlobalRegister& reg, const std::string& name, IEngineHost& host);
