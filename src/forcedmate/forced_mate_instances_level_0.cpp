// The level-0 instances of FindForcedMate.

#include "forcedmate/forced_mate_node_body.h"

TESSARINE_FM_LEVEL_0(TESSARINE_DEFINE_FORCED_MATE_INSTANCE)
