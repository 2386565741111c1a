/*
 * Keeps a start time and a total of paused time, and subtracts both from the clock when asked.
 */
#include "common/time_count_manager.h"

#include "platform/core/engine.h"

namespace game {

void TimeCountManager::Start() {
    m_fStartTime = engine::Time::time();
    m_fPauseTime = 0.0f;
    m_fPausedTotal = 0.0f;
    m_bPaused = false;
}

void TimeCountManager::Pause() {
    // A repeated Pause must not move the start of the pause.
    if (m_bPaused) return;
    m_fPauseTime = engine::Time::time();
    m_bPaused = true;
}

void TimeCountManager::Resume() {
    if (!m_bPaused) return;
    m_fPausedTotal += engine::Time::time() - m_fPauseTime;
    m_bPaused = false;
}

float TimeCountManager::TimePassed() const {
    const float now = m_bPaused ? m_fPauseTime : engine::Time::time();
    // Started at 10, paused from 14 to 20, read at 25: 25 - 10 - 6 = 9.
    return now - m_fStartTime - m_fPausedTotal;
}

}  // namespace game
