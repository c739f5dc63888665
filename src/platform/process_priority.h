#pragma once
// Process priority classes as the program names them, mapped to nice values.
// Nice is per thread on Linux, so a class is applied to every thread of the
// process and inherited by the threads started later from the caller.

#include <cstdint>

inline constexpr std::uint32_t IDLE_PRIORITY_CLASS = 0x40;
inline constexpr std::uint32_t BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
inline constexpr std::uint32_t NORMAL_PRIORITY_CLASS = 0x20;
inline constexpr std::uint32_t ABOVE_NORMAL_PRIORITY_CLASS = 0x8000;
inline constexpr std::uint32_t HIGH_PRIORITY_CLASS = 0x80;
inline constexpr std::uint32_t REALTIME_PRIORITY_CLASS = 0x100;

// The nice value of a class: idle 19, below normal 10, normal 0, above
// normal -5, high -10, realtime -15; 0 for an unknown class.
int NiceOfPriorityClass(std::uint32_t priorityClass);

// The class whose nice value is nearest below or at the nice value: 19 and
// above idle, 10..18 below normal, 1..9 below normal too (between normal and
// below normal the weaker wins), 0 normal, -1..-5 above normal, -6..-14
// high, -15 and below realtime.
std::uint32_t PriorityClassOfNice(int nice);

// Sets the nice value of the class on every thread of the process. False
// when any thread refused (raising the priority needs privileges); the
// threads already changed keep their new value.
bool SetProcessPriorityClass(std::uint32_t priorityClass);

// The class of the calling thread's nice value.
std::uint32_t GetProcessPriorityClass();
