/*
 * Turns the answer to each modal box into a bool: only Yes makes Replace return true, and only
 * Retry keeps Lock trying.
 */
#include "save_questions.h"

#include "messages.h"

bool SaveQuestionBoxes::Replace(SavePlan plan, int nGame, const StoredValue& now) {
    return m_owner.MessageBox(m_model.Question(plan, nGame, now), Text(Msg::Caption),
                              MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

AskingSaveLock::AskingSaveLock(const CWnd& owner)
    : m_owner(owner), m_lock(QuenlowSaveLockWaiting(kWaitMilliseconds)) {}

bool AskingSaveLock::Lock() {
    // False leaves the lock untaken, so Unlock belongs only after a true return.
    while (!m_lock->Lock())
        if (m_owner.MessageBox(Text(Msg::SaveBusy), Text(Msg::Caption), MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY)
            return false;
    return true;
}

void AskingSaveLock::Unlock() {
    m_lock->Unlock();
}
