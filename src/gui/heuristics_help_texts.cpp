/*
 * Maps the control ids of the heuristics dialog to English help strings through one constant
 * table, which can be read in two ways. A caller that wants to set up help for the whole dialog
 * walks the table as a span, while a caller that has a single control id gets its string from a
 * linear search. Both hand out views into the same compiled-in data, so nothing is allocated or
 * copied and the pointers stay good for the whole run. Nothing here changes after compilation, so
 * there is no order of calls to keep and threads can read at the same time without a lock. The
 * table is also the only place to edit: an entry added to it shows up in the walk and in the
 * search alike.
 */
#include "gui/heuristics_help_texts.h"

namespace {

// In the order the dialog makes them; the one of the depth field comes last.
constexpr THeuristicsHelpText kTexts[] = {
    {1010,
     "In a pass with this heuristics on checkmate is considered doubtful after any move by black king"
     " (when there is no immediate mate after such move)"},
    {1015,
     "When this option is on, black king is supposed to be forced to move back immediately after any its"
     " move (there is an exception for moves by ultimately blocked black pawns); otherwise checkmate is"
     " considered doubtful.\nExamples of such problems can be found in file sample_problems.cp, e.g."
     " 9233, 2578, 10773"},
    {1020,
     "When this option is on, black king is supposed to stay on the edge line of the chessboard);"
     " otherwise checkmate is considered doubtful (unless immediate mate)"},
    {1030,
     "When this option is on, black king is supposed to stay on the edge line of the chessboard or its"
     " adjacent line); otherwise checkmate is considered doubtful (unless immediate mate)"},
    {1031,
     "When this option is on, black king is supposed to stay on the line adjacent to the chessboard edge"
     " line or move to the chessboard edge line only; otherwise checkmate is considered doubtful (unless"
     " immediate mate)"},
    {1041,
     "When this option is on, black king is supposed to stay near the corner of the chessboard; otherwise"
     " checkmate is considered doubtful (unless immediate mate).\n\nThis heuristics requires"
     " additionally:\n1) to enter the maximum allowed distance\n2) mark the radio button to specify, if"
     " distance is in squares (e.g. c2 is 3 is squares from the corner) or moves (c2 is 2 moves by King"
     " from the corner)"},
    {1040,
     "In a pass with this heuristics on checkmate is considered doubtful when there are more than three"
     " unattacked squares around black king (there is quite a large set of quite precisely tailored"
     " exceptions)"},
    {1211,
     "This heuristics is for zugzwang position type in which white rook operates (usually) on line 1 and"
     " it forces black pawns to advance and be captured (see e.g. problems 579 and 417 in file"
     " sample_problems.cp)"},
    {1050,
     "This heuristics assumes that white king has to be adjacent to black king in the final mating"
     " position. Thus, mate is considered doubtful as soon as this is impossible (white king is too far"
     " from black king to approach it on time). This heuristics is usually suitable for miniatures only,"
     " like positions 26, 28, 114 in file sample_problems.cp"},
    {1060,
     "This heuristics assumes that white king should not step back from black king. Otherwise mate is"
     " considered doubtful. This heuristics is usually suitable for miniatures only, like position 1700"
     " in file sample_problems.cp"},
    {1070,
     "With this heuristics on checkmate is considered doubtful as soon as the last white major piece is"
     " captured. There is a set of exceptions, for example an incoming promotion like in position 454 in"
     " file sample_problems.cp"},
    {1080,
     "When this heuristics is on, checkmate is considered doubtful as soon as any of white figures is"
     " captured (there is a set of exceptions, like immediate mate etc.)\nOptionally, also capture of"
     " white pawns or white pawns that are near promotion triggers mate doubtful.\nThis heuristics makes"
     " a big difference for example when solving problem 208 from file sample_problems.cp"},
    {1090,
     "White bishop that occupies main diagonal cannot leave it - otherwise checkmate is considered"
     " doubtful. This heuristic is useful only in very specific positions like 28 and 4656 from file"
     " sample_problems.cp. Another use was for problem 133 - and this composition proved to be cooked"},
    {1100,
     "When this heuristics is on, checkmate is considered doubtful as soon as a black promoted"
     " figure/queen can move (without en prise, immediate mate etc.)"},
    {1110,
     "When this heuristics is on, checkmate is considered doubtful as soon as a black queen checks white"
     " king for the second time (without en prise, immediate mate etc.)"},
    {1120,
     "When this heuristics is on, black figure or a set of them is not supposed to move from its initial"
     " position more than 1 field (without en prise, immediate mate etc.)\n\nIt is worth to distinguish"
     " two logically different cases:\na) a figure that is really blocked and we don't want to let it go"
     " free, see e.g. position 138, 206, 207, 212, 294 in file sample_problems.cp\nb) a figure that is"
     " not blocked but it is not supposed to be let move, see e.g. position 296 from file"
     " sample_problems.cp\nSometimes there is a mix of such figures, like in case of positon 269"},
    {1139,
     "This option lets set SH_DONTLETFIGUREUNBLOCK dynamically, that is during analysis. Sometimes the"
     " initial position is not the most suitable for setting this heurisitics (or at least for some of"
     " the black pieces).\nThis is option is on by default. When this option is off, analysis is slightly"
     " simplified (but is not necesserily the most efficient one), so that the program stability may be"
     " increased.\n\nAn example of a composition that can be solved efficiently after this heuristics is"
     " applied dynamically is position 193 from file sample_problems.cp: after first 5 moves, when black"
     " king occupies b2, all the major black pieces can be considered blocked.\nAlso in case of problem"
     " 369, this heuristics is applied after first 3 moves: when black king occupies b7 and blocks its"
     " figures."},
    {1178,
     "This heuristics involves analysis of a simplified/reduced position - without some white pieces."
     " Checkmate is assumed doubtful, if even without these pieces mate is impossible (using lookup to"
     " Nalimov endgame tablebases). This heuristics is useful only for miniatures without stalemate"
     " motive and only if endgame tablebases are available/downloaded (in a default installation package"
     " only 3-piece endgames are included: KkQ, KkR etc.)"},
    {1180,
     "This heuristics works only on all subpositions with final #3 and checks if checkmate #3 looks"
     " possible. This heuristics can be selective (enhance speed) only for specific type of positions but"
     " usually should make no harm, so it is set on by default for majority of problems."},
    {1170,
     "This heuristics is for a specific position type in which all pieces - except for white queen and"
     " black king - are engaged in defending roles and, thus, are immovable. Checkmate can be made at a"
     " specific field(s) that may be called cul-de-sacs in a virtual chessboard (carved by immovable"
     " pieces).\n\nExamples of such compositions can be found in file sample_problems.cp: position 378,"
     " 486, 491, 581, 294, 453, 1116, 1147, 1157 etc.\n\nIt is worth noting that this position type is"
     " suitable for custom precalculated endgame tablebases (some of them are included in the"
     " installation package). The process of generation of this data can be a little tricky in positions"
     " with movable black pawns (in such case data file with this pawn on the final/blocked position must"
     " be generated first)"},
    {1174,
     "This is an experimental heuristics (actually never set/detected automatically by the engine). Its"
     " purpose is to skip analysis of white moves that are considered the worst ones in order to speed up"
     " analysis."},
    {1210,
     "This is a 'legacy' heuristics dedicated to specific positions with opposite-colored bishops: it"
     " allows to simplify analysis by assuming that: 1) white pieces move only on the squares that are"
     " unreachable for black bishops 2) moves by black bishop are skipped (thus, black 'no move' is"
     " allowed).\n\nOne of the modes of this heuristics is still useful when solving p.656 from file"
     " sample_problems.cp"},
    {1190,
     "This heuristics is useful when there is a safely located white figure that pins an important black"
     " figure (and black king is immovable, so the position is stable as far as the pinning is"
     " concerned). The main advantage of this heuristics is that moves by the key white figure (and"
     " non-safe captures of the pinned figure in particular) are usually not considered/not analyzed when"
     " this heuristics is on.\n\nThere are quite many positions that qualify to this heuristics. You can"
     " find them in file sample_problems.cp: for example position 655, 1895, 2976, 3072, 3117 or 3414"
     " (you can also use search by heuristics, although it is slightly time-consuming)"},
    {1300,
     "This is a 'legacy'/obsolete heuristics, not used currently. For example it helped to find out that"
     " in composition 133 from file sample_problems.cp #17 mate is refuted with 2...Rh5! "},
    {1320,
     "This is a 'legacy'/obsolete heuristics, not used currently. For example it helped to find out that"
     " in composition 133 from file sample_problems.cp #17 mate is refuted with 2...Rh5! "},
    {1370,
     "This heuristics is for detection a specific type of zugwang positions. In particular it is very"
     " useful in case of a composion like problem 344 from file sample_problems.cp "},
    {1350,
     "This heuristics should be set in positions when the prerequisite for checkmate is capturing a black"
     " knight.\nCurrently it can be considered a legacy/obsolete heuristics.\nOriginally it was designed"
     " to let improve solving for example the following compositions from sample_problems.cp: 590, 1894"},
    {1360,
     "This heuristics is for a specific dual zugzwang position type (both white and black are in"
     " zugzwang) in which black have a \"pendulum\" piece (a piece that has only two available squares)."
     " Usually white king has to walk in order to perform a tempo-loss manoeuvre on a triangle consisting"
     " of three adjacent available squares.\n\nThis is a relatively complex heuristics; for example white"
     " king's turn-back squares may dynamically change dependent on position of black pawns.\nAs a result"
     " of this complexity, this heuristics will probably not work as expected, if set manually (only if"
     " detected by the engine, all the internal structures are sure to be filled properly to make it"
     " work)\n\nExamples of such positions can be found in file sample_problems.cp: positions 371, 1737,"
     " 1995, 1996/9, 2524, 2563, 2564, 2565, 2728, 2783, 2893, 2894, 2895, 2905, 2933, 2941, 2943, 3066,"
     " 3117, 3735, 3749, 3750, 3752, 4175, 4895, 4896 etc. Search by tag 'wąż morski' (Polish for 'sea"
     " snake') may be used (or even search by heuristics, although the latter is more time-consuming)."},
    {1600,
     "This heuristics lets considerably speed up analysis by reducing number of moves by white: only"
     " moves that check and/or cause a mate threat are considered. There is a set of predefined/built-in"
     " exceptions. It proved to be very useful for a very broad range of long direct mates."},
    {1622,
     "This is a 'pragmatic' approach that proved to be useful (default setting in case of majority of"
     " compositions that qualify to FindForcedMate heuristics). 'Partially with other heuristics' means"
     " that these additional heuristics will be considered only near the end of the analysis (when making"
     " first moves of the analysis, only FindForcedMate heuristics will be applied)"},
    {1623,
     "This options lets use a pragmatic mixture of FindForcedMate passes: first FFM run with a selected"
     " set of heuristics is performed, then it is relaxed into a standard run 'partially with other"
     " heuristics' (see tooltip for this option for details)"},
    {1631,
     "Use this field to instruct the engine how many FindForcedMate runs are needed. For example if #1 is"
     " selected and this field specifies to perform 2 relaxations, also passes FFM#1+ and FFM#2 will be"
     " run. After last FFM run, this heuristics will be taken off."},
    {1608,
     "Heuristics dialog window displays set of heuristics used in Pass 1. However these set of heuristics"
     " may prove to be too restrictive/selective and some solution(s) may be missed in this run. This is"
     " why, when this option is on (recommended), program tries to relax set of heuristics as soon as"
     " this pass is complete. Subsequent passes with heuristics are called 1, 1b, 1c, 1d etc. There is a"
     " small button 'Show' just on the right of this check box: you can use it in order to display the"
     " whole path of heuristics relaxation. Heuristics relaxation is currently a fully automated process"
     " and there is no possibility to change its order."},
    {1610,
     "While passes with heuristics are numbered 1, 1b, 1c and so on, pass 2 is a pass without heuristics"
     " (so it is expected to run very slow, but it will find all the solutions that might be missed in"
     " runs with heuristics)\n\nNote that there is an important exception: there is also an implicit"
     " heuristics called 'Quick mode' (set in Options dialog) and if quick mode is on, this implicit"
     " heuristics is used also in Pass 2.\nThus, in order to perform a run that is really without any"
     " heuristics, Safe mode should be used (Quick mode should be off)."},
    {1609,
     "This option enables dynamic heuristics fallback. Heuristics fallback is an operation opposite to"
     " heuristics relaxation: after a few/several moves the position type may change so significantly"
     " that it may be reasonable to use stricter heuristics in the remaining variant in order to obtain"
     " solution in an efficient way (fast).\n\nAn example is position 4472 from file sample_problems.cp:"
     " after first five moves position type changes: white king occupies a good position blocking black"
     " pawn near promotion, while black king is forced to edge of the chessboard. Now more strict"
     " heuristics not to let black king move can be applied (any move by black king without immediate"
     " mate will now mean 'mate doubtful')"},
    {1255,
     "Sort indications sometimes help to speed up solving. They let improve sorting moves by white only."
     " For example in regression tests the following problems use sort indications (see file"
     " sample_problems.cp):\n1920: 1.Kd4-e5; 2.Nf6-g8; 3.Ng8-h6; 4.Nh6-f5; 5.Nf5-e3; 6.Ne3:f1\n3402:"
     " 5.Bc5-b4\n7374: 1.Bh4-f2\n\nNote that there is a simpler alternative to use the option 'Use main"
     " variant as sort indications' that may be particularly powerful with 'Also other variants'. If this"
     " option on, all variants saved by user are treated as sort indications."},
    {1407,
     "Dynamic heuristics relaxation is a relaxation during the analysis (removal or using a less strict"
     " one) after some event in the position occurs.\n\nIn this case the dynamic heuristics relaxation"
     " (removal of having to keep the black king near the border of the chessboard) can take place as"
     " soon as white have an advanced pawn near promotion.\n\nThere is also another option to dynamically"
     " relax heuristics as soon as some black figures are captured (a number of black figures has to be"
     " specified).\n\nThere is also a possibility to defer check - which means that when the heuristics"
     " is violated (e.g. black king is able to leave the border of the chessboard), it is not immediately"
     " triggered (checkmate isn't immediately considered doubtful) but the evaluation is postponed in"
     " order to make sure if white are able to meet the target (have promotable black pawn or capture"
     " black figure(s)) that would let dynamically relax heuristics (let avoid considering checkmate"
     " doubtful). Example of such composition is problem 475 from file sample_problems.cp. In this"
     " position white queen sometimes lets black king move to c2 (while black rook on c1), but in such"
     " case there is Qe2+ and black king has to return or black rook is lost (because after Kc3 there is"
     " Qb2+)"},
    {1452,
     "Dynamic heuristics relaxation is a relaxation during the analysis (removal or using a less strict"
     " one) after some event in the position occurs.\n\nThe engine should also by able to perform such"
     " dynamic relaxation automatically in specific positions it finds suitable, so this option should be"
     " on. It can be off only if, for some reason, in need to increase stability."},
    {1445,
     "If this checkbox is selected, then the dynamic relaxation will apply only to 'Don't black king out"
     " of ext.edge' (and will NOT apply to 'Don't let king out of the edge' version of heuristics)"},
    {1626,
     "In every position that engine analyzes, first it runs search for a short mate. Leave this field"
     " blank for default depth (usually #7, rarely engine selects #6 or #8), which is recommended."
     " Occasionally (in very specific positions) it may turn out that another value of this parameter"
     " speeds up solving."},
};

}  // namespace

