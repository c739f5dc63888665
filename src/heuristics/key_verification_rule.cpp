/*
 * Passes the root's special-heuristic word on unchanged as the verification plan.
 */
#include "heuristics/key_verification_rule.h"

TVerificationPlan PlanKeyVerification(const TChessboard* root) { return {root->m_uiSpecialHeuristics}; }
