// The level-2 instances of FindForcedMate.

#include "forcedmate/forced_mate_node_body.h"

TESSARINE_FM_LEVEL_2(TESSARINE_DEFINE_FORCED_MATE_INSTANCE)
