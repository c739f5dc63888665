#include "predicates/material_judgements.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/candidate_filter_services.h"
#include "predicates/position_predicate_services.h"

namespace {

constexpr int NO_VALUE = 99;
constexpr int QUEEN_WORTH_WINNING_BELOW = 6;  // a queen is won by any man worth less

int ValueOfCode(TFigureCode code) { return FigureValueByType[KindOf(code)]; }

// Is the Black attacker cheaper than the White man? (Kings are handled apart.)
bool IsCheaperAttacker(TFigureCode white, TFigureCode black) {
  switch (white) {
    case WHITE_QUEEN:
      return black != BLACK_QUEEN;
    case WHITE_ROOK:
      return (black & BLACK_ROOK_OR_QUEEN) != BLACK_ROOK_OR_QUEEN;
    default:
      return black < BLACK_BISHOP;
  }
}

// Does Black win the White man on s? In the queen-aware form every winning
// attacker but the Black queen is passed over while the queen threat is on.
bool IsWhiteManWon(const TChessboard* board, int s, bool onlyQueenWins) {
  const int f = FileOf(s), r = RankOf(s);
  const TFigureCode man = board->m_ucSquares[s];
  TAttackerList black;
  const int attackers = ListUnpinnedBlackAttackersWithKing(board, f, r, black);
  for (int i = 0; i < attackers; ++i) {
    const TFigureCode code = board->m_ucSquares[black[i] & ATTACKER_SQUARE_MASK];
    bool wins;
    if (code == BLACK_KING) {
      wins = !IsSquareAttackedByWhite(board, f, r);
    } else if (IsCheaperAttacker(man, code)) {
      wins = true;
    } else {
      TAttackerList white;
      const int guards = ListUnpinnedWhiteAttackersWithKing(board, f, r, white);
      wins = guards == 0 || (guards == 1 && white[0] == board->WhiteKingSquare() && attackers >= 2);
    }
    if (wins && !(onlyQueenWins && code != BLACK_QUEEN)) return true;
  }
  return false;
}

std::uint8_t FindWonWhitePiece(const TChessboard* board, bool queenAware) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  struct TPhase {
    bool active;
    TFigureCode code;
  };
  const TPhase phases[4] = {{c[FC_WHITE_QUEENS] != 0, WHITE_QUEEN},
                            {c[FC_WHITE_ROOKS] != 0, WHITE_ROOK},
                            {c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 0, WHITE_BISHOP},
                            {c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 0, WHITE_KNIGHT}};
  // With a Black queen threat pending only her own attack wins a minor piece.
  const bool queenThreat =
      queenAware && c[FC_BLACK_QUEENS] == 1 && !board->IsWhiteToMove() && DoesLastMoveExposeToBlackQueen(board);
  for (const TPhase& phase : phases) {
    if (!phase.active) continue;
    const bool minor = phase.code == WHITE_BISHOP || phase.code == WHITE_KNIGHT;
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == phase.code && IsWhiteManWon(board, s, minor && queenThreat))
        return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

// A guarded Black queen is still won by a plain White attacker worth less
// than 6.
bool HasCheapQueenAttacker(const TChessboard* board, int f, int r) {
  TAttackerList white;
  const int count = ListWhiteAttackersForExchange(board, f, r, white);
  for (int i = 0; i < count; ++i)
    if (white[i] < 64 && ValueOfCode(board->m_ucSquares[white[i]]) < QUEEN_WORTH_WINNING_BELOW) return true;
  return false;
}

// Guarded Black man on (f, r): does White still win it?
bool WinsGuardedBlackMan(const TChessboard* board, int s) {
  const int f = FileOf(s), r = RankOf(s);
  if (IsSquareCoveredByWhitePawn(board, f, r)) return true;
  return board->m_ucSquares[s] == BLACK_QUEEN && HasCheapQueenAttacker(board, f, r);
}

// Cheapest plain entry of a list (entries of 64 and up ignored); -1 when none.
int CheapestPlainEntry(const TChessboard* board, const std::uint8_t* list, int count) {
  int best = -1, bestValue = NO_VALUE;
  for (int i = 0; i < count; ++i) {
    if (list[i] >= 64) continue;
    const int value = ValueOfCode(board->m_ucSquares[list[i]]);
    if (value < bestValue) {
      bestValue = value;
      best = list[i];
    }
  }
  return best;
}

// Steps c to f of the winning-capture test for the Black man on x.
bool IsWinningCaptureOn(TChessboard* board, int x) {
  const int f = FileOf(x), r = RankOf(x);
  // Step c: the White attackers of x (only rooks under the sweeping-rook heuristic).
  TAttackerList listed;
  const int listedCount = ListWhiteAttackersForExchange(board, f, r, listed);
  std::uint8_t white[ATTACKER_LIST_CAPACITY];
  int count = 0;
  const bool rooksOnly = (board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0;
  for (int i = 0; i < listedCount; ++i)
    if (!rooksOnly || board->m_ucSquares[listed[i] & ATTACKER_SQUARE_MASK] == WHITE_ROOK) white[count++] = listed[i];
  if (count == 0) return false;
  // Step d: the cheapest plain attacker.
  const int attacker = CheapestPlainEntry(board, white, count);
  if (attacker < 0) return false;
  // Step e: a man worth no more than the taker must not be retaken, nor a lone taker stand next to the Black king.
  if (ValueOfCode(board->m_ucSquares[x]) <= ValueOfCode(board->m_ucSquares[attacker])) {
    std::uint8_t taker;
    const bool retakes = count == 1 ? FindUnpinnedBlackAttackerVacating(board, f, r, &taker, attacker)
                                    : FindUnpinnedBlackAttacker(board, f, r, &taker);
    if (retakes) return false;
    if (count == 1 && KingDistance(board->BlackKingSquare(), x) == 1) return false;
  }
  // Step f: the taker must not be left en prise on x.
  return DoesMoveLeaveWhiteFigureEnPrise(board, attacker, x) == 0;
}

}  // namespace

std::uint8_t FindEnPriseWhitePiece(const TChessboard* board) { return FindWonWhitePiece(board, false); }

std::uint8_t FindEnPriseWhitePieceQueenAware(const TChessboard* board) { return FindWonWhitePiece(board, true); }

std::uint8_t ListAttackedBlackPieces(const TChessboard* board, std::uint8_t* outSquares, std::uint8_t* outFlags) {
  std::uint8_t listed = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code < BLACK_BISHOP) continue;
    const int f = FileOf(s), r = RankOf(s);
    std::uint8_t flag;
    if (IsSquareAttackedByBlack(board, f, r)) {
      // Step 1: guarded.
      if (!WinsGuardedBlackMan(board, s)) continue;
      flag = 1;
    } else {
      // Step 2: unguarded.
      TAttackerList white;
      const int count = ListUnpinnedWhiteAttackersWithKing(board, f, r, white);
      if (count == 0) continue;
      const int cheapest = CheapestPlainEntry(board, white, count);
      flag = cheapest >= 0 && ValueOfCode(board->m_ucSquares[cheapest]) < ValueOfCode(code) ? 1 : 0;
    }
    outSquares[listed] = static_cast<std::uint8_t>(s);
    outFlags[listed] = flag;
    ++listed;
  }
  return listed;
}

