/*
 * Analyses a White-to-move board in two stages. The quick answer judges each White move by the
 * worst Black reply, reading reached positions from the global register or from small-material
 * rules; one position it cannot decide drops the whole quick answer. The depth loop then searches
 * a set of depths chosen from the plies left, the shortest mate already known and the heuristics
 * in force. Both stages fill the same result, and the quick one changes the board's heuristics
 * word and key, which it must put back before the loop reads them.
 */
#include "session/position_analysis.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/global_register_answer.h"
#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_patterns.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/white_move_steps.h"
#include "predicates/blocked_positions.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/side_move_lists.h"
#include "problem/position_legality.h"
#include "register/solved_positions_store.h"
#include "search/mate_in_one.h"
#include "session/analysis_run.h"
#include "session/defence_searches.h"
#include "session/heuristic_restore.h"
#include "session/solution_texts.h"
#include "session/solve_start.h"

namespace {

constexpr int kMaxRegisterMen = 5;  // besides the kings
// Answers for boards with fewer plies are not stored: an 11-ply analysis leaves no entry, a 13-ply
// one can.
constexpr int kStoredPositionPlies = 13;
constexpr int kDeepProbeDepth = 13;
// Exclusive bound: 15 plies get no deep probe, 17 do.
constexpr int kDeepProbeMinPlies = 15;
// The quick answer's keys: 0 no mate, n > 0 mate in n plies counting
// White's move.
constexpr std::int16_t kNoMateKey = 0;

int MenBesidesKings(const TChessboard* board) {
  int men = 0;
  for (const TFigureCode code : board->m_ucSquares) men += code != EMPTY && KindOf(code) != KIND_KING ? 1 : 0;
  return men;
}

// The reply captured, or the White move before it (on the parent).
bool MoveCaptured(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  // The board already holds the moved man on its target square, so only the parent can show what
  // stood there before. A move from a square to itself is a pass and takes nothing.
  const TMove last = board->m_LastMove;
  return last.m_ucFrom != last.m_ucTo && parent->m_ucSquares[last.m_ucTo & 63] != EMPTY;
}

using board_geometry::IsCorner;

// Counts Black men on the squares touching the Black king. OnBoard is tested before the square is
// indexed, so a king in a corner simply has three neighbours instead of eight.
int BlackMenAround(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int men = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(kf + df, kr + dr) && IsBlack(board->m_ucSquares[SquareAt(kf + df, kr + dr)]))
        ++men;
  return men;
}

// False only means that the rule could not exclude a mate. No rule built on this ever claims that
// White mates.
TLowMaterialVerdict Verdict(bool noMate) {
  return noMate ? TLowMaterialVerdict::NoMate : TLowMaterialVerdict::Undecided;
}

// One White bishop and nothing else: Black's own men must box the king in.
TLowMaterialVerdict LoneBishopRule(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  const int around = BlackMenAround(board);
  if (around == 0) return TLowMaterialVerdict::NoMate;
  // With exactly one neighbour the king's square decides: a corner, b8 or g8 leaves the verdict
  // open, while e8 gives NoMate. Two or more neighbours leave it open everywhere.
  const bool tightSquare = IsCorner(king) || king == SquareAt(6, 7) || king == SquareAt(1, 7);
  return Verdict(around == 1 && !tightSquare);
}

// One White knight and nothing else.
TLowMaterialVerdict LoneKnightRule(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int kf = board->m_cBlackKingFile;
  bool pawnOnKingFile = false;
  if (kf == 0 || kf == 7)
    for (int rank = 0; rank < 8; ++rank)
      pawnOnKingFile |= KindOf(board->m_ucSquares[SquareAt(kf, rank)]) == KIND_PAWN &&
                        IsBlack(board->m_ucSquares[SquareAt(kf, rank)]);
  const int blackMen =
      c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + c[FC_BLACK_PAWNS];
  // Tested before the men are counted, so a king on the a or h file with a single Black pawn on
  // that file stays undecided rather than falling under the next rule.
  if (pawnOnKingFile) return TLowMaterialVerdict::Undecided;
  if (blackMen <= 1) return TLowMaterialVerdict::NoMate;
  const int around = BlackMenAround(board);
  const int edge = board->EdgeDistanceOfBlackKing() == 0 ? 3 : 0;
  const int corner = IsCorner(board->BlackKingSquare()) ? 2 : 0;
  const int far = KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) > 2 ? 1 : 0;
  // A corner scores at least 3 + 2 = 5 and so is never ruled out here. On another edge square with
  // the White king within two squares, one neighbour (3 + 1) already leaves it open; with that
  // king farther off it takes two. Away from the edge it takes four neighbours, or five.
  return Verdict(corner + edge + around < 4 + far);
}

