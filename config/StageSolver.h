#pragma once
// Searches every way a stage can be played and answers whether it can be won, the fewest drags that win it
// and how many reachable positions have no win left.
//
// How: a drag may go from any cell to any other cell or to the rescue area, so where an item stands never
// changes what can follow; a position is therefore kept in canonical form, the sorted multiset of its items
// with the rescued targets and whether check marks show. Moves into empty cells leave that form unchanged and
// are never needed. Every merge or rescue removes one item, so the positions form layers by drag count: one
// breadth-first pass over them, memoized in a hash set of canonical positions, finds the shortest win, and a
// backward pass over the layers marks which positions still lead to a win.
#include <cstdint>
#include <vector>

#include "config/StagePuzzle.h"

struct SolvedDrag {
    glm::ivec2 from{0, 0};
    int target = -1;      // the rescued target, or -1 for a merge
    glm::ivec2 to{0, 0};  // the goal cell of a merge
};

struct StageSolution {
    bool complete = true;  // false when the search stopped at its position limit
    bool winnable = false;
    std::vector<SolvedDrag> solution;  // the shortest win from the start, on the stage's own cells
    int64_t deadEnds = 0;              // reachable positions (canonical, after legal drags) with no win left
    int64_t positions = 0;             // reachable positions in all
};

// Explores at most positionLimit canonical positions.
StageSolution SolveStage(const StagePuzzle& puzzle, int64_t positionLimit = 4'000'000);

// Whether a win is still left from the position (the same search, started there).
bool HasWinLeft(const StagePuzzle& puzzle, const PuzzlePosition& position);
