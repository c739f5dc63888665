/*
 * Answers questions about a position by trying moves on child boards and looking at what can
 * follow. The counts of Black men mostly run through one loop, steered by a judge that turns each
 * made move into a verdict; with White to move they are taken after a White pass. The White probes
 * work the other way round: they make a White move, then examine Black's replies or let Black pass
 * to see whether mate is threatened. Mate tests and the choice of a key figure come from hooks
 * reached through the board.
 */
#include "predicates/lookahead_predicates.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/capture_safety.h"
#include "predicates/heuristic_pattern_services.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

// Both limits fit the std::uint8_t in which the counts are returned.
constexpr int MAX_PIECES_AVOIDING_MATE = 127;
constexpr int MAX_PIECES_WITH_SAFE_MOVE = 3;

// What one move of an examined man showed.
enum class TMoveVerdict { Neutral, Counts, Loses, Doubtful };

// How a man is judged: which men are examined, what a made move shows, and
// whether weak men are tracked.
struct TJudge {
  bool examineKing;
  bool trackWeak;
  TMoveVerdict (*verdict)(TChessboard* child, std::uint8_t made);
};

// The Black men of board (Black to move) that the judge counts, stopping at
// limit.
int CountJudgedMen(TChessboard* board, const TJudge& judge, int limit) {
  // Pass under check: plain legality counts, the checking man at once.
  const bool relaxed = IsPassInCheck(board);
  const int checker = relaxed ? board->m_pParent->m_cWhiteKingChecker : -1;
  int count = 0;
  bool weakSeen = false;
  for (int s = 0; s < 64 && count < limit; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_PAWN || (code == BLACK_KING && !judge.examineKing)) continue;
    bool counts = false;
    // The checking man counts even when he has no legal move.
    if (relaxed && s == checker) {
      counts = true;
    } else {
      TMove moves[FIGURE_MOVES_CAPACITY];
      std::uint8_t n = GenerateBlackFigureMoves(board, s, moves);
      n = DropIllegalBlackMoves(board, moves, n);
      // A man without a legal move neither counts nor uses up the let-off for the first weak man.
      if (n == 0) continue;
      if (relaxed) {
        counts = true;
      } else {
        bool weak = false;
        bool lost = false;
        // A losing move does not end the loop, because a later move of the same man may still
        // count.
        for (int i = 0; i < n && !counts && !weak; ++i) {
          TChessboard* child = CopyIntoChildSlot(board);
          // Without a child board the man is judged on the moves tried so far.
          if (child == nullptr) break;
          const std::uint8_t made = MakeBlackMove(child, moves[i], false);
          if (made == MAKE_MOVE_REFUSED) continue;
          switch (judge.verdict(child, made)) {
            case TMoveVerdict::Counts:
              counts = true;
              break;
            case TMoveVerdict::Doubtful:
              weak = judge.trackWeak;
              counts = !judge.trackWeak;
              break;
            case TMoveVerdict::Loses:
              lost = true;
              break;
            case TMoveVerdict::Neutral:
              break;
          }
        }
        // Three weak men and one good man give 3 in any order, if the limit allows: one weak man
        // is let off and the other two count.
        if (!counts && judge.trackWeak && (weak || lost)) {
          // The first weak man is let off; every later one counts.
          counts = weakSeen;
          weakSeen = true;
        }
      }
    }
    if (counts) ++count;
  }
  return count;
}

TMoveVerdict AvoidsMateInFour(TChessboard* child, std::uint8_t made) {
  // A doubtful move is answered before the hook is called, so no mate search is spent on it.
  if (made == MAKE_MOVE_DOUBTFUL) return TMoveVerdict::Doubtful;
  return ShortMateHooks(child).IsWhiteMateInFour(child) ? TMoveVerdict::Neutral : TMoveVerdict::Counts;
}

TMoveVerdict AvoidsMateInOne(TChessboard* child, std::uint8_t made) {
  if (made == MAKE_MOVE_DOUBTFUL) return TMoveVerdict::Doubtful;
  return ShortMateHooks(child).IsWhiteMateInOne(child) ? TMoveVerdict::Neutral : TMoveVerdict::Counts;
}

TMoveVerdict KeepsMovedMan(TChessboard* child, std::uint8_t made) {
  if (made == MAKE_MOVE_DOUBTFUL) return TMoveVerdict::Doubtful;
  return IsLastMovedFigureCapturableForFree(child) ? TMoveVerdict::Loses : TMoveVerdict::Counts;
}

TMoveVerdict SafeAndNoMate(TChessboard* child, std::uint8_t made) {
  if (made == MAKE_MOVE_DOUBTFUL) return TMoveVerdict::Doubtful;
  // The mate test comes first, so a move that allows mate stays Neutral even if the man could also
  // be taken. A man whose moves all allow mate is therefore not weak and never counts.
  if (ShortMateHooks(child).IsWhiteMateInOne(child)) return TMoveVerdict::Neutral;
  return IsLastMovedFigureCapturableForFree(child) ? TMoveVerdict::Loses : TMoveVerdict::Counts;
}

