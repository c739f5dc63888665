/*
 * Turns typed move text, short or long, into a move played on a board, and checks stored moves
 * against a position. MakeMove first lets ExpandShortMoveText rewrite a short text in long form;
 * that step finds the destination and has FindPosFrom search backwards from it for the man that
 * moves. The long text is then read at fixed offsets, checked and played into the board's child
 * slot. IsMovePlausible stands apart: it judges a stored move by its text and the position without
 * playing it.
 */
#include "problem/move_text_parsing.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/text_error.h"
#include "board/text_helpers.h"
#include "problem/shown_board_moves.h"

namespace {

// Lower case only, because case tells a file from a figure: "b4" is a pawn move, while "Bb4"
// starts with a figure letter.
bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
using board_geometry::Sign;

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

int SquareOfText(char file, char rank) {
  if (!IsFileLetter(file) || !IsRankDigit(rank)) return -1;
  return SquareAt(file - 'a', rank - '1');
}

// Every square strictly between two squares on one line is empty (true for
// squares not on a line).
bool LineIsFree(const TChessboard* board, int from, int to) {
  const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
  // Without this exit the stepping below could miss the target and run off the board. Callers that
  // care about direction must test it themselves.
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return true;
  // One rank is 8 squares and one file is 1, so a1 to d4 steps by 9 and looks at 9 and 18 before
  // stopping at 27. Equal squares give step 0 and end the loop at once.
  const int step = Sign(dr) * 8 + Sign(df);
  for (int square = from + step; square != to; square += step)
    if (board->m_ucSquares[square] != EMPTY) return false;
  return true;
}

[[noreturn]] void FindPosFromError() { throw TTextError("Error in FindPosFrom()"); }

TFigureCode ColourToMove(const TChessboard* board) { return board->IsWhiteToMove() ? WHITE : BLACK; }

// Keeps each square once, since FindPosFrom takes the number of candidates as the measure of
// ambiguity.
void AddCandidate(std::vector<int>& candidates, int square) {
  for (int known : candidates)
    if (known == square) return;
  candidates.push_back(square);
}

// Looks outwards from the destination along four rays. The first man met ends a ray, whether it
// matches or not, so a figure hidden behind another is not a candidate. The figure code must
// include its colour.
void LineCandidates(const TChessboard* board, TFigureCode figure, int destination, bool diagonal,
                    std::vector<int>& candidates) {
  static constexpr int kStraight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static constexpr int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& d : diagonal ? kDiagonal : kStraight) {
    int file = FileOf(destination) + d[0], rank = RankOf(destination) + d[1];
    for (; file >= 0 && file < 8 && rank >= 0 && rank < 8; file += d[0], rank += d[1]) {
      const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
      if (code == EMPTY) continue;
      if (code == figure) AddCandidate(candidates, SquareAt(file, rank));
      break;
    }
  }
}

// Compares squares only; that an enemy pawn really stands on the target square is for the caller
// to check. Without a parent there is no last move to compare.
bool LastMoveWasDoubleStep(const TChessboard* board, int file, int fromRank, int toRank) {
  if (!board->m_pParent) return false;
  const TMove last = board->m_LastMove;
  return last.m_ucFrom == SquareAt(file, fromRank) && last.m_ucTo == SquareAt(file, toRank);
}

// Works backwards from the destination: "below" is the rank the pawn comes from, one lower for
// White and one higher for Black.
void PawnCandidates(const TChessboard* board, TFigureCode pawn, int destination, std::vector<int>& candidates) {
  const bool white = IsWhite(pawn);
  const int forward = white ? 1 : -1;
  const int file = FileOf(destination), rank = RankOf(destination);
  if (rank == (white ? 0 : 7)) return;
  const int below = rank - forward;
  if (below < 0 || below > 7) return;
  auto at = [&](int f, int r) { return board->m_ucSquares[SquareAt(f, r)]; };
  auto diagonals = [&] {
    for (int f : {file - 1, file + 1})
      if (f >= 0 && f < 8 && at(f, below) == pawn) AddCandidate(candidates, SquareAt(f, below));
  };
  // A pawn reaches an occupied square only by capturing, so pushes are not considered here.
  if (board->m_ucSquares[destination] != EMPTY) {
    diagonals();
    return;
  }
  // A single push comes before the double step and en passant, so a pawn directly behind the
  // destination is the only candidate.
  if (at(file, below) == pawn) {
    AddCandidate(candidates, SquareAt(file, below));
    return;
  }
  // Double step: for e4 the square e3 must be empty and the pawn on e2. No en passant capture ends
  // on this rank, so nothing is lost by stopping here.
  if (rank == (white ? 3 : 4)) {
    if (at(file, below) != EMPTY || at(file, white ? 1 : 6) != pawn) FindPosFromError();
    AddCandidate(candidates, SquareAt(file, white ? 1 : 6));
    return;
  }
  const TFigureCode enemyPawn = static_cast<TFigureCode>((white ? BLACK : WHITE) | KIND_PAWN);
  // En passant for White onto d6: a Black pawn stands on d5 and the last move was d7-d5, so pawns
  // on c5 and e5 are candidates.
  if (rank == (white ? 5 : 2) && at(file, below) == enemyPawn &&
      LastMoveWasDoubleStep(board, file, white ? 6 : 1, white ? 4 : 3))
    diagonals();
}

