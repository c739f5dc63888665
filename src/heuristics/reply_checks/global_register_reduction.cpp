// The block of SH_REDUCTIONTOGLOBREGPOS and SH_ZUGZWANGTRIANGLES: in a long
// problem with little material the Black pawns that take no part in the
// play near the king are taken off, and the global register judges what
// is left. It objects when the register knows no mate there within the
// plies left plus two; it keeps quiet when a removed pawn still bears on a
// line of either king, and when the register's no-mate rests on a
// stalemate that a mobile removed pawn would have prevented.
#include "heuristics/reply_checks/global_register_reduction.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/global_register.h"
#include "board/global_register_answer.h"
#include "board/global_register_registry.h"
#include "board/line_rights.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/white_stalemate_in_one.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "predicates/blocked_positions.h"
#include "predicates/special_heuristic_services.h"

namespace reply_checks {

namespace {

constexpr int kMinPlies = 18;
constexpr int kMostBlackPawns = 3;
constexpr int kMostFigures = 4;
constexpr int kMostMenForBlockTests = 5;
constexpr int kMinPliesForQueenLift = 8;

using board_geometry::Sign;

// The first man met walking from `from` away from `centre` along their
// common line; EMPTY at the edge.
TFigureCode FirstManBeyond(const TChessboard* b, int from, int centre) {
  const int df = Sign(FileOf(from) - FileOf(centre)), dr = Sign(RankOf(from) - RankOf(centre));
  for (int f = FileOf(from) + df, r = RankOf(from) + dr; OnBoard(f, r); f += df, r += dr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return b->m_ucSquares[SquareAt(f, r)];
  return EMPTY;
}

bool HasBits(TFigureCode code, TFigureCode bits) { return (code & bits) == bits; }
using board_geometry::OnOneDiagonalOrSame;
using board_geometry::OnOneFileOrRankOrSame;

// Does the Black pawn on s take part in the play?
bool IsPawnKept(const TChessboard* b, int s) {
  const int bk = b->BlackKingSquare(), wk = b->WhiteKingSquare();
  if (KingDistance(s, bk) <= 2 || FileOf(s) == FileOf(bk)) return true;
  const bool onKingRank = RankOf(s) == RankOf(bk);
  const bool rookPawn = FileOf(s) == 0 || FileOf(s) == 7;
  if (onKingRank && !rookPawn) return true;
  // It shields the Black king from a White line piece.
  if (onKingRank && HasBits(FirstManBeyond(b, s, bk), WHITE_ROOK)) return true;
  if (OnOneDiagonalOrSame(s, bk) && HasBits(FirstManBeyond(b, s, bk), WHITE_BISHOP)) return true;
  // It shields the White king from a Black line piece.
  if (OnOneFileOrRankOrSame(s, wk) && HasBits(FirstManBeyond(b, s, wk), BLACK_ROOK)) return true;
  if (OnOneDiagonalOrSame(s, wk) && HasBits(FirstManBeyond(b, s, wk), BLACK_BISHOP)) return true;
  return false;
}

int MenBesidesKings(const TChessboard* b) {
  int men = 0;
  for (std::uint8_t c : b->m_ucFigureCounts) men += c;
  return men;
}

bool DidReplyTakeOrPromote(const TChessboard* b) {
  return !b->m_LastMove.IsNull() && (CapturedByReply(b) != EMPTY || b->m_LastMove.PromotionKind() != 0);
}

// The position is fit for the register's judgement with more than five men.
bool MayJudgeManyMen(TChessboard* b) {
  const bool belowRoot = b->m_usPliesLeft != b->m_usRootPlies;
  if (belowRoot && !DidReplyTakeOrPromote(b)) return false;
  bool blocked = false;
  if (b->m_usPliesLeft >= kMinPliesForQueenLift &&
      BlackRooks(b) + BlackBishops(b) + BlackKnights(b) + BlackQueens(b) >= 2 && WhiteQueens(b) == 1) {
    int queen = 0;
    while (queen < 64 && b->m_ucSquares[queen] != WHITE_QUEEN) ++queen;
    if (queen < 64) {
      b->m_ucSquares[queen] = EMPTY;
      --b->m_ucFigureCounts[FC_WHITE_QUEENS];
      blocked = AllBlackPiecesBlockedIncludingPawns(b) && AreWhiteMenBlockedByBlackPawns(b);
      b->m_ucSquares[queen] = WHITE_QUEEN;
      ++b->m_ucFigureCounts[FC_WHITE_QUEENS];
    }
  }
  return blocked || AreBlackPiecesBlockedWithoutWhiteQueen(b, true);
}

bool IsCaptureOffLimits(const TChessboard* b) {
  if (b->m_LastMove.IsNull() || CapturedByReply(b) == EMPTY) return false;
  const TReplyCheckState& s = ReplyCheckStateOf(b);
  const std::uint8_t a = b->m_LastMove.m_ucTo;
  return s.m_GlobRegCaptureSquares.Contains(a) && !s.m_GlobRegCaptureExceptions.Contains(a);
}

}  // namespace

bool HasBlackPawnNextToBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int f = kf - 1; f <= kf + 1; ++f)
    for (int r = kr - 1; r <= kr + 1; ++r)
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return true;
  return false;
}

