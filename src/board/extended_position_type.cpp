/*
 * Condenses a position into a 64-bit type number and a readable text. Men are first split into
 * fixed and anchored sets; a mobile man, one outside the fixed set, enters without its square.
 * Mobile Black pawns are the exception, adding their file and the highest rank they can climb to.
 * Number and text both visit Black pawns from the top of each file, so the same fixed set gives
 * the same tops in both.
 */
#include "board/extended_position_type.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/placement_attacks.h"
#include "board/position_type_men.h"

namespace {

bool IsBlackPawnMan(std::uint8_t code) { return IsBlackPawnCode(code); }

// Some Black man on the placement attacks the square; without the king, and
// without pawns too when piecesOnly.
bool BlackMenBearOn(const std::uint8_t* squares, int target, bool piecesOnly) {
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t code = squares[s];
    if (!IsBlack(code) || code == BLACK_KING || (piecesOnly && IsBlackPawnMan(code))) continue;
    if (ManAttacksSquare(squares, s, target)) return true;
  }
  return false;
}

// Extended-type digit of a man: White king 2 .. pawn 7, Black six more.
std::uint64_t ExtendedDigit(std::uint8_t code) {
  std::uint64_t digit;
  switch (KindOf(code)) {
    case KIND_KING:
      digit = 2;
      break;
    case KIND_QUEEN:
      digit = 3;
      break;
    case KIND_ROOK:
      digit = 4;
      break;
    case KIND_BISHOP:
      digit = 5;
      break;
    case KIND_KNIGHT:
      digit = 6;
      break;
    case KIND_PAWN:
      digit = 7;
      break;
    default:
      return 1;
  }
  return IsBlack(code) ? digit + 6 : digit;
}

// The file gives 8 to 15 and the rank 0 to 7. With v at 0, d4 becomes (8 + 3) * 9 + 3 = 102.
std::uint64_t AnchoredDigits(std::uint64_t v, int square) {
  return (v * 128 + 8 + static_cast<std::uint64_t>(FileOf(square))) * 9 + static_cast<std::uint64_t>(RankOf(square));
}

void AppendMenToExtendedPosType(const std::uint8_t* squares, std::uint8_t kind, std::uint64_t& v,
                                const TPosTypeSquares& fixed, const TPosTypeSquares& anchored) {
  for (const int s : board_geometry::kAllSquares) {
    if (squares[s] != kind) continue;
    const auto sq = static_cast<std::uint8_t>(s);
    // A mobile man adds its kind but no square, an anchored man its square but no kind, and a man
    // that is only fixed adds nothing here.
    if (!fixed.Contains(sq))
      v = v * 16 + ExtendedDigit(kind);
    else if (anchored.Contains(sq))
      v = AnchoredDigits(v, s);
  }
}

// The White king is coded ahead of these kinds and the Black pawns after them; the Black king adds
// no digits.
constexpr std::uint8_t kCodedKinds[9] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                         BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};
constexpr std::uint8_t kTextKinds[12] = {WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                         BLACK_KING, BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
constexpr char kTextLetters[13] = "KQRBNPkqrbnp";

bool SameKind(std::uint8_t code, std::uint8_t kind) {
  return code == kind || (kind == BLACK_PAWN && IsBlackPawnMan(code));
}

// Black pawns by file a to h and, within a file, from rank 8 down.
template <typename Visit>
void ForEachBlackPawn(const std::uint8_t* squares, Visit visit) {
  for (int f = 0; f < 8; ++f)
    for (int r = 7; r >= 0; --r)
      if (IsBlackPawnMan(squares[SquareAt(f, r)])) visit(SquareAt(f, r));
}

}  // namespace

void SplitMenForExtendedType(const std::uint8_t* squares, TPosTypeSquares& fixed, TPosTypeSquares& anchored) {
  // The test passes when no Black man but the king bears on s and no Black pawn just above s is
  // itself covered by a Black piece. A White man on e4 below a pawn on e5 fails it if a Black rook
  // covers e5.
  SplitFixedMen(squares, fixed, anchored, [squares](int s) {
    const bool backed = BlackMenBearOn(squares, s, false);
    const bool pawnAbove = s + 8 < 64 && IsBlackPawnMan(squares[s + 8]);
    return !backed && !(pawnAbove && BlackMenBearOn(squares, s + 8, true));
  });
}

