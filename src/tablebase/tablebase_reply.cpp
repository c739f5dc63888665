/*
 * Turns the JSON text of a reply into a TTablebaseResult. Small readers each take one field, check
 * its type and range and return false on a bad value; ReadTablebaseReply decides what that costs:
 * the whole record for a field of the position, only the move list for a field of a move. The
 * category is read before the dtz, whose sign is checked against it.
 */
#include "tablebase/tablebase_reply.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/figure_codes.h"

namespace {

using TJson = nlohmann::json;

// Missing and Null stay apart because they lead to different results: a null "wdl" settles the
// category as undetermined while a missing one hands over to "category", and a move may have a
// null "dtm" but not lack it.
enum class TField { Missing, Null, Value, Wrong };

// An integer field; a number with a fraction, a string or any other type is
// of the wrong type.
TField ReadInteger(const TJson& object, const char* name, std::int64_t& value) {
  const auto found = object.find(name);
  if (found == object.end()) return TField::Missing;
  if (found->is_null()) return TField::Null;
  // The unsigned case comes first because is_number_integer is also true for unsigned numbers, and
  // a value above the signed 64-bit maximum would turn negative in the conversion.
  if (found->is_number_unsigned()) {
    const auto v = found->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return TField::Wrong;
    value = static_cast<std::int64_t>(v);
    return TField::Value;
  }
  if (found->is_number_integer()) {
    value = found->get<std::int64_t>();
    return TField::Value;
  }
  return TField::Wrong;
}

// The lower bound is exclusive: -32768 is the code for none, so a reported distance must lie
// between -32767 and 32767.
bool FitsDistance(std::int64_t v) { return v > TB_DTM_NONE && v <= std::numeric_limits<std::int16_t>::max(); }

// "wdl" when present, else "category". False when neither is there, one is
// of the wrong type, or both are there and decide different results.
bool ReadCategory(const TJson& object, std::int8_t& category) {
  std::int64_t wdl = 0;
  const TField wdlField = ReadInteger(object, "wdl", wdl);
  if (wdlField == TField::Wrong) return false;
  const auto found = object.find("category");
  const bool named = found != object.end();
  if (named && !found->is_string()) return false;
  const std::int8_t namedCode = named ? TablebaseCategoryToCode(found->get_ref<const std::string&>()) : TB_UNDETERMINED;
  switch (wdlField) {
    // A null "wdl" wins over any category name, even one that decides a result.
    case TField::Null:
      category = TB_UNDETERMINED;
      return true;
    case TField::Value:
      category = TablebaseWdlToCode(wdl);
      // A wdl of 2 beside "cursed-win" agrees, as both give 1; a wdl of 1 beside "loss" fails. A
      // name that decides nothing cannot contradict.
      return namedCode == TB_UNDETERMINED || namedCode == category;
    case TField::Missing:
    case TField::Wrong:
      break;
  }
  category = namedCode;
  return named;
}

// dtm: none when null (and, at the top level, when missing).
bool ReadDtm(const TJson& object, bool required, std::int16_t& dtm) {
  std::int64_t value = 0;
  switch (ReadInteger(object, "dtm", value)) {
    case TField::Missing:
      if (required) return false;
      [[fallthrough]];
    case TField::Null:
      dtm = TB_DTM_NONE;
      return true;
    case TField::Value:
      // Only the range is checked here; the sign is compared with the category in
      // TablebaseDistanceFitsCategory.
      if (!FitsDistance(value)) return false;
      dtm = static_cast<std::int16_t>(value);
      return true;
    case TField::Wrong:
      break;
  }
  return false;
}

// The dtz code keeps no sign, so the sign is checked here, where the value
// still has one: a win counts towards the winner's zeroing (positive), a
// loss towards the loser's (negative, 0 once mated), a draw 0.
bool DtzFitsCategory(std::int8_t category, std::int64_t dtz) {
  switch (category) {
    case TB_WIN:
      return dtz > 0;
    case TB_LOSS:
      return dtz <= 0;
    case TB_DRAW:
      return dtz == 0;
    default:
      return true;
  }
}

bool ReadDtz(const TJson& object, std::int8_t category, std::uint8_t& dtz) {
  std::int64_t value = 0;
  switch (ReadInteger(object, "dtz", value)) {
    case TField::Missing:
    case TField::Null:
      dtz = TB_DTZ_NONE;
      return true;
    case TField::Value:
      // Both tests need the raw value, before the code drops its sign: a loss with dtz -30 passes
      // and is stored as 30, while a win with dtz -30 is refused.
      if (!FitsDistance(value) || !DtzFitsCategory(category, value)) return false;
      dtz = TablebaseDtzToCode(value);
      return true;
    case TField::Wrong:
      break;
  }
  return false;
}

bool ReadSquare(char file, char rank, std::uint8_t& square) {
  if (file >= 'A' && file <= 'H') file = static_cast<char>(file - 'A' + 'a');
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
  // Counts from a1 = 0 along the ranks to h8 = 63; e4 gives 4 + 8 * 3 = 28.
  square = static_cast<std::uint8_t>((file - 'a') + 8 * (rank - '1'));
  return true;
}

bool ReadPromotion(char letter, std::uint8_t& promotion) {
  switch (letter) {
    case 'q':
      promotion = KIND_QUEEN;
      return true;
    case 'r':
      promotion = KIND_ROOK;
      return true;
    case 'b':
      promotion = KIND_BISHOP;
      return true;
    case 'n':
      promotion = KIND_KNIGHT;
      return true;
    default:
      return false;
  }
}

bool ReadMove(const TJson& object, TTablebaseMove& move) {
  if (!object.is_object()) return false;
  const auto uci = object.find("uci");
  if (uci == object.end() || !uci->is_string()) return false;
  const std::string& text = uci->get_ref<const std::string&>();
  // The length must be known before the characters are indexed. "e7e8q" gives from 52, to 60 and a
  // queen.
  if (text.size() != 4 && text.size() != 5) return false;
  if (!ReadSquare(text[0], text[1], move.m_ucFrom) || !ReadSquare(text[2], text[3], move.m_ucTo)) return false;
  move.m_ucPromotion = 0;
  if (text.size() == 5 && !ReadPromotion(text[4], move.m_ucPromotion)) return false;
  move.m_ucReserved = 0;
  // The order matters: ReadDtz uses the category that ReadCategory has just stored.
  return ReadCategory(object, move.m_cCategory) && ReadDtm(object, true, move.m_shDtm) &&
         ReadDtz(object, move.m_cCategory, move.m_ucDtz);
}

}  // namespace

