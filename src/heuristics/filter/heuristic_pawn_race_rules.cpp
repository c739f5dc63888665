// The heuristic path's closing rules of a Black pawn race: the census of
// the attackable Black pawns, the rook's shuttle between two low pawns, a
// White figure left to the Black king, and the White king taking a pawn out
// of a chain.

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/black_pawn_catching.h"
#include "heuristics/filter/black_pawn_census.h"
#include "heuristics/filter/heuristic_pawn_race_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/scorer/scorer_services.h"

// Looks at White's men other than king and pawns, and needs one that Black can take at once. A
// check narrows the choice: unless the figure is itself the checker, only a king capture counts.
bool CanBlackTakeWhiteFigure(TChessboard* board) {
  const int bk = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsWhite(man) || man == WHITE_KING || man == WHITE_PAWN) continue;
    const bool next = KingDistance(bk, s) == 1;
    if (checker != CHECKER_NONE && checker != s) {
      // In check from another man only the king can take.
      if (!next) continue;
      // The king's own square is emptied so that a line through it onto the figure counts as
      // White's defence.
      const TSquareLift lift(board, bk);
      if (!IsSquareAttackedByWhiteScanning(board, FileOf(s), RankOf(s))) return true;
      continue;
    }
    // The checking figure also comes here, since taking it answers the check.
    if (next && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return true;
    std::uint8_t attacker = 0;
    if (FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker)) return true;
  }
  return false;
}

namespace {

// Attacked by a White man other than the king (x-rays not counted).
bool IsSquareGuardedByWhiteMen(const TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const int n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  const int wk = board->WhiteKingSquare();
  for (int i = 0; i < n; ++i)
    if (!(attackers[i] & ATTACKER_BEHIND) && (attackers[i] & ATTACKER_SQUARE_MASK) != wk) return true;
  return false;
}

}  // namespace

// One controlled square is enough. A square guarded by a Black man other than the king is out at
// once, and then the kings' distances decide how much White needs. A king standing on the square
// itself has distance 0 and does not count as near.
bool DoesWhiteControlSquareInRectangle(const TChessboard* board, int firstFile, int lastFile, int lastRank) {
  const int bk = board->BlackKingSquare(), wk = board->WhiteKingSquare();
  for (int f = firstFile; f <= lastFile; ++f)
    for (int r = 0; r <= lastRank; ++r) {
      if (IsSquareAttackedByBlackWithoutKing(board, f, r)) continue;
      const int s = SquareAt(f, r);
      const bool blackNear = KingDistance(bk, s) == 1, whiteNear = KingDistance(wk, s) == 1;
      if (blackNear) {
        if (whiteNear) {
          // Both kings touch the square and cancel out, so White needs a direct attacker besides
          // its king.
          if (IsSquareGuardedByWhiteMen(board, f, r)) return true;
          continue;
        }
        TAttackerList attackers;
        const int n = ListWhiteAttackersForExchange(board, f, r, attackers);
        bool plain = false;
        for (int i = 0; i < n; ++i) plain = plain || !(attackers[i] & (ATTACKER_PINNED | ATTACKER_BEHIND));
        // Only the Black king contests the square: White needs two attackers, one of them neither
        // pinned nor behind another. A rook with a queen lined up behind it is enough, as the rook
        // is the plain one.
        if (n >= 2 && plain) return true;
      } else if (whiteNear || IsSquareGuardedByWhiteMen(board, f, r)) {
        return true;
      }
    }
  return false;
}