// The array converts to a span that takes its length from the array type, so adding or removing an
// entry needs no count to be kept in step. The span does not own the entries; it can be returned
// by value and kept because the table has static storage and outlives every caller. The entries
// come out in table order, which is not numeric: 1041 stands before 1040, and 1211 between 1040
// and 1050. Sorting the table would therefore change the order that a caller walking the span
// sees.
std::span<const THeuristicsHelpText> HeuristicsHelpTexts() { return kTexts; }

// Finds the text by comparing the id with each entry from the front and returns the stored pointer
// itself, so the caller must neither free it nor write through it. For 1041 the search passes
// 1010, 1015, 1020, 1030 and 1031 and stops at the sixth entry. The texts carry their own line
// breaks as \n, and the one for 1360 also holds letters outside ASCII, so code that turns the
// result into another string type has to decode it with the encoding the literals were compiled
// in, not as plain ASCII or Latin-1.
const char* HeuristicsHelpText(int controlId) {
  // The scan has to be linear because the ids are not in ascending order: 1180 comes before 1170,
  // and 1255 follows 1609. A binary search on this table would miss entries that are there. The
  // first match wins, so if an id were entered twice, the second text would never be returned
  // here, although a walk over the span would still meet both; the ids are all different now and
  // should stay so. Entries are taken by reference, and the pointer returned belongs to the
  // literal, not to the loop variable, so it stays valid after the loop ends.
  for (const THeuristicsHelpText& entry : kTexts)
    if (entry.m_nControlId == controlId) return entry.m_pText;
  // Reached when no entry has the id, for example 1011, 0 or a negative number; an unknown id is
  // an ordinary result here and not an error. Callers need to test for null before they use the
  // text, since building a std::string from a null pointer is undefined behaviour. Null also keeps
  // "no entry" distinct from an entry whose text is empty.
  return nullptr;
}
