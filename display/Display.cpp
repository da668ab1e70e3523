// The display: placeholder until the painters land.
#include "document/Document.h"
