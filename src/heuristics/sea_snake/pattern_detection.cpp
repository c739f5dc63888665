/*
 * Decides whether a root position holds the sea-snake pattern and, when it does, stores it for the
 * search. Cheap preconditions come first, then the confinement analysis that names a tracked Black
 * piece with squares A and B, then the escort and duty search, and finally a target square for the
 * White king. One record travels through all the steps, and setting its square A to NO_SQUARE is
 * how a step rejects the pattern. Steps that alter the board work on it directly and restore it
 * from a saved copy. Recording is separate and runs after a successful detection.
 */
#include "heuristics/sea_snake/pattern_detection.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/sound_move_counts.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/sea_snake/bishop_region_scan.h"
#include "heuristics/sea_snake/king_approach_square.h"
#include "heuristics/sea_snake/pattern_analyses.h"
#include "heuristics/sea_snake/pattern_board_walks.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/king_route_search.h"
#include "predicates/side_move_lists.h"
#include "predicates/unstoppable_black_pawns.h"
#include "problem/chess_problem.h"
#include "search/candidate_services.h"
#include "search/heuristic_choice_services.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/square_probe_map.h"

namespace sea_snake {

namespace {

// Step 4 of the preconditions: the Black king's flights, each looked at as
// its new square, give at most one flight (none in check).
bool BlackKingNearlyShutIn(TChessboard* board) {
  // The sum runs over all flights together: two flights with one further square each give 2 and
  // fail, while a king with no flight at all gives 0 and passes. The flight list is copied out of
  // the search context first, so the loop does not depend on what the counting calls leave there.
  const int king = board->BlackKingSquare();
  const int flights = ListBlackKingFlightSquares(board);
  std::uint8_t squares[8];
  std::memcpy(squares, StateOf(board).m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares, sizeof squares);
  int further = 0;
  for (int i = 0; i < flights && i < 8; ++i) {
    const int f = squares[i];
    // The king leaves its old square while a flight is examined, so that it neither blocks a line
    // through that square nor occupies it; it must be put back before the next round.
    board->m_ucSquares[king] = EMPTY;
    further += IsWhite(board->m_ucSquares[f]) ? CountKingFlightSquaresWithout(board, FileOf(f), RankOf(f), f)
                                              : CountKingFlightSquaresAt(board, FileOf(f), RankOf(f));
    board->m_ucSquares[king] = BLACK_KING;
  }
  return board->m_cBlackKingChecker != CHECKER_NONE ? further == 0 : further <= 1;
}

bool HasMinorPieceOrPawn(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    // Men of either colour count, so a board with nothing but kings, queens and rooks fails here.
    const std::uint8_t kind = KindOf(board->m_ucSquares[s]);
    if (board->m_ucSquares[s] != EMPTY && (kind == KIND_PAWN || kind == KIND_BISHOP || kind == KIND_KNIGHT))
      return true;
  }
  return false;
}

// A line through the square from the king (with nothing between) and the
// first man beyond it; that man's code, EMPTY when none.
TFigureCode ManBeyondOnKingLine(const TChessboard* b, int king, int square, bool* diagonal) {
  // Works on the sign of the file and rank differences: with the king on e1 and the square e4 the
  // step is (0, 1), e2 and e3 must be empty, and the search for the man beyond starts at e5. The
  // diagonal flag is written only when the two squares share a line, so callers may read it only
  // after a result other than EMPTY.
  const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
  if (!(df == 0 || dr == 0 || df == dr || df == -dr)) return EMPTY;
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  *diagonal = sf != 0 && sr != 0;
  for (int f = FileOf(king) + sf, r = RankOf(king) + sr; SquareAt(f, r) != square; f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return EMPTY;
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return b->m_ucSquares[SquareAt(f, r)];
  return EMPTY;
}

// Ignores colour, so callers test that first. A queen fits either kind of line, a bishop a
// diagonal one and a rook a straight one.
bool SlidesOn(TFigureCode code, bool diagonal) {
  const std::uint8_t kind = KindOf(code);
  return kind == KIND_QUEEN || kind == (diagonal ? KIND_BISHOP : KIND_ROOK);
}

// True when the Black king has no flight and at least one Black rook is frozen by a pin; the first
// such rook settles it, and without one the result is false. The king is lifted during the flight
// test so that it cannot shield squares behind it: with a White rook on a8 and the king on e8, f8
// counts as attacked.
bool AllPinnedRooksHaveNoEscape(TChessboard* board) {
  const int king = board->BlackKingSquare();
  board->m_ucSquares[king] = EMPTY;
  bool flight = false;
  ForEachNeighbour(king, [&](int n) {
    if (!IsBlack(board->m_ucSquares[n]) && !IsSquareAttackedByWhite(board, FileOf(n), RankOf(n))) flight = true;
  });
  board->m_ucSquares[king] = BLACK_KING;
  if (flight) return false;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == BLACK_ROOK && IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s))) return true;
  return false;
}

