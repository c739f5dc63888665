#pragma once
// What the loader asks of a data file it has read before the search may use
// a value of it: the check record beside it (check_record.h) names the
// class, the form and the entry count, and the checksum of the values read.
// A file without a record (written before records existed) is verified
// once against its successors (precalc_verification.h) and then given its
// record; one that fails, or whose record does not match, is refused with
// the line "Refused data file <path>: <why>", which goes to the host of the
// load settings (program log and status line; the console tools' host
// writes it to the error stream).

#include <string>
#include <vector>

#include "board/global_register.h"
#include "precalc/check_record.h"

// The record a file of the register's class and this form must have, with
// the checksum of the register's values; false with the reason when they
// cannot be read.
bool RecordOfRegister(const TGlobalRegister& reg, TDataForm form, TCheckRecord& record, std::string& why);

// True when the register read from the file may be used; else false with
// the refusal line in `error`. The register may be given a plain copy of
// its values for the one verification, never other values.
bool TrustDataFile(const std::string& path, TDataForm form, TGlobalRegister& reg, std::string& error);

// Of the files of one class (those that exist), the refusal line of the
// first two whose check records vouch for different values, naming both;
// empty when they agree. A record of another class, or a damaged one,
// refuses only its own file, and a file without a record is verified on
// its own.
std::string DisagreeingRecords(const std::vector<std::string>& paths, const std::string& letters);

// A line about the data files (a refusal, a file verified) for the program
// log, and with `status` the status line, of the load settings' host.
void ReportDataFileLine(const std::string& line, bool status);
