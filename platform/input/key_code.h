#pragma once
// Keys the game reads. Drivers map their own key codes onto these.

#include <cstdint>

namespace engine {

enum class KeyCode : std::uint16_t {
    None,
    Escape,
    Backspace,
    Space,
    Return,
    Tab,
    LeftShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Count,
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

}  // namespace engine
