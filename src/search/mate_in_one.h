#pragma once
// Mate in one, the most asked question of the engine. The checking moves
// are worked out from the geometry (no full move list) and each is tried:
// made on the node's child slot with the quick make-move, or, for a quiet
// rook, bishop or knight check, tried in place on the board and put back.
// Every call overwrites the board's child slot.

#include "board/chessboard.h"

// White to move: true exactly when White has a legal move that mates (for a
// board with no plies left, false). The board is unchanged on return.
bool IsWhiteMateInOne(TChessboard* board);

// Black to move: every reply (a pass in one-colour play) allows White a
// mate in one, as mateInOne judges it; with no reply, true only when Black
// is in check. A reply that the make-move calls doubtful gives false. Uses
// the child slots of the board and of its child.
bool EveryBlackReplyAllowsMateInOne(TChessboard* board, bool (*mateInOne)(TChessboard*) = IsWhiteMateInOne);

// The leaf tests: true when the move is made, checks and leaves Black
// without a legal move. They make the move on the child slot (parent set to
// the board) with MakeWhiteMoveQuick.
bool IsMatingMoveByCoords(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsMatingMoveBySquares(TChessboard* board, int from, int to);
// Kind 12, 8, 4 or 16, or 0 for a move without promotion.
bool IsMatingPromotion(TChessboard* board, int from, int to, int kind);
// The White king from e1 to the target square, 6 or 2.
bool IsMatingCastling(TChessboard* board, int kingTarget);

// A rook, bishop or knight move that checks directly. An empty target is
// tried in place on the board (a pin of the man to its king refuses it; no
// one-colour play refusal, no plies or last move recorded) and put back; a
// capture goes through the copy form.
bool IsMatingRookMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsMatingBishopMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsMatingKnightMove(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);

// The leaf tests above as the checking-move walk's leaf for every form of
// move but the move record, which each walk that mates supplies itself.
struct TMatingChecksLeaf {
  static bool Coords(TChessboard* b, int ff, int fr, int tf, int tr) { return IsMatingMoveByCoords(b, ff, fr, tf, tr); }
  static bool Squares(TChessboard* b, int from, int to) { return IsMatingMoveBySquares(b, from, to); }
  static bool Promotion(TChessboard* b, int from, int to, int kind) { return IsMatingPromotion(b, from, to, kind); }
  static bool Castling(TChessboard* b, int target) { return IsMatingCastling(b, target); }
  static bool Rook(TChessboard* b, int ff, int fr, int tf, int tr) { return IsMatingRookMove(b, ff, fr, tf, tr); }
  static bool Bishop(TChessboard* b, int ff, int fr, int tf, int tr) { return IsMatingBishopMove(b, ff, fr, tf, tr); }
  static bool Knight(TChessboard* b, int ff, int fr, int tf, int tr) { return IsMatingKnightMove(b, ff, fr, tf, tr); }
};
