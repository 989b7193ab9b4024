#include <quadmath.h>
#include <sys/queue.h>
#include <qstring.h>