// Step 11: the region a tracked bishop can still use; a wide one is not
// kept.
void MeasureBishopRegion(TChessboard* b, TTrackedPiece* record) {
  // The wide flag comes from the full count, not from the copied list, which stops at the short
  // list's capacity. A region of three squares leaves the flag at 0, one of four sets it. When the
  // walk reports false, the record's list stays as it was.
  TSquareList<64> region;
  if (!WalkBlackBishopRegion(b, record->m_ucSquareA, record->m_ucSquareB, record->m_ucProbeResult, &region)) {
    record->m_bWideBishopRegion = 0;
    return;
  }
  record->m_BishopRegion.Clear();
  for (int i = 0; i < region.m_ucCount && i < TShortSquareList::kCapacity; ++i)
    record->m_BishopRegion.Add(region.m_ucSquares[i]);
  record->m_bWideBishopRegion = region.m_ucCount > 3 ? 1 : 0;
}

// The probe map of the pattern: the second square and the target chosen,
// then the square probe map of the record (and the route to the target).
void BuildSnakeProbeMap(TChessboard* board, TTrackedPiece* record, TSeaSnakeAnalysis* analysis) {
  // The map is filled before any early return, so a pattern dropped below still leaves every byte
  // defined.
  std::memset(analysis->m_ProbeMap.m_cMap, static_cast<int>(0xFE), sizeof analysis->m_ProbeMap.m_cMap);
  // B is not chosen here: the confinement analysis names it together with A
  // (the piece's own square when its list adds none), and the clean-up drops
  // both together, so a found piece always has it. The approach square and
  // the steps below take a missing B as none.
  record->m_ucTarget =
      FindWhiteKingApproachSquare(board, record->m_ucSquareA, record->m_ucSquareB, record->Bytes().data());
  // Clearing A makes Found() false, which DetectSeaSnake tests right after this call.
  if (record->m_ucTarget == NO_SQUARE) {
    record->m_ucSquareA = NO_SQUARE;
    return;
  }
  // Makes B the square beside the target where possible, since the loop below examines B alone.
  if (record->m_ucSquareB < 64 && KingDistance(record->m_ucSquareA, record->m_ucTarget) <= 1)
    std::swap(record->m_ucSquareA, record->m_ucSquareB);
  // B is acceptable when it is not next to the target, or when Black guards it too little, not
  // counting a man on the target itself. Two other attackers, or a single one standing on A, make
  // it unfit; a single one elsewhere does not. An unfit B is swapped with A and the other square
  // gets the same test, so the pattern is dropped only when both squares fail.
  for (int pass = 0; pass < 2 && record->m_ucSquareB < 64; ++pass) {
    if (KingDistance(record->m_ucSquareB, record->m_ucTarget) != 1) break;
    TAttackerList attackers;
    const int n =
        ListBlackAttackersForExchange(board, FileOf(record->m_ucSquareB), RankOf(record->m_ucSquareB), attackers);
    int others = 0, single = -1;
    for (int i = 0; i < n; ++i)
      if ((attackers[i] & ATTACKER_SQUARE_MASK) != record->m_ucTarget) {
        ++others;
        single = attackers[i] & ATTACKER_SQUARE_MASK;
      }
    if (others < 2 && !(others == 1 && single == record->m_ucSquareA)) break;
    if (pass == 1) {
      record->m_ucSquareA = NO_SQUARE;
      return;
    }
    std::swap(record->m_ucSquareA, record->m_ucSquareB);
  }
  // The square probe map of the record, built with the context's tracked-piece
  // record, which is put back afterwards: only a recorded pattern changes it.
  std::uint8_t* tracked = StateOf(board).m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  std::uint8_t kept[sizeof StateOf(board).m_HeuristicLine.m_Tracking.m_ucTrackedPiece];
  std::memcpy(kept, tracked, sizeof kept);
  // These slots follow the order of Bytes(). Slot 3 is cleared first because the result square is
  // read back from it after the build; it stays NO_SQUARE unless the build writes it.
  tracked[0] = record->m_ucSquareA;
  tracked[1] = record->m_ucSquareB;
  tracked[2] = record->m_ucTarget;
  tracked[3] = NO_SQUARE;
  tracked[4] = record->m_ucCode;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMap(SquareProbeVariantFor(StateOf(board).m_HeuristicLine.m_Tracking.m_ucSquareProbeVariant), board,
                      &analysis->m_ProbeMap, tracked, &resolved);
  record->m_ucProbeResult = tracked[3];
  std::memcpy(tracked, kept, sizeof kept);
}

}  // namespace

