#include "board/short_mate_services.h"

// TODO(short-mate solvers)
bool IsWhiteMateInOne(TChessboard* /*board*/) { return false; }

// TODO(short-mate solvers)
bool IsWhiteMateInTwo(TChessboard* /*board*/) { return false; }

// TODO(short-mate solvers)
bool IsWhiteMateInThree(TChessboard* /*board*/) { return false; }

// TODO(short-mate solvers)
bool IsWhiteMateInThreeByCheckOnSecondMove(TChessboard* /*board*/) { return false; }

// TODO(short-mate solvers)
int FindMateLightWhite(TChessboard* /*board*/, std::uint16_t /*plyLimit*/) { return 0; }
