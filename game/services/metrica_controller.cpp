#include "game/services/metrica_controller.h"
