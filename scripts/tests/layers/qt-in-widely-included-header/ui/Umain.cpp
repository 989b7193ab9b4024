#include "Channels.h"
#include "controls.h"