// Two White knights and nothing else.
TLowMaterialVerdict TwoKnightsRule(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_PAWNS] + c[FC_BLACK_PAWNS] != 0) return TLowMaterialVerdict::Undecided;
  const bool offEdge = board->EdgeDistanceOfBlackKing() != 0;
  const int queens = c[FC_BLACK_QUEENS], rooks = c[FC_BLACK_ROOKS];
  const int minors = c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  const int pieces = queens + rooks + minors;
  if (pieces == 0) {
    if (offEdge) return TLowMaterialVerdict::NoMate;
    const TChessboard* parent = board->m_pParent;
    // White is to move, so the board's last move is Black's reply and the parent's last move is
    // the White move before it.
    const bool blackCaptured = MoveCaptured(board);
    const bool whiteCaptured = parent != nullptr && MoveCaptured(parent);
    // Against a bare king on the edge the last two moves matter: a capture by Black leaves the
    // verdict open, and no capture by either side gives NoMate.
    if (blackCaptured) return TLowMaterialVerdict::Undecided;
    if (!whiteCaptured) return TLowMaterialVerdict::NoMate;
    return Verdict(parent->m_LastMove.IsNull());
  }
  if (minors != 0) return TLowMaterialVerdict::Undecided;
  if (offEdge) return TLowMaterialVerdict::NoMate;
  // Black has only queens and rooks left here, so a short mate test decides: mate in one without a
  // rook, mate in two with one. A mate that is found still yields Undecided, because this verdict
  // carries no length.
  if (rooks == 0) return Verdict(!IsWhiteMateInOne(board));
  return Verdict(!WhiteMatesInTwo(board));
}

// How the reached position (White to move) counts for the quick answer:
// the longest mate so far grows, the White move is no key, or the answer
// gives up.
enum class TReplyJudgement : std::uint8_t { Mate, NoMate, GiveUp };

// The rules can refute a White move but cannot supply a mate length, so anything short of NoMate
// has to end the quick answer.
TReplyJudgement ByLowMaterial(TChessboard* reached) {
  return LowMaterialVerdict(reached) == TLowMaterialVerdict::NoMate ? TReplyJudgement::NoMate : TReplyJudgement::GiveUp;
}

TReplyJudgement JudgeReachedPosition(TChessboard* reached, int& longest) {
  if (ReachedPositionSource(reached) == TReachedPositionSource::LowMaterial) return ByLowMaterial(reached);
  const TGlobalRegisterPin reg(GetGlobalRegister(reached));
  if (!reg) {
    // The node flag is set or cleared to match whether a register was found for this very
    // position.
    reached->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
    return ByLowMaterial(reached);
  }
  reached->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  // "No data" is no verdict: the quick answer leaves the position to the search.
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(reached));
  if (!answer.IsKnown()) return TReplyJudgement::GiveUp;
  if (answer.m_Verdict == TGlobalRegisterVerdict::NoMate) return TReplyJudgement::NoMate;
  // Black chooses the reply that holds out longest, so the maximum counts: replies that lose in 3
  // and in 5 plies leave 5.
  longest = std::max<int>(longest, answer.m_usPlies);
  return TReplyJudgement::Mate;
}