// CountJudgedMen up to limit, after a White pass when White is to move.
std::uint8_t CountJudgedMenAfterPass(TChessboard* board, const TJudge& judge, int limit) {
  return static_cast<std::uint8_t>(
      AfterWhitePass(board, [&](TChessboard* b) { return CountJudgedMen(b, judge, limit); }));
}

bool ManAvoidsMateInOne(TChessboard* board, int square) { return FigureHasMoveAvoidingMateInOne(board, square, false); }

}  // namespace

std::uint8_t CountBlackMenAvoidingMateInOne(TChessboard* board, TShortSquareList* squares) {
  // Every man is examined here, pawns 0x82 included, by one whole test.
  return static_cast<std::uint8_t>(AfterWhitePass(board, [&](TChessboard* b) {
    const bool relaxed = IsPassInCheck(b);
    const int checker = relaxed ? b->m_pParent->m_cWhiteKingChecker : -1;
    int count = 0;
    for (const int s : board_geometry::kAllSquares) {
      if (!IsBlack(b->m_ucSquares[s])) continue;
      bool counts;
      if (relaxed && s == checker) {
        counts = true;
      } else if (relaxed) {
        // After a pass under check one legal move is enough, and no mate test is made.
        TMove moves[FIGURE_MOVES_CAPACITY];
        std::uint8_t n = GenerateBlackFigureMoves(b, s, moves);
        counts = DropIllegalBlackMoves(b, moves, n) > 0;
      } else {
        counts = ManAvoidsMateInOne(b, s);
      }
      if (!counts) continue;
      ++count;
      // The list receives the same men that are counted, in scan order; a null pointer asks for
      // the count alone.
      if (squares != nullptr) squares->Add(static_cast<std::uint8_t>(s));
    }
    return count;
  }));
}

std::uint8_t HasBlackPieceAvoidingMateInFour(TChessboard* board) {
  // Weak men are not tracked, so a doubtful move counts at once, and the limit of 1 ends the scan
  // at the first such man.
  return CountJudgedMenAfterPass(board, {false, false, AvoidsMateInFour}, 1) > 0 ? 1 : 0;
}

std::uint8_t CountBlackPiecesAvoidingMateInOne(TChessboard* board) {
  return CountJudgedMenAfterPass(board, {true, false, AvoidsMateInOne}, MAX_PIECES_AVOIDING_MATE);
}

std::uint8_t HasBlackPieceWithSafeMove(TChessboard* board) {
  // One man with a move that keeps him is enough, and so are two weak men, since the second
  // counts.
  return CountJudgedMenAfterPass(board, {false, true, KeepsMovedMan}, 1) > 0 ? 1 : 0;
}

std::uint8_t CountBlackPiecesWithSafeMove(TChessboard* board) {
  return CountJudgedMenAfterPass(board, {true, true, SafeAndNoMate}, MAX_PIECES_WITH_SAFE_MOVE);
}

bool HasQuietWhiteMoveThreateningMate(TChessboard* board) {
  return SomeWhiteMovePasses(board, [](TChessboard* child, TMove move) {
    // Black could not pass out of check, so the threat test below needs a move that gives none.
    if (child->m_cBlackKingChecker != CHECKER_NONE) return false;
    if (BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank)) return false;
    if (IsSquareAttackedByBlack(child, FileOf(move.m_ucTo), RankOf(move.m_ucTo))) return false;
    // The pass hands the move back to White, so a mate in one found there is a threat Black must
    // meet.
    TChessboard* pass = MakeBlackPassOnChildSlot(child);
    return pass != nullptr && ShortMateHooks(pass).IsWhiteMateInOne(pass);
  });
}

bool HasMateInTwoByCheckOrThreat(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return false;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    if (child->m_cBlackKingChecker != CHECKER_NONE) {
      TMove evasions[MAX_MOVES];
      const int k = GenerateBlackEvasions(child, evasions);
      // The check fails as soon as one evasion leaves White without a mate in one.
      const bool fails = SomeListedBlackMoveEscapes(
          child, evasions, k, [](TChessboard* reply) { return !ShortMateHooks(reply).IsWhiteMateInOne(reply); });
      if (!fails) return true;
      // A checking move that fails is not tried as a threat as well.
      continue;
    }
    TChessboard* pass = MakeBlackPassOnChildSlot(child);
    // Black's other defences are not tried here: a threat by a man that cannot be taken is
    // accepted as enough.
    if (pass != nullptr && ShortMateHooks(pass).IsWhiteMateInOne(pass) && !IsLastMovedWhiteFigureCapturable(child))
      return true;
  }
  return false;
}

std::uint8_t HasWhiteFigureMoveWithUnflaggedReplies(TChessboard* board) {
  // No square equals -1, so without the flag no figure is left out.
  int keyFigure = -1;
  if ((board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0) {
    std::uint8_t key[2];
    HeuristicChoiceHooks(board).FindKeyWhiteFigure(board, key);
    keyFigure = key[0];
  }
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsWhite(code) || code <= WHITE_PAWN || s == keyFigure) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateWhiteFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return 0;
      // The generated moves were not filtered for legality; a refusal here drops those that cannot
      // be made.
      if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
      // The first move after which Black has no flagged reply settles the answer.
      if (!HasFlaggedBlackReply(child)) return 1;
    }
  }
  return 0;
}
