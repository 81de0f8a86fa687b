// What assistive technology sees of a list box: a list named by its label
// and related to it (Qt's own list offers no relations), with one item a
// row, each read, selected and described as the view shows it.
#pragma once

#include <QAccessibleInterface>
#include <QListView>

namespace platform {

QAccessibleInterface* NewListBoxAccessible(QListView* view);

}  // namespace platform
