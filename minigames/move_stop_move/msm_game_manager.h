#pragma once
// The match of Move Stop Move: spawning the enemies with their weapons and profiles, the weapon
// choice, the "ready" overlay, the quiet periods, the hunter draws, the clock, the alive count
// and the results (a win through the end-of-game popup, a death through the revive popup).
// Also the map's point lists (Move_MapConfig) and the difficulty profile record.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Move_DamageEntity;
class Move_EnemyController;
class Move_SelectWeapon_2;
class MsmGamePlayForm;

struct Move_AI_Config {
    float Ranger = 4.0f;
    float Speed = 3.0f;
    float Angle = 0.0f;
    int rate_MoveToEnemy = 40;
    int rate_MoveToPlayer = 40;
    float time_MoveToEnemy_Min = 1.0f, time_MoveToEnemy_Max = 1.5f;
    bool isDelayAttack = true;
    float time_DelayAttack_Min = 0.3f, time_DelayAttack_Max = 0.7f;
    float time_MoveEnemy_Idle_Min = 0.5f, time_MoveEnemy_Idle_Max = 1.0f;
};

struct PosRegister {
    engine::Ref<engine::GameObject> pos;
    engine::Ref<engine::GameObject> target;
};

// The map: three parents whose children are points (enemy spawns, wander points, player
// starts), each list reshuffled when the map wakes.
class Move_MapConfig : public engine::Behaviour {
  public:
    static inline engine::Ref<Move_MapConfig> Ins;
    engine::Ref<engine::GameObject> Node_Start, Node_AI, Node_Player;
    std::vector<engine::Ref<engine::GameObject>> List_Start, List_AI, List_PlayerStart;

    void Awake() override;
    void OnDestroy() override;
    // For each child i in turn: move the child now at index i to a drawn sibling index.
    void RandomNode();
};

class Move_GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<Move_GameManager> Ins;

    int modeId = 0;
    bool isFinalGame = false;
    std::vector<engine::Ref<engine::GameObject>> listEnemy;  // [0] the player, then the bots
    // Makes one enemy (inactive until Init), as the template would be copied.
    std::function<Move_EnemyController&()> EnemyObj;
    // Makes one blood effect: the hit (false) or the melee splash (true).
    std::function<engine::GameObject&(bool splash)> EfxFactory;
    engine::Ref<engine::GameObject> Canvas;  // the in-game labels
    bool isStartGame = false;
    bool isGamePlaying = false;
    std::vector<Move_AI_Config> AILevel;
    int weaponCount = 14;  // ids 0..weaponCount-1 (Weapon, WeaponThrow, weaponIcon)
    std::vector<float> projectileSpeed, projectileLife;
    std::vector<int> projectileSpin;
    engine::Ref<engine::CanvasGroup> TutObj;
    engine::Ref<engine::Text> txtAlive, txtTime;
    int maxTime = 60;
    engine::Vec3 posStart{0, 0, 0};
    engine::Ref<Move_SelectWeapon_2> selectWeaponObj2;
    std::vector<engine::Ref<engine::GameObject>> List_Start, List_AI, List_PlayerStart;
    std::vector<PosRegister> listPosUsed;
    bool canReady = false;
    bool isSlient = false;
    int enemyCount = 15;
    int finalEnemyCount = 19;
    engine::Ref<MsmGamePlayForm> form;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnStart(int count);
    void SpawnEnemy(int indx);
    void GetReadyGo();
    void StartGame();
    void CheckWin();
    void SetWin();
    void ShowPopup_EndGame(bool isWin);
    void ShowPopup_Revive(std::function<void()> action);
    void SetEnable(bool isShow);
    engine::Vec3 GetRandomPos() const;
    int GetCountAlive() const { return static_cast<int>(listEnemy.size()); }
    static std::string GetTime(int t);
    void ShowTut();
    void HideTut();
    void CoolDown();
    void SetSlient();
    void RefreshHunterPlayer();
    void RefreshPlayerHunter();
    void FreePos(const engine::GameObject& target);
    void RefreshPos();
    void Restart() {}
    // Stops every bot's attack in progress (after a revive).
    void CallOffAttacks();
    // A dying bot leaves the alive list.
    void Remove(const engine::GameObject& contestant);
    int IndexOf(const engine::GameObject& contestant) const;
    Move_EnemyController* EnemyAt(int index) const;

    // --- projectiles and effects, recycled
    // The player's throws have a pool of their own: they are sized by the player's weapon.
    Move_DamageEntity& TakeProjectile(int weaponId, bool forPlayer = false);
    void ReturnProjectile(Move_DamageEntity& projectile);
    void SpawnBlood(engine::Vec3 at, bool splash);

    // The projectiles of the scene (flying ones are active), as they are seen.
    template <typename Visit>
    void ForEachProjectile(Visit&& visit) const {
        for (const auto& pool : projectilePool_) {
            for (const auto& ref : pool) {
                if (Move_DamageEntity* p = ref.Get()) visit(*p);
            }
        }
    }

    // --- what the match has done (for the form and the tests)
    int countdownsRunning() const { return countdowns_; }
    bool hunterLoopRunning() const;
    bool isWon() const { return won_; }
    int clock() const { return clock_; }

  private:
    engine::Routine Ie_Cooldown();
    engine::Routine ie_Slient();
    engine::Routine Ie_RefreshHunterPlayer();
    engine::Routine Endgame(bool isWin);
    engine::Routine FadeOut();
    void StopManagerSequences();

    engine::CoroutineHandle countdown_{}, silent_{}, hunters_{}, fade_{};
    int countdowns_ = 0;
    int clock_ = 0;
    bool won_ = false;
    bool endShown_ = false;
    std::string timeText_;
    std::vector<int> hunterDraw_;
    std::vector<std::vector<engine::Ref<Move_DamageEntity>>> projectilePool_;
    struct Efx {
        engine::Ref<engine::GameObject> object;
        float left = 0.0f;
        bool splash = false;
    };
    std::vector<Efx> effects_;

  public:
    void Update() override;  // ages the effects
};

}  // namespace game
