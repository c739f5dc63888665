// The level-6 instances of FindForcedMate.

#include "forcedmate/forced_mate_node_body.h"

TESSARINE_FM_LEVEL_6(TESSARINE_DEFINE_FORCED_MATE_INSTANCE)
