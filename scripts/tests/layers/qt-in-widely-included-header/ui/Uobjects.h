#include "Objects.h"
#include "forms.h"
