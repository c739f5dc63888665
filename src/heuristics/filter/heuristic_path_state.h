#pragma once
// The records of the filter's heuristic path: the node facts worked out once
// per call before the candidate loop, and the values of the candidate that
// the rule chain reads and writes. Both live on the calling thread's stack
// for one call.

#include <cstdint>

#include "board/board_keeper.h"
#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

inline constexpr std::uint8_t HEURISTIC_NO_SQUARE = 0xFF;

// Fixed score bytes of candidates that skip the rule chain (byte 3, read
// signed; lower is tried first).
inline constexpr std::uint8_t HEURISTIC_PRUNED = 127;
inline constexpr std::uint8_t HEURISTIC_REPETITION = 126;
inline constexpr std::uint8_t HEURISTIC_NOT_LOST = 125;  // also a forbidding hint
inline constexpr std::uint8_t HEURISTIC_LOST = 129;      // -127
inline constexpr std::uint8_t HEURISTIC_HINT = 128;      // -128
inline constexpr int HEURISTIC_SCORE_MIN = -127;
inline constexpr int HEURISTIC_SCORE_MAX = 125;

struct THeuristicFacts {
  std::int8_t m_cLoneQueenClass = 0;
  std::uint8_t m_ucPawnRaceClass = 0;
  bool m_bSplitPawns = false;
  bool m_bLockedPosition = false;

  // The lone-queen case.
  std::uint8_t sqBlackMinor = HEURISTIC_NO_SQUARE;
  bool bBlackMinorUndefended = false;
  std::uint8_t sqWeakPawnStop = HEURISTIC_NO_SQUARE;  // the square in front of the weak Black pawn
  bool bWeakPawnUnguarded = false;
  bool bWeakPawnWinnable = false;

  bool bBlackKingInCorner = false;
  int nBlackKingEdge = 0;
  std::uint8_t sqAdvancedFreeWhitePawn = HEURISTIC_NO_SQUARE;
  bool bTwoKnightsOnly = false;
  TShortSquareList m_Runners{};
  TShortSquareList m_Flagged{};
  std::uint8_t sqUnstoppableBlackPawn = HEURISTIC_NO_SQUARE;
  bool bBlackPawnUnstoppable = false;
  bool bPawnNotStoppedByFigure = false;
  int nUnstoppablePawnFile = 0;
  int nUnstoppablePawnRank = 0;
  // The square below that pawn is closed to it, and White attacks the pawn.
  bool bUnstoppablePawnBlocked = false;
  bool bUnstoppablePawnAttacked = false;
  // The White knights' ratings against the running Black pawns, by square.
  std::uint8_t m_ucKnightRatings[64] = {};

  bool bPromotionNow = false;
  bool bPawnRun = false;
  bool bPawnRunAfterMinorLost = false;
  bool bPawnsOnly = false;
  bool bPromotionNowPawnsOnly = false;

  // Loose pawns of pawn endings and their distance codes (16 x king
  // distance + file distance + rank distance; 127 / -1 none).
  TShortSquareList m_LooseBlackPawns{};
  TShortSquareList m_LooseWhitePawns{};
  int nNearestLooseBlackPawn = 127;
  int nBlackKingToLoosePawn = 127;
  int nFarthestLooseWhitePawn = -1;

  // The most advanced free White pawn.
  int nAdvancedPawnRank = -1;
  int nAdvancedPawnFile = 0;
  bool bAdvancedPawnAttackedByWhite = false;
  bool bAdvancedPawnAttackedByBlack = false;
  bool bOtherWhitePawnCanAdvance = false;
  bool bAdvancedPawnStopped = false;  // a White man stands right in front of it
  // The pawn on the seventh rank: its promotion square attacked by Black
  // (the first attacker's square kept), and covered by White, the pawn lifted.
  bool bPromotionSquareAttacked = false;
  bool bPromotionSquareCovered = false;
  std::uint8_t sqFirstPromotionAttacker = HEURISTIC_NO_SQUARE;
  bool bFewBlackMenByKing = false;
  // One White rook against Black pawns only: the two files it works on.
  bool bRookFilesPattern = false;
  int m_iRookFileA = 0, m_iRookFileB = 0;

  // The runners joined with the flagged pawns, the passed Black pawns, and
  // what White's king and one figure do against them.
  TShortSquareList m_Joined{};
  TShortSquareList m_PassedBlackPawns{};
  bool bCatchBothPawns = false;
  std::uint8_t m_ucPawnCatch[64] = {};  // nonzero: the figure catches the pawn there
  bool bBlackKingFarFromPawns = false;
  int nRookShuttleFile = 0;  // 0 none

  // The census of the attackable Black pawns (a1..a7) and its attacker
  // total (A), with a pawn race on.
  std::uint8_t m_ucCensus[7] = {8, 8, 8, 8, 8, 8, 8};
  int nCensusAttackers = 0;

