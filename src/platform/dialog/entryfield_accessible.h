// What assistive technology sees of an entry field: an editable text that
// answers every question a reader asks of it (its pieces from
// text/boundaries.h, at once) and takes edits only as the keys would, so
// the field's limit holds for them too.
#pragma once

#include <QAccessibleInterface>
#include <QLineEdit>

namespace platform {

QAccessibleInterface* NewEntryFieldAccessible(QLineEdit* edit);

}  // namespace platform