namespace {

struct TCensus {
  // Kept as int although the survey writes bytes, so later decrements and differences can go below
  // zero.
  int n[7];  // attacked, winnable, nearest free, nearest unguarded, attacked low, winnable low, lost low
  int total;
};

bool ListsRankBelow(const TShortSquareList& list, int rank) {
  for (const std::uint8_t s : list)
    if (RankOf(s) < rank) return true;
  return false;
}

// Rule W1, steps 4 to 7 on the census of the child.
void WeighCensus(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c, TCensus& k) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  int a[7];
  for (int i = 0; i < 7; ++i) a[i] = f.m_ucCensus[i];
  const int A = f.nCensusAttackers;
  // A board C with one Black pawn fewer than N gives dp = -1.
  const int dp = C->m_ucFigureCounts[FC_BLACK_PAWNS] - N->m_ucFigureCounts[FC_BLACK_PAWNS];
  // Same as min(A, 3 - dp), matching the cap of 3 on the child's count. With dp = -1 and A = 6 it
  // becomes 4, leaving room for the captured pawn.
  const int A1 = dp + A >= 4 ? 3 - dp : A;
  const int C1 = std::min(k.total, 3);
  // The same cap for the winnable pawns, with limit 2: dp = -1 and a[1] = 4 give 3.
  const int a2 = dp + a[1] >= 3 ? 2 - dp : a[1];
  const int c2 = std::min(k.n[1], 2);
  const int to = c.m_iTo, toRank = RankOf(to);
  const std::uint8_t to8 = static_cast<std::uint8_t>(to);
  int m = 0, x = 0;
  // Captures of a runner or flagged pawn on the first five ranks, or of anything on the first two,
  // weigh 4 * dp. When it is no check and the file below is empty and not attacked by White, 1 or
  // 2 more comes off, so one pawn can give -4 - 2 = -6.
  if (c.IsCapture() && to < 40 && (f.m_Runners.Contains(to8) || f.m_Flagged.Contains(to8) || to < 16)) {
    m = 4 * dp;
    if (C->m_cBlackKingChecker == CHECKER_NONE && IsFileEmptyBelowSquare(N, to) &&
        !IsFileBelowSquareAttackedByWhite(N, to))
      m -= ListsRankBelow(f.m_Joined, toRank) ? 1 : 2;
  } else if (N->WhiteKingSquare() == to - 8 &&
             (ListsRankBelow(f.m_Flagged, toRank) || ListsRankBelow(f.m_Runners, toRank))) {
    // Here the pawn balance goes into x, and so into the S sum, while m stays 0 and adds nothing
    // to P.
    x = 6 * dp;
  } else {
    m = 3 * dp;
  }
  const int kingToTarget = KingDistance(N->WhiteKingSquare(), to);
  // The weights cancel when both sides reach their caps. With dp = -1, a2 = 3, A1 = 4, c2 = 2 and
  // C1 = 3 the sum is -8 + 15 + 12 - 10 - 9 = 0, so changing one weight alone upsets this balance.
  int E = x + 8 * dp + 5 * a2 + 3 * A1 - 5 * c2 - 3 * C1;
  // If the captured pawn stood at the nearest distance, it may have been the nearest one itself,
  // and its removal would count as the others getting farther. With a[2] = 1 and the next pawn at
  // 3, that would add 4.
  if (!(c.IsCapture() && kingToTarget == a[2])) E += 2 * k.n[2] - 2 * a[2];
  if (!(c.IsCapture() && kingToTarget == a[3])) E += k.n[3] - a[3];
  if (f.nRookShuttleFile != 0) {
    c.AddS(E);
  } else {
    // The low pawn counts enter as before minus after, and only without a shuttle file.
    E += 2 * a[5] + 8 * a[6] + a[4] - 2 * k.n[5] - 8 * k.n[6] - k.n[4];
    // 11 equals 2 + 8 + 1, so a captured pawn that drops out of all three low counts nets to zero.
    if (c.chCaptured == BLACK_PAWN && to < 24 && f.m_Joined.Contains(to8)) E -= 11;
    c.AddS(E);
  }
  int v = 0;
  if (call.m_iWhiteFigures == 1 && C->m_ucFigureCounts[FC_BLACK_PAWNS] >= 2 &&
      CanWhiteCatchBothBlackPawns(C, &f.m_PassedBlackPawns))
    v = 1;
  // Taking a pawn while the catch already held counts as still holding it, so the capture is not
  // charged for losing it.
  if (f.bCatchBothPawns && v == 0 && c.chCaptured == BLACK_PAWN) v = 1;
  // Losing the catch of both pawns adds 4, gaining it takes 4 off, and no change leaves only m.
  c.AddP(4 * (f.bCatchBothPawns ? 1 : 0) + m - 4 * v);
}