  // A locked pawn position: the loose Black pawns split in two lists, those
  // a Black figure guards through their chain, and the White king's first
  // step toward each (the second map: around a Black man on the first).
  TShortSquareList m_LockedFirst{};
  TShortSquareList m_LockedSecond{};
  TShortSquareList m_LockedGuarded{};
  std::uint8_t m_ucFirstStep[64];
  std::uint8_t m_ucSecondStep[64];

  // White's forcing wins of material and their first moves.
  bool bForcedMaterialWin = false;
  int m_iForcedWinMoves = 0;
  TMove m_ForcedWinMoves[MAX_MOVES];
  bool bWinMaterial10 = false;
  int m_iWin10Moves = 0;
  TMove m_Win10Moves[MAX_MOVES];
  bool bWinPawn = false;
  int m_iWinPawnMoves = 0;
  TMove m_WinPawnMoves[MAX_MOVES];
  int nAfterQueenPromotion = 3;

  std::uint8_t chWhiteKingChecker = 0;
  std::uint8_t sqEnPriseWhitePiece = HEURISTIC_NO_SQUARE;
  int nEnPriseValue = 0;
  bool bLoopRestarted = false;
  bool m_bRestartWanted = false;  // a rule asks the loop to begin again
  int nKingDistance = 0;
  int nKingFileRankDistance = 0;
  int nBlackMenNearWhiteKing = 0;

  std::uint8_t sqSoleGuardOfPromotion = HEURISTIC_NO_SQUARE;
  TShortSquareList m_Blockers{};
  int nTrappedWhiteFigures = 0;
  bool bCanWinBlackFigure = false;
  // The lone queen hunts freely (no pawn run, the king's route and the
  // Black bishop's steps not in the way), and White can already take a
  // blocker of its passers.
  bool bQueenHuntFree = false;
  // The queen hunt with the White king near (route below 5), or one-colour
  // play.
  bool bOneColourOrQueenHuntNear = false;
  bool bBlockerCapturable = false;
  std::uint8_t sqSafePromotionPawn = 0;  // 0 none

  // Lone Black piece (loose only with the material the facts name).
  bool bLoneBlackPieceLoose = false;
  std::uint8_t sqLoneBlackPiece = HEURISTIC_NO_SQUARE;
  int nLoneBlackPieceDistance = 0;
  bool bLoneBlackPieceDefended = false;
  bool bLoneBlackPieceAttacked = false;

  // The knight hunt of SH_CAPTUREKNIGHT.
  bool m_bKnightFacts = false;
  std::uint8_t sqBlackKnight = HEURISTIC_NO_SQUARE;
  bool bBlackKnightDefended = false;
  std::uint8_t sqRookAgainstKnight = HEURISTIC_NO_SQUARE;

  bool m_bOneColourPlay = false;
  bool bCanCaptureBlackFigure = false;
  std::uint8_t nKingRouteLength = 255;
  // Asked with 17 plies or more only (255 otherwise): the White king's
  // route to the Black king, and the Black bishop's steps to its king's
  // zone in the lone-queen case; the Black king's spread.
  std::uint8_t nWhiteKingRoute = 255;
  std::uint8_t nBishopStepsToKingZone = 255;
  int nFilesOrRanks = 0;

  bool bMateProbeFound = false;
  TMove m_FirstProbeMove{};

  // Diagonal mobility of node squares, counted when first asked (255 not yet).
  std::uint8_t m_ucNodeDiagonalMobility[64];
};

struct THeuristicCandidate {
  TMove m_Move{};  // promotion marks cleared
  int m_iIndex = 0;
  TChessboard* C = nullptr;  // the child board
  TFigureCode chMovedFigure = EMPTY;
  TFigureCode chCaptured = EMPTY;  // the node's Black man on the to-square, else 0
  int m_iFrom = 0, m_iTo = 0;
  // The primary score weighs four units of the secondary; both are bytes
  // whose additions wrap.
  std::int8_t P = 0;
  std::int8_t S = 0;
  int nCaptureValue = 0;
  bool bPawnCapturePush = false;
  int nThreatGrade = 0;
  std::uint8_t nChildWhiteKingRoute = 255;
  std::uint8_t nChildBishopSteps = 255;  // steps of the Black bishop to its king's zone
  std::int8_t chQueenPromotion = 0;      // -1 for a promotion to a queen
  int m_iExchangeBalance = 0;
  bool m_bPawnLost = false;  // the advanced free pawn falls after the move

  bool IsCapture() const { return chCaptured != EMPTY; }
  void AddP(int d) { P = static_cast<std::int8_t>(P + d); }
  void AddS(int d) { S = static_cast<std::int8_t>(S + d); }
};

// A test asked of the node may play its moves in the node's child slot,
// where the candidate's child stands; the keeper puts the child back.
using TCandidateChildKeeper = TBoardKeeper;