bool CanWhiteWinAnyBlackPiece(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] < BLACK_BISHOP) continue;
    const int f = FileOf(s), r = RankOf(s);
    std::uint8_t guard;
    if (IsSquareAttackedByBlack(board, f, r) ? WinsGuardedBlackMan(board, s)
                                             : FindUnpinnedWhiteDefenderOfSquare(board, f, r, &guard))
      return true;
  }
  return false;
}

bool HasWinningWhiteCapture(TChessboard* board) {
  // Step 1: in check, only the answers to the check.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker >= 0) {
    // Step 1a: the king takes a Black figure next to it.
    const int king = board->WhiteKingSquare();
    const int kf = FileOf(king), kr = RankOf(king);
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = kf + df, r = kr + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r) || board->m_ucSquares[SquareAt(f, r)] < BLACK_BISHOP) continue;
        board->m_ucSquares[king] = EMPTY;
        const bool guarded = IsSquareAttackedByBlack(board, f, r);
        board->m_ucSquares[king] = WHITE_KING;
        if (!guarded && DoesMoveLeaveWhiteFigureEnPrise(board, king, SquareAt(f, r)) == 0) return true;
      }
    // Step 1b: in double check only the king takes.
    if (checker == CHECKER_DOUBLE) return false;
    // Steps 1c to 1f: a winning capture of the checking man.
    if (IsWinningCaptureOn(board, checker)) return true;
  }
  // Step 2: a winning capture of any Black figure.
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] >= BLACK_BISHOP && IsWinningCaptureOn(board, s)) return true;
  // Step 3: no winning capture.
  return false;
}
