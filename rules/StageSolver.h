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
//
// Once check marks show, items of different types never meet: a merge needs two equal items, a rescue takes
// the item its target names, and a mark depends only on the targets of the item's own type. The stage is then
// searched one item type at a time (a few dozen positions each instead of their product), and the whole
// stage's answers are put together from the per-type ones: the fewest drags add up, and the reachable and
// dead-end positions are counted as products (a won position ends play, which the count allows for).
#include <cstdint>
#include <vector>

#include "rules/StagePuzzle.h"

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

// Explores at most positionLimit canonical positions (per item type when types are searched apart).
StageSolution SolveStage(const StagePuzzle& puzzle, int64_t positionLimit = 4'000'000);

// The same answers from one search over whole positions, never split by item type: slower, kept to prove the
// split search right and to measure what it saves.
StageSolution SolveStageWhole(const StagePuzzle& puzzle, int64_t positionLimit = 4'000'000);

// Whether a win is still left from the position; stops at the first win it finds. A search that reaches
// positionLimit positions (per item type when types are searched apart) without an answer counts as a win left:
// only a search that has seen every position says there is none.
bool HasWinLeft(const StagePuzzle& puzzle, const PuzzlePosition& position, int64_t positionLimit = 200'000);
