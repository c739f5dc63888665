// The rules of a reply by a Black bishop, knight, rook or queen, after the
// bonus for stepping in front of an own running pawn.

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/black_pawn_takers.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/capture_and_vacated_square_tests.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/piece_geometry_predicates.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/capture_safety.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/en_prise.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/man_capture_tests.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/static_exchange.h"
#include "predicates/winning_captures.h"

namespace {

using namespace scorer_inputs;

constexpr std::uint8_t kCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};
// The zone caches must hold this value wherever nothing has been computed; 0 is a valid count and
// could not serve as the mark.
constexpr std::uint8_t kNotComputed = 255;
constexpr int kLongRangeZone = 3;
// Black's material from which a rook lost after taking a man of the rook kind costs 2 instead of
// 3.
constexpr int kRookCaptureMaterial = 15;
constexpr int kRookCheckPlies = 12;
constexpr std::uint8_t kCheaperThanQueen = 8;

// The worse of file and rank counts: B8 gives 3, C6 gives 1, and the four centre squares 0.
int CentreDistance(int s) { return std::max(kCentreDistance[FileOf(s)], kCentreDistance[RankOf(s)]); }

std::uint8_t CachedCover(std::uint8_t* cache, const TChessboard* board, int centre, int square) {
  // The cache is indexed by the man's square alone, so it holds for one board and one king.
  // ZoneTerm therefore keeps one for each king, both for the node.
  if (cache[square] == kNotComputed) cache[square] = CountKingZoneSquaresCoveredByMan(board, centre, square);
  return cache[square];
}

struct TZoneTerm {
  int old = 0, now = 0;
};

// Compares how many king-zone squares the man covers before and after the reply. The node's count
// is cached because replies of one man share their starting square; the child's differs with each
// reply and is counted afresh.
TZoneTerm ZoneTerm(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const TChessboard* child = r.m_pChild;
  TScorerPassFacts& p = call.m_Pass;
  std::uint8_t old = CachedCover(p.m_ucWhiteKingZoneCover, node, node->WhiteKingSquare(), r.m_iFrom);
  std::uint8_t now = CountKingZoneSquaresCoveredByMan(child, child->WhiteKingSquare(), r.m_iTo);
  // With this many White long-range men the Black king's zone is added to both sides of the
  // comparison, so cover given up around the own king counts as well.
  if (p.m_ucWhiteLongRangeCount >= kLongRangeZone) {
    old = static_cast<std::uint8_t>(old +
                                    CachedCover(p.m_ucBlackKingZoneCover, node, node->BlackKingSquare(), r.m_iFrom));
    now = static_cast<std::uint8_t>(now + CountKingZoneSquaresCoveredByMan(child, child->BlackKingSquare(), r.m_iTo));
  }
  return {old, now};
}

bool IsKeptBlockedOnNode(const TChessboard* node, int square) {
  for (const std::uint8_t slot : node->m_ucKeptBlockedSquares)
    if (slot == square) return true;
  return false;
}

