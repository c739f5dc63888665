#include "predicates/legal_mobility.h"
#include "board/en_passant_pins.h"
#include "board/square_lift.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/static_exchange.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

constexpr TStep kAllDirections[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Capture thresholds of the target test: a Black man at or above the code is
// worth taking whatever guards it.
constexpr TFigureCode MINOR_CAPTURE_THRESHOLD = BLACK_BISHOP;
constexpr TFigureCode ROOK_CAPTURE_THRESHOLD = BLACK_ROOK;
constexpr int EN_PASSANT_RANK = 4;
constexpr int BLACK_EN_PASSANT_RANK = 3;
constexpr int PAWN_GUARD_LAST_RANK = 5;

int ValueOfCode(TFigureCode code) { return FigureValueByType[KindOf(code)]; }

// The cheapest listed man that can take at once; the king of the list's
// colour stands in when the list names none.
int CheapestEntryValue(const TChessboard* board, const std::uint8_t* list, int count, int kingSquare) {
  const std::uint8_t s = SelectLeastValuableAttacker(board, static_cast<std::uint8_t>(count), list);
  return ValueOfCode(board->m_ucSquares[s == NO_SQUARE ? kingSquare : s]);
}

bool IsKingNext(int kingSquare, int square) { return KingDistance(kingSquare, square) == 1; }

// Pin rule in a direction: the man on s may move by (df, dr).
bool WhiteDirectionAllowed(const TChessboard* board, int s, int df, int dr) {
  const int f = FileOf(s) + df, r = RankOf(s) + dr;
  if (!OnBoard(f, r)) return true;  // the walk leaves the board at once anyway
  return PinRuleAllowsWhiteMove(board, s, SquareAt(f, r));
}

enum class TTarget { Sound, Refused, RefusedEndsRay };

// A Black pawn 0x82 that may take on t (t's rank below 6): it refuses the
// square to a White figure whatever else guards it.
bool IsGuardedByBlackPawn(const TChessboard* board, int t) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || RankOf(t) > PAWN_GUARD_LAST_RANK) return false;
  const int f = FileOf(t);
  if (f > 0 && board->m_ucSquares[t + 7] == BLACK_PAWN && PinRuleAllowsBlackMove(board, t + 7, t)) return true;
  return f < 7 && board->m_ucSquares[t + 9] == BLACK_PAWN && PinRuleAllowsBlackMove(board, t + 9, t);
}

// Steps 4 to 7 of the target test; whiteCount/whiteList are the defenders of
// t without the moving figure.
bool ExchangeKeepsFigure(const TChessboard* board, int t, TFigureCode mover, const std::uint8_t* blackList,
                         int blackCount, int attacks, const std::uint8_t* whiteList, int whiteCount) {
  // Step 6: a single attack, no Black taker but the king, and a White defender keep the figure.
  if (attacks <= 1 && blackCount == 0 && whiteCount > 0) return true;
  // Step 7: the exchange pays when the cheapest White retaker and the mover cost less than the cheapest Black taker and
  // the man on t.
  const int white = CheapestEntryValue(board, whiteList, whiteCount, board->WhiteKingSquare());
  const int black = CheapestEntryValue(board, blackList, blackCount, board->BlackKingSquare());
  return white + ValueOfCode(mover) < black + ValueOfCode(board->m_ucSquares[t]);
}

// The target test of a lifted bishop, rook or queen moving onto t.
TTarget TestSliderTarget(const TChessboard* board, int t, TFigureCode mover) {
  const TFigureCode code = board->m_ucSquares[t];
  // Step 1: a White man ends the ray.
  if (IsWhite(code)) return TTarget::RefusedEndsRay;
  // Step 2: a Black man worth taking for this mover is sound whatever guards it.
  if (IsBlack(code)) {
    const bool worthTaking = mover == WHITE_QUEEN  ? code == BLACK_QUEEN
                             : mover == WHITE_ROOK ? code >= ROOK_CAPTURE_THRESHOLD
                                                   : code >= MINOR_CAPTURE_THRESHOLD;
    if (worthTaking) return TTarget::Sound;
  }
  // Step 3: a square a Black pawn guards ends the ray.
  if (IsGuardedByBlackPawn(board, t)) return TTarget::RefusedEndsRay;
  // Step 4: a square Black does not attack is sound.
  const int f = FileOf(t), r = RankOf(t);
  TAttackerList black;
  const int blackCount = ListUnpinnedBlackAttackers(board, f, r, black);
  const int attacks = blackCount + (IsKingNext(board->BlackKingSquare(), t) ? 1 : 0);
  if (attacks == 0) return TTarget::Sound;
  // Step 5: an attacked square White does not defend ends the ray.
  TAttackerList white;
  const int whiteCount = ListUnpinnedWhiteAttackers(board, f, r, white);
  const int defences = whiteCount + (IsKingNext(board->WhiteKingSquare(), t) ? 1 : 0);
  if (defences == 0) return TTarget::RefusedEndsRay;
  // Steps 6 and 7; step 8 ends the ray only on an occupied square.
  if (ExchangeKeepsFigure(board, t, mover, black, blackCount, attacks, white, whiteCount)) return TTarget::Sound;
  return code == EMPTY ? TTarget::Refused : TTarget::RefusedEndsRay;
}

