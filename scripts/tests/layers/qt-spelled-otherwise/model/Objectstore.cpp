#include <map>
#include <qstring.h>
#include <QtCore/QString>
#include <QtWidgets>
#include <QtCore/qobject.h>
#include <qt6/QtGui/QFont>
#include "qwidget.h"
#include "qualifiers.h"
