#pragma once
// The window's side of the save: the boxes that ask what the model hands them,
// and the wait for the save's turn.

#include "gateway_model.h"
#include "save_lock.h"
#include "wnd.h"

#include <memory>

// Each question the model hands over, in a box whose default is No.
class SaveQuestionBoxes : public SaveQuestions {
public:
    SaveQuestionBoxes(const CWnd& owner, const GatewayModel& model) : m_owner(owner), m_model(model) {}

    bool Replace(SavePlan plan, int nGame, const StoredValue& now) override;

private:
    const CWnd& m_owner;
    const GatewayModel& m_model;
};

// The save's turn as the window waits for it: briefly, then a box offers to
// wait again. The box is modal, so the window keeps painting and nothing else
// starts meanwhile; Cancel saves nothing.
class AskingSaveLock : public SaveLock {
public:
    explicit AskingSaveLock(const CWnd& owner);

    bool Lock() override;
    void Unlock() override;

private:
    // Short enough to pass unnoticed.
    static constexpr unsigned kWaitMilliseconds = 250;
    const CWnd& m_owner;
    std::unique_ptr<SaveLock> m_lock;
};
