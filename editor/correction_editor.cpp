#include "editor/correction_editor.h"

// Placeholder until the correction editor lands: leaves at once.
void runCorrectionEditor(Program&) {}
