#pragma once
// TProgressSource: what a progress report to the host is about. The
// platform only hands its address on and never reads it; the board layer
// derives its board from it, and a host that shows progress reads the board
// back (ReportedBoard, board/chessboard.h).

struct TProgressSource {};