// The two outcomes that the fifty-move rule turns into draws are folded into plain win and loss,
// as TablebaseWdlToCode does for the numbers.
std::int8_t TablebaseCategoryToCode(std::string_view category) {
  if (category == "win" || category == "cursed-win") return TB_WIN;
  if (category == "loss" || category == "blessed-loss") return TB_LOSS;
  if (category == "draw") return TB_DRAW;
  return TB_UNDETERMINED;
}

std::uint8_t TablebaseDtzToCode(std::int64_t dtz) {
  // Large positive values stop at 254 because 255 means none: 254 stays, 300 becomes 254.
  if (dtz >= 0) return static_cast<std::uint8_t>(dtz >= 255 ? 254 : dtz);
  if (dtz >= -255) return static_cast<std::uint8_t>(-dtz);
  return TB_DTZ_NONE;
}

std::int8_t TablebaseWdlToCode(std::int64_t wdl) { return wdl > 0 ? TB_WIN : wdl == 0 ? TB_DRAW : TB_LOSS; }

TTablebaseResult ReadTablebaseReply(std::string_view reply) {
  const TTablebaseResult unusable;
  // With exceptions switched off, a syntax error yields a discarded value, tested on the next
  // line.
  const TJson json = TJson::parse(reply.begin(), reply.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return unusable;
  // Steps 2 to 4: the position's own fields (category, distance to mate, distance to zeroing).
  TTablebaseResult result;
  // Returns the untouched record, so that fields read before the failure do not leak out.
  if (!ReadCategory(json, result.m_cCategory) || !ReadDtm(json, false, result.m_shDtm) ||
      !ReadDtz(json, result.m_cCategory, result.m_ucDtz))
    return unusable;
  // Step 5: the moves.
  result.m_shCount = -1;
  const auto moves = json.find("moves");
  if (moves == json.end()) return result;
  if (!moves->is_array()) return unusable;
  if (moves->size() > static_cast<std::size_t>(TB_MAX_MOVES)) return result;
  // The moves are read into a list of their own, so one bad move leaves the result with no moves
  // and count -1, not with half a list.
  std::vector<TTablebaseMove> read(moves->size());
  for (std::size_t i = 0; i < read.size(); ++i)
    if (!ReadMove((*moves)[i], read[i])) return result;
  result.m_vMoves = std::move(read);
  // The cast cannot overflow after the size check above. An empty array gives count 0, which
  // differs from the -1 of an unusable list.
  result.m_shCount = static_cast<std::int16_t>(result.m_vMoves.size());
  return result;
}