template <int N>
bool CanSliderMoveSafely(TChessboard* board, int s, const TStep (&directions)[N]) {
  const TFigureCode mover = board->m_ucSquares[s];
  TFigureLift lift(board, s);
  for (const TStep& d : directions) {
    if (!WhiteDirectionAllowed(board, s, d.df, d.dr)) continue;
    for (int f = FileOf(s) + d.df, r = RankOf(s) + d.dr; OnBoard(f, r); f += d.df, r += d.dr) {
      const TTarget answer = TestSliderTarget(board, SquareAt(f, r), mover);
      if (answer == TTarget::Sound) return true;
      if (answer == TTarget::RefusedEndsRay) break;
    }
  }
  return false;
}

bool CanKnightMoveSafely(TChessboard* board, int s) {
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    const TFigureCode code = board->m_ucSquares[t];
    if (IsWhite(code) || !PinRuleAllowsWhiteMove(board, s, t)) continue;
    if (code >= MINOR_CAPTURE_THRESHOLD) return true;
    if (IsGuardedByBlackPawn(board, t)) continue;
    const int f = FileOf(t), r = RankOf(t);
    TAttackerList black;
    const int blackCount = ListUnpinnedBlackAttackers(board, f, r, black);
    const int attacks = blackCount + (IsKingNext(board->BlackKingSquare(), t) ? 1 : 0);
    if (attacks == 0) return true;
    TAttackerList white;
    int whiteCount;
    {
      TFigureLift lift(board, s);
      whiteCount = ListUnpinnedWhiteAttackers(board, f, r, white);
    }
    const int defences = whiteCount + (IsKingNext(board->WhiteKingSquare(), t) ? 1 : 0);
    if (defences == 0) continue;
    if (ExchangeKeepsFigure(board, t, WHITE_KNIGHT, black, blackCount, attacks, white, whiteCount)) return true;
  }
  return false;
}

bool CanPawnMoveSafely(TChessboard* board, int s) {
  const int f = FileOf(s), r = RankOf(s);
  // Step 1: any capture.
  if (f > 0 && IsBlack(board->m_ucSquares[s + 7]) && PinRuleAllowsWhiteMove(board, s, s + 7)) return true;
  if (f < 7 && IsBlack(board->m_ucSquares[s + 9]) && PinRuleAllowsWhiteMove(board, s, s + 9)) return true;
  // Step 2: the single push.
  const int push = s + 8;
  if (board->m_ucSquares[push] == EMPTY && PinRuleAllowsWhiteMove(board, s, push)) {
    TAttackerList black, white;
    int blackCount, whiteCount;
    {
      TFigureLift lift(board, s);
      blackCount = ListUnpinnedBlackAttackersWithKingAndXRays(board, f, r + 1, black);
      if (blackCount == 0) return true;
      whiteCount = ListUnpinnedWhiteAttackersWithKingAndXRays(board, f, r + 1, white);
    }
    if (whiteCount != 0) {
      if (blackCount == 1) return true;
      const int whiteValue = CheapestEntryValue(board, white, whiteCount, board->WhiteKingSquare());
      const int blackValue = CheapestEntryValue(board, black, blackCount, board->BlackKingSquare());
      if (whiteValue + ValueOfCode(WHITE_PAWN) < blackValue) return true;
    }
  }
  // Step 3: en passant.
  if (r != EN_PASSANT_RANK) return false;
  const TMove last = board->m_LastMove;
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7) continue;
    const int beside = s + side;
    if (board->m_ucSquares[beside] != BLACK_PAWN || last.m_ucFrom != beside + 16 || last.m_ucTo != beside) continue;
    const int to = s + 8 + side;
    if (PinRuleAllowsWhiteMove(board, s, to) && !IsWhiteEnPassantBlockedByPin(board, MakeMove(s, to))) return true;
  }
  return false;
}

