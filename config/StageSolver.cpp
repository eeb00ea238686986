/*
 * Solves a stage by searching the positions its drags can lead to, breadth first, ignoring which
 * cell an item stands in. Positions are nodes numbered in order of discovery; a table of keys
 * merges those reached by different drags, and parent links lead back from the first win.
 * SolveStage then replays that path on the real cells to give a shortest solution, and counts the
 * positions with no win left once the search has covered everything. HasWinLeft runs the same
 * search from a given position and needs only the yes or no.
 */
#include "config/StageSolver.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// A canonical position: sorted item codes, then the rescued bits and the check-mark flag.
using Key = std::string;

// The type fills the high byte and the grade the low one, so type 16 with grade 2 gives 16 * 256 +
// 2 = 4098. Sorting codes therefore puts equal items side by side, which the merge step relies on.
uint16_t Code(const PuzzleItem& item) { return static_cast<uint16_t>(static_cast<int>(item.type) << 8 | item.grade); }
PuzzleItem FromCode(uint16_t code) {
    return {static_cast<eMergeItemType>(code >> 8), static_cast<uint8_t>(code & 0xFF)};
}

struct Node {
    std::vector<uint16_t> items;  // sorted
    uint32_t rescued = 0;
    bool marksShown = true;
    int parent = -1;
    uint16_t mover = 0;  // the drag that led here: which item ...
    int target = -1;     // ... rescued this target, or merged onto an equal item
    std::vector<int> children;
};

// Two bytes per item and a fixed tail of five, so the length alone tells the item count and no
// separator is needed. The items must be sorted already, or one position would get several keys.
Key MakeKey(const Node& n) {
    Key key;
    key.reserve(n.items.size() * 2 + 5);
    for (uint16_t c : n.items) {
        key.push_back(static_cast<char>(c >> 8));
        key.push_back(static_cast<char>(c & 0xFF));
    }
    for (int shift = 0; shift < 32; shift += 8) key.push_back(static_cast<char>(n.rescued >> shift));
    key.push_back(n.marksShown ? '\1' : '\0');
    return key;
}

// The cells here are just the items in code order, with no empty cells, so their indices mean
// nothing on the stage.
PuzzlePosition AsPosition(const Node& n) {
    PuzzlePosition p;
    for (uint16_t c : n.items) p.cells.push_back(FromCode(c));
    p.rescued = n.rescued;
    p.marksShown = n.marksShown;
    return p;
}

struct Search {
    const StagePuzzle& puzzle;
    int64_t limit;
    std::vector<Node> nodes;
    std::unordered_map<Key, int> seen;
    int firstWin = -1;
    bool complete = true;

    // Answers the index of the position, new or known. A known one keeps its first parent and
    // mover.
    int Add(Node n) {
        Key key = MakeKey(n);
        const auto [it, fresh] = seen.try_emplace(std::move(key), static_cast<int>(nodes.size()));
        if (fresh) nodes.push_back(std::move(n));
        return it->second;
    }

    void Child(int from, Node next) {
        const size_t before = nodes.size();
        const int id = Add(std::move(next));
        // Indexed afresh because Add may have reallocated the nodes.
        nodes[static_cast<size_t>(from)].children.push_back(id);
        if (nodes.size() != before && firstWin < 0 && puzzle.IsWon(AsPosition(nodes[static_cast<size_t>(id)])))
            firstWin = id;
    }

