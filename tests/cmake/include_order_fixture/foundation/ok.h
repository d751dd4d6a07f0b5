#include "engine/world.h"
#include <vector>