// Interposition family, step 1: would the move F -> T uncover a White slider
// on the Black king?
bool DoesMoveUncoverCheck(TChessboard* board, int from, int to) {
  const int k = board->BlackKingSquare();
  const int ff = FileOf(from), fr = RankOf(from);
  // A diagonal pawn step onto an empty square is an en-passant capture. The
  // line test writes both pawns back, so it is asked only for a real one.
  if (board->m_ucSquares[from] == WHITE_PAWN && FileOf(to) != ff && fr == EN_PASSANT_RANK &&
      RankOf(to) == EN_PASSANT_RANK + 1 && board->m_ucSquares[SquareAt(FileOf(to), fr)] == BLACK_PAWN)
    return IsMoveOnLineWithBlackKing(board, MakeMove(from, to));
  if (from == k || !AreAligned(from, k) || !IsWalkClear(board, from, k)) return false;
  const int df = Sign(ff - FileOf(k)), dr = Sign(fr - RankOf(k));
  const int beyond = FirstManOnRay(board, ff, fr, df, dr);
  if (beyond < 0) return false;
  const TFigureCode slider = board->m_ucSquares[beyond];
  if (df != 0 && dr != 0) {
    if ((slider & WHITE_BISHOP_OR_QUEEN) != WHITE_BISHOP_OR_QUEEN) return false;
    const int mf = FileOf(to) - ff, mr = RankOf(to) - fr;
    const bool diagonalStep = Abs(mf) == Abs(mr);
    const int tf = FileOf(to) - FileOf(k), tr = RankOf(to) - RankOf(k);
    return !(diagonalStep && tf != 0 && Abs(tf) == Abs(tr));
  }
  if ((slider & WHITE_ROOK_OR_QUEEN) != WHITE_ROOK_OR_QUEEN) return false;
  return df == 0 ? FileOf(to) != ff : RankOf(to) != fr;
}

enum class TInterposer { Rook, Minor, Pawn, Queen };

// A Black taker of the man moved from `from` to `to` that the exchange does
// not answer, or one this interposer cannot face (a queen faces only the
// Black queen); the Black king takes when White no longer guards the square.
bool HasUnansweredBlackTaker(TChessboard* board, int from, int to, TInterposer member) {
  const int tf = FileOf(to), tr = RankOf(to);
  TAttackerList black;
  int count;
  {
    TSquareLift lift(board, from);
    count = ListUnpinnedBlackAttackersWithKing(board, tf, tr, black);
  }
  for (int i = 0; i < count; ++i) {
    const int s = black[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_KING) {
      TSquareLift lift(board, from);
      if (!IsSquareAttackedByWhiteScanning(board, tf, tr)) return true;
      continue;
    }
    const bool unsafeAtOnce = member == TInterposer::Rook    ? (code & KIND_ROOK) == 0
                              : member == TInterposer::Minor ? code == BLACK_PAWN
                              : member == TInterposer::Queen ? code != BLACK_QUEEN
                                                             : false;
    if (unsafeAtOnce || !CanWhiteRecaptureOnSquare(board, tf, tr, from, s)) return true;
  }
  return false;
}

bool IsInterpositionUnsafe(TChessboard* board, int from, int to, TInterposer member) {
  // Steps 1 and 2: a move that uncovers a check is unsafe only next to the Black king where White no longer guards.
  if (DoesMoveUncoverCheck(board, from, to)) {
    if (!IsKingNext(board->BlackKingSquare(), to)) return false;
    TSquareLift lift(board, from);
    return !IsSquareAttackedByWhiteScanning(board, FileOf(to), RankOf(to));
  }
  // Step 3: a Black taker the exchange does not answer makes it unsafe.
  return HasUnansweredBlackTaker(board, from, to, member);
}

// The queen interposes only against a checking queen; every Black man that
// could take her on b must be answered.
bool IsQueenInterpositionSound(TChessboard* board, int s, int b) {
  return !HasUnansweredBlackTaker(board, s, b, TInterposer::Queen);
}

