#include "game/services/age_input_controller.h"