// Kind and long-text positions of a move text after its blanks.
struct TLongForm {
  std::uint8_t kind;
  // Either is -1 when the text names no square of the board.
  int from, to;
  // Index just behind the to-square, where a promotion letter or a mark may stand.
  std::size_t promotionAt;
};

}  // namespace

// Finds the from-square by geometry alone; pins and checks are not considered. Throws when no man
// or more than one remains.
int FindPosFrom(const TChessboard* board, std::uint8_t figure, int destination, char disambiguation) {
  if (destination < 0 || destination > 63) FindPosFromError();
  // A bare kind takes the colour of the side to move, because the searches compare complete figure
  // codes.
  if ((figure & (WHITE | BLACK)) == 0) figure = static_cast<TFigureCode>(figure | ColourToMove(board));
  std::vector<int> candidates;
  switch (KindOf(figure)) {
    case KIND_KING:
      if (IsWhite(figure))
        candidates.push_back(SquareAt(board->m_cWhiteKingFile, board->m_cWhiteKingRank));
      else
        candidates.push_back(SquareAt(board->m_cBlackKingFile, board->m_cBlackKingRank));
      break;
    case KIND_KNIGHT: {
      static constexpr int kJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
      for (const auto& j : kJumps) {
        const int file = FileOf(destination) + j[0], rank = RankOf(destination) + j[1];
        if (file >= 0 && file < 8 && rank >= 0 && rank < 8 && board->m_ucSquares[SquareAt(file, rank)] == figure)
          AddCandidate(candidates, SquareAt(file, rank));
      }
      break;
    }
    case KIND_BISHOP:
      LineCandidates(board, figure, destination, true, candidates);
      break;
    case KIND_ROOK:
      LineCandidates(board, figure, destination, false, candidates);
      break;
    case KIND_QUEEN:
      LineCandidates(board, figure, destination, true, candidates);
      LineCandidates(board, figure, destination, false, candidates);
      break;
    case KIND_PAWN:
      PawnCandidates(board, figure, destination, candidates);
      break;
    default:
      break;
  }
  // A single candidate is returned without consulting the disambiguation character.
  if (candidates.size() == 1) return candidates.front();
  if (candidates.empty() || disambiguation == ' ') FindPosFromError();
  // A letter selects by file and a digit by rank. With knights on b1 and f3 heading for d2, both
  // 'b' and '1' keep only b1.
  std::vector<int> kept;
  for (int square : candidates)
    if ((IsFileLetter(disambiguation) && FileOf(square) == disambiguation - 'a') ||
        (IsRankDigit(disambiguation) && RankOf(square) == disambiguation - '1'))
      kept.push_back(square);
  if (kept.size() != 1) FindPosFromError();
  return kept.front();
}