// True when the man on s can reach t along a line of the given kind with the
// squares between empty.
bool SlidesTo(const TChessboard* board, int s, int t, bool diagonal, bool straight) {
  if (s == t) return false;
  const int df = Abs(FileOf(t) - FileOf(s)), dr = Abs(RankOf(t) - RankOf(s));
  const bool onDiagonal = df == dr;
  const bool onLine = df == 0 || dr == 0;
  if (!((diagonal && onDiagonal) || (straight && onLine))) return false;
  return IsWalkClear(board, s, t);
}

}  // namespace

bool CanWhiteFigureMoveSafely(TChessboard* board, int square) {
  // Step 1: in double check no figure moves; in check it must answer the check.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_DOUBLE) return false;
  if (checker >= 0) return CanWhiteFigureAnswerCheck(board, square);
  switch (board->m_ucSquares[square]) {
    case WHITE_BISHOP:
      return CanSliderMoveSafely(board, square, DIAGONAL_STEPS_NE_SE_NW_SW);
    case WHITE_ROOK:
      return CanSliderMoveSafely(board, square, LINE_STEPS_N_S_E_W);
    case WHITE_QUEEN:
      return CanSliderMoveSafely(board, square, kAllDirections);
    case WHITE_KNIGHT:
      return CanKnightMoveSafely(board, square);
    case WHITE_PAWN:
      return CanPawnMoveSafely(board, square);
    default:
      return false;
  }
}

bool CanWhiteFigureAnswerCheck(TChessboard* board, int square) {
  const int s = square;
  const int c = board->m_cWhiteKingChecker;
  if (c < 0 || c >= 64) return false;
  const int k = board->WhiteKingSquare();
  const TFigureCode mover = board->m_ucSquares[s];
  const TFigureCode checkerCode = board->m_ucSquares[c];
  const int f = FileOf(s), r = RankOf(s);
  const auto capturable = [&]() { return IsSquareCapturableByBlackWithout(board, FileOf(c), RankOf(c), s); };

  // Step 1: take the checking man.
  switch (mover) {
    case WHITE_PAWN:
      if (RankOf(c) == r + 1 && Abs(FileOf(c) - f) == 1 && PinRuleAllowsWhiteMove(board, s, c)) return true;
      break;
    case WHITE_KNIGHT:
      if (IsKnightJump(s, c) && PinRuleAllowsWhiteMove(board, s, c) &&
          (checkerCode >= MINOR_CAPTURE_THRESHOLD || !capturable()))
        return true;
      break;
    case WHITE_BISHOP:
      if (SlidesTo(board, s, c, true, false) && PinRuleAllowsWhiteMove(board, s, c) &&
          (checkerCode >= MINOR_CAPTURE_THRESHOLD || !capturable()))
        return true;
      break;
    case WHITE_ROOK:
      if (SlidesTo(board, s, c, false, true) && PinRuleAllowsWhiteMove(board, s, c) &&
          ((checkerCode & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN || !capturable()))
        return true;
      break;
    case WHITE_QUEEN:
      if (SlidesTo(board, s, c, true, true) && PinRuleAllowsWhiteMove(board, s, c) &&
          (checkerCode == BLACK_QUEEN || !capturable()))
        return true;
      break;
    default:
      return false;
  }

  // Step 2: interpose between a checking slider and the king.
  if ((checkerCode & KIND_QUEEN) == 0 || KingDistance(c, k) < 2) return false;
  if (mover == WHITE_QUEEN && checkerCode != BLACK_QUEEN) return false;
  const int stepF = Sign(FileOf(k) - FileOf(c)), stepR = Sign(RankOf(k) - RankOf(c));
  for (int bf = FileOf(c) + stepF, br = RankOf(c) + stepR; SquareAt(bf, br) != k; bf += stepF, br += stepR) {
    const int b = SquareAt(bf, br);
    switch (mover) {
      case WHITE_PAWN: {
        const bool push = bf == f && br == r + 1;
        const bool doubleStep = bf == f && r == 1 && br == 3 && board->m_ucSquares[SquareAt(f, 2)] == EMPTY;
        if ((push || doubleStep) && PinRuleAllowsWhiteMove(board, s, b) &&
            !IsPawnInterpositionUnsafe(board, f, r, bf, br))
          return true;
        break;
      }
      case WHITE_KNIGHT:
        if (IsKnightJump(s, b) && PinRuleAllowsWhiteMove(board, s, b) &&
            !IsMinorInterpositionUnsafe(board, f, r, bf, br))
          return true;
        break;
      case WHITE_BISHOP:
        if (SlidesTo(board, s, b, true, false) && PinRuleAllowsWhiteMove(board, s, b) &&
            !IsMinorInterpositionUnsafe(board, f, r, bf, br))
          return true;
        break;
      case WHITE_ROOK:
        if (SlidesTo(board, s, b, false, true) && PinRuleAllowsWhiteMove(board, s, b) &&
            !IsRookInterpositionUnsafe(board, f, r, bf, br))
          return true;
        break;
      case WHITE_QUEEN:
        if (SlidesTo(board, s, b, true, true) && PinRuleAllowsWhiteMove(board, s, b) &&
            IsQueenInterpositionSound(board, s, b))
          return true;
        break;
      default:
        break;
    }
  }
  // Step 3: the figure cannot answer the check.
  return false;
}

bool IsRookInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsInterpositionUnsafe(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank), TInterposer::Rook);
}

