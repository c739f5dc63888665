#pragma once
// Two small text channels: the program log derozIDI.log (one time-stamped
// line per event) and the news file, one message per line, of which the
// first not shown before is shown once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TChessboard;

// Appends "YYYY-MM-DD hh:mm:ss, <pid>: <text>\n" to ProcessInfo().m_sGuiLogPath, where the
// text is `format` with its first "%s" replaced by `argument` (the format is
// never handed to printf: an argument may hold any character). Without an
// argument the format is written unchanged. A log that cannot be opened
// loses the line silently. Safe from any thread.
void WriteGuiLog(const std::string& format);
void WriteGuiLog(const std::string& format, const std::string& argument);

// The log line of a finished or stopped solve: the board's placement, " #"
// and the moves, " (AllSolutions) " when all solutions were asked for, ": "
// and the format with the argument in it.
void WriteSolveLogLine(const TChessboard* board, const std::string& format, const std::string& argument,
                       bool allSolutions);

// Cuts the text at every character of `separators`: every piece before a
// separator is kept (empty ones too), the piece after the last one only when
// it is not empty. The list is emptied first.
void SplitByAnyOf(const std::string& text, std::vector<std::string>& parts, const std::string& separators);

// Shows a news message: (caption, text).
using TNewsShower = std::function<void(const std::string& caption, const std::string& text)>;

// Shows the line's message when it qualifies (four fields "id;version;
// language;text", an id of digits only above lastId, a version for every
// program or above 7.6.0) and returns its id; else 0.
std::uint64_t ShowNewsMessage(const std::string& line, std::uint64_t lastId, const std::string& host,
                              const TNewsShower& show);

// Processes a fetched news text: shows at most one new message and stores
// its id as LastProcessedMsgId in options.ini.
void ReadNewsFile(const std::string& text, const std::string& host, const TNewsShower& show);

// Fetches "cfg/config.cfg" from the news host; empty when the host is empty
// or the fetch fails. Blocks: call it off the GUI thread.
std::string FetchNewsText(const std::string& host);
