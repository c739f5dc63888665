#pragma once
// TOwnedRecord: a record of the search state that a layer above the kernel
// owns while the kernel, the candidates or the search read it. Readers get
// a const reference (operator->, operator*); only the owning layer writes,
// through its specialisation of TRecordWriter, which it defines in its own
// headers. The record's own reset at the start of a solve is the one change
// the kernel makes (ResetForSolve); it copies and zeroes the record with the
// rest of the state.

template <class TRecord>
struct TRecordWriter;  // defined only by the record's owner

template <class TRecord>
class TOwnedRecord {
 public:
  const TRecord& operator*() const { return m_Record; }
  const TRecord* operator->() const { return &m_Record; }

  // The values a new solve starts from (TRecord::ResetForSolve).
  void ResetForSolve() { m_Record.ResetForSolve(); }

 private:
  friend struct TRecordWriter<TRecord>;
  TRecord m_Record{};
};
