#pragma once

#include "shared/editable_grid_model.h"

class QDataWidgetMapper;

namespace folivar {

// Hands every box a mapper binds over to its model, as QDataWidgetMapper::submit
// does, and tells whether the model took them all. A value the model refuses
// has been told by the model; its box keeps the typed text, and the caller
// stops the save (and what asked for it) so that nothing typed is lost.
bool submitBoundBoxes(QDataWidgetMapper& boxes, EditableGridModel& model);

} // namespace folivar