int CountMobileBlackFigures(TChessboard* board, std::uint8_t* last) {
  TChessboard* b = board;
  if (b->IsWhiteToMove()) b = MakeWhitePassOnChildSlot(board);
  // A pass that cannot be made counts as no mobile figure, which IsSeaSnakeCandidate treats as a
  // rejection.
  if (b == nullptr) return 0;
  const bool passInCheck = b != board && IsPassInCheck(b);
  // After a pass in check the checking man counts without a test, and the
  // others by a legal move: make-move is not asked while White stands in
  // check.
  const int checker = passInCheck ? b->m_pParent->m_cWhiteKingChecker : CHECKER_NONE;
  int count = 0;
  // The scan stops at two because callers only distinguish none, one and more. With a result of 2,
  // *last names the second figure found, so it identifies the mobile figure only when the result
  // is 1.
  for (int s = 0; s < 64 && count < 2; ++s) {
    const TFigureCode c = b->m_ucSquares[s];
    if (!IsBlack(c) || !IsFigure(c)) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateBlackFigureMoves(b, s, moves);
    bool legal = s == checker || (passInCheck && DropIllegalBlackMoves(b, moves, static_cast<std::uint8_t>(n)) > 0);
    for (int i = 0; i < n && !legal && !passInCheck; ++i) {
      // Each try gets a fresh copy, because making the move changes the board it is made on. One
      // accepted move is enough for the figure.
      TChessboard* child = CopyIntoChildSlot(b);
      if (child == nullptr) break;
      TMove move = moves[i];
      legal = MakeBlackMove(child, move, false) != MAKE_MOVE_REFUSED;
    }
    if (!legal) continue;
    ++count;
    if (last != nullptr) *last = static_cast<std::uint8_t>(s);
  }
  return count;
}

bool IsSeaSnakeCandidate(TChessboard* board) {
  if (board->m_usPliesLeft < 15 || !HasMinorPieceOrPawn(board)) return false;
  if (CountWhiteKingFlightSquares(board) == 0 || !BlackKingNearlyShutIn(board)) return false;
  if (HasUnstoppableBlackPawn(board)) return false;
  std::uint8_t last = NO_SQUARE;
  const int mobile = CountMobileBlackFigures(board, &last);
  if (mobile == 0) return false;
  // The sound moves of a lone mobile figure are counted only if White is not to move while in
  // check. Two sound moves are still accepted, three reject the position.
  if (mobile == 1 && (!board->IsWhiteToMove() || board->m_cWhiteKingChecker == CHECKER_NONE) &&
      CountSoundMovesOfBlackManAnySide(board, last) > 2)
    return false;
  if (WhiteKingCannotEscapeChecks(board)) return false;
  return sound_move_counts::CountBlackFiguresWithSafeMove(board) <= 3;
}

