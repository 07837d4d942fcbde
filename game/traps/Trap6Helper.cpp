/*
 * Registers the portal reference under a name, with no behaviour.
 */
#include "game/traps/Trap6Helper.h"

#include "engine/core/TypeBuilder.h"

WG_REGISTER(Trap6Helper) { type.field("cubePortal", &Trap6Helper::cubePortal); }
