#pragma once
// A stopwatch on the scaled game clock. Pause stops it and Resume lets it run on; the paused
// stretches are left out of TimePassed.

namespace game {

class TimeCountManager {
  public:
    void Start();
    void Pause();
    void Resume();
    bool IsPaused() const { return m_bPaused; }
    // Game seconds since Start, less every paused stretch (frozen while paused).
    float TimePassed() const;

    float m_fStartTime = 0.0f;
    float m_fPauseTime = 0.0f;  // when the current (or last) pause began

  private:
    float m_fPausedTotal = 0.0f;
    bool m_bPaused = false;
};

}  // namespace game
