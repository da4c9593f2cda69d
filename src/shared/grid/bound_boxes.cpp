/*
 * Submits a mapper's boxes and learns of a refusal by listening to the model's valueRefused signal
 * while the submit runs.
 */
#include "bound_boxes.h"

#include <QDataWidgetMapper>

namespace folivar {

bool submitBoundBoxes(QDataWidgetMapper& boxes, EditableGridModel& model)
{
    bool refused = false;
    const QMetaObject::Connection heard =
        QObject::connect(&model, &EditableGridModel::valueRefused, [&refused] { refused = true; });
    boxes.submit();
    QObject::disconnect(heard);
    return !refused;
}

} // namespace folivar
