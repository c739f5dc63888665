#pragma once
// The window's verification of precalculated data: the data of the shown
// position's class (commands 188 and 206, the second for data whose
// generation is not finished), and the check of the data files of every
// material class, which lists the missing ones and verifies those present
// (commands 189 and 199, the second from the shown position's class on).
// A job runs on a worker while the window serves its events; the stop
// command ends it. GUI thread only.

#include <cstdint>

// Commands 188 (partial false) and 206 (partial true).
void VerifyShownPrecalcData(bool partial);

// Command 189: asks whether the data are verified too, then checks.
void AskAndCheckPrecalcFiles();
// The check; with fromShownClass the verification starts at the shown
// position's class (command 199).
void CheckPrecalcFiles(bool verify, bool fromShownClass);

bool IsVerificationRunning();
// Asks a running job to end; it ends with what it examined.
void StopVerification();

// The faults the last job found.
std::uint64_t LastVerificationFaults();
