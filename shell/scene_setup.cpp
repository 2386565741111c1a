/*
 * Builds the navigator object, two canvases and the input blocker, stores references to them in
 * the navigator, and returns the navigator with both canvas transforms so the caller can attach
 * its form.
 */
#include "shell/scene_setup.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace game {

SceneUi BuildSceneNavigator(engine::World& world) {
    namespace ui = engine::ui;
    engine::GameObject& navigatorObject = world.CreateObject("SceneManager");
    SceneManager& nav = navigatorObject.AddComponent<SceneManager>();
    engine::Canvas& forms = ui::CreateCanvas(world, "FormCanvas", 0);
    nav.formCanvas = engine::Ref<engine::GameObject>(forms.gameObject());
    // Order 10 against the forms' 0 keeps popups drawn above any form.
    engine::Canvas& popups = ui::CreateCanvas(world, "PopupCanvas", 10);
    nav.popupCanvas = engine::Ref<engine::GameObject>(popups.gameObject());
    engine::InputBlocker& blocker = ui::CreateInputBlocker(world, "BlockInput");
    nav.obj_BlockInput = engine::Ref<engine::GameObject>(blocker.gameObject());
    blocker.gameObject().SetActive(false);
    return {nav, forms.transform(), popups.transform()};
}

}  // namespace game