// An empty result means the text is not a short form handled here, and the caller goes on with the
// original text. An origin that cannot be settled throws instead.
std::optional<std::string> ExpandShortMoveText(const TChessboard* board, std::string_view text) {
  const std::string_view t = SkipBlanks(text);
  if (t.empty() || t.find('-') != std::string_view::npos) return std::nullopt;
  // A colon counts only as the second character, as in "Q:h7" or "e:d5".
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == ':' && i != 1) return std::nullopt;
  const bool twoLetters = t.size() == 2 && IsFileLetter(t[0]) && IsFileLetter(t[1]);
  const bool pawn = t.size() == 2 || IsFileLetter(t[0]);
  // From the end: blanks, then marks, then promotion letters.
  std::size_t end = t.size();
  while (end > 0 && t[end - 1] == ' ') --end;
  while (end > 0 && (t[end - 1] == '+' || t[end - 1] == '#' || t[end - 1] == 'x')) --end;
  // For "e8Q+" the mark is dropped first, leaving end at 3; the run then starts at 2 and the
  // destination is read just before it.
  std::size_t promotionStart = end;
  while (promotionStart > 0 && std::string_view("BNQR").find(t[promotionStart - 1]) != std::string_view::npos)
    --promotionStart;
  // A pawn move's promotion run never swallows its destination.
  const char promotion = promotionStart < end ? t[promotionStart] : '\0';
  int destination = -1;
  char disambiguation = ' ';
  if (twoLetters) {
    if (!board->IsWhiteToMove()) return std::nullopt;
    const int from = t[0] - 'a', to = t[1] - 'a';
    // A text such as "ed" names only files, so the destination is found by trying White's pawns
    // from the lowest rank up; the first that can take a Black pawn decides. With pawns on e4 and
    // d5 the result is d5.
    for (int rank = 1; rank <= 5 && destination < 0; ++rank) {
      if (board->m_ucSquares[SquareAt(from, rank)] != WHITE_PAWN) continue;
      if (board->m_ucSquares[SquareAt(to, rank + 1)] == BLACK_PAWN) {
        destination = SquareAt(to, rank + 1);
      } else if (rank == 4 && board->m_ucSquares[SquareAt(to, 4)] == BLACK_PAWN &&
                 LastMoveWasDoubleStep(board, to, 6, 4)) {
        destination = SquareAt(to, 5);
      }
    }
    if (destination < 0) return std::nullopt;
    // The capturing pawn's file names it among two that could capture.
    disambiguation = t[0];
  } else {
    if (promotionStart < 2) return std::nullopt;
    const std::size_t rankAt = promotionStart - 1;
    destination = SquareOfText(t[rankAt - 1], t[rankAt]);
    if (destination < 0) return std::nullopt;
    // In "Nbd2" the rank is at index 3 and 'b' at index 1 is taken. In "Q:h7" that place holds the
    // colon, so the blank stays.
    if (rankAt >= 3 && (IsFileLetter(t[rankAt - 2]) || IsRankDigit(t[rankAt - 2]))) disambiguation = t[rankAt - 2];
  }
  const std::uint8_t kind = pawn ? KIND_PAWN : FigureTypeFromLetter(t[0]);
  const int from = FindPosFrom(board, kind, destination, disambiguation);
  std::string expanded;
  if (!pawn) expanded += t[0];
  expanded += static_cast<char>('a' + FileOf(from));
  expanded += static_cast<char>('1' + RankOf(from));
  expanded += '-';
  expanded += static_cast<char>('a' + FileOf(destination));
  expanded += static_cast<char>('1' + RankOf(destination));
  // "Nf3" with the knight on g1 becomes "Ng1-f3", and "e8Q" becomes "e7-e8Q".
  if (promotion) expanded += promotion;
  return expanded;
}

TChessboard* MakeMove(TChessboard* board, std::string_view text, const TMoveMadeCallback& callback) {
  try {
    // Must outlive the view below, which may point into this string.
    std::optional<std::string> expanded = ExpandShortMoveText(board, text);
    std::string_view t = SkipBlanks(expanded ? std::string_view(*expanded) : text);
    if (board->m_usPliesLeft == 0) return nullptr;
    const bool white = board->IsWhiteToMove();
    const TFigureCode side = white ? WHITE : BLACK;
    TLongForm form{};
    std::uint8_t promotionKind = 0;
    if (!t.empty() && t[0] == '0') {
      const bool longCastling = t == "0-0-0";
      if (!longCastling && t != "0-0") return nullptr;
      const int rank = white ? 0 : 7;
      form = {KIND_KING, SquareAt(4, rank), SquareAt(longCastling ? 2 : 6, rank), t.size()};
    } else {
      if (t.size() < 5) return nullptr;
      // A letter in second place means a figure letter leads: "Ng1-f3" has its squares at 1 and 4,
      // "e2-e4" at 0 and 3. The separator itself is not examined.
      if (IsLetter(t[1])) {
        if (t.size() < 6) return nullptr;
        form = {FigureTypeFromLetter(t[0]), SquareOfText(t[1], t[2]), SquareOfText(t[4], t[5]), 6};
      } else {
        form = {KIND_PAWN, SquareOfText(t[0], t[1]), SquareOfText(t[3], t[4]), 5};
      }
      if (form.from < 0 || form.to < 0) return nullptr;
      const TFigureCode mover = board->m_ucSquares[form.from];
      if (KindOf(mover) != form.kind || (mover & side) == 0) return nullptr;
      if ((board->m_ucSquares[form.to] & side) != 0) return nullptr;
      // LineIsFree also accepts squares that share no line, so this refuses blocked paths, not
      // wrong directions.
      if (form.kind != KIND_KNIGHT && !LineIsFree(board, form.from, form.to)) return nullptr;
      const char mark = form.promotionAt < t.size() ? t[form.promotionAt] : '\0';
      const bool promotes = form.kind == KIND_PAWN && RankOf(form.to) == (white ? 7 : 0);
      if (promotes) {
        // The letter 'x' marks mate, so it cannot stand for the piece a pawn becomes.
        if (!IsLetter(mark) || mark == 'x') return nullptr;
        promotionKind = FigureTypeFromLetter(mark);
      } else if (IsLetter(mark) && mark != 'x') {
        return nullptr;
      }
    }
    const TMove move = ::MakeMove(form.from, form.to, promotionKind);
    if (!TryMakeMoveOnBoard(board, move)) return nullptr;
    // The result is the child slot itself, not a copy.
    TChessboard* child = ChildSlotOf(board);
    if (callback) callback(child->m_LastMove, -1);
    return child;
  } catch (const std::exception&) {
    // Unreadable letters and unsettled origins end here as a null result, as does a standard
    // exception thrown by the callback.
    return nullptr;
  }
}

