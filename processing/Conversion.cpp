// Sample conversion and the format change.
#include "document/Document.h"
