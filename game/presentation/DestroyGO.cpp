/*
 * Asks the scene to destroy the owning object, this component included.
 */
#include "game/presentation/DestroyGO.h"

#include "engine/scene/Scene.h"

void DestroyGO::DestroyGo() { scene().destroy(gameObject()); }

WG_REGISTER(DestroyGO) { type.method("DestroyGo", &DestroyGO::DestroyGo); }