bool IsMovePlausible(const TChessboard* board, const TVariantMove& stored) {
  const int from = stored.m_Move.m_ucFrom, to = stored.m_Move.m_ucTo;
  if (from > 63 || to > 63) return false;
  const std::string& text = stored.m_sText;
  std::uint8_t kind = KIND_PAWN;
  // "Ng1-f3" has a letter second and names its figure, "0-0" has a hyphen second and means the
  // king, and "e2-e4" has a digit second and stays a pawn move.
  if (text.size() >= 2 && (IsLetter(text[1]) || text[1] == '-'))
    kind = text[0] == '0' ? KIND_KING : FigureTypeFromLetter(text[0]);
  const bool white = board->IsWhiteToMove();
  const TFigureCode side = white ? WHITE : BLACK;
  const TFigureCode mover = board->m_ucSquares[from];
  if ((mover & side) == 0 || (board->m_ucSquares[to] & side) != 0) return false;
  // A pinned figure does not leave the line through its king.
  const int kingFile = white ? board->m_cWhiteKingFile : board->m_cBlackKingFile;
  const int kingRank = white ? board->m_cWhiteKingRank : board->m_cBlackKingRank;
  if (KindOf(mover) != KIND_KING) {
    const int kf = FileOf(from) - kingFile, kr = RankOf(from) - kingRank;
    const bool onLine = (kf == 0 || kr == 0 || std::abs(kf) == std::abs(kr)) && (kf != 0 || kr != 0);
    const int mf = FileOf(to) - FileOf(from), mr = RankOf(to) - RankOf(from);
    // The cross product is zero exactly when the move stays on the line through the king. With the
    // king on e1 and a man on e4, e4-e7 gives 0 * 3 - 3 * 0 = 0, while e4-f4 gives -3.
    const bool leaves = kf * mr - kr * mf != 0;
    const bool edge = FileOf(from) == 0 || FileOf(from) == 7 || RankOf(from) == 0 || RankOf(from) == 7;
    const bool kingOnThatEdge = (FileOf(from) == 0 && kingFile == 0) || (FileOf(from) == 7 && kingFile == 7) ||
                                (RankOf(from) == 0 && kingRank == 0) || (RankOf(from) == 7 && kingRank == 7);
    // A man on the edge has no square behind it for a pinning figure unless the line runs along
    // that edge, which needs the king there too.
    if (onLine && leaves && (!edge || kingOnThatEdge)) {
      const bool pinned = white ? IsPinnedToWhiteKing(board, FileOf(from), RankOf(from))
                                : IsPinnedToBlackKing(board, FileOf(from), RankOf(from));
      if (pinned) return false;
    }
  }
  // Kinds are compared as bits: the man must have all bits of the named kind, but may have more.
  if ((KindOf(mover) & kind) != kind) return false;
  if (KindOf(mover) == KIND_KNIGHT) return true;
  const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
  // Must come before LineIsFree, which would accept squares that share no line.
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return false;
  return LineIsFree(board, from, to);
}
