// The sound processing: placeholder until the edits land.
#include "document/Document.h"
