# A reader's walk of one solve under gdb (run by scripts/solve-walk.sh): from
# RunRootSolve it steps into calls up to WALK_DEPTH frames below it and steps
# out of anything deeper, and says after how many steps the root preparation
# ended and the node search (FindMate) was first entered.
import os

import gdb

depth_limit = int(os.environ.get("WALK_DEPTH", "2"))
step_limit = int(os.environ.get("WALK_LIMIT", "20000"))
for command in ("set pagination off", "set confirm off", "skip -rfu ^std::", "skip -rfu ^__gnu_cxx::",
                "skip -gfi /usr/include/c++/*/bits/*", "skip -rfu ^board_geometry::TSquareRange", "skip -rfu ^TSquaresHolding",
                "break 'RunRootSolve<false>'",
                "break 'RunRootSolve<true>'"):
    gdb.execute(command, to_string=True)
gdb.execute("run", to_string=True)
gdb.execute("delete", to_string=True)


def depth():
    n, frame = 0, gdb.newest_frame()
    while frame is not None:
        n, frame = n + 1, frame.older()
    return n


base = depth()
prepared = None
for step in range(1, step_limit + 1):
    gdb.execute("step", to_string=True)
    name = gdb.selected_frame().name() or "?"
    below = depth() - base
    if below < 0:
        print(f"walk: left RunRootSolve at step {step} without entering FindMate")
        break
    if name.startswith("PrepareRoot"):
        prepared = step
    if name.startswith("FindMate<") or name.startswith("FindMateRootMoveReplies"):
        print(f"walk: the root preparation's last step at step {prepared}; "
              f"{name} entered at step {step}")
        break
    while depth() - base > depth_limit:
        gdb.execute("finish", to_string=True)
else:
    print(f"walk: FindMate not entered within {step_limit} steps")
gdb.execute("kill", to_string=True)
