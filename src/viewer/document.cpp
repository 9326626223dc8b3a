#include "viewer/document.h"
