#pragma once
// Tweens of any type that shows a colour, an alpha or an anchored position: UI images and
// texts, materials, canvas groups, rect transforms. The target type only needs the accessors
// the concept names. Targets that are engine Objects (components) tie their tweens to their
// life; for other targets (plain structs such as a material) the owner must KillTweensOf(target)
// before freeing it.

#include <concepts>
#include <type_traits>

#include "platform/anim/tween.h"

namespace engine {

template <typename T>
concept HasColor = requires(T& t, Vec4 c) {
    { t.color() } -> std::convertible_to<Vec4>;
    t.SetColor(c);
};

template <typename T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

template <typename T>
concept HasAnchoredPosition = requires(T& t, Vec2 p) {
    { t.anchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(p);
};

namespace tween_detail {
template <typename T>
Tween& Bind(Tween& tween, T& target) {
    tween.SetTarget(&target);
    if constexpr (std::is_base_of_v<Object, T>) tween.SetLink(target.Id());
    return tween;
}
}  // namespace tween_detail

template <typename T>
requires HasColor<T> Tween DOColor(T& target, Vec4 color, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return Vec4(p->color()); }, [p](Vec4 c) { p->SetColor(c); }, color,
                        duration);
    return tween_detail::Bind(t, target);
}

// Alpha of anything with alpha()/SetAlpha (a canvas group, say).
template <typename T>
requires HasAlpha<T> Tween DOFade(T& target, float alpha, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return static_cast<float>(p->alpha()); },
                        [p](float a) { p->SetAlpha(a); }, alpha, duration);
    return tween_detail::Bind(t, target);
}

// Alpha of a colour: only the colour's alpha changes, so a colour tween may run alongside.
template <typename T>
requires(HasColor<T> && !HasAlpha<T>) Tween DOFade(T& target, float alpha, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return static_cast<float>(Vec4(p->color()).a); },
                        [p](float a) {
                            Vec4 c = p->color();
                            c.a = a;
                            p->SetColor(c);
                        },
                        alpha, duration);
    return tween_detail::Bind(t, target);
}

template <typename T>
requires HasAnchoredPosition<T> Tween DOAnchorPos(T& target, Vec2 end, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return Vec2(p->anchoredPosition()); },
                        [p](Vec2 v) { p->SetAnchoredPosition(v); }, end, duration);
    return tween_detail::Bind(t, target);
}

template <typename T>
requires HasAnchoredPosition<T> Tween DOAnchorPosX(T& target, float end, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return Vec2(p->anchoredPosition()).x; },
                        [p](float x) {
                            Vec2 v = p->anchoredPosition();
                            v.x = x;
                            p->SetAnchoredPosition(v);
                        },
                        end, duration);
    return tween_detail::Bind(t, target);
}

template <typename T>
requires HasAnchoredPosition<T> Tween DOAnchorPosY(T& target, float end, float duration) {
    T* p = &target;
    Tween t = Tween::To([p] { return Vec2(p->anchoredPosition()).y; },
                        [p](float y) {
                            Vec2 v = p->anchoredPosition();
                            v.y = y;
                            p->SetAnchoredPosition(v);
                        },
                        end, duration);
    return tween_detail::Bind(t, target);
}

}  // namespace engine
