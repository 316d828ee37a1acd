#include "runners/field_input.h"

// Placeholders until the field inputs land.
void enterField(Program&, Field) {}
void readCells(Program&, Field) {}
