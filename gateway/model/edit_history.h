#pragma once
// Undo and redo of every change to a list, kept per list: the list as it was
// before each change, whether it counted as edited then, how much of the
// stored value it held, and which gateway the change was about. It ends at a save, at a load, and for a list that
// follows a change made elsewhere.

#include "gateway_doc.h"
#include "gateways.h"

#include <cstddef>
#include <vector>

class EditHistory {
public:
    explicit EditHistory(std::size_t lists) : m_lists(lists) {}

    bool CanUndo(int nGame) const { return !At(nGame).undo.empty(); }
    bool CanRedo(int nGame) const { return !At(nGame).redo.empty(); }

    // Before a change to `document`: keeps it as it is, and forgets what could be redone.
    void Record(int nGame, const GameDocument& document);
    // Which gateway the change just recorded was about: its place before and
    // after it; -1 where there was none (an added one, a removed one, a paste).
    void Touched(int nGame, int before, int after);

    // A step back (undo) or forward again: `document` becomes the list of the
    // step, and the step back the other way keeps it as it was. `placeNow` and
    // `placeThen` receive the places of the gateway the step was about, in the
    // list before and after the step. False, and nothing changed, when there is no step.
    bool Step(int nGame, bool undo, GameDocument& document, int& placeNow, int& placeThen);

    void Forget(int nGame);

private:
    struct Snapshot {
        CGameGateways gateways;
        bool edited;
        LoadResult loaded;  // a repair may show the whole of a value the load read in part
        int before = -1;
        int after = -1;
    };
    struct Steps {
        std::vector<Snapshot> undo, redo;
    };

    Steps& At(int nGame);
    const Steps& At(int nGame) const;

    std::vector<Steps> m_lists;
};
