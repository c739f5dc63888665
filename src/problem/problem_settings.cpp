/*
 * Defines the one shared settings object, which starts with its in-class defaults.
 */
#include "problem/problem_settings.h"

TProblemSettings g_ProblemSettings;