// Rule W1: the candidate against the census of the Black pawns.
void ApplyPawnCensusRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  TChessboard* C = c.C;
  // With no Black pawn left there is nothing to survey, so a flat value replaces the whole
  // weighing.
  if (C->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) {
    c.AddP(-4);
    return;
  }
  // The joined list restricts the survey only when flagged pawns exist and White has a queen on C;
  // otherwise the survey gets a null list.
  const TShortSquareList* list =
      f.m_Flagged.m_ucCount > 0 && C->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 ? &f.m_Joined : nullptr;
  std::uint8_t n[7];
  TCensus k{};
  k.total = SurveyAttackableBlackPawns(C, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], list);
  for (int i = 0; i < 7; ++i) k.n[i] = n[i];
  if (c.chMovedFigure == WHITE_KING) {
    const std::uint8_t figure = FindFirstWhiteFigure(N);
    for (const std::uint8_t p : f.m_PassedBlackPawns) {
      // Looks for a passed pawn the king now stands beside and that the first White figure could
      // catch as well. A figure of 64 or more means there is none.
      if (KingDistance(C->WhiteKingSquare(), p) != 1 || f.m_ucPawnCatch[p] == 0 || figure >= 64 ||
          !CanWhiteManCatchBlackPawn(C, p, figure, 2))
        continue;
      // Such a pawn is taken out of the counts, and the nearest distances may not fall below their
      // earlier values, so the king gains nothing by walking up to it. The break limits this to
      // one pawn.
      --k.total;
      --k.n[0];
      --k.n[1];
      k.n[2] = std::max<int>(k.n[2], f.m_ucCensus[2]);
      k.n[3] = std::max<int>(k.n[3], f.m_ucCensus[3]);
      break;
    }
  }
  WeighCensus(call, f, c, k);
}

// The candidate's squares and the kings' around the rook's shuttle file.
struct TShuttle {
  // R is the shuttle file and home its first-rank square. The w and b pairs are the White and
  // Black king's file and rank on N; cf and cr are the White king's on C.
  int R, home;
  int wf, wr, bf, br, cf, cr;
  bool childRookHome, nodeRookHome, king, rook, capture;
};

// Rule W2, steps 1 to 3: the kings' ranks three, four and two.
void ApplyShuttleRankRules(const TShuttle& t, THeuristicCandidate& c) {
  const int toFile = FileOf(c.m_iTo);
  const int bk = t.br * 8 + t.bf;
  // True for a king move to two ranks right below the Black king on the shuttle file, or onto the
  // Black king's file when that lies next to the shuttle file.
  const bool kingBeside =
      t.king && ((t.bf == t.R && bk == c.m_iTo + 16) || (std::abs(t.bf - t.R) == 1 && t.bf == toFile));
  if (t.capture) return;
  if (t.wr == 3 && t.wf == t.R) {
    if (!t.childRookHome) {
      if (t.br == 5 && std::abs(t.bf - t.R) == 1 && t.cf == t.R) c.AddP(-5);
    } else if (t.br == 5) {
      if (std::abs(t.bf - t.R) <= 1 && t.cf == t.bf) {
        c.AddP(-5);
        // Leaving rank 3 gives 2 back, and a straight step down 4 more. From 27 to 19 under a
        // Black king on file 3 this makes -5 + 2 + 4 = 1, while staying on rank 3 keeps -5.
        if (t.cr != 3) {
          c.AddP(2);
          if (t.wr * 8 + t.wf == t.cr * 8 + t.cf + 8) c.AddP(4);
        }
      }
    } else if ((t.br == 6 || t.br == 7) && kingBeside) {
      c.AddP(-5);
    }
  } else if (t.wr == 4 && t.br == 7) {
    // With the rook away from home, or the White king off its file, only a king ending on rank 3
    // beside the shuttle file counts.
    if (!t.childRookHome || t.R != t.wf) {
      if (t.cr == 3 && t.R != t.cf) c.AddP(-5);
    } else if (kingBeside) {
      c.AddP(-5);
    }
  } else if (t.wr == 2) {
    if (t.cr == 1) {
      if (t.br == 3 || t.br == 4) c.AddP(5);
    } else if (t.wf == t.R) {
      if (t.bf == t.R) {
        // The kings face each other two ranks apart, so the rook's return home depends on whether
        // Black has a pawn step to spare: 1 if so, -5 if Black has none.
        if (t.br == 4 && t.rook && c.m_iTo == t.home)
          c.AddP(CanBlackPawnStepSafely(c.C) ? 1 : -5);
        else if (t.br == 5 && t.childRookHome && t.king && c.m_iTo == t.R + 24)
          c.AddP(-5);
      } else if ((t.br == 4 || t.br == 5) && std::abs(t.bf - t.R) == 1 && t.childRookHome && t.king && toFile == t.bf &&
                 RankOf(c.m_iTo) < 3) {
        c.AddP(-5);
      }
    } else if (t.cf == t.R && std::abs(t.bf - t.R) == 1 && !t.childRookHome) {
      // Exactly two ranks below the Black king earns the larger value.
      c.AddP(t.cr != t.br - 2 ? -5 : -12);
    }
  }
}

