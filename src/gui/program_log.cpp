/*
 * Writes the program log and picks the one news message to show. A log call ends in the
 * one-argument WriteGuiLog, which opens, appends to and closes the file for each line. News text
 * is cut into lines by ReadNewsFile, which passes them to ShowNewsMessage until one is accepted,
 * then stores that id so the next run starts above it. The same splitter cuts lines, fields and
 * version numbers, so its rule about an empty last piece affects all three.
 */
#include "gui/program_log.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <unistd.h>
#include "gui/gui_state.h"
#include "gui/settings_file.h"
#include "gui/tablebase_lookup.h"
#include "platform/private_profile.h"
#include "problem/fen.h"

namespace {

// Removes spaces only; a tab or carriage return at either end stays.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A decimal number of digits only, at most 19 of them; false otherwise.
bool ParseStrictId(const std::string& text, std::uint64_t& id) {
  // The limit rules out overflow: the largest number of 19 digits, 9999999999999999999, is still
  // below 2^64, while 20 digits could wrap round to a small id.
  if (text.empty() || text.size() > 19) return false;
  id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// The version rule: for every program, or a version above 7.6.0.
bool VersionQualifies(const std::string& version) {
  if (version == "*" || version == "ANY" || version == "ALL") return true;
  std::vector<std::string> parts;
  SplitByAnyOf(version, parts, ".");
  if (parts.size() != 2 && parts.size() != 3) return false;
  const int major = std::atoi(parts[0].c_str());
  const int minor = std::atoi(parts[1].c_str());
  const int patch = parts.size() == 3 ? std::atoi(parts[2].c_str()) : 0;
  // A missing third part counts as 0, so "7.6" fails while "7.6.1", "7.7" and "8.0" pass. Parts
  // are compared as numbers, which puts "7.10" above "7.6".
  return major > 7 || (major == 7 && minor > 6) || (major == 7 && minor == 6 && patch >= 1);
}

}  // namespace

void WriteGuiLog(const std::string& format) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // The line is complete before the file is opened and goes out in one fwrite on a stream of its
  // own, so threads share no buffer or file position.
  const std::string line = std::string(stamp) + ", " + std::to_string(getpid()) + ": " + format + "\n";
  FILE* file = std::fopen(ProcessInfo().m_sGuiLogPath.c_str(), "ab");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void WriteGuiLog(const std::string& format, const std::string& argument) {
  std::string text = format;
  const std::size_t at = text.find("%s");
  // Only the first "%s" is replaced, and the inserted argument is not searched again, so a "%s"
  // inside it stays as text.
  if (at != std::string::npos) text.replace(at, 2, argument);
  WriteGuiLog(text);
}

void WriteSolveLogLine(const TChessboard* board, const std::string& format, const std::string& argument,
                       bool allSolutions) {
  // Plies become moves by halving and adding one: 3 plies left give 3 / 2 + 1 = 2, logged as "#2".
  std::string text = GetFenString(board, true) + " #" + std::to_string(board->m_usPliesLeft / 2 + 1) +
                     (allSolutions ? " (AllSolutions) " : "") + ": " + format;
  WriteGuiLog(text, argument);
}

void SplitByAnyOf(const std::string& text, std::vector<std::string>& parts, const std::string& separators) {
  parts.clear();
  std::string piece;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      parts.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) parts.push_back(piece);
}

std::uint64_t ShowNewsMessage(const std::string& line, std::uint64_t lastId, const std::string& host,
                              const TNewsShower& show) {
  std::vector<std::string> fields;
  SplitByAnyOf(line, fields, ";");
  // The count must match exactly: a semicolon inside the message makes a fifth field, and an empty
  // message leaves three because the splitter drops an empty last piece. Both lines are refused.
  if (fields.size() != 4) return 0;
  for (std::string& field : fields) field = Trimmed(field);
  std::uint64_t id = 0;
  // A malformed or negative id is ignored: it could otherwise be stored and
  // hide every later message.
  if (!ParseStrictId(fields[0], id) || id <= lastId) return 0;
  const std::string version = UpperCased(fields[1]);
  if (!VersionQualifies(version)) return 0;
  // Without a shower the id is still returned, so the caller stores the message as processed.
  if (show) show("Message received from " + host, fields[3]);
  return id;
}

void ReadNewsFile(const std::string& text, const std::string& host, const TNewsShower& show) {
  std::uint64_t lastId = 0;
  {
    std::lock_guard<std::mutex> guard(GuiLocks().m_MessageId);
    const std::string stored = Trimmed(ReadProfileString("chess", "LastProcessedMsgId", "0", OptionsIniPath()));
    // A stored value that is not a plain number counts as 0, which makes every id from 1 up new.
    // Id 0 can never exceed it, so a result of 0 clearly means "not shown".
    if (!ParseStrictId(stored, lastId)) lastId = 0;
  }
  std::vector<std::string> lines;
  SplitByAnyOf(text, lines, "\n");
  for (const std::string& raw : lines) {
    const std::string line = Trimmed(raw);
    if (line.empty() || (line.size() >= 2 && line.compare(0, 2, "//") == 0)) continue;
    const std::uint64_t id = ShowNewsMessage(line, lastId, host, show);
    if (id != 0) {
      std::lock_guard<std::mutex> guard(GuiLocks().m_MessageId);
      // The lock is taken again only for the write, so it is not held while the message is being
      // shown. File order matters: with 5 stored and ids 7 then 6 in the file, 7 is shown and
      // stored, and 6 is then too low for later calls.
      WriteSetting("LastProcessedMsgId", std::to_string(id));
      return;
    }
  }
}

std::string FetchNewsText(const std::string& host) {
  if (host.empty()) return {};
  return FetchHttpsPage(host, "cfg/config.cfg");
}
