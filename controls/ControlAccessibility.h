#pragma once

#include <QString>

namespace pel::controls {

// What the self-drawn controls tell assistive technology: a skinned or hover
// button reads as a button named by its caption (or, without one, its tooltip);
// the seven-segment counter reads as a text whose value is what it shows.
// Installed once per process; every control does it on creation.
void installControlAccessibility();

// A caption as it is read: the access-key markers "&" dropped, "&&" read as "&".
QString readableCaption(const QString& caption);

} // namespace pel::controls
