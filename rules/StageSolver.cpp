#include "rules/StageSolver.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// A canonical position: sorted item codes, then the rescued bits and the check-mark flag.
using Key = std::string;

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
    bool won = false;
    bool entered = false;  // won, and reached from a position that was not
};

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

// What the rules read of a position besides its items: the rescued targets and whether marks show.
PuzzlePosition Situation(const Node& n) {
    PuzzlePosition p;
    p.rescued = n.rescued;
    p.marksShown = n.marksShown;
    return p;
}

struct Search {
    const StagePuzzle& puzzle;
    int64_t limit;
    bool expandWon = false;  // go on past a won position (a part of a split stage plays on after its targets)
    bool stopAtWin = false;
    std::vector<Node> nodes;
    std::unordered_map<Key, int> seen;
    int firstWin = -1;
    bool complete = true;

    int Add(Node n) {
        n.won = puzzle.IsWon(Situation(n));
        Key key = MakeKey(n);
        const auto [it, fresh] = seen.try_emplace(std::move(key), static_cast<int>(nodes.size()));
        if (fresh) {
            if (n.won && firstWin < 0) firstWin = static_cast<int>(nodes.size());
            nodes.push_back(std::move(n));
        }
        return it->second;
    }

    void Child(size_t from, Node next) {
        const int id = Add(std::move(next));
        Node& child = nodes[static_cast<size_t>(id)];
        if (child.won && !nodes[from].won) child.entered = true;
        nodes[from].children.push_back(id);
    }