bool IsMinorInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsInterpositionUnsafe(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank), TInterposer::Minor);
}

bool IsPawnInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank) {
  return IsInterpositionUnsafe(board, SquareAt(fromFile, fromRank), SquareAt(toFile, toRank), TInterposer::Pawn);
}

bool CanWhiteFigureMoveOffLine(TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  const int s = SquareAt(file, rank);
  const auto onLine = [&](int df, int dr) {
    return (df == fileStep && dr == rankStep) || (df == -fileStep && dr == -rankStep);
  };
  const TFigureCode code = board->m_ucSquares[s];
  switch (code) {
    case WHITE_KING: {
      TSquareLift lift(board, s);
      for (const TStep& d : kAllDirections) {
        const int f = file + d.df, r = rank + d.dr;
        if (onLine(d.df, d.dr) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
        if (!IsSquareAttackedByBlack(board, f, r)) return true;
      }
      return false;
    }
    case WHITE_PAWN: {
      if (fileStep != 0 && board->m_ucSquares[s + 8] == EMPTY && PinRuleAllowsWhiteMove(board, s, s + 8)) return true;
      const bool leftOnLine = (fileStep == 1 && rankStep == -1) || (fileStep == -1 && rankStep == 1);
      if (file > 0 && !leftOnLine && IsBlack(board->m_ucSquares[s + 7]) && PinRuleAllowsWhiteMove(board, s, s + 7))
        return true;
      const bool rightOnLine = (fileStep == 1 && rankStep == 1) || (fileStep == -1 && rankStep == -1);
      return file < 7 && !rightOnLine && IsBlack(board->m_ucSquares[s + 9]) && PinRuleAllowsWhiteMove(board, s, s + 9);
    }
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_QUEEN:
      for (const TStep& d : kAllDirections) {
        const bool diagonal = d.df != 0 && d.dr != 0;
        if ((diagonal ? (code & KIND_BISHOP) : (code & KIND_ROOK)) == 0 || onLine(d.df, d.dr)) continue;
        const int f = file + d.df, r = rank + d.dr;
        if (!OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
        if (PinRuleAllowsWhiteMove(board, s, SquareAt(f, r))) return true;
      }
      return false;
    case WHITE_KNIGHT:
      return CanWhiteKnightMove(board, file, rank);
    default:
      return false;
  }
}

bool CanBlackPawnMoveLegally(TChessboard* board, int square) {
  const int s = square;
  const int f = FileOf(s), r = RankOf(s);
  // Step 1: the push.
  if (board->m_ucSquares[s - 8] == EMPTY && PinRuleAllowsBlackMove(board, s, s - 8)) return true;
  // Step 2: the captures.
  if (f > 0 && IsWhite(board->m_ucSquares[s - 9]) && PinRuleAllowsBlackMove(board, s, s - 9)) return true;
  if (f < 7 && IsWhite(board->m_ucSquares[s - 7]) && PinRuleAllowsBlackMove(board, s, s - 7)) return true;
  // Step 3: en passant.
  if (r != BLACK_EN_PASSANT_RANK) return false;
  const TMove last = board->m_LastMove;
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7) continue;
    const int beside = s + side;
    if (board->m_ucSquares[beside] != WHITE_PAWN || last.m_ucFrom != beside - 16 || last.m_ucTo != beside) continue;
    const int to = s - 8 + side;
    if (PinRuleAllowsBlackMove(board, s, to) && !IsBlackEnPassantBlockedByPin(board, MakeMove(s, to))) return true;
  }
  return false;
}
