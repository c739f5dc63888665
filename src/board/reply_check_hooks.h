#pragma once
// TReplyCheckHooks: the special-heuristic checks run after a Black reply.
// Their module is not built yet: without an installed table the stand-in
// answers, finding no line doubtful.
// TODO(per-reply special-heuristic checks): install the checks, and then
// require the table (search_hooks.h).

struct TChessboard;

struct TReplyCheckHooks {
  // The line after the Black move is doubtful.
  bool (*IsMateDoubtfulAfterBlackMove)(TChessboard* board, const void* log);
};