// Scans file by file from the first rank up. It returns at once on a suitable square for which
// CanBlackMoveAnyMan is false, and otherwise falls back to the first suitable square met.
std::uint8_t FindWhiteKingRetreatSquare(TChessboard* board) {
  const int blackKing = board->BlackKingSquare();
  if (KingDistance(board->WhiteKingSquare(), blackKing) > 3) return NO_SQUARE;
  bool safe[64];
  for (const int s : board_geometry::kAllSquares) safe[s] = !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s));
  int first = -1;
  for (int f = 0; f < 8; ++f)
    for (int r = 0; r < 8; ++r) {
      const int s = SquareAt(f, r);
      if (!safe[s] || board->m_ucSquares[s] != EMPTY || KingDistance(s, blackKing) < 4) continue;
      // The two safe neighbours must be different and touch: beside d4, c3 and d3 form a pair,
      // while c3 and e3 are two files apart and do not. Neighbours need to be unattacked but not
      // empty.
      bool pair = false;
      ForEachNeighbour(s, [&](int n) {
        if (!safe[n] || pair) return;
        ForEachNeighbour(s, [&](int m) { pair = pair || (m != n && safe[m] && KingDistance(m, n) == 1); });
      });
      if (!pair) continue;
      if (!CanBlackMoveAnyMan(board, s)) return static_cast<std::uint8_t>(s);
      if (first < 0) first = s;
    }
  return first < 0 ? NO_SQUARE : static_cast<std::uint8_t>(first);
}

std::uint8_t IsMateWithoutMan(TChessboard* board, int square) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return NO_SQUARE;
  bool diagonal = false;
  // A White slider behind the man would give check as soon as the man is lifted, so the question
  // has no useful answer and NO_SQUARE is returned. The next test is the mirror case: a Black
  // slider would then attack the White king, which counts as no mate.
  const TFigureCode beyondBlack = ManBeyondOnKingLine(board, board->BlackKingSquare(), square, &diagonal);
  if (IsWhite(beyondBlack) && SlidesOn(beyondBlack, diagonal)) return NO_SQUARE;
  const TFigureCode beyondWhite = ManBeyondOnKingLine(board, board->WhiteKingSquare(), square, &diagonal);
  if (IsBlack(beyondWhite) && SlidesOn(beyondWhite, diagonal)) return 0;
  TChessboard* copy = CopyIntoChildSlot(board);
  if (copy == nullptr) return 0;
  // The copy takes over the board's own parent and ply count, so it stands in for the same
  // position rather than for one a move later.
  copy->m_pParent = board->m_pParent;
  copy->m_usPliesLeft = board->m_usPliesLeft;
  LiftFigureFromSquare(copy, square);
  copy->m_uiSpecialHeuristics = 0;
  // The key has to be computed after the man is lifted and the special heuristics are cleared, so
  // that it describes the changed copy and not the original position.
  copy->m_iHeuristicsKey = ComputeHeuristicsKey(copy);
  if (copy->m_usPliesLeft == 1) return IsWhiteMateInOne(copy) ? 1 : 0;
  // Three plies are White, Black, White, the length of a mate in two; a root with 15 plies left is
  // therefore searched with 3.
  if (copy->m_usPliesLeft > 3) copy->m_usPliesLeft = 3;
  return IsWhiteMateInTwo(copy) ? 1 : 0;
}