// The quick answer's key of a White move made on `after` (Black to move),
// or false when it gives up.
bool JudgeWhiteMove(TChessboard* after, std::int16_t& key) {
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackReplies(after, replies);
  int longest = 0;
  bool anyReply = false;
  for (std::uint8_t i = 0; i < count; ++i) {
    TChessboard* reached = CopyIntoChildSlot(after);
    if (reached == nullptr) return false;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(reached, reply, false);
    // A refused reply does not count as a reply. If all are refused, the position is handled as
    // mate or stalemate below.
    if (made == MAKE_MOVE_REFUSED) continue;
    anyReply = true;
    // One doubtful reply settles the White move as no key. Returning true means that the move was
    // judged, not that it mates.
    if (made == MAKE_MOVE_DOUBTFUL) {
      key = kNoMateKey;
      return true;
    }
    switch (JudgeReachedPosition(reached, longest)) {
      case TReplyJudgement::Mate:
        break;
      case TReplyJudgement::NoMate:
        key = kNoMateKey;
        return true;
      case TReplyJudgement::GiveUp:
        return false;
    }
  }
  // Without a reply, check means mate by the move itself (key 1) and no check means stalemate.
  // Otherwise the White move and the reply are added: a reached position lost in 3 plies gives key
  // 5.
  if (!anyReply)
    key = after->m_cBlackKingChecker != CHECKER_NONE ? 1 : kNoMateKey;
  else
    key = longest != 0 ? static_cast<std::int16_t>(longest + 2) : kNoMateKey;
  return true;
}

// Step 4: every White move judged by the precalculated data, or nothing.
bool QuickRegisterAnswer(TChessboard* board, TPositionAnalysisResult& result) {
  const int plies = board->m_usPliesLeft;
  if (plies < 3) return false;
  {
    // The pin lives only inside this block, which merely asks whether the board has a register at
    // all. JudgeReachedPosition takes its own pin when it reads one.
    const TGlobalRegisterPin reg(GetGlobalRegisterForNode(board));
    if (!reg) return false;
  }
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t heuristicsKey = board->m_iHeuristicsKey;
  // The moves are judged with every heuristic off except the single queen mate, which
  // ReachedPositionSource still tests. The key is computed from the word, so it must follow the
  // change.
  board->m_uiSpecialHeuristics &= SH_SINGLEQUEENMATE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  // The map is ordered by key, so the texts and keys built from it come out shortest mate first.
  std::map<std::int16_t, std::vector<TMove>> judged;
  TMove moves[MAX_MOVES];
  const std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  bool complete = true;
  for (std::uint8_t i = 0; i < count && complete; ++i) {
    TChessboard* after = CopyIntoChildSlot(board);
    TMove move = moves[i];
    if (after == nullptr || MakeWhiteMove(after, move) == MAKE_MOVE_REFUSED) continue;
    std::int16_t key = kNoMateKey;
    complete = JudgeWhiteMove(after, key);
    if (complete) judged[key].push_back(moves[i]);
  }
  // Restored before the completeness test, so that the depth loop gets the original word and key
  // after a failed quick answer too.
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = heuristicsKey;
  if (!complete) return false;

  // The texts: the keys within the plies, then the longer mates. Every
  // group is led by its mate length as the board shown has it (the key is
  // the plies counting White's move), so that the user can check it there.
  result.m_bFromRegister = true;
  for (const auto& [key, group] : judged) {
    if (key == kNoMateKey) continue;
    // Plies become moves: key 1 gives #1, key 5 gives #3.
    const std::string label = "#" + std::to_string((key + 1) / 2) + " ";
    if (key > plies)
      result.m_sText += " >> " + label;
    else
      result.m_sText += (result.m_sText.empty() ? "" : " | ") + label;
    std::vector<std::uint8_t> kinds;
    for (const TMove& move : group) kinds.push_back(MoveMateKind(board, move));
    result.m_sText += FormatSolutionMoves(board, group, &kinds);
    if (key <= plies) {
      for (const TMove& move : group) {
        result.m_vKeys.push_back(move);
        result.m_Depths[move] = static_cast<std::uint16_t>(key);
      }
    } else if (result.m_vKeys.empty()) {
      // Shorter groups come first in the map, so by now m_vKeys holds every key within the plies.
      // The longer mates are therefore collected only when there is no such key.
      result.m_sLongerMates += " >> " + label + FormatSolutionMoves(board, group, nullptr);
    }
  }
  // This is a full answer even when no move mates: the keys and text stay empty and the depth loop
  // is not run.
  return true;
}

}  // namespace

