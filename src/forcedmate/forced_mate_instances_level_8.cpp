// The level-8 instances of FindForcedMate.

#include "forcedmate/forced_mate_node_body.h"

TESSARINE_FM_LEVEL_8(TESSARINE_DEFINE_FORCED_MATE_INSTANCE)