bool AnalyseConfinementAndEscort(TChessboard* board, TTrackedPiece* out, TSeaSnakeAnalysis* analysis) {
  // Step 2: the White king moved off for the analysis when the kings are close.
  const TChessboard saved = *board;
  bool relocated = false;
  // The retreat search accepts kings up to three steps apart, so its own distance limit never
  // rejects a call from here. If it finds no square, the analysis runs with the king where it
  // stands.
  if (board->IsWhiteToMove() && KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 2) {
    const std::uint8_t retreat = FindWhiteKingRetreatSquare(board);
    if (retreat != NO_SQUARE) {
      // The king's square and its stored file and rank must change together, since code that asks
      // for the king's position may use either. The saved copy undoes all of it after the
      // analysis.
      board->m_ucSquares[board->WhiteKingSquare()] = EMPTY;
      board->m_ucSquares[retreat] = WHITE_KING;
      board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(retreat));
      board->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(retreat));
      relocated = true;
    }
  }
  // Step 3: the confinement analysis.
  TTrackedPiece& record = *out;
  record = TTrackedPiece{};
  const int bk = board->BlackKingSquare();
  // Moving the White king away can open a White line on the Black king. Such a position is not
  // analysed, and the record stays empty.
  if (!(relocated && IsSquareAttackedByWhite(board, FileOf(bk), RankOf(bk))))
    record = AnalyseBlackConfinement(board, analysis);
  *board = saved;
  // Steps 4 and 5: the piece's code; a square B held by White, or a last mobile man, ends it.
  if (record.m_ucSquareA < 64) record.m_ucCode = board->m_ucSquares[record.m_ucSquareA];
  // Runs on the restored board, so B is checked against the real placement of the White men,
  // including the king.
  if ((record.m_ucSquareB < 64 && IsWhite(board->m_ucSquares[record.m_ucSquareB])) ||
      (record.m_ucSquareA < 64 && IsBlackStalematedWithoutMan(board, record.m_ucSquareA)))
    record.m_ucSquareA = record.m_ucSquareB = NO_SQUARE;
  // A piece dropped just above keeps its code, so its lists remain; they are cleared when no piece
  // was named.
  if (record.m_ucCode == NO_SQUARE) {
    analysis->m_EscortDuties.Clear();
    analysis->m_BlockedPawns.Clear();
  }
  if (!record.Found()) return false;
  // Step 6: the escort and the duties.
  return FindEscortAndDuties(board, &record, analysis);
}

// Runs without the preconditions DetectSeaSnake applies; the record and the lists are thrown away
// and only the verdict is returned.
bool IsSeaSnakeEscortFound(TChessboard* board) {
  TTrackedPiece record;
  TSeaSnakeAnalysis analysis;
  return AnalyseConfinementAndEscort(board, &record, &analysis);
}

TTrackedPiece DetectSeaSnake(TChessboard* board, TSeaSnakeAnalysis* analysis) {
  // Step 1: the preconditions.
  if (!IsSeaSnakeCandidate(board) || board->m_cWhiteKingChecker != CHECKER_NONE) return {};
  // When no Black pawn can move and at most one figure is mobile, the position goes on only with a
  // frozen rook beside a king without flights, or with a king caged by pawns.
  if (!CanAnyBlackPawnMove(board) && CountMobileBlackFigures(board) <= 1 && !AllPinnedRooksHaveNoEscape(board) &&
      !IsBlackKingCagedByPawns(board))
    return {};
  // Steps 2 to 6.
  TTrackedPiece record;
  // A piece may have been found although the escort search failed. An empty record is returned
  // then, because callers go by Found() alone.
  if (!AnalyseConfinementAndEscort(board, &record, analysis)) return record.Found() ? TTrackedPiece{} : record;
  const TChessboard saved = *board;
  // Step 7: the probe map, or the target from the escort's route.
  if (record.m_cEscortRook < 0) {
    BuildSnakeProbeMap(board, &record, analysis);
    *board = saved;
  } else {
    // The route leads to A, so the entry before its last is where the king stands to reach the
    // piece: with four entries that is index 2. A shorter route than two entries gives no target.
    const std::size_t n = analysis->m_Route.size();
    record.m_ucTarget = n >= 2 ? analysis->m_Route[n - 2].m_ucSquare : NO_SQUARE;
  }
  // Step 8: the tracked piece was lost on the way.
  if (!record.Found()) {
    analysis->m_bTrackedPieceLost = true;
    return record;
  }
  // Step 9: the probe map into the problem's cache.
  TChessProblem* problem = ProblemOf(board);
  if (problem != nullptr && problem->m_mapSquareProbes != nullptr) {
    const TResolvedProbeSquares none;
    StoreSquareProbeMapInCache(*problem->m_mapSquareProbes, board, analysis->m_ProbeMap.m_cMap, record.m_ucSquareA,
                               record.m_ucSquareB, record.m_ucTarget, none, TProbeStore::kReplacing);
  }
  // Steps 10 and 11: the mate without the piece, the caged king, a bishop's region.
  std::uint8_t at = NO_SQUARE;
  // A and B may have been swapped while the probe map was built, so the piece can stand on either.
  // Its code decides which, and relocation is tried only when neither square holds it.
  if (board->m_ucSquares[record.m_ucSquareA] == record.m_ucCode)
    at = record.m_ucSquareA;
  else if (record.m_ucSquareB < 64 && board->m_ucSquares[record.m_ucSquareB] == record.m_ucCode)
    at = record.m_ucSquareB;
  else
    at = RelocateTrackedPiece(board, record.Bytes().data());
  // The comparison with 1 folds the undecided result 255 into 0. The flag must be settled before
  // the bishop's region, which is measured only when it is 0.
  if (at < 64) record.m_bMateWithoutPiece = IsMateWithoutMan(board, at) == 1 ? 1 : 0;
  record.m_bBlackKingCaged = IsBlackKingCagedByPawns(board) ? 1 : 0;
  if (record.m_ucCode == BLACK_BISHOP && record.m_bMateWithoutPiece == 0) MeasureBishopRegion(board, &record);
  return record;
}

