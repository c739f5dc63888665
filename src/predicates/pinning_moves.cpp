#include "predicates/pinning_moves.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"

namespace {

using board_geometry::Abs;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

class TMoveWriter {
 public:
  explicit TMoveWriter(TMove* out) : m_pOut(out) {}
  void Add(int from, int to, int promotion = 0) {
    if (m_iCount >= MAX_MOVES) return;
    TMove& m = m_pOut[m_iCount++];
    m.m_ucFrom = static_cast<std::uint8_t>(from);
    m.m_ucTo = static_cast<std::uint8_t>(to);
    m.m_ucPromotion = static_cast<std::uint8_t>(promotion);
  }
  int Count() const { return m_iCount; }

 private:
  TMove* m_pOut;
  int m_iCount = 0;
};

// The Black pawn can take: its square below is occupied and a White man
// stands diagonally below it.
bool PawnCanTake(const TChessboard* board, int square) {
  if (board->m_ucSquares[square] != BLACK_PAWN || RankOf(square) == 0) return false;
  if (board->m_ucSquares[square - 8] == EMPTY) return false;
  const int f = FileOf(square);
  return (f > 0 && IsWhite(board->m_ucSquares[square - 9])) || (f < 7 && IsWhite(board->m_ucSquares[square - 7]));
}

// The White sliders that may come behind a pinned man: queens first, then
// the line's other kind (bishops for a diagonal, rooks for a file or rank).
using TPinningSliders = TSquareList<62>;

TPinningSliders ScanPinningSliders(const TChessboard* board, TFigureCode lineSlider) {
  TPinningSliders sliders{};
  for (const TFigureCode slider : {WHITE_QUEEN, lineSlider})
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == slider) sliders.Add(static_cast<std::uint8_t>(s));
  return sliders;
}

// The listed queen and the first two listed men of the line's other kind;
// the lists name every such man while they are valid.
TPinningSliders ListedPinningSliders(const TChessboard* board, TFigureCode lineSlider) {
  TPinningSliders sliders{};
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] > 0) sliders.Add(board->m_ucWhiteQueen);
  const bool bishops = lineSlider == WHITE_BISHOP;
  const std::uint8_t* listed = bishops ? board->m_ucWhiteBishops : board->m_ucWhiteRooks;
  const int count = c[bishops ? FC_WHITE_BISHOPS : FC_WHITE_ROOKS];
  for (int i = 0; i < count && i < 2; ++i) sliders.Add(listed[i]);
  return sliders;
}

// Walks from the Black man away from the king along the line, adding the
// moves that would put a slider of sliderMask behind it: the man in the way
// stepping off the line, the promotions (of promotionKinds, zero-ended) of
// a pawn below an eighth-rank square, a slider's move onto a square of the
// line (a first Black man's square included: taking it pins as well).
void WalkBehindMan(const TChessboard* board, TMoveWriter& out, int man, int king, TFigureCode sliderMask,
                   const TPinningSliders& sliders, const std::uint8_t* promotionKinds) {
  const int fileStep = Sign(FileOf(man) - FileOf(king));
  const int rankStep = Sign(RankOf(man) - RankOf(king));
  int f = FileOf(man);
  int r = RankOf(man);
  for (;;) {
    f += fileStep;
    r += rankStep;
    if (!OnBoard(f, r)) return;
    const int v = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[v];
    if (IsWhite(code)) {
      const int beyond = board_geometry::FirstManOnRay(board, f, r, fileStep, rankStep);
      if (beyond >= 0 && (board->m_ucSquares[beyond] & sliderMask) == sliderMask) {
        TMove moves[FIGURE_MOVES_CAPACITY];
        const int n = GenerateWhiteFigureMoves(board, v, moves);
        for (int i = 0; i < n; ++i) {
          // Off the line through the king: not collinear with its step.
          const int to = moves[i].m_ucTo;
          const bool leaves = (FileOf(to) - FileOf(king)) * rankStep != (RankOf(to) - RankOf(king)) * fileStep;
          if (leaves) out.Add(v, to, moves[i].m_ucPromotion);
        }
      }
      return;
    }
    if (code == EMPTY && r == 7 && board->m_ucSquares[v - 8] == WHITE_PAWN)
      for (const std::uint8_t* kind = promotionKinds; *kind != 0; ++kind) out.Add(v - 8, v, *kind);
    for (const std::uint8_t s : sliders) {
      const TFigureCode slider = board->m_ucSquares[s];
      if (s == v || (slider != WHITE_QUEEN && slider != WHITE_BISHOP && slider != WHITE_ROOK)) continue;
      const bool diagonal = Abs(FileOf(s) - f) == Abs(RankOf(s) - r);
      const bool straight = FileOf(s) == f || RankOf(s) == r;
      const bool moves =
          slider == WHITE_QUEEN ? (diagonal || straight) : (slider == WHITE_BISHOP ? diagonal : straight);
      if (moves && IsWalkClear(board, s, v)) out.Add(s, v);
    }
    if (code != EMPTY) return;
  }
}

