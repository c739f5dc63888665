#pragma once
// The pictures of the main window, drawn here with QPainter when first
// asked for (on the GUI thread) and kept for the rest of the run: the men on
// light and dark squares, drawn from the chess glyphs of DejaVu Sans, and
// every button, strip, marker and palette the painter copies by number.

#include <QPixmap>

#include "board/figure_codes.h"
#include "gui/diagram_recognition.h"

// Picture numbers.
inline constexpr int PIC_FILE_LETTERS = 346;  // 397 x 38, under the board
inline constexpr int PIC_FILE_LETTERS_FLIPPED = 347;
inline constexpr int PIC_RANK_NUMBERS = 348;  // 28 x 395, right of the board
inline constexpr int PIC_RANK_NUMBERS_FLIPPED = 349;
inline constexpr int PIC_PROMOTION_RANK1 = 350;  // 50 x 50
inline constexpr int PIC_PROMOTION_RANK8 = 351;
inline constexpr int PIC_PALETTE_SETUP = 352;  // 193 x 55
inline constexpr int PIC_PALETTE = 353;
inline constexpr int PIC_UNDO = 354;                   // 29 x 29
inline constexpr int PIC_VARIANT_MARKER = 356;         // 13 x 13
inline constexpr int PIC_MAIN_VARIANT_FOLLOWED = 357;  // 16 x 16
inline constexpr int PIC_MAIN_VARIANT_LEFT = 358;
inline constexpr int PIC_MAIN_VARIANT_START = 359;
inline constexpr int PIC_SETUP_TOOL_ON = 361;  // 34 x 38
inline constexpr int PIC_SETUP_TOOL_OFF = 362;
inline constexpr int PIC_NEXT_PROBLEM = 364;  // 29 x 29
inline constexpr int PIC_PREVIOUS_PROBLEM = 367;
inline constexpr int PIC_OPTIONS = 370;       // 26 x 26
inline constexpr int PIC_REDO = 372;          // 31 x 31
inline constexpr int PIC_SAVE_CHANGED = 376;  // 33 x 33
inline constexpr int PIC_SAVE_UNCHANGED = 377;
inline constexpr int PIC_START = 379;  // 51 x 39, start faces 379..387
inline constexpr int PIC_START_BLACK_UNKNOWN = 380;
inline constexpr int PIC_START_BLACK_KNOWN = 381;
inline constexpr int PIC_START_ALL_SOLVED = 383;
inline constexpr int PIC_START_SOLVED = 384;
inline constexpr int PIC_START_NO_PLIES = 385;
inline constexpr int PIC_START_BUSY = 387;
inline constexpr int PIC_START_PAUSED = 389;  // 34 x 34
inline constexpr int PIC_TAG = 391;           // 31 x 33
inline constexpr int PIC_THREADS = 393;       // 28 x 33
inline constexpr int PIC_THREADS_FIXED = 394;
inline constexpr int PIC_THREAD_ARROWS = 395;      // 10 x 11
inline constexpr int PIC_PLIES_ARROW_SETUP = 396;  // 22 x 30
inline constexpr int PIC_PLIES_ARROW = 397;
inline constexpr int PIC_COMMENT_MARK = 398;  // 18 x 15
inline constexpr int PIC_LOADING = 399;       // 332 x 480

// The picture of that number; a null pixmap for an unknown number.
const QPixmap& Picture(int id);

// The 50 x 50 preview of a promotion: the man the pawn becomes.
const QPixmap& PromotionPreviewPicture(TFigureCode man);

// The 50 x 50 image of a square holding the code (0 empty) on a light or
// dark square. Any code of a valid figure has one; other codes draw as empty.
const QPixmap& SquareImage(TFigureCode code, bool lightSquare);

// Our board as the reader of pasted pictures knows it: the square colours
// and the image of every man on either square colour.
const TOwnBoardLook& OwnBoardLook();

// The square colours, for the painter's tests and the loading picture.
inline constexpr unsigned LIGHT_SQUARE_RGB = 0xF0D9B5;
inline constexpr unsigned DARK_SQUARE_RGB = 0xB58863;
