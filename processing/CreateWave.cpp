// The curve-driven edits.
#include "document/Document.h"
