#pragma once
// registerInfo.log: the trace of the register's clean-ups, written in the
// working directory while the setting RegisterInfoLog is on.

#include <cstdint>

class TAggregatedTemporaryChessboardRegister;

// Appends "<message>, msg params: <a>, <b>" and a line with the register's
// element and doubtful counts, inside the register's log lock. Nothing for a
// null register or when the file cannot be opened.
void WriteRegisterInfoLog(TAggregatedTemporaryChessboardRegister* reg, const char* message, std::int32_t a,
                          std::int32_t b);