// Climbs from the pawn's square to at most rank index 6, stopped by a fixed square above, a fixed
// square without a Black man beside it, or a top already claimed. With nothing fixed, pawns on e6
// and e4 get e7 and e6. The upper pawn must be asked first, with one claimed set for the whole
// pass.
std::uint8_t GetBlackPawnTopRank(int square, const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                 TPosTypeSquares& claimed) {
  const int f = FileOf(square);
  int r = RankOf(square);
  const auto fixedEmptyOfBlack = [&](int s) {
    return fixed.Contains(static_cast<std::uint8_t>(s)) && !IsBlack(squares[s]);
  };
  while (r < 6) {
    const int above = SquareAt(f, r + 1);
    if (fixed.Contains(static_cast<std::uint8_t>(above))) break;
    if (f > 0 && fixedEmptyOfBlack(SquareAt(f - 1, r))) break;
    if (f < 7 && fixedEmptyOfBlack(SquareAt(f + 1, r))) break;
    if (claimed.Contains(static_cast<std::uint8_t>(above))) break;
    ++r;
  }
  claimed.Add(static_cast<std::uint8_t>(SquareAt(f, r)));
  return static_cast<std::uint8_t>(r);
}

std::uint64_t GetExtendedPosType(const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                 const TPosTypeSquares& anchored) {
  int men = 0;
  int whiteKing = -1;
  for (const int s : board_geometry::kAllSquares) {
    if (squares[s] != EMPTY) ++men;
    if (squares[s] == WHITE_KING) whiteKing = s;
  }
  if (men - fixed.m_ucCount > MAX_EXTENDED_MOBILE_MEN || whiteKing < 0) return 0;
  std::uint64_t v = fixed.m_ucCount;
  if (fixed.Contains(static_cast<std::uint8_t>(whiteKing)))
    v = v * 64 + static_cast<std::uint64_t>(whiteKing);
  else
    v = v * 16 + 2;
  for (const std::uint8_t kind : kCodedKinds) AppendMenToExtendedPosType(squares, kind, v, fixed, anchored);
  TPosTypeSquares claimed{};
  claimed.Clear();
  ForEachBlackPawn(squares, [&](int s) {
    const auto sq = static_cast<std::uint8_t>(s);
    if (fixed.Contains(sq)) {
      if (anchored.Contains(sq)) v = AnchoredDigits(v, s);
      return;
    }
    const std::uint8_t top = GetBlackPawnTopRank(s, squares, fixed, claimed);
    // Files give 104 to 111 here, apart from the 8 to 15 of anchored men.
    v = (v * 128 + 104 + static_cast<std::uint64_t>(FileOf(s))) * 9 + top;
  });
  // The added 1 makes each result odd, even if v has wrapped, so 0 stays free to mean that no type
  // was formed.
  return v * 2 + 1;
}

// A mobile White king, White rook and Black king, a Black pawn with top e7 and a fixed White pawn
// on e4 read KRkp(e7)+Pe4. With omitPawnRanks the whole bracket goes, file included.
std::string GetExtendedPosTypeText(const std::uint8_t* squares, const TPosTypeSquares& fixed, bool omitPawnRanks) {
  std::string text;
  // The mobile men but the Black pawns.
  for (int k = 0; k < 11; ++k)
    for (const int s : board_geometry::kAllSquares)
      if (squares[s] == kTextKinds[k] && !fixed.Contains(static_cast<std::uint8_t>(s))) text += kTextLetters[k];
  // The mobile Black pawns with their files and tops.
  TPosTypeSquares claimed{};
  claimed.Clear();
  ForEachBlackPawn(squares, [&](int s) {
    if (fixed.Contains(static_cast<std::uint8_t>(s))) return;
    const std::uint8_t top = GetBlackPawnTopRank(s, squares, fixed, claimed);
    text += 'p';
    if (omitPawnRanks) return;
    text += '(';
    text += static_cast<char>('a' + FileOf(s));
    text += static_cast<char>('1' + top);
    text += ')';
  });
  // The fixed men by kind.
  for (int k = 0; k < 12; ++k) {
    bool first = true;
    for (const int s : board_geometry::kAllSquares) {
      if (!SameKind(squares[s], kTextKinds[k]) || !fixed.Contains(static_cast<std::uint8_t>(s))) continue;
      if (first) {
        text += '+';
        text += kTextLetters[k];
        first = false;
      }
      text += static_cast<char>('a' + FileOf(s));
      text += static_cast<char>('1' + RankOf(s));
    }
  }
  return text;
}

// Fills both sets for the caller as well; the split must come first because the number is computed
// from them.
std::uint64_t ExtendedPosTypeOfSquares(const std::uint8_t* squares, TPosTypeSquares& fixed, TPosTypeSquares& anchored) {
  SplitMenForExtendedType(squares, fixed, anchored);
  return GetExtendedPosType(squares, fixed, anchored);
}