// Rule W2, step 4: the White king on the shuttle file near the Black king;
// the next step to take (5 or 6).
int ApplyShuttleFileRule(const TShuttle& t, const THeuristicCandidate& c, THeuristicCandidate& out) {
  // The caller passes the same candidate as c and out. This works because the tests read only its
  // move and board, not the points being added.
  const int childBlackFile = c.C->m_cBlackKingFile;
  if (!(std::abs(t.R - t.bf) <= 1 && (t.cf == t.R || t.cf == childBlackFile))) return 5;
  if (t.cr < 2) return 5;
  if (t.cr == t.wr - 1) {
    out.AddP(1);
    return 5;
  }
  if (t.br >= t.wr + 3 && !(t.wr < 4 && t.R == t.wf)) return 5;
  // This and the next -2 can both apply, giving -4 when the White king ends on the shuttle file
  // and the Black king is there too.
  if (!t.nodeRookHome || t.R == childBlackFile) out.AddP(-2);
  if (t.cf != t.R) return 5;
  if (t.cf == childBlackFile) out.AddP(-2);
  if (t.R != t.bf) return 5;
  // A rook move that neither leaves nor reaches home, with the kings two ranks apart, takes back 3
  // of these points.
  if (t.cr == t.br - 2 && t.rook && c.m_iFrom != t.home && c.m_iTo != t.home) out.AddP(3);
  return 6;
}

// Rule W2: the rook shuttles on its file's home square between two low
// Black pawns.
void ApplyRookShuttleRule(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  const TChessboard* N = call.m_pBoard;
  TShuttle t{};
  t.R = f.nRookShuttleFile;
  t.home = SquareAt(t.R, 0);
  t.wf = N->m_cWhiteKingFile;
  t.wr = N->m_cWhiteKingRank;
  t.bf = N->m_cBlackKingFile;
  t.br = N->m_cBlackKingRank;
  t.cf = c.C->m_cWhiteKingFile;
  t.cr = c.C->m_cWhiteKingRank;
  t.childRookHome = c.C->m_ucSquares[t.home] == WHITE_ROOK;
  t.nodeRookHome = N->m_ucSquares[t.home] == WHITE_ROOK;
  t.king = c.chMovedFigure == WHITE_KING;
  t.rook = c.chMovedFigure == WHITE_ROOK;
  t.capture = c.IsCapture();
  ApplyShuttleRankRules(t, c);
  int step = ApplyShuttleFileRule(t, c, c);
  // A step of 5 still becomes 6 when the Black king stands on the shuttle file; otherwise only the
  // rook's return home is weighed.
  if (step == 5) {
    if (t.R == t.bf) {
      step = 6;
    } else if (t.bf == t.wf && t.rook && c.m_iTo == t.home && (t.wr > t.br - 3 || (t.wr < 4 && t.R == t.wf))) {
      c.AddP(-3);
    }
  }
  // The rook stood on home, so a move from there means it leaves the square it should shuttle on.
  if (step == 6 && t.nodeRookHome && !t.capture && c.m_iFrom == t.home) c.AddP(2);
  // Step 7: the White king's file against the Black king's.
  if (!(t.br < t.cr + 4 || (t.cr < 4 && t.R == t.cf))) return;
  // Each file between the kings counts 4 for a quiet move, 2 for a capture, and 1 for a capture
  // above a White pawn on the same file. A gap of 3 files gives 12, 6 or 3.
  const int gap = std::abs(t.cf - t.bf);
  if (!t.capture)
    c.AddS(4 * gap);
  else if (c.m_iTo >= 16 && HasWhitePawnOnFileBelowRank(N, FileOf(c.m_iTo), RankOf(c.m_iTo)))
    c.AddS(gap);
  else
    c.AddS(2 * gap);
}

}  // namespace

void ApplyPawnCensusAndShuttleRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_ucPawnRaceClass == 0) return;
  ApplyPawnCensusRule(call, f, c);
  // Its points come on top of the census points, which leave out the low pawn terms when a shuttle
  // file is set.
  if (f.nRookShuttleFile != 0) ApplyRookShuttleRule(call, f, c);
}

// Rule W5 leaves by early returns, so rules W3 and W4 must stay ahead of it.
void ApplyPawnRaceClosingRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_ucPawnRaceClass == 0) return;
  TChessboard* N = call.m_pBoard;
  // Rule W3: a White figure left where Black takes it.
  if (CanBlackTakeWhiteFigure(c.C)) c.AddP(5);
  // Rule W4: the king takes a pawn of a chain that Black guards neither way.
  if ((N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) && N->m_ucFigureCounts[FC_WHITE_ROOKS] > 0 &&
      c.chMovedFigure == WHITE_KING && c.chCaptured == BLACK_PAWN && c.m_iTo >= 8 && c.m_iTo < 56) {
    // The pawns are looked up on N, before the king takes, but their guards on the child, where
    // the captured pawn no longer defends anything. The range 8 to 55 keeps both squares on the
    // board.
    const int below = c.m_iTo - 8, above = c.m_iTo + 8;
    if (N->m_ucSquares[below] == BLACK_PAWN && N->m_ucSquares[above] == BLACK_PAWN &&
        !IsSquareAttackedByBlack(c.C, FileOf(below), RankOf(below)) &&
        !IsSquareAttackedByBlack(c.C, FileOf(above), RankOf(above)))
      c.AddP(3);
  }
  // Rule W5: the king steps aside past a Black pawn while the next file's
  // pawn is held below.
  const int ff = FileOf(c.m_iFrom), tf = FileOf(c.m_iTo), tr = RankOf(c.m_iTo);
  // Targets on the first two ranks are left out, which keeps tr - 1 and tr - 2 at 0 or higher
  // below.
  if (c.chMovedFigure != WHITE_KING || c.IsCapture() || c.m_iTo < 16 || tf == ff) return;
  // The file one further in the king's direction: from file 3 to 4 gives 5, and from 1 to 0 gives
  // -1, which is off the board.
  const int g = 2 * tf - ff;
  if (g < 0 || g > 7) return;
  // A Black pawn on the old file level with the king means the step was diagonal. With tr = 4 the
  // other pawn stands on rank 3 of file g, and White must control a square on ranks 0 to 2 below
  // it.
  if (c.C->m_ucSquares[SquareAt(g, tr - 1)] == BLACK_PAWN && c.C->m_ucSquares[SquareAt(ff, tr)] == BLACK_PAWN &&
      !IsSquareAttackedByBlack(N, ff, tr) && DoesWhiteControlSquareInRectangle(c.C, g, g, tr - 2))
    c.AddP(1);
}
