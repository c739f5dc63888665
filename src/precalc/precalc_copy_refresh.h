#pragma once
// The copies of a class's data beside its plain file D (D + ".lz4", D +
// ".packed.lzw", D + ".packed.lz4") hold D's values or are not there: the
// loader takes a copy before D, so a copy of older values would answer in
// place of data generated or repaired since. When D is written anew, the
// copies that are there are first set aside (each moves to <copy>.BAK,
// then its record goes), and once D and its record are in place they are
// written afresh from D's values, each followed by its record. Cut short
// anywhere, the folder holds D (old or new) and copies of its values or
// none.

#include <cstdint>
#include <string>

#include "board/global_register.h"

// Which copies: the LZ4 data file, the packed random-access file, and the
// ".packed.lz4" copy in its bucket or its simple form.
struct TDataCopies {
  bool m_bLz4 = false;
  bool m_bPackedLzw = false;
  bool m_bBuckets = false;
  bool m_bSimple = false;

  bool Any() const { return m_bLz4 || m_bPackedLzw || m_bBuckets || m_bSimple; }
  TDataCopies With(const TDataCopies& more) const {
    return {m_bLz4 || more.m_bLz4, m_bPackedLzw || more.m_bPackedLzw, m_bBuckets || more.m_bBuckets,
            m_bSimple || more.m_bSimple};
  }
};

// Step 1, before D changes: the copies of the class of D that are there
// (regular files; anything else under their names is left to be refused
// by name) move aside; `aside` tells which. False with the message when
// one cannot be moved.
bool SetDataCopiesAside(const std::string& dataPath, std::uint64_t posType, TDataCopies& aside, std::string& error);

// Step 2, after D and its record: the copies written from the values (a
// plain array, or the open data file of a register kept on disk), each
// read back and given its record. False with the message naming the
// copies that could not be written (they are not there then; an older one
// stays as <copy>.BAK).
bool WriteDataCopies(const TGlobalRegister& values, const std::string& dataPath, const TDataCopies& copies,
                     std::string& error);