// Primary changes go straight to the reply, while secondary ones go through s, which
// ScorePieceMoveRules writes back at the end.
void BishopRules(TScorerCall& call, int& s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo, from = r.m_iFrom;
  bool hanging = false;
  if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) == 0 && !call.m_Call.m_bShallow && !r.m_bUncapturedDiscoveredCheck &&
      IsSquareAttackedByWhite(child, FileOf(to), RankOf(to)) &&
      !IsSquareAttackedByBlack(child, FileOf(to), RankOf(to))) {
    // A bishop left attacked and uncovered costs 2 primary points, but one secondary point when
    // the unblock delta is negative. Either way it forfeits the key-diagonal bonus below.
    if (r.m_cUnblockDelta < 0)
      ++s;
    else
      r.m_shPrimary += 2;
    hanging = true;
  }
  const std::uint16_t diagonal = KeyDiagonal(node);
  // The key diagonal is packed as two squares, the low byte one end and the high byte the other.
  if (call.Has(SH_KEYDIAGONAL) && !hanging && IsOnDiagonalOfMove(to, MakeMove(diagonal & 0xFF, diagonal >> 8)))
    r.m_shPrimary -= 3;
  if ((node->m_usNodeFlags & NF_SCORER_FLAG) != 0) {
    if (r.m_ucCapturedKind != 0) {
      r.m_shPrimary -= 2;
    } else {
      const std::uint8_t q = FindWhitePieceOnDiagonals(child, to);
      // Counts only a new attack: a White man is seen from the new square and none was seen from
      // the old one.
      if (q != NO_SQUARE && FindWhitePieceOnDiagonals(node, from) == NO_SQUARE) {
        --r.m_shPrimary;
        // A White pawn whose square ahead is occupied cannot step away, so attacking it gives 3 in
        // all. The test on q + 8 keeps the index on the board.
        if (node->m_ucSquares[q] == WHITE_PAWN && q + 8 < 64 && node->m_ucSquares[q + 8] != EMPTY) r.m_shPrimary -= 2;
      }
    }
  }
  const std::uint8_t* c = node->m_ucFigureCounts;
  if (c[FC_WHITE_KNIGHTS] != 0) {
    // A White knight in a corner: the squares it leaves by.
    constexpr struct { int corner, a, b; } exits[] = {{A1, D1, A4}, {H1, E1, H4}, {A8, 32, 59}, {H8, 60, 39}};
    // The two squares of an entry are the ends of the diagonal through both of the knight's jumps:
    // from D1 or A4 a bishop covers C2 and B3, the exits from A1. Moving from one end to the other
    // cancels out, and leaving the diagonal adds 2.
    for (const auto& e : exits) {
      if (node->m_ucSquares[e.corner] != WHITE_KNIGHT) continue;
      if (to == e.a || to == e.b) r.m_shPrimary -= 2;
      if (from == e.a || from == e.b) r.m_shPrimary += 2;
    }
  }
  if (!call.m_Call.m_bReduced && SideMaterial(node, true) < SideMaterial(node, false)) {
    const TZoneTerm x = ZoneTerm(call);
    // The division drops the fraction towards zero: a gain of 1 square changes nothing, a gain of
    // 3 takes 1 off.
    s -= (x.now - x.old) / 2;
  }
}

void KnightRules(TScorerCall& call, int& s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo, from = r.m_iFrom;
  if (r.m_ucCapturedKind <= KIND_PAWN && child->m_cWhiteKingChecker < 0 && !call.m_Pass.m_bWinnableCacheValue) {
    // Moving towards the centre lowers the score: B8 to C6 goes from 3 to 1 and gives -2.
    s += CentreDistance(to) - CentreDistance(from);
    if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0) {
      const int king = node->BlackKingSquare();
      // Coming two squares nearer to the own king takes 1 off; one square is lost in the division.
      s -= (KingDistance(from, king) - KingDistance(to, king)) / 2;
    }
    if (!call.m_Call.m_bReduced && IsLastMovedFigureCapturableForFree(child) &&
        TestBlackDefenceOfPawnSquare(child, to, 0))
      ++s;
  }
  if (call.m_Call.m_ucWhitePieces <= 2 && call.m_Call.m_ucBlackPieces >= 2) {
    constexpr int jumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    for (const auto& j : jumps) {
      const int f = FileOf(to) + j[0], rk = RankOf(to) + j[1];
      if (!OnBoard(f, rk)) continue;
      const TFigureCode man = child->m_ucSquares[SquareAt(f, rk)];
      // Each White bishop, rook or queen the knight now attacks takes 1 off; pawns, knights and
      // the king are not counted.
      if (man == WHITE_BISHOP || man == WHITE_ROOK || man == WHITE_QUEEN) --s;
    }
  }
  if (!call.m_Call.m_bReduced && call.m_Call.m_ucBlackKingFlights >= 3 && IsMovedFigureEnPrise(child)) {
    const std::uint8_t sole = FindSoleWhitePieceSquare(child);
    // An attacked knight goes unpunished only when Black is not behind in material and can take
    // White's sole strongest piece in return. Otherwise it costs 1, or 2 if White takes it for
    // nothing.
    if (SideMaterial(child, false) < SideMaterial(child, true) || sole == NO_SQUARE ||
        !CanBlackTakeOnSquare(child, sole))
      s += 1 + (IsLastMovedFigureCapturableForFree(child) ? 1 : 0);
  }
}

