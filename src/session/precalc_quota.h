#pragma once
// The memory the precalculated data (global registers) may take during a
// solve: none for a problem that forbids them, the problem's own figure in
// MB when it gives one, else the settings' share of the physical memory.

#include <cstdint>

struct TChessProblem;

std::uint64_t PrecalcMemQuotaForProblem(const TChessProblem* problem, std::uint32_t ratioPercent,
                                        std::uint64_t physicalBytes);