void RecordSeaSnake(TChessboard* board, const TTrackedPiece& record, const TSeaSnakeAnalysis& analysis) {
  const std::array<std::uint8_t, 5> bytes = record.Bytes();
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  // Slots 0 to 4 take A, B, target, probe result and code, the same layout BuildSnakeProbeMap
  // uses; slot 5 is the mate flag.
  for (int i = 0; i < 5; ++i) line.m_Tracking.m_ucTrackedPiece[i] = bytes[i];
  line.m_Tracking.m_ucTrackedPiece[5] = record.m_bMateWithoutPiece;
  TSeaSnakeData& data = WritableSeaSnake(line).m_SeaSnake;
  // The numbering is crossed: A goes into square 2 and B into square 1. The signed fields turn a
  // missing square, 255, into -1.
  data.m_cPendulumSquare2 = static_cast<std::int8_t>(record.m_ucSquareA);
  data.m_cPendulumSquare1 = static_cast<std::int8_t>(record.m_ucSquareB);
  data.m_cApproachSquare = static_cast<std::int8_t>(record.m_ucTarget);
  data.m_ucTurnBackSquare = record.m_ucProbeResult;
  data.m_ucPendulumPiece = record.m_ucCode;
  data.m_bPawnTarget = record.m_bPawnTarget;
  data.m_bParityFromSquare = record.m_bWideBishopRegion;
  data.m_DetectionSquares = analysis.m_ParalysedPieces;
  WritableSeaSnake(line).m_SeaSnakeLists.m_FreeBlackMen = analysis.m_FreeBlackMen;
  TChessProblem* problem = ProblemOf(board);
  // The search context is already filled at this point, so without a problem or its map only the
  // guard duties go unrecorded.
  if (problem == nullptr || problem->m_mapIndicationSquares == nullptr) return;
  TIndicationSquares& squares = *problem->m_mapIndicationSquares;
  // Old entries are cleared first, so duties of an earlier pattern cannot mix with these. The map
  // is keyed by the White man's square, then by the Black figure's.
  squares.clear();
  for (const auto& [man, duties] : analysis.m_Duties)
    for (const auto& [black, kept] : duties) squares[man][black].assign(kept.begin(), kept.end());
}

bool DetectAndRecordSeaSnake(TChessboard* board) {
  TSeaSnakeAnalysis analysis;
  const TTrackedPiece record = DetectSeaSnake(board, &analysis);
  // Without a pattern nothing is recorded, and what the context held in these fields before stays
  // there.
  if (!record.Found()) return false;
  RecordSeaSnake(board, record, analysis);
  return true;
}

}  // namespace sea_snake