// RO1: the exchange test on the rook's square is left out.
bool SkipsExchangeTest(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int mb = SideMaterial(child, false), mw = SideMaterial(child, true);
  const std::uint8_t taken = r.m_ucCapturedKind;
  // The 5 stands for the rook written off: Black is still level or ahead without it.
  if ((taken & KIND_ROOK) != 0 && mb - 5 >= mw) return true;
  if (taken < KIND_BISHOP) return false;
  const std::uint8_t guarded = AnalyseLastBlackMoveSquare(child);
  if (guarded != NO_SQUARE && child->m_ucSquares[guarded] >= WHITE_BISHOP) return true;
  const int to = r.m_iTo;
  const int wk = child->WhiteKingSquare();
  int v = 0;
  // The White king is next to the rook, and neither side has another man bearing on the square.
  // The 2 eases the comparison below: with 20 against 16, 15 is too little but 17 is enough,
  // provided Black has three pieces.
  if (!call.m_Call.m_bReduced && KingDistance(to, wk) == 1 &&
      !IsSquareAttackedByBlackWithoutKing(child, FileOf(to), RankOf(to)) &&
      !IsSquareAttackedByWhiteWithoutKing(child, FileOf(to), RankOf(to)) && TestWithManRemoved(child, to, wk, to))
    v = 2;
  return mb - 5 + v >= mw && SidePieces(child, false) >= 3;
}

// RO2; false when the rook goes on to RO3.
bool RookExchangeTest(TScorerCall& call, int& s, int& sOut) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo;
  TAttackerList white, black;
  const std::uint8_t a = ListWhiteAttackersForExchange(child, FileOf(to), RankOf(to), white);
  if (a == 0) return false;
  const bool captured = r.m_ucCapturedKind != 0;
  // The king is the sole attacker and stands in check while a Black pawn can promote, so taking
  // the rook would let the pawn through. The rook then goes on to the positional rules.
  if (captured && call.m_Call.m_bBlackPawnPromotes && a == 1 && white[0] == node->WhiteKingSquare() &&
      child->m_cWhiteKingChecker >= 0 && CanBlackPawnPromoteSafely(child, call.m_Call.m_ucPromotingBlackPawn))
    return false;
  const std::uint8_t d = ListBlackAttackersForExchange(child, FileOf(to), RankOf(to), black);
  const int mb = SideMaterial(child, false), mw = SideMaterial(child, true);
  // Fewer defenders than attackers means the rook is lost. The cost is 2 or 3, a check adds 2, and
  // enough plies left add 1, so it reaches 6 at most.
  if (d < a) {
    r.m_shPrimary += (r.m_ucCapturedKind & KIND_ROOK) != 0 && mb >= mw && mb >= kRookCaptureMaterial ? 2 : 3;
    if (child->m_cWhiteKingChecker >= 0) {
      r.m_shPrimary += 2;
      if (call.PliesLeft() >= kRookCheckPlies) ++r.m_shPrimary;
    }
    sOut = s;
    return true;
  }
  // The attackers were listed on the child but are looked up on the node. That works because no
  // White man has moved between the two, and a captured one stood on the rook's own square.
  const std::uint8_t cheapest = SelectLeastValuableAttacker(node, a, white);
  if (cheapest == NO_SQUARE) return false;
  const TFigureCode man = node->m_ucSquares[cheapest];
  if (man == WHITE_PAWN) {
    r.m_shPrimary += 3;
    sOut = s;
    return true;
  }
  // With enough defenders, a rook, queen or king as the cheapest attacker is no threat worth
  // scoring here, so the rook goes on to the positional rules.
  if (man != WHITE_BISHOP && man != WHITE_KNIGHT) return false;
  // A bishop or knight would win the exchange: 2 more for a quiet move, nothing after a capture,
  // and 1 off if the capture was made beside the own king.
  if (!captured)
    sOut = s + 2;
  else
    sOut = KingDistance(to, node->BlackKingSquare()) <= 1 ? s - 1 : s;
  if (call.Has(SH_DONTLETFIGUREUNBLOCK) && IsKeptBlockedOnNode(node, r.m_iFrom)) ++r.m_shPrimary;
  return true;
}

