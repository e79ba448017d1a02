#include "shell/WindowResources.h"

#include <QtGlobal>

void initWindowResources() { Q_INIT_RESOURCE(playerdesk); }
