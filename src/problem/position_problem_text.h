#pragma once
// A position reached while browsing a solution, taken out as a problem of
// its own in the .cp layout: stipulation line, optionally tags, variants and
// sort indications, a description that records how many moves led to the
// position, and the FEN placement. The caller puts the problem number in
// front.

#include <cstdint>
#include <string>

#include "board/chessboard.h"

// Longest description written, in characters.
inline constexpr std::size_t PROBLEM_TEXT_DESCRIPTION_LIMIT = 512;

// The text of the board of its problem (the start board or one reached
// from it): "#n" for the plies remaining, the tags line with withTags, at
// the start position only and with withVariants the variants block
// (nameMode handed to WriteVariantsBlock) and the sort indications read
// from the file, then "{  Description: ...\n  FEN: ...\n}". Off the start
// position the description starts "After n move(s): " (n* when White has
// made one move more than Black), counting on from a prefix of that form
// that the description already has. String exceptions pass on.
std::string ProblemEntryText(const TChessboard* board, bool withVariants, int nameMode, bool withTags);

// The text of the shown position (its 64 squares), with pliesRemaining to
// go after pliesPlayed, through a temporary problem; the description gets
// the "After n move(s): " prefix. Empty on any failure.
std::string PositionAsProblemText(std::uint16_t pliesPlayed, std::uint16_t pliesRemaining,
                                  const std::string& description, const std::uint8_t (&squares)[64]);