void RookRules(TScorerCall& call, int& s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo, from = r.m_iFrom;
  // When the exchange test has scored the rook, the function returns and the positional terms
  // below do not apply.
  if (!call.m_Call.m_bShallow && !r.m_bUncapturedDiscoveredCheck && !SkipsExchangeTest(call)) {
    int out = s;
    if (RookExchangeTest(call, s, out)) {
      s = out;
      return;
    }
  }
  const int king = node->BlackKingSquare();
  if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0) {
    // Distances beyond 3 count as 3, so going from 7 to 4 gives 0, while going from 4 to 2 gives
    // -1.
    r.m_shPrimary += board_geometry::Sign(std::min(KingDistance(to, king), 3) - std::min(KingDistance(from, king), 3));
    return;
  }
  if (call.Has(SH_KEYLINE) && FileOf(to) == KeyLine(node)) {
    r.m_shPrimary -= 3;
    return;
  }
  // Four more reachable squares take 1 off; a change of 3 or less is lost in the division. The
  // node's count comes from the pass cache, one entry serving all replies of this rook.
  s -= (CountOrthogonalMobilityForBlack(child, to) - call.m_Pass.m_Mobility.Rook(call.m_pNode, from)) / 4;
  const int wk = node->WhiteKingSquare();
  const auto onKingLine = [&](int square) { return FileOf(square) == FileOf(wk) || RankOf(square) == RankOf(wk); };
  // Arriving on the White king's file or rank takes 1 off and leaving it adds 1; moving along it
  // gives 0.
  s += (onKingLine(from) ? 1 : 0) - (onKingLine(to) ? 1 : 0);
  if (SeesUndefendedWhiteMinorOnLines(child, to)) --s;
  if (node->m_ucFigureCounts[FC_BLACK_QUEENS] != 0) {
    const TZoneTerm x = ZoneTerm(call);
    s += x.old - x.now;
  }
}

bool WasLastMoveMajorCapture(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0 || board->m_pParent == nullptr) return false;
  // The parent board still shows the man that stood on the target square, which is how the
  // captured kind is recovered.
  const std::uint8_t kind = KindOf(board->m_pParent->m_ucSquares[board->m_LastMove.m_ucTo]);
  // While White has a bishop or knight left, the capture must have been of the rook kind; with no
  // pieces left, any piece will do.
  if (c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] != 0) return (kind & KIND_ROOK) != 0;
  return kind >= KIND_BISHOP;
}

bool DefendedByFreeBlackPawn(const TChessboard* child, int to) {
  return SomeBlackPawnTakingOnPasses(child, to, [child](int p) {
    // A pawn that shares no line with its king cannot be pinned, so the pin test is needed only
    // for aligned pawns.
    return !board_geometry::AreAligned(p, child->BlackKingSquare()) ||
           !IsPinnedToBlackKing(child, FileOf(p), RankOf(p));
  });
}

void QueenMobility(TScorerCall& call, int& s) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* child = r.m_pChild;
  if (r.m_ucCapturedKind != 0) return;
  const int mFrom = call.m_Pass.m_Mobility.Queen(call.m_pNode, r.m_iFrom);
  const int mTo = CountDiagonalMobilityForBlack(child, r.m_iTo) + CountOrthogonalMobilityForBlack(child, r.m_iTo);
  // A queen with at most 3 squares on the node is measured in steps of 4, otherwise in steps of 6.
  // From 8 to 20 gives 2, taken off the primary score because one count is 10 or less; from 12 to
  // 24 also gives 2, but in the secondary score.
  const int q = (mTo - mFrom) / (mFrom <= 3 ? 4 : 6);
  if (q != 0) {
    if (mTo <= 10 || mFrom <= 10)
      r.m_shPrimary = static_cast<std::int16_t>(r.m_shPrimary - q);
    else
      s -= q;
  } else if (mTo > 2 * mFrom && mFrom < 5) {
    // Catches a cramped queen whose gain is lost in the division: from 1 to 3 gives 2 / 4 = 0, yet
    // her mobility has more than doubled.
    --r.m_shPrimary;
  }
  const TZoneTerm x = ZoneTerm(call);
  s += x.old - x.now;
}

