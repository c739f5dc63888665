#include "board/chessboard.h"

#include <cstring>

#include "board/search_context.h"

TChessboard::TChessboard(bool createContext) {
  // Zero everything first: no later reader may see an unset field.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  m_cWhiteKingFile = m_cWhiteKingRank = -1;
  m_cBlackKingFile = m_cBlackKingRank = -1;
  m_cWhiteKingChecker = m_cBlackKingChecker = CHECKER_NONE;
  m_usStateFlags = SF_ROOT_UNFILTERED;
  m_ucSearchMode = 1;
  std::memset(m_ucKeptBlockedSquares, 0xFF, sizeof m_ucKeptBlockedSquares);
  if (createContext) {
    m_pSearchContext = AllocateSearchContext(this);
    m_pSearchContext->m_State->m_Line.m_pOwnerNode = this;
  }
}

void CopyChessboard(TChessboard* destination, const TChessboard* source) {
  *destination = *source;
  // A board without a context (an idle problem's start board) gets none.
  destination->m_pSearchContext =
      source->m_pSearchContext ? CloneSearchContext(source->m_pSearchContext, destination) : nullptr;
}

void FreeSearchContext(TChessboard* board) {
  delete board->m_pSearchContext;
  board->m_pSearchContext = nullptr;
}