    // Breadth first: a node's index order is its drag-count order, since every drag removes one item.
    void Run(Node start) {
        if (puzzle.IsWon(AsPosition(start))) firstWin = 0;
        Add(std::move(start));
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Checked once per expanded node, so the count can pass the limit by the children of
            // one node. Stopping here leaves later nodes without children.
            if (static_cast<int64_t>(nodes.size()) > limit) {
                complete = false;
                return;
            }
            const PuzzlePosition here = AsPosition(nodes[i]);
            if (puzzle.IsWon(here)) continue;
            // A copy, since adding children can move the nodes while this loop runs.
            const std::vector<uint16_t> items = nodes[i].items;
            for (size_t a = 0; a < items.size(); ++a) {
                if (a > 0 && items[a] == items[a - 1]) continue;  // equal items lead to the same positions
                const PuzzleItem item = FromCode(items[a]);
                // Merge onto an equal item: needs a second one.
                if (a + 1 < items.size() && items[a + 1] == items[a] && puzzle.CanMerge(here, item, item)) {
                    Node next{items, nodes[i].rescued, true, static_cast<int>(i), items[a], -1, {}};
                    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(a));
                    const uint16_t up = Code(puzzle.Upgraded(item));
                    // After the erase the second equal item has slid to index a, and the upgraded
                    // one replaces it; its new code may break the order, hence the sort.
                    next.items[a] = up;
                    std::sort(next.items.begin(), next.items.end());
                    Child(static_cast<int>(i), std::move(next));
                }
                const int k = puzzle.RescuedTarget(here, item);
                if (k >= 0) {
                    // One bit per target, so k must stay below 32. Removing an item keeps the rest
                    // sorted.
                    Node next{items, nodes[i].rescued | (1u << k), true, static_cast<int>(i), items[a], k, {}};
                    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(a));
                    Child(static_cast<int>(i), std::move(next));
                }
            }
        }
    }

    // Children always come later in the order, so one backward sweep settles every node.
    std::vector<bool> WinLeft() const {
        std::vector<bool> win(nodes.size(), false);
        for (size_t i = nodes.size(); i-- > 0;) {
            // Run never expands a won position, so it has no children to inherit a win from.
            if (puzzle.IsWon(AsPosition(nodes[i]))) {
                win[i] = true;
                continue;
            }
            for (int c : nodes[i].children)
                if (win[static_cast<size_t>(c)]) {
                    win[i] = true;
                    break;
                }
        }
        return win;
    }
};

Node StartNode(const PuzzlePosition& position) {
    Node n;
    for (const PuzzleItem& item : position.cells)
        if (!item.IsEmpty()) n.items.push_back(Code(item));
    std::sort(n.items.begin(), n.items.end());
    n.rescued = position.rescued;
    n.marksShown = position.marksShown;
    return n;
}

// Replays the abstract drags on the stage's cells: the first cell holding the item is the goal of a merge and
// the next one the mover; a rescue takes the first cell holding the item.
std::vector<SolvedDrag> OnCells(const StagePuzzle& puzzle, const std::vector<const Node*>& path) {
    std::vector<SolvedDrag> drags;
    PuzzlePosition position = puzzle.start;
    for (const Node* step : path) {
        const PuzzleItem item = FromCode(step->mover);
        std::vector<int> holding;
        for (size_t c = 0; c < position.cells.size(); ++c)
            if (position.cells[c] == item) holding.push_back(static_cast<int>(c));
        SolvedDrag drag;
        PuzzleDrag act;
        if (step->target >= 0) {
            drag.from = puzzle.CellOf(holding.at(0));
            drag.target = step->target;
            act = {drag.from, true, {}};
        } else {
            drag.to = puzzle.CellOf(holding.at(0));
            drag.from = puzzle.CellOf(holding.at(1));
            act = {drag.from, false, drag.to};
        }
        // Each drag must change the cells before the next is looked up; if the replay lacked an
        // expected item, at() would throw.
        puzzle.Apply(position, act);
        drags.push_back(drag);
    }
    return drags;
}

}  // namespace

StageSolution SolveStage(const StagePuzzle& puzzle, int64_t positionLimit) {
    Search search{puzzle, positionLimit, {}, {}};
    search.Run(StartNode(puzzle.start));
    StageSolution result;
    result.complete = search.complete;
    result.positions = static_cast<int64_t>(search.nodes.size());
    result.winnable = search.firstWin >= 0;
    if (result.winnable) {
        std::vector<const Node*> path;
        // Stops before node 0, the start, which no drag led to. With parents 7 to 3 to 0 it
        // collects 7, 3, reversed to 3, 7; a start already won gives no drags.
        for (int i = search.firstWin; i > 0; i = search.nodes[static_cast<size_t>(i)].parent)
            path.push_back(&search.nodes[static_cast<size_t>(i)]);
        std::reverse(path.begin(), path.end());
        result.solution = OnCells(puzzle, path);
    }
    // In a search cut short, unexpanded nodes would wrongly count as dead ends.
    if (search.complete) {
        const std::vector<bool> win = search.WinLeft();
        result.deadEnds = std::count(win.begin(), win.end(), false);
    }
    return result;
}

bool HasWinLeft(const StagePuzzle& puzzle, const PuzzlePosition& position) {
    Search search{puzzle, 4'000'000, {}, {}};
    search.Run(StartNode(position));
    return search.firstWin >= 0;
}
