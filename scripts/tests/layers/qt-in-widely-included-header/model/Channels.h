#include "Objects.h"
