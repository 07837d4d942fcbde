/*
 * Destroys the whole object only if the controller is its sole component and it has no children;
 * otherwise just the controller.
 */
#include "game/ads/AdControllerRules.h"

void AdControllerRules::leave(wg::Component& controller) {
    wg::GameObject* object = controller.gameObject();
    const bool alone = object->components().size() == 1 && object->transform().children().empty();
    if (alone) controller.scene().destroy(object);
    else controller.scene().destroy(&controller);
}