// The man on the square stands on a line with the Black king, nothing
// between them, and is of a kind a slider of that line can pin: on a file
// or rank not a rook or queen (a pawn on the king's file only when it can
// take: otherwise its push stays on the line and a pin costs it nothing);
// on a diagonal not a bishop or queen. White has a slider of the line's
// kind. Gives the slider mask of the line, or EMPTY.
TFigureCode PinnableLineOfMan(const TChessboard* board, int man) {
  const int king = board->BlackKingSquare();
  const TFigureCode code = board->m_ucSquares[man];
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int df = FileOf(man) - FileOf(king);
  const int dr = RankOf(man) - RankOf(king);
  if (man == king || !IsWalkClear(board, man, king)) return EMPTY;
  if (df != 0 && dr != 0 && Abs(df) == Abs(dr)) {
    if ((code & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN || c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS] == 0)
      return EMPTY;
    return WHITE_BISHOP_OR_QUEEN;
  }
  if (df == 0 || dr == 0) {
    const bool pawnOnKingFile = KindOf(code) == KIND_PAWN && df == 0;
    if ((code & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN || c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0 ||
        (pawnOnKingFile && !PawnCanTake(board, man)))
      return EMPTY;
    return WHITE_ROOK_OR_QUEEN;
  }
  return EMPTY;
}

// The castlings that bring a rook onto the line of the Black man and its king.
void AddCastlings(TChessboard* board, TMoveWriter& out, int man, int king) {
  const std::uint8_t* sq = board->m_ucSquares;
  if (sq[E1] != WHITE_KING || board->m_cWhiteKingChecker != CHECKER_NONE) return;
  const bool rookA = sq[A1] == WHITE_ROOK;
  const bool rookH = sq[H1] == WHITE_ROOK;
  if (!rookA && !rookH) return;
  if (RankOf(king) == 1) return;
  const bool bothOnFirstRank = RankOf(king) == 0 && RankOf(man) == 0;
  const bool notPawn = KindOf(sq[man]) != KIND_PAWN;
  const bool below = FileOf(man) == FileOf(king) && RankOf(man) < RankOf(king) && notPawn;
  bool queenside = rookA && (bothOnFirstRank || (FileOf(king) == 3 && below));
  bool kingside = rookH && (bothOnFirstRank || (FileOf(king) == 5 && below));
  if (!queenside && !kingside) return;
  if (!IsWalkClear(board, man, king)) return;
  // The rights follow the line: the king and that rook never moved.
  queenside = queenside && AreCastlingMenUnmoved(board, E1, A1);
  kingside = kingside && AreCastlingMenUnmoved(board, E1, H1);
  // The squares the rook's file leads up, from the second rank to below the man.
  const auto fileFree = [&](int file) {
    for (int r = 1; r < RankOf(man); ++r)
      if (sq[SquareAt(file, r)] != EMPTY) return false;
    return true;
  };
  if (queenside && sq[1] == EMPTY && sq[C1] == EMPTY && sq[D1] == EMPTY && fileFree(3) &&
      !IsSquareAttackedByBlack(board, FileOf(D1), 0) && !IsSquareAttackedByBlack(board, FileOf(C1), 0))
    out.Add(E1, C1);
  if (kingside && sq[F1] == EMPTY && sq[G1] == EMPTY && fileFree(5) && !IsSquareAttackedByBlack(board, FileOf(F1), 0) &&
      !IsSquareAttackedByBlack(board, FileOf(G1), 0))
    out.Add(E1, G1);
}

}  // namespace

std::uint8_t ListWhitePinningMoves(TChessboard* board, TMove* out, int file, int rank) {
  TMoveWriter writer(out);
  const int man = SquareAt(file, rank);
  const int king = board->BlackKingSquare();
  const TFigureCode line = PinnableLineOfMan(board, man);
  if (line != EMPTY) {
    const bool diagonal = line == WHITE_BISHOP_OR_QUEEN;
    const std::uint8_t promotion[] = {diagonal ? KIND_BISHOP : KIND_ROOK, 0};
    WalkBehindMan(board, writer, man, king, line, ScanPinningSliders(board, diagonal ? WHITE_BISHOP : WHITE_ROOK),
                  promotion);
  }
  AddCastlings(board, writer, man, king);
  return static_cast<std::uint8_t>(writer.Count());
}

std::uint8_t GenerateWhiteMovesPinningBlackMan(const TChessboard* board, TMove* out, int file, int rank,
                                               TWhiteListRoad road) {
  TMoveWriter writer(out);
  const int man = SquareAt(file, rank);
  const TFigureCode line = PinnableLineOfMan(board, man);
  if (line == EMPTY) return 0;
  const bool diagonal = line == WHITE_BISHOP_OR_QUEEN;
  const TFigureCode lineSlider = diagonal ? WHITE_BISHOP : WHITE_ROOK;
  const bool listed =
      road == TWhiteListRoad::kPieceLists || (road == TWhiteListRoad::kByValidFlag && board->m_bWhiteListsValid);
  // A queen behind the man pins it on any line; the second promotion is the
  // cheaper slider that pins it just as well.
  const std::uint8_t promotions[] = {KIND_QUEEN, diagonal ? KIND_BISHOP : KIND_ROOK, 0};
  WalkBehindMan(board, writer, man, board->BlackKingSquare(), line,
                listed ? ListedPinningSliders(board, lineSlider) : ScanPinningSliders(board, lineSlider), promotions);
  return static_cast<std::uint8_t>(writer.Count());
}