TReachedPositionSource ReachedPositionSource(TChessboard* reached) {
  constexpr auto kRules = TReachedPositionSource::LowMaterial;
  if (!IsRegisterComparable(reached)) return kRules;
  const int men = MenBesidesKings(reached);
  // Bare kings need no data, since the small-material rules give NoMate at once.
  if (men == 0) return kRules;
  if (men <= kMaxRegisterMen) return TReachedPositionSource::Register;
  const bool atRoot = reached->m_usPliesLeft == reached->m_usRootPlies;
  const bool captured = MoveCaptured(reached);
  const bool singleQueen = (reached->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0;
  // Above five men a single queen mate search skips this test, but off the root it must still pass
  // the ones below.
  if (!singleQueen && !((atRoot || captured || reached->m_LastMove.PromotionKind() != 0) &&
                        (AreBlackPiecesBlockedWithoutWhiteQueen(reached, false) ||
                         AreBlackPiecesBlockedWithoutWhiteQueen(reached, true))))
    return kRules;
  if (atRoot) return TReachedPositionSource::Register;
  if (reached->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return kRules;
  const TRootState& root = StateOf(reached).m_Root;
  const int to = reached->m_LastMove.m_ucTo;
  using white_move_steps::ListContains;
  if (captured && ListContains(root.m_ucPosTypeMenSquares, root.m_ucPosTypeMenCount, 64, to) &&
      !ListContains(root.m_ucBlockedPawnSquares, root.m_ucBlockedPawnCount, 64, to))
    return kRules;
  return TReachedPositionSource::Register;
}

// Sorts the position by White's material, and a queen or rook leaves it undecided at once. Only
// pawns alone, a lone minor piece or two knights without White pawns reach a rule; two bishops, or
// bishop and knight, stay undecided.
TLowMaterialVerdict LowMaterialVerdict(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0) return TLowMaterialVerdict::Undecided;
  const int bishops = c[FC_WHITE_BISHOPS], knights = c[FC_WHITE_KNIGHTS], pawns = c[FC_WHITE_PAWNS];
  const int minors = bishops + knights;
  if (minors > 2) return TLowMaterialVerdict::Undecided;
  // With pawns alone, TestWhitePawnsAgainstPlies must return true for NoMate.
  if (minors == 0) return Verdict(pawns == 0 || TestWhitePawnsAgainstPlies(board));
  if (minors == 1) {
    if (pawns != 0) return TLowMaterialVerdict::Undecided;
    return bishops == 1 ? LoneBishopRule(board) : LoneKnightRule(board);
  }
  if (knights != 2 || pawns != 0) return TLowMaterialVerdict::Undecided;
  return TwoKnightsRule(board);
}

// Picks a few depths instead of all of them. With 11 plies and no known mate the set is 1, 3, 5, 7
// and 11; depth 9 would need 12 plies, or a known mate of 9.
TDepthSet BuildDepthSet(int plies, int known, bool deepProbe) {
  TDepthSet depths;
  const auto add = [&](int depth) { depths.insert(static_cast<std::uint16_t>(depth)); };
  add(plies);
  if (plies > 1) add(1);
  if (known > 0 && known < plies) add(known);
  if (plies >= 5) add(3);
  const std::pair<int, int> ladder[] = {{5, 7}, {7, 10}, {9, 12}, {11, 14}};
  for (const auto& [depth, needed] : ladder) {
    // The needed plies rise along the ladder, so the first step that does not fit ends it.
    if (plies < needed) break;
    add(depth);
  }
  if (deepProbe && plies >= 3 && plies > kDeepProbeMinPlies) add(kDeepProbeDepth);
  return depths;
}

// The loop stops below the plies, which are then added on their own: 7 gives 1, 3, 5 and 7.
TDepthSet EveryLengthDepthSet(int plies) {
  TDepthSet depths;
  for (int depth = 1; depth < plies; depth += 2) depths.insert(static_cast<std::uint16_t>(depth));
  depths.insert(static_cast<std::uint16_t>(plies));
  return depths;
}

// The order of the steps matters: the search state must exist before the snapshot is put back, and
// the snapshot must be in place before the register look-up and the choice of depths.
TPositionAnalysisResult RunPositionAnalysis(TChessProblem* problem, TChessboard* board,
                                            const TPositionAnalysisOptions& options) {
  TPositionAnalysisResult result;
  // Kept so that the board can be handed back with the plies it came with.
  const std::uint16_t plies = board->m_usPliesLeft;
  const std::uint16_t rootPlies = board->m_usRootPlies;
  TAnalysisRun run(problem, board, TAnalysisKind::Position);

  // Step 1: the search state of the analysis, the register, the settings.
  StartAnalysisSearch(problem, board);
  problem->m_fProgressPercent.store(0.0f);
  problem->m_nProgressCount.store(0);

  // Step 2: whether the global register covers the analysed position; each
  // depth of the loop starts from these node flags.
  MarkGlobalRegisterProbe(board, true);
  const std::uint16_t nodeFlags = board->m_usNodeFlags;

  // Step 3: the kept heuristics and the depths.
  const bool snapshotApplied = ApplyKeptHeuristicState(problem, board);
  problem->m_bAnalysisKeepsHeuristics = snapshotApplied ? 1 : 0;
  // The look-up depends on the heuristics word and key, both of which the snapshot may just have
  // replaced.
  const std::int16_t known = GetTemporaryRegister(problem).GetShortestKnownMate(
      plies, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
  board->m_ucSearchMode = 1;
  CheckPositionLegality(board, false);
  const TSearchStatePlain& st = StateOf(board);
  // The extra depth is dropped when a snapshot was applied and a mate is already known, when the
  // root is flagged unfiltered, or when zugzwang triangles are set in the word or match the
  // board's pattern.
  const bool deepProbe = (!snapshotApplied || known < 1) && (board->m_usStateFlags & SF_ROOT_UNFILTERED) == 0 &&
                         (board->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) == 0 &&
                         (!st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn ||
                          !MatchesZugzwangTrianglePattern(board, st.m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles));

  // Step 4: the quick answer; step 5 the depth loop.
  if (!QuickRegisterAnswer(board, result)) {
    problem->ForceState(TSolveState::Run, TARGET_ALL_THREADS);
    problem->m_nProgressTotal.store(0x8000);
    problem->m_bAnalysisProgressOff = snapshotApplied ? 0 : 1;
    TDepthLoopArgs args;
    args.m_pProblem = problem;
    args.m_pBoard = board;
    args.m_pRoot = LineRootOf(board);
    args.m_Depths = options.m_bEveryLength ? EveryLengthDepthSet(plies) : BuildDepthSet(plies, known, deepProbe);
    // The register knows that a move mates, not how soon it can.
    args.m_bSkipRegisterStage = options.m_bEveryLength;
    args.m_bPromptEveryDepth = options.m_bPromptEveryDepth;
    args.m_usNodeFlags = nodeFlags;
    TDepthLoopResult loop;
    AnalyseAtDepths(args, loop);
    result.m_vKeys = loop.m_Solutions.m_vMoves;
    result.m_Depths = loop.m_Depths;
    result.m_sText = loop.m_sText;
    result.m_bStopped = problem->m_bCancelled != 0 || problem->IsStoppedForAll();
    result.m_bPassWithoutHeuristicsOff = !StateOf(board).m_Heuristics->m_bRunPass2;
  }

  // Step 6: the board's bookkeeping back; a complete answer is kept.
  board->m_usRootPlies = rootPlies;
  board->m_usPliesLeft = plies;
  const bool solved = !result.m_vKeys.empty();
  // Stored only if the depth loop ran to its end without a stop. A result without a key also needs
  // the pass without heuristics to have been on, since otherwise a missed key would be recorded as
  // unsolved.
  if (!result.m_bFromRegister && !result.m_bStopped && plies >= kStoredPositionPlies && IsRegisterComparable(board) &&
      (solved || !result.m_bPassWithoutHeuristicsOff))
    Insert(SolvedPositionsOf(problem), plies, board, solved, solved ? &result.m_vKeys.front() : nullptr, true);
  return result;
}
