/*
 * Keeps two stacks of snapshots for each list and moves between them. A change calls Record first
 * and Touched after it, which fills in the places on the newest undo step; Step then takes a
 * snapshot off one stack and puts the document's present state on the other.
 */
#include "edit_history.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Each step keeps a copy of a list of up to 10,000 bytes.
constexpr std::size_t kUndoSteps = 200;

}  // namespace

EditHistory::Steps& EditHistory::At(int nGame) {
    if (nGame < 0 || static_cast<std::size_t>(nGame) >= m_lists.size())
        throw std::out_of_range("no game " + std::to_string(nGame));
    return m_lists[static_cast<std::size_t>(nGame)];
}

const EditHistory::Steps& EditHistory::At(int nGame) const {
    return const_cast<EditHistory*>(this)->At(nGame);
}

void EditHistory::Record(int nGame, const GameDocument& document) {
    Steps& steps = At(nGame);
    steps.undo.push_back({document.gateways, document.edited, document.loaded});
    // A key held down repeats a move thousands of times: the oldest steps go.
    if (steps.undo.size() > kUndoSteps)
        steps.undo.erase(steps.undo.begin());
    steps.redo.clear();
}

void EditHistory::Touched(int nGame, int before, int after) {
    // Needs a Record for the same list before it, since back() on an empty vector is undefined.
    Snapshot& step = At(nGame).undo.back();
    step.before = before;
    step.after = after;
}

bool EditHistory::Step(int nGame, bool undo, GameDocument& document, int& placeNow, int& placeThen) {
    Steps& steps = At(nGame);
    std::vector<Snapshot>& from = undo ? steps.undo : steps.redo;
    std::vector<Snapshot>& to = undo ? steps.redo : steps.undo;
    if (from.empty())
        return false;
    Snapshot& step = from.back();
    placeNow = undo ? step.after : step.before;
    placeThen = undo ? step.before : step.after;
    // The present state is copied before the step overwrites it, with the same places, so the way
    // back can swap them. The push goes to the other vector, so `step` stays valid. `seen` is left
    // alone: undo doesn't change what was read from the store.
    to.push_back({document.gateways, document.edited, document.loaded, step.before, step.after});
    document.gateways = std::move(step.gateways);
    document.edited = step.edited;
    document.loaded = step.loaded;
    from.pop_back();
    return true;
}

void EditHistory::Forget(int nGame) {
    Steps& steps = At(nGame);
    steps.undo.clear();
    steps.redo.clear();
}
