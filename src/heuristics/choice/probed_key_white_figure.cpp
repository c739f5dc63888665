/*
 * Fills a gap in a search context: when it has no key White figure and the probed board's word
 * carries one, three settings are copied over, and otherwise the context stays as it is.
 */
#include "heuristics/choice/probed_key_white_figure.h"

#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"

namespace {

constexpr std::uint8_t NO_KEY_FIGURE = 255;

}  // namespace

void TakeProbedKeyWhiteFigure(const TChessboard* probed, TSearchContext* context) {
  if (context == nullptr || !(probed->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) ||
      context->m_State->m_Heuristics->m_ucKeyWhiteFigureSquare != NO_KEY_FIGURE)
    return;
  // A probed board with the bit set must have a search context, as it is read here without a test.
  const THeuristicSettings& probe = *probed->m_pSearchContext->m_State->m_Heuristics;
  THeuristicSettings& target = WritableHeuristicSettings(context->m_State.m_Plain);
  target.m_ucKeyWhiteFigureSquare = probe.m_ucKeyWhiteFigureSquare;
  target.m_ucKeyWhiteFigurePinnedSquare = probe.m_ucKeyWhiteFigurePinnedSquare;
  target.m_bKeyWhiteFigureIsRook = probe.m_bKeyWhiteFigureIsRook;
}
