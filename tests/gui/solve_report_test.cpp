// What the window reports of a solve: the status line and the program log
// tell a stopped solve from one that found no solution, the clock and the
// status line show one time, and the progress panel's figures move forward.

#include <gtest/gtest.h>
