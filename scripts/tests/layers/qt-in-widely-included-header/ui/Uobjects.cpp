#include "Uobjects.h"
