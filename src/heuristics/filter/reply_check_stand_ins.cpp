#include "heuristics/filter/reply_check_stand_ins.h"

bool CanAnyBlackPawnMove(TChessboard* /*board*/) { return false; }
bool CanBlackMoveToSquareSafely(TChessboard* /*board*/, int /*file*/, int /*rank*/) { return true; }
bool HasOnlySameColouredWhiteBishops(const TChessboard* /*board*/) { return false; }
bool IsSweepingWhiteRookPosition(TChessboard* /*board*/, bool /*strict*/) { return false; }
bool CanForceSweepingRookPosition(TChessboard* /*board*/, bool /*strict*/) { return false; }
std::uint8_t FindFiguresNotToUnblock(TChessboard* /*board*/, std::uint8_t* /*out*/, int /*flag*/) { return 0; }
void SetFiguresNotToUnblock(TChessboard* /*board*/, int /*count*/, const std::uint8_t* /*squares*/) {}
