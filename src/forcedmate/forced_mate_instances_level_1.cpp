// The level-1 instances of FindForcedMate.

#include "forcedmate/forced_mate_node_body.h"

TESSARINE_FM_LEVEL_1(TESSARINE_DEFINE_FORCED_MATE_INSTANCE)