bool TryReducePositionToGlobalRegister(TChessboard* board) {
  TChessboard* b = board;
  if (WhitePawns(b) != 0 || BlackPawns(b) == 0 || WhiteHeavyPieces(b) + WhiteBishops(b) == 0) return false;
  TSquareList<8> removed{};
  bool mobile = false;
  for (const int s : board_geometry::kAllSquares) {
    if (b->m_ucSquares[s] != BLACK_PAWN || IsPawnKept(b, s)) continue;
    b->m_ucSquares[s] = EMPTY;
    --b->m_ucFigureCounts[FC_BLACK_PAWNS];
    removed.Add(static_cast<std::uint8_t>(s));
    const int front = s - 8;
    if (front >= 0 && b->m_ucSquares[front] == EMPTY && !removed.Contains(static_cast<std::uint8_t>(front)))
      mobile = true;
  }
  if (removed.m_ucCount == 0) return false;
  const auto giveUp = [b] {
    b->m_usNodeFlags = static_cast<std::uint16_t>(b->m_usNodeFlags & ~NF_GLOBAL_REGISTER);
    return false;
  };
  const int men = MenBesidesKings(b);
  if (men == 0) return giveUp();
  const bool manyMen = men > kMostMenForBlockTests;
  if (manyMen && (b->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) == 0 && !MayJudgeManyMen(b)) return giveUp();
  if (manyMen && b->m_usPliesLeft != b->m_usRootPlies && (WhiteQueens(b) == 0 || IsCaptureOffLimits(b)))
    return giveUp();
  TGlobalRegister* reg = GetGlobalRegister(b);
  if (reg == nullptr) return giveUp();
  b->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  if (!HasNoCastlingOrEnPassantRights(b)) {
    TouchGlobalRegister(reg, false);
    return false;
  }
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(b));
  TouchGlobalRegister(reg, false);
  // Unknown data, or a mate in time, never objects.
  if (!answer.RefutesWithin(b->m_usPliesLeft + 2)) return false;
  return !(mobile && CanWhiteStalemateInOne(b));
}

TBlockOutcome CheckReductionToGlobalRegister(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_usPliesLeft < kMinPlies || BlackPawns(b) > kMostBlackPawns) return TBlockOutcome::Pass;
  const int figures =
      WhiteHeavyPieces(b) + WhiteMinorPieces(b) + BlackQueens(b) + BlackRooks(b) + BlackBishops(b) + BlackKnights(b);
  if (figures > kMostFigures || WhiteKnights(b) > 1 || HasBlackPawnNextToBlackKing(b)) return TBlockOutcome::Pass;
  const TChessboard saved = *b;
  const bool lost = TryReducePositionToGlobalRegister(b);
  *b = saved;
  return lost ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

}  // namespace reply_checks
