// A loadable library that exports no plugMain, for ffhost's refusal of it.
#include "host/freeframe.h"

FF_EXPORT int notPlugMain() { return 0; }