    // Breadth first: a node's index order is its drag-count order, since every drag removes one item.
    void Run(Node start) {
        Add(std::move(start));
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (stopAtWin && firstWin >= 0) return;
            if (static_cast<int64_t>(nodes.size()) > limit) {
                complete = false;
                return;
            }
            if (nodes[i].won && !expandWon) continue;
            const PuzzlePosition here = Situation(nodes[i]);
            const std::vector<uint16_t> items = nodes[i].items;
            for (size_t a = 0; a < items.size(); ++a) {
                if (a > 0 && items[a] == items[a - 1]) continue;  // equal items lead to the same positions
                const PuzzleItem item = FromCode(items[a]);
                // Merge onto an equal item: needs a second one.
                if (a + 1 < items.size() && items[a + 1] == items[a] && puzzle.CanMerge(here, item, item)) {
                    Node next{items, nodes[i].rescued, true, static_cast<int>(i), items[a], -1, {}};
                    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(a));
                    const uint16_t up = Code(puzzle.Upgraded(item));
                    next.items[a] = up;
                    std::sort(next.items.begin(), next.items.end());
                    Child(i, std::move(next));
                }
                const int k = puzzle.RescuedTarget(here, item);
                if (k >= 0) {
                    Node next{items, nodes[i].rescued | (1u << k), true, static_cast<int>(i), items[a], k, {}};
                    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(a));
                    Child(i, std::move(next));
                }
            }
        }
    }

    // Children always come later in the order, so one backward sweep settles every node.
    std::vector<bool> WinLeft() const {
        std::vector<bool> win(nodes.size(), false);
        for (size_t i = nodes.size(); i-- > 0;) {
            if (nodes[i].won) {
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

    // The drags from the start to the first win: (item moved, rescued target or -1).
    std::vector<std::pair<uint16_t, int>> PathToFirstWin() const {
        std::vector<std::pair<uint16_t, int>> path;
        for (int i = firstWin; i > 0; i = nodes[static_cast<size_t>(i)].parent)
            path.emplace_back(nodes[static_cast<size_t>(i)].mover, nodes[static_cast<size_t>(i)].target);
        std::reverse(path.begin(), path.end());
        return path;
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
std::vector<SolvedDrag> OnCells(const StagePuzzle& puzzle, const std::vector<std::pair<uint16_t, int>>& path) {
    std::vector<SolvedDrag> drags;
    PuzzlePosition position = puzzle.start;
    for (const auto& [mover, target] : path) {
        const PuzzleItem item = FromCode(mover);
        std::vector<int> holding;
        for (size_t c = 0; c < position.cells.size(); ++c)
            if (position.cells[c] == item) holding.push_back(static_cast<int>(c));
        SolvedDrag drag;
        PuzzleDrag act;
        if (target >= 0) {
            drag.from = puzzle.CellOf(holding.at(0));
            drag.target = target;
            act = {drag.from, true, {}};
        } else {
            drag.to = puzzle.CellOf(holding.at(0));
            drag.from = puzzle.CellOf(holding.at(1));
            act = {drag.from, false, drag.to};
        }
        puzzle.Apply(position, act);
        drags.push_back(drag);
    }
    return drags;
}

// One item type of a split stage: its items, its own targets (renumbered) and what its search found.
struct Part {
    std::vector<int> targets;  // the stage's index of each of the part's targets, in order
    int64_t reachable = 0;
    int64_t won = 0;      // positions with every one of the part's targets rescued
    int64_t entered = 0;  // ... of those, reached by a drag from one that was not
    int64_t winLeft = 0;  // positions from which the part can still rescue all its targets
    bool complete = true;
    bool canWin = false;
    std::vector<std::pair<uint16_t, int>> path;  // the part's fewest drags to its last rescue, stage numbering
};

std::map<eMergeItemType, StagePuzzle> SplitByType(const StagePuzzle& puzzle, const PuzzlePosition& position,
                                                  std::map<eMergeItemType, std::vector<int>>& targetsOf) {
    std::map<eMergeItemType, StagePuzzle> parts;
    const auto partOf = [&](eMergeItemType type) -> StagePuzzle& {
        auto it = parts.find(type);
        if (it == parts.end()) {
            StagePuzzle part = puzzle;
            part.targets.clear();
            part.start = {{}, 0, true};
            it = parts.emplace(type, std::move(part)).first;
        }
        return it->second;
    };
    for (size_t k = 0; k < puzzle.targets.size(); ++k) {
        StagePuzzle& part = partOf(puzzle.targets[k].type);
        if (position.rescued & (1u << k)) part.start.rescued |= 1u << part.targets.size();
        part.targets.push_back(puzzle.targets[k]);
        targetsOf[puzzle.targets[k].type].push_back(static_cast<int>(k));
    }
    for (const PuzzleItem& item : position.cells)
        if (!item.IsEmpty()) partOf(item.type).start.cells.push_back(item);
    return parts;
}

Part SolvePart(const StagePuzzle& part, const std::vector<int>& targets, int64_t limit) {
    Search search{part, limit, true, false, {}, {}};
    search.Run(StartNode(part.start));
    Part result;
    result.targets = targets;
    result.complete = search.complete;
    result.reachable = static_cast<int64_t>(search.nodes.size());
    if (targets.empty()) return result;
    result.canWin = search.firstWin >= 0;
    for (const Node& n : search.nodes) {
        result.won += n.won ? 1 : 0;
        result.entered += n.entered ? 1 : 0;
    }
    if (search.complete) {
        const std::vector<bool> win = search.WinLeft();
        result.winLeft = std::count(win.begin(), win.end(), true);
    }
    for (auto [mover, target] : search.PathToFirstWin())
        result.path.emplace_back(mover, target >= 0 ? targets[static_cast<size_t>(target)] : -1);
    return result;
}

int64_t Times(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

StageSolution SolveSplit(const StagePuzzle& puzzle, int64_t limit) {
    std::map<eMergeItemType, std::vector<int>> targetsOf;
    std::vector<Part> parts;
    for (const auto& [type, part] : SplitByType(puzzle, puzzle.start, targetsOf))
        parts.push_back(SolvePart(part, targetsOf[type], limit));

    // A part without targets is always done: every one of its positions counts as won and as a win left.
    int64_t all = 1, won = 1, wonUnentered = 1, winLeft = 1;
    StageSolution result;
    result.winnable = true;
    for (const Part& p : parts) {
        result.complete = result.complete && p.complete;
        all = Times(all, p.reachable);
        const bool done = p.targets.empty();
        won = Times(won, done ? p.reachable : p.won);
        wonUnentered = Times(wonUnentered, done ? p.reachable : p.won - p.entered);
        winLeft = Times(winLeft, done ? p.reachable : p.winLeft);
        result.winnable = result.winnable && (done || p.canWin);
    }
    // Play ends at a win, so a won position is reached only when its last drag was some part's last rescue.
    const int64_t reachedWins = won - wonUnentered;
    result.positions = all - won + reachedWins;
    result.deadEnds = result.complete ? result.positions - (reachedWins + winLeft - won) : 0;
    if (!result.winnable) return result;

    // The parts' wins one after another, in the order of their first targets.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        return (a.targets.empty() ? INT32_MAX : a.targets.front()) <
               (b.targets.empty() ? INT32_MAX : b.targets.front());
    });
    std::vector<std::pair<uint16_t, int>> path;
    for (const Part& p : parts) path.insert(path.end(), p.path.begin(), p.path.end());
    result.solution = OnCells(puzzle, path);
    return result;
}

}  // namespace

StageSolution SolveStageWhole(const StagePuzzle& puzzle, int64_t positionLimit) {
    Search search{puzzle, positionLimit, false, false, {}, {}};
    search.Run(StartNode(puzzle.start));
    StageSolution result;
    result.complete = search.complete;
    result.positions = static_cast<int64_t>(search.nodes.size());
    result.winnable = search.firstWin >= 0;
    if (result.winnable) result.solution = OnCells(puzzle, search.PathToFirstWin());
    if (search.complete) {
        const std::vector<bool> win = search.WinLeft();
        result.deadEnds = std::count(win.begin(), win.end(), false);
    }
    return result;
}

// Until marks show (the lesson's first stage) a merge of one type changes what the others may do, so such a
// stage is searched whole; so is one that is already won, where play has ended.
StageSolution SolveStage(const StagePuzzle& puzzle, int64_t positionLimit) {
    if (!puzzle.start.marksShown || puzzle.IsWon(puzzle.start)) return SolveStageWhole(puzzle, positionLimit);
    return SolveSplit(puzzle, positionLimit);
}

bool HasWinLeft(const StagePuzzle& puzzle, const PuzzlePosition& position, int64_t positionLimit) {
    if (puzzle.IsWon(position)) return true;
    const auto winLeft = [positionLimit](const StagePuzzle& part, const PuzzlePosition& from) {
        Search search{part, positionLimit, false, true, {}, {}};
        search.Run(StartNode(from));
        return search.firstWin >= 0 || !search.complete;
    };
    if (!position.marksShown) return winLeft(puzzle, position);
    std::map<eMergeItemType, std::vector<int>> targetsOf;
    for (const auto& [type, part] : SplitByType(puzzle, position, targetsOf))
        if (!part.targets.empty() && !winLeft(part, part.start)) return false;
    return true;
}
