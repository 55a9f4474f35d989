#pragma once

#include <QString>

class QWidget;

namespace modTX {

// A new GUID as 32 upper-case hexadecimal digits (no braces or dashes): the first
// field, the second, the third, then the eight bytes of the fourth in their order.
// "" when no GUID could be made.
QString newGuidString();

// The folder the user chose, "" when cancelled.
QString browseForFolder(QWidget* owner, const QString& title);

}  // namespace modTX
