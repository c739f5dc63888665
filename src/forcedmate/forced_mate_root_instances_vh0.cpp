// The root loop instances of VerifyHeuristics 0.

#include "forcedmate/forced_mate_root_body.h"

TESSARINE_FM_ROOT_OF_VH(TESSARINE_DEFINE_FORCED_MATE_ROOT, 0)
