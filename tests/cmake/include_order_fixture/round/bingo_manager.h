#pragma once
#include "foundation/ok.h"
#include "host/script_layer.h"
