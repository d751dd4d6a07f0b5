#pragma once
#include "data/game_data.h"
