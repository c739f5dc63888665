#pragma once
// The capture that opens some problems almost by force: Black has a single
// free figure of its strongest kind, exactly one White man can take it and
// Black has exactly one safe way to take back. The choice judges the
// heuristics on the position after that exchange as well.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

using TFigureSquareList = TSquareList<64>;

// The Black figures of the strongest kind that are not held in (queens,
// else rooks, else bishops and knights); squares in a1..h8 order.
void ListMobileBlackFiguresOfTopKind(TChessboard* board, TFigureSquareList* list);
// The White twin: queens not sealed in by pawns, else rooks not trapped,
// else bishops and knights not trapped.
void ListMobileWhiteFiguresOfTopKind(TChessboard* board, TFigureSquareList* list);
// The board after White's capture and Black's recapture, played on the next
// boards of the node stack; null when there is no such exchange. The board
// is as it was on return.
TChessboard* PlaySoleCaptureExchange(TChessboard* board);
// The Black king's flight squares (king lifted) after the exchange; 255
// when there is none.
std::uint8_t CountFlightsAfterSoleCaptureExchange(TChessboard* board);
