#include "engine/platform/PlatformBackend.h"