void QueenRules(TScorerCall& call, int& s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo;
  const int mb = SideMaterial(child, false), mw = SideMaterial(child, true);
  // The queen's rules split here: one that White cannot or need not take is scored by mobility,
  // and one that is lost is charged below without a mobility term.
  if (call.m_Call.m_bShallow || !IsSquareAttackedByWhite(child, FileOf(to), RankOf(to))) return QueenMobility(call, s);
  TAttackerList whiteTakers;
  // The first test also counts pinned men. If none of the attackers can really take, the queen is
  // not in danger.
  const std::uint8_t aw = ListUnpinnedWhiteAttackersWithKing(child, FileOf(to), RankOf(to), whiteTakers);
  if (aw == 0) return QueenMobility(call, s);
  const std::uint8_t taken = r.m_ucCapturedKind;
  bool toQU3 = taken >= KIND_BISHOP;
  if (taken == KIND_QUEEN && mb - 9 > mw) return QueenMobility(call, s);
  // The 9 stands for the queen written off. With a single White attacker, a Black man who covers
  // the square once that attacker has left it can take back, and the charge is waived; a covering
  // unpinned pawn skips this test.
  if (taken >= KIND_BISHOP && taken != KIND_QUEEN && mb - 9 > mw && !DefendedByFreeBlackPawn(child, to)) {
    TAttackerList list;
    if (ListWhiteAttackersForExchange(child, FileOf(to), RankOf(to), list) == 1 &&
        IsSquareAttackedByBlackOrKingVacating(child, FileOf(to), RankOf(to), list[0] & ATTACKER_SQUARE_MASK))
      return QueenMobility(call, s);
    toQU3 = true;
  }
  // A large surplus also waives the charge after a piece was taken: 30 against 16 passes, as 21 >=
  // 21, if Black has three pieces and White one at most.
  if (toQU3 && mb - 9 >= mw + 5 && SidePieces(child, false) >= 3 && SidePieces(child, true) <= 1)
    return QueenMobility(call, s);
  TAttackerList black;
  const std::uint8_t nb = ListBlackAttackersForExchange(child, FileOf(to), RankOf(to), black);
  int d = 0;
  // Entries from ATTACKER_PINNED up are marked as pinned and cannot take back.
  for (int i = 0; i < nb; ++i) d += black[i] < ATTACKER_PINNED;
  bool holds = false;
  // A lone defender does not count if the Black king is beside the queen and White has a second
  // attacker, since the king may not take on a square still attacked.
  const bool unanswered = d == 0 || (d == 1 && aw > 1 && KingDistance(to, node->BlackKingSquare()) == 1);
  if (!unanswered) {
    // A defended queen is in danger only if White can take with something worth less than 8;
    // otherwise the exchange is acceptable and mobility decides.
    holds = HoldsPieceWorthLessThan(child, aw, whiteTakers, kCheaperThanQueen);
    if (!holds) return QueenMobility(call, s);
  }
  const std::uint8_t* c = node->m_ucFigureCounts;
  // In this search mode, a queen given up just after White's last major piece was taken is charged
  // in the secondary score instead of the primary one.
  if (node->m_ucSearchMode == 2 && WasLastMoveMajorCapture(child) && c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] >= 2 &&
      call.m_Call.m_ucBlackPieces >= 3)
    s += 6;
  else
    r.m_shPrimary += taken == KIND_QUEEN ? (call.Has(SH_FINDFORCEDMATE) ? 1 : 4) : 5;
  if (!holds && child->m_cWhiteKingChecker >= 0) {
    if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0)
      r.m_shPrimary += 4;
    else
      s += 6;
  }
}

}  // namespace

void ScorePieceMoveRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const int above = r.m_iTo + 8;
  // The secondary score is gathered in s and written back after the switch. A rule that changed
  // r.m_shSecondary directly would have its change overwritten.
  int s = r.m_shSecondary;
  // Black pawns move down the board, so a runner on the square above now has this piece in its
  // way.
  if (above < 64 && call.m_Call.m_RunningBlackPawns.Contains(static_cast<std::uint8_t>(above))) ++s;
  switch (r.m_MovedMan) {
    case BLACK_BISHOP:
      BishopRules(call, s);
      break;
    case BLACK_KNIGHT:
      KnightRules(call, s);
      break;
    case BLACK_ROOK:
      RookRules(call, s);
      break;
    case BLACK_QUEEN:
      QueenRules(call, s);
      break;
    default:
      break;
  }
  r.m_shSecondary = static_cast<std::int16_t>(s);
}
