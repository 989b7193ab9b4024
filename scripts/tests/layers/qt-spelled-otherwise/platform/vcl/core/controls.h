#include <qwidget.h>
