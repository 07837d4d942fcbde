/*
 * Makes the avatar's data available by field name; the class has no behaviour.
 */
#include "game/player/PlayerAvatarhelper.h"

WG_REGISTER(PlayerAvatarhelper) {
    type.field("weaponsOnBody", &PlayerAvatarhelper::weaponsOnBody)
        .field("bulletInstPoint", &PlayerAvatarhelper::bulletInstPoint)
        .field("aegis", &PlayerAvatarhelper::aegis);
}
