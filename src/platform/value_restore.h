#pragma once
// A variable that gets back the value it held when the object was made, once
// the object goes (a return or a throw alike); it may be set meanwhile.

#include <utility>

template <class T>
class TValueRestore {
 public:
  explicit TValueRestore(T& value) : m_Value(value), m_Saved(value) {}
  // Holds `during` until the object goes.
  TValueRestore(T& value, T during) : m_Value(value), m_Saved(std::exchange(value, std::move(during))) {}
  ~TValueRestore() { m_Value = std::move(m_Saved); }
  TValueRestore(const TValueRestore&) = delete;
  TValueRestore& operator=(const TValueRestore&) = delete;

 private:
  T& m_Value;
  T m_Saved;
};
